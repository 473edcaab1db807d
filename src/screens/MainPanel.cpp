/*
 * Drives the main menu: it prepares the next match, offers gifts and rewards, edits the player's
 * name and opens the other screens. Init loads the next level and lets its type decide between
 * waiting for an opponent and starting a bonus course, while InitTournament sets the menu up for a
 * tournament match. In both cases START waits for OnEnemyFound, which sets m_enemyFound, and
 * OnClickStartGame uses that flag up. OnEnable redraws what may have changed while the menu was
 * hidden, such as gifts, notifications and the tap prompt. The blocker object behind SetCanClick
 * serves as the menu's click lock while an unlock is being presented.
 */
#include "screens/MainPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/LevelTemplate.h"
#include "base/PlayerName.h"
#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MoneyBonusPanel.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "match_ui/SearchingCanvas.h"
#include "screens/DailyItemUnlockPopup.h"
#include "screens/DailyRewards.h"
#include "screens/DailyRewardsInterface.h"
#include "screens/MainSceneManager.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/SelectFlagPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/ShopV2Panel.h"
#include "screens/SocialButton.h"
#include "screens/StatsPanel.h"
#include "screens/TournamentPanel.h"
#include "screens/UnlockTournamentPopup.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "screens/VIPWeeklyGiftPopup.h"
#include "services/KVAnalytics.h"
#include "services/KVCrosspromo.h"
#include "ui/AUIManager.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

using Utils::SetActive;

// The card shows a 32-bit rank; a saved rank past it (it saturates at 2^64 - 1) shows the largest.
std::int32_t ShownRank(std::uint64_t rank) {
    // Capped before the cast: without it a rank of 3,000,000,000 would come out as -1,294,967,296.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(rank, std::numeric_limits<std::int32_t>::max()));
}

// Whole seconds left on a cool-down end stamp (negative once it has passed).
std::int64_t SecondsLeft(std::uint32_t endStamp) {
    return TournamentPanel::SecondsLeft(endStamp, ApplicationManager::utcTime());
}

}  // namespace

// ---- creation and hooks ----------------------------------------------------

void MainPanel::Awake() {
    AUIPanel::Awake();
    // One row for each button, holding the address of its field and the handler to run. The row
    // number is also the index into m_clicks, so a new row needs a slot there as well.
    const std::pair<engine::Ref<Vantor::UI::PushButton>*, void (MainPanel::*)()> handlers[] = {
        {&m_startBtn, &MainPanel::OnClickStartGame},
        {&m_shopBtn, &MainPanel::OnClickShop},
        {&m_statsBtn, &MainPanel::OnClickStats},
        {&m_giftBtn, &MainPanel::OnClickGift},
        {&m_tournamentBtn, &MainPanel::OnClickTournamentBtn},
        {&m_settingsBtn, &MainPanel::OnClickSettings},
        {&dailyRewardButton, &MainPanel::OnClickDailyReward},
        {&m_inputBtn, &MainPanel::OnClickEditName},
    };
    std::size_t slot = 0;
    for (const auto& [button, handler] : handlers) {
        // The handler is copied into the lambda as h, because the lambda runs long after the loop
        // and its bindings are gone.
        if (auto* b = button->Get())
            m_clicks[slot] = b->onClick.Subscribe([this, h = handler] { (this->*h)(); });
        // Advances for an empty button too, so each subscription keeps the slot of its row: the
        // gift button uses slot 3 whether or not the shop button is bound.
        ++slot;
    }
    RefreshNameButton();
    if (engine::InputField* field = m_nameInputField.Get()) {
        m_nameEdits[0] = field->onEndEdit.Subscribe([this](const std::string& text) { SetName(text); });
        m_nameEdits[1] = field->onValueChanged.Subscribe([this](const std::string& text) { EditName(text); });
        // Set without notifying, so that filling in the saved name does not pass for the player
        // typing and run EditName.
        field->SetTextWithoutNotify(ApplicationManager::datas().playerName());
    }
    m_enemyFoundSubscription =
        SearchingCanvas::OnEnemyFound.Subscribe([this](SearchingCanvas* canvas) { OnEnemyFound(canvas); });
    // Cohort 1 gets the plain social buttons and cohort 2 the rewarded ones; any other value hides
    // both.
    const std::int32_t socialCohort = ApplicationManager::config().game.cohortSocialButtons;
    SetActive(m_socialButtons, socialCohort == 1);
    SetActive(m_socialButtonsRewarded, socialCohort == 2);
}

void MainPanel::OnDestroy() {
    // This event belongs to the SearchingCanvas class and not to one canvas, so it can outlive the
    // panel; a subscription left behind would call into a destroyed object.
    m_enemyFoundSubscription.Reset();
    for (auto& click : m_clicks) click.Reset();
    for (auto& edit : m_nameEdits) edit.Reset();
    AUIPanel::OnDestroy();
}

void MainPanel::OnEnable() {
    SetCanClick(true);
    if (auto* ui = UIManager()) ui->ShowTopCanvas<MoneyTopCanvas>();

    OpenDueVipGift();

    // Checked again on each visit, since the gift may have been taken or the last item unlocked in
    // the meantime.
    const bool giftDue = DailyItemGiftReady();
    SetActive(m_giftBtn, giftDue);
    m_giftTween.Kill();
    if (auto* gift = m_giftBtn.Get(); gift && giftDue) {
        auto& rect = engine::RectTransform::Of(gift->gameObject());
        // Starts from nothing and grows to full size in 0.7 s; the earlier tween is killed first
        // so that two never scale the same button.
        rect.SetLocalScale(glm::vec2(0.0f));
        m_giftTween = engine::UiTweens::Scale(rect, 1.0f, 0.7f);
    }

    m_logoFadeTween.Kill();
    m_logoScaleTween.Kill();
    if (auto* group = m_logoContainerCanvasGr.Get()) {
        group->SetAlpha(0.0f);
        m_logoFadeTween = engine::UiTweens::Fade(*group, 1.0f, 0.5f);
        auto& rect = engine::RectTransform::Of(group->gameObject());
        rect.SetLocalScale(glm::vec2(0.7f));
        m_logoScaleTween = engine::UiTweens::Scale(rect, 1.0f, 0.5f).SetEase(engine::Ease::OutQuad);
    }

    // The opponent may have been found before the player went to another screen such as the shop.
    // The prompt is then replayed and START enabled again, with a null canvas because there is no
    // new opponent to show.
    if (m_enemyFound)
        OnEnemyFound(nullptr);
    else if (auto* tap = m_tapText.Get())
        tap->gameObject().SetActive(false);

    SetActive(m_playerCanvas, true);
    RefreshNotifications();
    RequestCrossPromo();
}

void MainPanel::OnDisable() {
    // Paused and not killed, so that OnEnemyFound can resume the same endless fade. The scale is
    // put back to 1 because the punch may have been stopped halfway.
    m_tapTween.Pause();
    m_tapScaleTween.Pause();
    if (auto* tap = m_tapText.Get())
        engine::RectTransform::Of(tap->gameObject()).SetLocalScale(glm::vec2(1.0f));
    // The panel can also be disabled while the program shuts down, when the configuration may no
    // longer be there to read.
    if (ApplicationManager::isInitialized()) RequestCrossPromo();
}

void MainPanel::RequestCrossPromo() const {
    if (!ApplicationManager::config().game.showCrossPromo) return;
    // A promotion card that is already showing is left alone.
    if (const engine::GameObject* card = CrosspromoGO.Get(); card && card->activeSelf()) return;
    Kelvo::KVCrosspromo::Play();
}

void MainPanel::PlayVideoCallback() {
    engine::Log::Info("Finished Playing Crosspromo Video");
}

// ---- the menu's own life ---------------------------------------------------

void MainPanel::Init() {
    // Taken by reference, so the writes below change the live settings. The lower variant unlocks
    // the tournaments at ranks 5 and 14, the usual one at 8 and 19; both must be set before the
    // button text and the unlock checks further down read them.
    GameConfig::GameSettings& game = ApplicationManager::config().game;
    const bool lower = game.lowerRankTournament != 0;
    game.rankToUnlockTournament = lower ? 5 : 8;
    game.rankToUnlockInternationalTournament = lower ? 14 : 19;
    game.isGamePlayState = false;
    m_enemyFound = false;

    // A video offered by the screen that was just left can no longer act.
    if (auto* ui = UIManager())
        if (auto* manager = dynamic_cast<MainSceneManager*>(ui->sceneManager()))
            manager->CancelPendingRewardedVideo();

    GameManager* gameManager = GameManager::Instance();
    // Without a game manager the index is -1, which the level type lookup below treats as a base
    // level.
    const std::int32_t next = gameManager ? gameManager->LoadNextLevel() : -1;

    if (auto* tap = m_tapText.Get()) tap->gameObject().SetActive(false);
    // The flag's parent is its frame, so hiding the parent hides both; InitTournament shows it
    // again.
    if (auto* flag = m_flagImg.Get())
        if (auto* frame = flag->gameObject().parent()) frame->SetActive(false);
    SetActive(m_logoImg, true);

    // Daily login reward: the calendar's button, and its view at once when a reward is due.
    const bool calendarOn = ApplicationManager::config().application.dailyReward != 0;
    SetActive(dailyRewardButton, calendarOn);
    if (calendarOn && DailyRewardDue()) StartCoroutine(ShowDailyRewardCR());

    engine::Log::Debug("back to main menu");
    if (gameManager && !gameManager->HasRandomUnlockableContentRemaining()) {
        engine::Log::Info("!!! no more unlockable content");
        // Has to come after the calendar's own setting above: with nothing left to unlock the
        // button is hidden even when the calendar is on.
        SetActive(dailyRewardButton, false);
    }

    const GameDatas& datas = ApplicationManager::datas();
    if (auto* tournament = m_tournamentBtn.Get()) {
        tournament->SetText("RANK " + std::to_string(game.rankToUnlockTournament));
        tournament->SetIsInteractable(datas.tournamentIsUnlocked());
    }
    // Shows the level about to be played, not the last one finished: 12 levels done reads "LEVEL
    // 13".
    if (auto* level = m_levelText.Get())
        level->SetText("LEVEL " + std::to_string(SaturatingAdd(datas.totalLevelDoneCount(), 1)));
    SetActive(m_unlockTournamentFXGO, false);
    if (auto* ps = m_unlockTournamentPS.Get()) ps->Stop();

    const auto& levels = ApplicationManager::assets().levels();
    // The sign is tested before the cast, since -1 as an unsigned size would be a huge index. A
    // negative or too large index counts as a base level, for which the switch below does nothing.
    const LevelType type = next >= 0 && static_cast<std::size_t>(next) < levels.size()
                               ? levels[static_cast<std::size_t>(next)].levelType()
                               : LevelType::BaseLevel;
    const std::uint64_t rank = datas.playerRank();
    switch (type) {
        case LevelType::ClassicLevel:
        case LevelType::DistanceScoreLevel:  // a classic match too: START waits for the opponent
            if (auto* start = m_startBtn.Get()) start->SetIsInteractable(false);
            // Only one unlock is presented per call, the national one first. With thresholds 8 and
            // 19, a player of rank 20 who has neither gets the national tournament now and the
            // international popup on a later return to the menu.
            if (!datas.tournamentIsUnlocked() &&
                rank >= static_cast<std::uint64_t>(game.rankToUnlockTournament)) {
                StartCoroutine(UnlockTournamentCR());
            } else if (!datas.tournamentInternationalIsUnlocked() &&
                       rank >= static_cast<std::uint64_t>(game.rankToUnlockInternationalTournament)) {
                // The lock is lifted when the popup closes, or at once by
                // OpenUnlockTournamentPopup if the popup cannot be opened.
                SetCanClick(false);
                OpenUnlockTournamentPopup(true);
            }
            break;
        case LevelType::MoneyBonusLevel:
            StartCoroutine(StartMoneyBonusLevelCR());
            break;
        default:
            break;
    }

    // Back in the ordinary menu, so the next opponent found is not shown as an international one.
    m_isInternationalTournament = false;
    RefreshPlayerCard();
    Kelvo::KVAnalytics::NewDesignEvent("Main menu reach", 0.0f);
}

// Presents the national unlock in about 1.5 s, with menu clicks blocked throughout: the effect
// object appears at once, the particles start after 0.7 s, the button jumps at 1 s and the popup
// opens at 1.25 s.
engine::Coroutine MainPanel::UnlockTournamentCR() {
    SetCanClick(false);
    co_await engine::NextFrame();
    // Recorded before the effects play, so an interrupted presentation is not started again by the
    // next Init.
    ApplicationManager::datas().tournamentIsUnlocked(true);
    SetActive(m_unlockTournamentFXGO, true);
    co_await engine::Seconds(0.7);
    if (auto* ps = m_unlockTournamentPS.Get()) ps->Play();
    if (auto* tournament = m_tournamentBtn.Get()) tournament->SetIsInteractable(true);
    co_await engine::Seconds(0.3);
    if (auto* tournament = m_tournamentBtn.Get())
        engine::UiTweens::PunchScale(engine::RectTransform::Of(tournament->gameObject()), glm::vec2(0.2f),
                                     0.5f, 3, 0.3f);
    co_await engine::Seconds(0.25);
    OpenUnlockTournamentPopup(false);
    co_await engine::Seconds(0.25);
    SetActive(m_unlockTournamentFXGO, false);
    SetCanClick(true);
}

void MainPanel::OpenUnlockTournamentPopup(bool isInternational) {
    auto* ui = UIManager();
    auto* popup = ui ? ui->OpenPopup<UnlockTournamentPopup>() : nullptr;
    if (!popup) {
        // With no popup there is no closing to lift the lock, so it is lifted here; otherwise the
        // menu would stay blocked.
        SetCanClick(true);
        return;
    }
    // The popup keeps this action until it closes, so it holds a reference that can be checked and
    // not a bare pointer to the panel.
    engine::Ref<MainPanel> self(this);
    popup->onClosePopupAction = [self] {
        if (MainPanel* panel = self.Get()) panel->OnClosePopupUnlock();
    };
    popup->Init(isInternational);
}

void MainPanel::OnClosePopupUnlock() {
    auto* ui = UIManager();
    if (!ui) return;
    if (auto* popup = ui->GetPopup<UnlockTournamentPopup>()) {
        popup->onClosePopupAction = nullptr;
        popup->Close();
    }
    SetCanClick(true);
    // Closing the unlock popup takes the player straight to the tournament page.
    OnClickTournamentBtn();
}

void MainPanel::InitTournament(const LevelTemplate& level, bool isInternational) {
    const GameDatas& datas = ApplicationManager::datas();
    const auto& assets = ApplicationManager::assets();
    const auto& opponents = isInternational ? assets.nationInfos : assets.federationInfos;
    // An index of -1 means that no opponent is remembered. The emblem is replaced only when the
    // index fits the chosen list, otherwise the image keeps its present sprite.
    const std::int32_t drawn =
        isInternational ? datas.lastRndOpponentNationIndex() : datas.lastRndOpponentFederationIndex();
    if (auto* flag = m_flagImg.Get()) {
        if (auto* frame = flag->gameObject().parent()) frame->SetActive(true);
        if (drawn >= 0 && static_cast<std::size_t>(drawn) < opponents.size())
            flag->SetSprite(Vantor::UI::FlagPictures::Emblem(opponents[static_cast<std::size_t>(drawn)]));
    }
    SetActive(m_logoImg, false);
    if (auto* tap = m_tapText.Get()) tap->gameObject().SetActive(false);
    // An opponent found for the ordinary match does not count for the tournament one, so START is
    // locked until a new one is found.
    m_enemyFound = false;
    if (auto* start = m_startBtn.Get()) start->SetIsInteractable(false);
    // Hidden while the tournament match is being prepared; OnClickStartGame shows these three
    // buttons again for the next visit.
    SetActive(m_shopBtn, false);
    SetActive(m_tournamentBtn, false);
    SetActive(m_statsBtn, false);
    SetActive(dailyRewardButton, false);
    if (GameManager* gameManager = GameManager::Instance()) gameManager->LoadLevel(level, isInternational);
    m_isInternationalTournament = isInternational;
    if (auto* card = m_playerInfoDisplay.Get())
        card->SetNameRankAndFlag(datas.playerName(), ShownRank(datas.playerRank()),
                                 datas.selectedFederationIndex(), true, isInternational);
}

void MainPanel::RefreshNameUI() {
    RefreshPlayerCard();
    RefreshNameButton();
    // A field with the focus is left alone, so a refresh cannot wipe out what the player is
    // typing.
    if (engine::InputField* field = m_nameInputField.Get(); field && !field->isFocused())
        field->SetTextWithoutNotify(ApplicationManager::datas().playerName());
}

void MainPanel::RefreshNameButton() {
    // The name can be edited from the card only while the federation index is still -1; once a
    // federation has been chosen the button is locked.
    if (auto* button = m_inputBtn.Get())
        button->SetIsInteractable(ApplicationManager::datas().selectedFederationIndex() == -1);
}

void MainPanel::OnClickEditName() {
    auto* ui = UIManager();
    // A tap on the card while typing ends the edit on its press, which opens
    // the flag choice; its release must not start a new edit under the popup.
    if (ui && ui->activePopup()) return;
    // With no input field in the scene the name cannot be typed, so the tap leads directly to the
    // flag choice.
    engine::InputField* field = m_nameInputField.Get();
    if (!field) {
        if (ui) ui->OpenPopup<SelectFlagPopup>();
        return;
    }
    // The entry text is made visible before the field takes the focus, and the field is then
    // emptied so that typing starts from nothing instead of from the old name.
    ShowNameEntry(true);
    field->ActivateInputField();
    field->SetText("");
}

void MainPanel::EditName(const std::string& text) {
    engine::InputField* field = m_nameInputField.Get();
    if (!field || !ApplicationManager::isInitialized()) return;
    const std::int32_t cap = ApplicationManager::config().game.playerNameMaxLength;
    // Runs at each change while the player types. The text is written back only if cleaning
    // altered it, and without notifying, so that the correction does not call this method again.
    const std::string shown = PlayerName::Clean(text, cap, PlayerName::Editing::InProgress);
    if (shown != field->text()) field->SetTextWithoutNotify(shown);
    if (auto* card = m_playerInfoDisplay.Get()) card->SetText(shown);
}

void MainPanel::SetName(const std::string& text) {
    // Done before any early return, so the card's own name label comes back however the edit ends.
    ShowNameEntry(false);
    // An edit cut short by the program closing: the saved data may be gone already.
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    const std::string name = PlayerName::Clean(text, ApplicationManager::config().game.playerNameMaxLength);
    // An entry that is empty after cleaning keeps the old name, and an unchanged one causes no
    // save. The field is then set to the saved name in both cases, which also discards a rejected
    // entry.
    if (!name.empty() && name != datas.playerName()) {
        datas.playerName(name);
        ApplicationManager::SaveGameDatas();
    }
    if (engine::InputField* field = m_nameInputField.Get()) field->SetTextWithoutNotify(datas.playerName());
    RefreshPlayerCard();
    // An edit ended by the menu closing (a match starting, the shop opening) opens nothing.
    if (!gameObject().activeInHierarchy()) return;
    if (auto* ui = UIManager()) ui->OpenPopup<SelectFlagPopup>();
}

// Swaps the typed entry and the card's label. The label is hidden through its alpha, so its object
// stays active and keeps receiving text.
void MainPanel::ShowNameEntry(bool typing) {
    engine::InputField* field = m_nameInputField.Get();
    engine::Text* entry = field ? field->textComponent() : nullptr;
    if (entry) entry->gameObject().SetActive(typing);
    // The card's own name label gives way to the entry while typing.
    if (auto* card = m_playerInfoDisplay.Get())
        if (engine::Text* name = card->m_playerNameTxt.Get()) name->SetAlpha(typing ? 0.0f : 1.0f);
}

engine::Coroutine MainPanel::StartMoneyBonusLevelCR() {
    // Lets Init finish its work on the menu before another panel replaces it.
    co_await engine::NextFrame();
    // A bonus course starts on its own, under its own display: no opponent, no start button.
    if (auto* ui = UIManager()) {
        ui->HideTopCanvas<MoneyTopCanvas>();
        ui->OpenPanel<MoneyBonusPanel>();
    }
    if (GameManager* gameManager = GameManager::Instance()) gameManager->StartLoadedLevel();
}

// ---- gifts -------------------------------------------------------------------

bool MainPanel::DailyItemGiftReady() {
    const GameManager* gameManager = GameManager::Instance();
    return ApplicationManager::datas().hasDailyGiftAvailable() && gameManager &&
           gameManager->HasRandomUnlockableContentRemaining();
}

// Opens at most one VIP popup per visit, the weekly gift first. When both are due, the daily money
// waits until the menu is enabled again.
void MainPanel::OpenDueVipGift() {
    auto* ui = UIManager();
    GameManager* gameManager = GameManager::Instance();
    if (!ui || !gameManager) return;
    const GameDatas& datas = ApplicationManager::datas();
    if (datas.hasWeeklyVipGiftAvailable()) {
        // The first locked item of the weekly series (availability checked that one is left).
        const UnlockableContentScriptable* item = gameManager->NextVipUnlockableContent();
        // If the manager has no locked item to give in spite of a due gift, this is logged and the
        // daily gift still gets its turn.
        if (item && !gameManager->IsContentUnlocked(*item)) {
            if (auto* popup = ui->OpenPopup<VIPWeeklyGiftPopup>()) popup->Init(ClaimType::VIP, *item, ui);
            return;
        }
        engine::Log::Error("MainPanel - the weekly VIP gift is due but every weekly item is owned");
    }
    if (datas.hasDailyVipGiftAvailable()) ui->OpenPopup<VIPDailyMoneyPopup>();
}

// Any missing link, be it the UI manager, the calendar's view or the calendar itself, counts as no
// reward due.
bool MainPanel::DailyRewardDue() const {
    auto* ui = UIManager();
    auto* view = ui ? ui->GetPopup<DailyRewardsInterface>() : nullptr;
    const DailyRewards* calendar = view ? view->calendar() : nullptr;
    return calendar && calendar->IsRewardAvailable();
}

engine::Coroutine MainPanel::ShowDailyRewardCR() {
    // After the gift popup of this visit, if there is one.
    co_await engine::Until([this] {
        auto* ui = UIManager();
        return !ui || !ui->activePopup();
    });
    // Asked again after the wait, because the reward may have been collected by then. The view
    // also opens only if the menu is still the current panel, so it never appears over a match or
    // the shop.
    if (!DailyRewardDue()) co_return;
    if (auto* ui = UIManager(); ui && ui->currentPanel() == this) ui->OpenPopup<DailyRewardsInterface>();
}

void MainPanel::OnClickDailyReward() {
    if (auto* ui = UIManager()) ui->OpenPopup<DailyRewardsInterface>();
}

void MainPanel::OnClickGift() {
    // Hidden before the draw, so a second tap cannot draw another item; the next OnEnable decides
    // whether it shows again.
    SetActive(m_giftBtn, false);
    auto* ui = UIManager();
    GameManager* gameManager = GameManager::Instance();
    if (!ui || !gameManager) return;
    // Nothing left to draw: no popup (the button should not have been shown).
    const RandomUnlockableContent drawn = gameManager->SelectRandomUnlockableContent();
    if (!drawn.content) return;
    if (auto* popup = ui->OpenPopup<DailyItemUnlockPopup>()) popup->Init(ClaimType::VIP, *drawn.content, ui);
}

// Called by the search when it has an opponent, and by OnEnable with a null canvas to bring the
// prompt back.
void MainPanel::OnEnemyFound(SearchingCanvas* canvas) {
    m_enemyFound = true;
    if (auto* start = m_startBtn.Get()) start->SetIsInteractable(true);
    if (auto* tap = m_tapText.Get()) {
        tap->gameObject().SetActive(true);
        auto& rect = engine::RectTransform::Of(tap->gameObject());
        // A punch cut short could leave the text at an odd size, so the new one always starts from
        // scale 1.
        m_tapScaleTween.Kill();
        rect.SetLocalScale(glm::vec2(1.0f));
        m_tapScaleTween = engine::UiTweens::PunchScale(rect, glm::vec2(0.15f), 0.6f, 5, 0.3f);
        // A slow breathing of the prompt while it waits for the tap.
        if (!m_tapTween) {
            // The fade is created once and only resumed afterwards. It runs between alpha 1 and
            // 0.45 in 0.8 s each way, so one full breath takes 1.6 s, and -1 makes it repeat
            // without end.
            tap->SetAlpha(1.0f);
            m_tapTween = engine::UiTweens::Fade(*tap, 0.45f, 0.8f)
                             .SetEase(engine::Ease::InOutSine)
                             .SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            m_tapTween.Play();
        }
    }
    if (canvas) canvas->UpdateInfos(m_isInternationalTournament);
}

void MainPanel::OnClickStartGame() {
    // The flag is used up by the first tap, so a quick second tap cannot start the level twice.
    if (!m_enemyFound) return;
    m_enemyFound = false;
    auto* ui = UIManager();
    if (ui) {
        ui->HideTopCanvas<MoneyTopCanvas>();
        if (auto* hud = ui->OpenPanel<GamePanel>()) hud->ShowHUD();
    }
    if (GameManager* gameManager = GameManager::Instance()) gameManager->StartLoadedLevel();
    // Undoes the hiding by InitTournament; after an ordinary match setup these calls change
    // nothing.
    SetActive(m_shopBtn, true);
    SetActive(m_tournamentBtn, true);
    SetActive(m_statsBtn, true);
}

void MainPanel::SetPlayerCanvasVisible(bool visible) {
    SetActive(m_playerCanvas, visible);
}

// A scene without a blocker object counts as always clickable.
bool MainPanel::CanClick() const {
    auto* blocker = m_blockClickGO.Get();
    return !blocker || !blocker->activeSelf();
}

void MainPanel::SetCanClick(bool value) {
    SetActive(m_blockClickGO, !value);
}

void MainPanel::RefreshPlayerCard() {
    const GameDatas& datas = ApplicationManager::datas();
    if (auto* card = m_playerInfoDisplay.Get())
        card->SetNameRankAndFlag(datas.playerName(), ShownRank(datas.playerRank()),
                                 datas.selectedFederationIndex(), true, false);
}

// Each dot is worked out afresh from the saved data, so this has to run again after anything that
// changes missions, balance or cool-downs; OnEnable does it on every visit.
void MainPanel::RefreshNotifications() {
    SetActive(m_statsNotificationGO, HasGiftAvailableInStats());
    SetActive(m_shopNotificationGO, CanDrawInShop());
    SetActive(m_tournamentNotificationGO, HasTournamentAvailable());
}

// ---- notification rules ----------------------------------------------------

bool MainPanel::HasTournamentAvailable() {
    const GameDatas& datas = ApplicationManager::datas();
    // Exactly zero seconds left already counts as available, one second does not. A tournament
    // that is still locked never raises the dot, whatever its cool-down stamp says.
    if (datas.tournamentIsUnlocked() && SecondsLeft(datas.tournamentUSACooldownRemainingTime()) <= 0)
        return true;
    return datas.tournamentInternationalIsUnlocked() &&
           SecondsLeft(datas.tournamentInternationalCooldownRemainingTime()) <= 0;
}

bool MainPanel::HasGiftAvailableInStats() {
    // The statistics page's own reading of each kind (only missions with a
    // goal and a reward count), for bags thrown, cornholes, points and wins.
    using Kind = GameDatas::MissionKind;
    for (Kind kind : {Kind::ThrowCount, Kind::CornholeCount, Kind::TotalScore, Kind::GameWon})
        if (StatsPanel::Progress(kind).claimable()) return true;
    return false;
}

bool MainPanel::CanDrawInShop() {
    // The shop's own rule, for every kind the shop sells (throw effects too):
    // a Shop item is still locked and its price is within the balance.
    const GameManager* gameManager = GameManager::Instance();
    // Before a game manager exists nothing can be drawn, so no dot is shown.
    if (!gameManager) return false;
    for (UnlockableContentType type : {UnlockableContentType::BAG, UnlockableContentType::BOARD,
                                       UnlockableContentType::CHARACTER, UnlockableContentType::FX})
        if (gameManager->CanAffordRandomUnlock(type)) return true;
    return false;
}

// ---- screens that come later ------------------------------------------------

void MainPanel::NotAvailable(const char* screen) const {
    engine::Log::Info(std::string("MainPanel - ") + screen + " is not available yet");
}

// The player card sits on a canvas of its own and is hidden only after the shop has really opened;
// if it could not be opened, the menu stays as it was.
void MainPanel::OnClickShop() {
    auto* ui = UIManager();
    if (!ui || !ui->OpenPanel<ShopV2Panel>()) return;
    // The card shows again when the menu is enabled.
    SetPlayerCanvasVisible(false);
}
void MainPanel::OnClickStats() {
    auto* ui = UIManager();
    if (!ui || !ui->OpenPanel<StatsPanel>()) return;
    // The card shows again when the menu is enabled.
    SetPlayerCanvasVisible(false);
}
void MainPanel::OnClickSettings() {
    // A popup lies over the menu without replacing it, so the player card is left visible here.
    if (auto* ui = UIManager()) ui->OpenPopup<SettingsPopup>();
}
// Runs on a tap and also from OnClosePopupUnlock, so it must not rely on the button having been
// pressed.
void MainPanel::OnClickTournamentBtn() {
    auto* ui = UIManager();
    if (!ui || !ui->OpenPanel<TournamentPanel>()) return;
    // The card shows again when the menu is enabled.
    SetPlayerCanvasVisible(false);
}

}  // namespace Vantor::Scene::MainScene::UI
