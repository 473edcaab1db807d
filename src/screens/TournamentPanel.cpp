/*
 * Runs a page that holds two tournaments, national and international: it draws an opponent, shows
 * it with its reward, counts down the wait between matches and starts the match. m_isInternational
 * picks the tournament most methods work on. The drawn index, cool-down end and defeated list of
 * each live in GameDatas, while two finished flags are cached on the panel and must be set before
 * UpdateMenuState, which branches on them. With no cool-down and no opponent, that method starts a
 * draw, which saves its result and calls it again. Longer sequences are coroutines that block
 * clicks meanwhile, and Update notices when a cool-down ends.
 */
#include "screens/TournamentPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "core/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ItemPictures.h"
#include "screens/FederationTerritory.h"
#include "screens/MainPanel.h"
#include "ui/AUIManager.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {

namespace {

using AdsManagement::RewardedVideoEvent;
using Utils::SetActive;

constexpr float kPunch = 0.15f;
constexpr float kPunchDuration = 0.4f;
// Vibrato and elasticity also shape the world tab's punch in UnlockInternationalCR, so a change
// here alters both animations.
constexpr int kPunchVibrato = 3;
constexpr float kPunchElasticity = 0.3f;
constexpr float kFadeIn = 0.4f;
constexpr float kSlideDelay = 0.5f;
constexpr float kSlide = 0.5f;
// Share of the remaining way covered per second: at 4, a frame of 0.016 s moves the map 6.4 %
// closer to its target.
constexpr float kWorldEaseRate = 4.0f;
constexpr float kMaxZoom = 4.0f;

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Lists 0 to count - 1, each once, so a draw from it gives all indexes the same chance; 3 gives
// {0, 1, 2}.
std::vector<std::int32_t> AllIndexes(std::size_t count) {
    std::vector<std::int32_t> all(count);
    for (std::size_t i = 0; i < count; ++i) all[i] = static_cast<std::int32_t>(i);
    return all;
}

// Changes x alone and writes the laid-out y back as it was.
void SetAnchoredX(engine::RectTransform* rect, float x) {
    if (!rect) return;
    glm::vec2 position = rect->anchoredPosition();
    position.x = x;
    rect->SetAnchoredPosition(position);
}

}  // namespace

// ---- rules -------------------------------------------------------------------

std::string TournamentPanel::CounterText(std::size_t defeated, std::size_t count) {
    // Only 1 to 9 get a leading zero: 3 of 12 reads "03/12", while none beaten reads "0/12".
    const std::string done = std::to_string(defeated);
    return (defeated >= 1 && defeated <= 9 ? "0" + done : done) + "/" + std::to_string(count);
}

// Zero or less means the cool-down is over. An end of 0, as DoSkipCoolDown saves it, therefore
// counts as finished at any clock time.
std::int64_t TournamentPanel::SecondsLeft(std::uint32_t end, std::uint32_t now) {
    // Both stamps widened before the difference, so an end in the past reads negative.
    return static_cast<std::int64_t>(end) - static_cast<std::int64_t>(now);
}

// 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05".
std::string TournamentPanel::CountdownText(std::int64_t seconds) {
    // An end already past shows as 00:00:00 rather than as negative fields.
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = (seconds / 3600) % 24;
    const std::int64_t minutes = (seconds / 60) % 60;
    const std::int64_t rest = seconds % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(rest));
    return text;
}

// Weights the reroll by repetition: an unbeaten opponent is listed twice, a beaten one once. With
// count 3 and {1} defeated the list is 0, 0, 1, 2, 2; if 0 is then excluded, 2 is drawn with a
// chance of 2 in 3 and 1 with 1 in 3.
std::vector<std::int32_t> TournamentPanel::RerollCandidates(std::int32_t count,
                                                            const std::vector<std::int32_t>& defeated) {
    std::vector<std::int32_t> list;
    for (std::int32_t i = 0; i < count; ++i) {
        list.push_back(i);
        if (!Contains(defeated, i)) list.push_back(i);
    }
    return list;
}

std::int32_t TournamentPanel::DrawExcluding(const std::vector<std::int32_t>& entries, std::int32_t excluded) {
    // -1 tells the caller that there is nothing to draw; it matches the "none" value of
    // DrawnIndex.
    if (entries.empty()) return -1;
    // Drawing among the entries that differ is the redraw-until-different
    // draw without its endless loop when nothing differs.
    std::vector<std::int32_t> others;
    // Repeated entries are kept, so the weights built by RerollCandidates survive the filter.
    for (std::int32_t entry : entries)
        if (entry != excluded) others.push_back(entry);
    // Every entry equals the excluded one, as with a single opponent, so that one is drawn again.
    if (others.empty()) return entries.front();
    return others[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<std::int32_t>(others.size())))];
}

engine::AnimationCurve TournamentPanel::DefaultTickCurve() {
    // Read the way RouletteCR reads its curve, x is the time since the start and y the gap between
    // ticks: 0.05 s at first, 0.4 s at 2.5 s, so the roulette slows down.
    return engine::AnimationCurve::FromPoints({{0.0f, 0.05f}, {1.2f, 0.09f}, {2.0f, 0.2f}, {2.5f, 0.4f}},
                                              engine::AnimationCurve::Interpolation::Smooth);
}

// ---- creation and hooks ----------------------------------------------------------

void TournamentPanel::Awake() {
    AUIPanel::Awake();
    // Pairs each button reference with its handler. Both tabs share one handler, because a tab
    // click just switches to the other tournament.
    const std::pair<engine::Ref<Vantor::UI::PushButton>*, void (TournamentPanel::*)()> handlers[] = {
        {&m_homeBtn, &TournamentPanel::OnClickHomeBtn},
        {&m_RV_skipCooldownBtn, &TournamentPanel::OnClickSkipCoolDownRV},
        {&m_RV_ChangeFederationBtn, &TournamentPanel::OnClickRerollSelectedOpponentRV},
        {&m_playBtn, &TournamentPanel::OnClickPlayAgainstSelectedOpponent},
        {&m_usTabBtn, &TournamentPanel::OnClickUSWorldTab},
        {&m_worldTabBtn, &TournamentPanel::OnClickUSWorldTab},
    };
    // Buttons that are not assigned are skipped. The handlers hold a raw this, so the
    // subscriptions are kept in m_clicks and dropped in OnDestroy.
    for (const auto& [button, handler] : handlers)
        if (auto* b = button->Get())
            m_clicks.push_back(b->onClick.Subscribe([this, h = handler] { (this->*h)(); }));
}

void TournamentPanel::OnDestroy() {
    m_clicks.clear();
    AUIPanel::OnDestroy();
}

void TournamentPanel::OnEnable() {
    HideOpponentInfos();
    const GameDatas& datas = ApplicationManager::datas();
    // The saved mode counts only while the international tournament is unlocked; otherwise the
    // page opens on the national one.
    m_isInternational = datas.tournamentModeIsInternational() && datas.tournamentInternationalIsUnlocked();
    const std::uint32_t now = ApplicationManager::utcTime();
    // Both flags are worked out anew from the saved ends, since a cool-down may have run out while
    // the page was closed. UpdateAllPage reads them, so this has to come first.
    m_isCoolDownUSAFinished = SecondsLeft(CoolDownEnd(false), now) <= 0;
    m_isCoolDownInternationalFinished = SecondsLeft(CoolDownEnd(true), now) <= 0;
    // Closing the page in the middle of the unlock sequence leaves these effects active, so they
    // are switched off here.
    SetActive(m_unlockTournamentFXGO, false);
    UpdateAllPage();
}

void TournamentPanel::OnDisable() {
    HideOpponentInfos();
    // The timed steps stop with the page; the next showing starts them over.
    m_rolling = false;
    // Left set, m_unlocking would keep UpdateTabBtns from starting the unlock again, just as
    // m_rolling would make OnClickRouletteBtn return at once.
    m_unlocking = false;
    // A killed punch leaves the tab at whatever scale it had reached, hence the reset to 1.
    m_tabPunchTween.Kill();
    if (auto* tab = m_worldTabBtn.Get())
        engine::RectTransform::Of(tab->gameObject()).SetLocalScale(glm::vec2(1.0f));
    // The coroutine that blocked the clicks will not get to its own unblocking step.
    SetCanClick(true);
}

// The blocker object's active state is the only record of the block; without a blocker, clicks are
// always allowed.
bool TournamentPanel::CanClick() const {
    const engine::GameObject* blocker = m_blockClickGO.Get();
    return !blocker || !blocker->activeSelf();
}

// Blocks are not counted: a single call with true lifts them all. Code that finishes while another
// sequence may still need the block has to check first, as RevealTerritoriesCR does.
void TournamentPanel::SetCanClick(bool value) {
    SetActive(m_blockClickGO, !value);
}

// ---- saved state of the two tournaments ------------------------------------------

const std::vector<FederationInfo>& TournamentPanel::Opponents(bool international) const {
    const GameAssets& assets = ApplicationManager::assets();
    return international ? assets.nationInfos : assets.federationInfos;
}

// Marker i stands for entry i of Opponents. The two lists can differ in length, so an opponent
// index needs a range check before it is used here.
const std::vector<engine::Ref<FederationTerritory>>& TournamentPanel::Markers(bool international) const {
    return international ? m_states : m_territories;
}

// Gives -1 for none. Any other result is a valid index into Opponents, which lets callers use it
// there without a check of their own.
std::int32_t TournamentPanel::DrawnIndex(bool international) const {
    const GameDatas& datas = ApplicationManager::datas();
    const std::int32_t drawn =
        international ? datas.lastRndOpponentNationIndex() : datas.lastRndOpponentFederationIndex();
    // A saved index past the list (content changed) counts as none.
    return drawn >= 0 && static_cast<std::size_t>(drawn) < Opponents(international).size() ? drawn : -1;
}

void TournamentPanel::SaveDrawnIndex(bool international, std::int32_t index) {
    GameDatas& datas = ApplicationManager::datas();
    if (international)
        datas.lastRndOpponentNationIndex(index);
    else
        datas.lastRndOpponentFederationIndex(index);
}

// Despite the field names this is a point in time on the clock of utcTime, not a duration;
// SecondsLeft turns it into the time remaining.
std::uint32_t TournamentPanel::CoolDownEnd(bool international) const {
    const GameDatas& datas = ApplicationManager::datas();
    return international ? datas.tournamentInternationalCooldownRemainingTime()
                         : datas.tournamentUSACooldownRemainingTime();
}

void TournamentPanel::SaveCoolDownEnd(bool international, std::uint32_t end) {
    GameDatas& datas = ApplicationManager::datas();
    if (international)
        datas.tournamentInternationalCooldownRemainingTime(end);
    else
        datas.tournamentUSACooldownRemainingTime(end);
}

// The cached flag has to follow the saved end: whoever writes a new end sets this too, or the page
// keeps showing the old state.
void TournamentPanel::SetCoolDownFinished(bool international, bool finished) {
    (international ? m_isCoolDownInternationalFinished : m_isCoolDownUSAFinished) = finished;
}

// The entries are opponent indexes, so the size is the number beaten and a lookup by marker index
// tells whether that one is.
const std::vector<std::int32_t>& TournamentPanel::Defeated(bool international) const {
    GameDatas& datas = ApplicationManager::datas();
    return international ? datas.nationsDefeated() : datas.federationDefeated();
}

bool TournamentPanel::HasOpponentSelected() const {
    return DrawnIndex(m_isInternational) != -1;
}

bool TournamentPanel::IsCoolDownFinished() const {
    return isCoolDownFinished(m_isInternational);
}

void TournamentPanel::SelectMarker(bool international, std::int32_t index, bool selected) {
    const auto& markers = Markers(international);
    // Also turns away -1, so callers can pass DrawnIndex on without testing it.
    if (index < 0 || static_cast<std::size_t>(index) >= markers.size()) return;
    if (FederationTerritory* marker = markers[static_cast<std::size_t>(index)].Get())
        marker->SelectTerritory(selected);
}

// ---- the page ------------------------------------------------------------------

void TournamentPanel::UpdateAllPage() {
    // Entry 0 is the national map and entry 1 the world map: for 0 the left side is false, which
    // matches when m_isInternational is false.
    for (std::size_t i = 0; i < m_mapContainers.size(); ++i)
        SetActive(m_mapContainers[i], (i == 1) == m_isInternational);
    UpdateTopInfos();
    // The reveal runs alongside whatever UpdateMenuState starts below, possibly a roulette, and
    // checks for that before it opens the clicks again.
    StartCoroutine(RevealTerritoriesCR());
    UpdateMenuState();
    UpdateTabBtns();
}

void TournamentPanel::UpdateTopInfos() {
    const std::size_t defeated = Defeated(m_isInternational).size();
    const std::size_t count = Opponents(m_isInternational).size();
    if (auto* icon = m_cupCounterIcon.Get()) icon->SetColor(m_cupIconColors[m_isInternational ? 1 : 0]);
    // Turns gold when as many opponents are beaten as the list holds; the counter text and the cup
    // share the colour.
    const glm::vec4 color = defeated == count ? kAllBeatenGold : glm::vec4(1.0f);
    if (auto* text = m_cupCounterTxt.Get()) {
        text->SetText(CounterText(defeated, count));
        text->SetColor(color);
    }
    if (auto* cup = m_cupCounterImage.Get()) cup->SetColor(color);
}

engine::Coroutine TournamentPanel::RevealTerritoriesCR() {
    // A newer reveal (a tab change) takes over; this one stops at its next step.
    const std::uint64_t run = ++m_revealRun;
    // Copied because m_isInternational can change during the waits, while this run must stay with
    // the markers it began with.
    const bool international = m_isInternational;
    SetCanClick(false);
    co_await engine::Seconds(kRevealStep);
    const auto& markers = Markers(international);
    const std::vector<std::int32_t>& defeated = Defeated(international);
    // The run number is compared again after each wait, so a replaced reveal touches no further
    // marker.
    for (std::size_t i = 0; i < markers.size() && run == m_revealRun; ++i) {
        if (FederationTerritory* marker = markers[i].Get())
            marker->SetStatus(Contains(defeated, static_cast<std::int32_t>(i)));
        co_await engine::Seconds(kRevealStep);
    }
    // Only the newest reveal may open the clicks, and not while a roulette or the unlock sequence
    // still needs them blocked.
    if (run == m_revealRun && !m_rolling && !m_unlocking) SetCanClick(true);
}

// Shows one of three states: cooling down, opponent ready to play, or nothing drawn yet, which
// starts a draw. The buttons are set in each branch, so it can be called again after any change.
void TournamentPanel::UpdateMenuState() {
    const std::int32_t drawn = DrawnIndex(m_isInternational);
    const bool finished = IsCoolDownFinished();
    if (!finished) {
        // The cool-down comes first, also for an opponent kept after a lost match.
        SetActive(m_RV_skipCooldownBtn, true);
        SetActive(m_playBtn, false);
        SetActive(m_RV_ChangeFederationBtn, false);
        if (drawn != -1) {
            ShowOpponentChosenFederationInfo();
            SelectMarker(m_isInternational, drawn, true);
        } else {
            HideOpponentInfos();
        }
        // Fills in the time now instead of leaving the button's old text until the next Update.
        UpdateCountdown();
        UpdateStatusText();
        return;
    }
    SetActive(m_RV_skipCooldownBtn, false);
    if (drawn != -1) {
        SetActive(m_playBtn, true);
        SetActive(m_RV_ChangeFederationBtn, true);
        ShowOpponentChosenFederationInfo();
        SelectMarker(m_isInternational, drawn, true);
        UpdateStatusText();
        return;
    }
    SetActive(m_playBtn, false);
    SetActive(m_RV_ChangeFederationBtn, false);
    HideOpponentInfos();
    // A nation is drawn within this call, which re-enters UpdateMenuState with an opponent saved
    // and lays out the page there. The federation roulette takes time and calls back when it ends.
    OnClickRouletteBtn();
    UpdateStatusText();
}

void TournamentPanel::ShowOpponentChosenFederationInfo() {
    const std::int32_t drawn = DrawnIndex(m_isInternational);
    if (drawn == -1) return;
    const FederationInfo& record = Opponents(m_isInternational)[static_cast<std::size_t>(drawn)];
    if (auto* emblem = m_opponentFedImage.Get()) emblem->SetSprite(Vantor::UI::FlagPictures::Emblem(record));
    if (auto* name = m_opponentFedName.Get()) name->SetText(record.name);

    const UnlockableContentScriptable* item = record.unlockableContent;
    GameManager* game = GameManager::Instance();
    // A record without an item counts as owned and shows coins. When owned is false the item
    // therefore exists, which makes the dereferences below valid.
    const bool owned = !item || (game && game->IsContentUnlocked(*item));
    if (!item) engine::Log::Warning("TournamentPanel - " + record.shortName + " has no item: coins shown");
    if (auto* image = m_rewardImg.Get()) {
        image->gameObject().SetActive(!owned);
        if (!owned) {
            const engine::Sprite picture = ItemPictures::PictureOf(*item);
            image->SetSprite(picture);
            // Without a rendered picture (headless) the item's colour stands in.
            image->SetColor(picture.empty() ? item->color : glm::vec4(1.0f));
        }
    }
    // Item picture and coins exclude each other: exactly one of them is switched on.
    SetActive(m_rewardMoneyContainer, owned);
    // The amount shown is three times the configured gain: 50 reads "+150".
    if (auto* coins = m_rewardMoneyText.Get())
        coins->SetText("+" +
                       std::to_string(ApplicationManager::config().game.softCurrencyGainOnTournament * 3));

    engine::RectTransform* block = m_opponentFedRect.Get();
    if (block) {
        // A punch still running is stopped and the scale put back to 1, so that the new one does
        // not start from a half-scaled block.
        m_fedPunchTween.Kill();
        block->SetLocalScale(glm::vec2(1.0f));
        m_fedPunchTween = engine::UiTweens::PunchScale(*block, glm::vec2(kPunch), kPunchDuration,
                                                       kPunchVibrato, kPunchElasticity);
    }
    engine::CanvasGroup* group = m_opponentFedCanvasGr.Get();
    // Alpha 0 marks the block as hidden, and HideOpponentInfos sets exactly that value, so the
    // exact comparison holds. A block already visible, after a reroll for instance, gets the new
    // contents and the punch but does not slide in again.
    if (!group || group->alpha() != 0.0f) return;
    m_fedAlphaTween.Kill();
    m_fedAlphaTween = engine::UiTweens::Fade(*group, 1.0f, kFadeIn);
    if (block) {
        m_fedMoveTween.Kill();
        m_fedMoveTween = engine::UiTweens::AnchorPosX(*block, kOpponentShownX, kSlide).SetDelay(kSlideDelay);
    }
    if (engine::CanvasGroup* reward = m_rewardCanvasGr.Get()) {
        m_rewardFadeTween.Kill();
        m_rewardFadeTween = engine::UiTweens::Fade(*reward, 1.0f, kSlide).SetDelay(kSlideDelay);
    }
    if (engine::RectTransform* rewardRect = m_rewardRect.Get()) {
        m_rewardMoveTween.Kill();
        m_rewardMoveTween =
            engine::UiTweens::AnchorPosX(*rewardRect, kRewardShownX, kSlide).SetDelay(kSlideDelay);
    }
}

void TournamentPanel::HideOpponentInfos() {
    // These go first: a fade or slide still waiting out its delay would otherwise bring the hidden
    // block back.
    for (engine::Tween* tween : {&m_fedAlphaTween, &m_fedMoveTween, &m_rewardFadeTween, &m_rewardMoveTween})
        tween->Kill();
    if (auto* group = m_opponentFedCanvasGr.Get()) group->SetAlpha(0.0f);
    if (auto* group = m_rewardCanvasGr.Get()) group->SetAlpha(0.0f);
    // x = 0 is where the slides to kOpponentShownX and kRewardShownX begin.
    SetAnchoredX(m_opponentFedRect.Get(), 0.0f);
    SetAnchoredX(m_rewardRect.Get(), 0.0f);
}

// ---- draws ---------------------------------------------------------------------

void TournamentPanel::OnClickRouletteBtn() {
    if (m_isInternational) {
        SelectRandomNational();
        return;
    }
    // UpdateMenuState can ask for a draw again while one is running; a second roulette would share
    // m_rouletteCurrent with the first.
    if (m_rolling) return;
    StartCoroutine(RouletteCR());
}

engine::Coroutine TournamentPanel::RouletteCR() {
    m_rolling = true;
    UpdateStatusText();
    SetCanClick(false);
    const std::size_t count = m_territories.size();
    const std::vector<std::int32_t> all = AllIndexes(count);
    float elapsed = 0.0f, sinceTick = 0.0f;
    std::int32_t previous = -1;
    m_rouletteCurrent = -1;
    m_rouletteTicks = 0;
    // The captured locals live in the coroutine's frame, so the references stay valid across the
    // waits. Each tick overwrites m_rouletteCurrent, so the last marker ticked is the one drawn.
    auto tick = [&](std::int32_t index) {
        m_rouletteCurrent = previous = index;
        ++m_rouletteTicks;
        if (FederationTerritory* marker = m_territories[static_cast<std::size_t>(index)].Get())
            marker->TickFromRandom();
        UISounds::PlayClickSound();
    };
    while (count > 0 && elapsed <= m_rndDuration) {
        co_await engine::NextFrame();
        const float delta = engine::Time::deltaTime();
        elapsed += delta;
        sinceTick += delta;
        // Looks up the gap for the current moment. With a gap of 0.05 s and frames of 0.016 s,
        // three frames (0.048 s) are too few and the fourth (0.064 s) ticks; the surplus is
        // dropped when sinceTick restarts at zero.
        if (sinceTick > m_tickSelectorFrqCurve.Evaluate(elapsed)) {
            sinceTick = 0.0f;
            // Leaves out the marker just shown, so with two or more the highlight moves on at each
            // tick.
            tick(DrawExcluding(all, previous));
        }
    }
    // A curve too slow to fire within the roulette still lands on someone.
    if (count > 0 && m_rouletteCurrent == -1) tick(DrawExcluding(all, -1));
    if (count == 0) engine::Log::Warning("TournamentPanel - no federation markers: nothing to draw");
    // Cleared before the status and menu updates, which would otherwise still treat the draw as
    // running.
    m_rolling = false;
    UpdateStatusText();
    // Has to be saved before UpdateMenuState, which reads the opponent back through DrawnIndex.
    if (m_rouletteCurrent != -1) SaveDrawnIndex(false, m_rouletteCurrent);
    SetCanClick(true);
    // Skipped when there are no markers: with nothing saved, UpdateMenuState would start another
    // roulette straight away.
    if (count > 0) UpdateMenuState();
}

void TournamentPanel::SelectRandomNational() {
    // Leaves out the raw saved index. One outside the list excludes nothing, so then each nation
    // has the same chance.
    const std::int32_t drawn = DrawExcluding(AllIndexes(Opponents(true).size()),
                                             ApplicationManager::datas().lastRndOpponentNationIndex());
    if (drawn == -1) {
        engine::Log::Warning("TournamentPanel - no nations: nothing to draw");
        SetCanClick(true);
        return;
    }
    // A nation without a marker can still be drawn; it just gets no highlight on the map.
    if (static_cast<std::size_t>(drawn) < m_states.size())
        if (FederationTerritory* marker = m_states[static_cast<std::size_t>(drawn)].Get())
            marker->TickFromRandom();
    // Saved before UpdateMenuState, which would find no opponent otherwise and call this method
    // again without end.
    SaveDrawnIndex(true, drawn);
    SetCanClick(true);
    UpdateMenuState();
}

// ---- videos --------------------------------------------------------------------

bool TournamentPanel::RequestVideo(const char* placement,
                                   void (TournamentPanel::*handler)(AdsManagement::RewardedVideoEvent)) {
    auto* ui = UIManager();
    // Gives null under any other kind of scene manager, and the request then fails with a warning.
    auto* manager = ui ? dynamic_cast<MainSceneManager*>(ui->sceneManager()) : nullptr;
    if (!manager) {
        engine::Log::Warning("TournamentPanel - no main scene manager: no video");
        return false;
    }
    // Each request gets its own number, and the callback compares it, so late events of an earlier
    // video are ignored.
    const std::uint64_t request = ++m_videoRequest;
    // The callback goes through this reference instead of a raw this, and tests it, because the
    // panel may be gone when the video reports back.
    engine::Ref<TournamentPanel> self(this);
    const bool started = manager->ShowRewardedVideo(
        [self, request, handler](RewardedVideoEvent adEvent) {
            TournamentPanel* panel = self.Get();
            if (panel && request == panel->m_videoRequest) (panel->*handler)(adEvent);
        },
        placement);
    // Blocks only after a successful start: the clicks are opened again by the handlers that the
    // video's events call.
    if (started) SetCanClick(false);
    return started;
}

void TournamentPanel::OnClickRerollSelectedOpponentRV() {
    if (!CanClick() || !HasOpponentSelected() || !IsCoolDownFinished()) return;
    RequestVideo(kRerollPlacement, &TournamentPanel::OnRerollVideo);
}

void TournamentPanel::OnRerollVideo(RewardedVideoEvent adEvent) {
    // Only Rewarded rerolls; any other event just gives the clicks back and keeps the opponent.
    if (adEvent == RewardedVideoEvent::Rewarded) DoRerollSelectedOpponent();
    SetCanClick(true);
}

void TournamentPanel::DoRerollSelectedOpponent() {
    const std::int32_t current = DrawnIndex(m_isInternational);
    // UpdateMenuState selects the new marker but does not clear the old one, so that happens here,
    // while the old index is still saved.
    SelectMarker(m_isInternational, current, false);
    const std::vector<std::int32_t> candidates = RerollCandidates(
        static_cast<std::int32_t>(Opponents(m_isInternational).size()), Defeated(m_isInternational));
    // The current opponent is left out, so the reroll brings a different one whenever there are at
    // least two.
    const std::int32_t drawn = DrawExcluding(candidates, current);
    if (drawn == -1) {
        engine::Log::Warning("TournamentPanel - no opponents to draw from");
        return;
    }
    SaveDrawnIndex(m_isInternational, drawn);
    UpdateMenuState();
}

void TournamentPanel::OnClickSkipCoolDownRV() {
    if (!CanClick() || IsCoolDownFinished()) return;
    RequestVideo(kSkipCoolDownPlacement, &TournamentPanel::OnSkipCoolDownVideo);
}

void TournamentPanel::OnSkipCoolDownVideo(RewardedVideoEvent adEvent) {
    // Opened before the skip, not after: DoSkipCoolDown can start the roulette, which blocks the
    // clicks itself, and a later call here would undo that.
    SetCanClick(true);
    if (adEvent == RewardedVideoEvent::Rewarded) DoSkipCoolDown();
}

void TournamentPanel::DoSkipCoolDown() {
    // Saving 0 keeps the cool-down finished when the page is next opened, as OnEnable works the
    // flag out from this value.
    SaveCoolDownEnd(m_isInternational, 0);
    SetCoolDownFinished(m_isInternational, true);
    UpdateMenuState();
    UpdateTabBtns();
}

// ---- play, home, tabs --------------------------------------------------------------

void TournamentPanel::OnClickPlayAgainstSelectedOpponent() {
    if (!HasOpponentSelected() || !IsCoolDownFinished()) return;
    // Added in 64 bits and capped at the 32-bit maximum when saved; a sum that wrapped round would
    // put the end in the past and cancel the wait.
    const std::int64_t end = static_cast<std::int64_t>(ApplicationManager::utcTime()) +
                             static_cast<std::int64_t>(ApplicationManager::config().game.tournamentCoolDown);
    SaveCoolDownEnd(m_isInternational, static_cast<std::uint32_t>(std::min<std::int64_t>(
                                           end, std::numeric_limits<std::uint32_t>::max())));
    SetCoolDownFinished(m_isInternational, false);
    auto* ui = UIManager();
    if (!ui) {
        engine::Log::Error("TournamentPanel - no UI manager to start the match");
        return;
    }
    MainPanel* menu = ui->OpenPanel<MainPanel>();
    if (!menu) {
        engine::Log::Error("TournamentPanel - no main panel to start the match");
        return;
    }
    ui->SetCurrentPanelAsRoot();
    menu->InitTournament(ApplicationManager::assets().tournamentLevel, m_isInternational);
}

void TournamentPanel::OnClickHomeBtn() {
    if (auto* ui = UIManager()) ui->OpenPanel<MainPanel>();
}

void TournamentPanel::OnClickUSWorldTab() {
    // Going back to the national tournament is always possible; going to the world needs the
    // unlock.
    if (!m_isInternational && !ApplicationManager::datas().tournamentInternationalIsUnlocked()) return;
    // Has to run before the switch: afterwards DrawnIndex and the markers belong to the other
    // tournament, and the old marker would stay selected.
    SelectMarker(m_isInternational, DrawnIndex(m_isInternational), false);
    // Brings the alpha back to 0, which makes the other tournament's opponent slide in afresh.
    HideOpponentInfos();
    m_isInternational = !m_isInternational;
    ApplicationManager::datas().tournamentModeIsInternational(m_isInternational);
    UpdateAllPage();
}

void TournamentPanel::UpdateTabBtns() {
    const GameDatas& datas = ApplicationManager::datas();
    const bool internationalUnlocked = datas.tournamentInternationalIsUnlocked();
    // The tab of the open tournament cannot be clicked, so a click on either tab means a switch.
    if (auto* tab = m_usTabBtn.Get()) tab->SetIsInteractable(m_isInternational);
    if (auto* tab = m_worldTabBtn.Get()) tab->SetIsInteractable(!m_isInternational);
    const std::int32_t rank = ApplicationManager::config().game.rankToUnlockInternationalTournament;
    if (auto* text = m_lockWorldTournamentBlackVeilText.Get()) text->SetText("RANK " + std::to_string(rank));
    // During the unlock sequence the tournament already counts as unlocked, but the veil must stay
    // until the particles play; UnlockInternationalCR removes it then.
    if (!m_unlocking) SetActive(m_lockWorldTournamentBlackVeilGO, !internationalUnlocked);
    // A dot marks the tournament that is not open, once its cool-down is over.
    SetActive(m_usNotification, m_isInternational && m_isCoolDownUSAFinished);
    SetActive(m_worldNotification,
              !m_isInternational && m_isCoolDownInternationalFinished && internationalUnlocked);
    // The test for rank >= 0 protects the unsigned cast, in which -1 would become a huge number. A
    // negative rank therefore never starts the unlock.
    if (!internationalUnlocked && !m_unlocking && rank >= 0 &&
        datas.playerRank() >= static_cast<std::uint64_t>(rank))
        StartCoroutine(UnlockInternationalCR());
}

engine::Coroutine TournamentPanel::UnlockInternationalCR() {
    m_unlocking = true;
    SetCanClick(false);
    co_await engine::NextFrame();
    // Saved before the effects play, so closing the page halfway through does not lose the unlock.
    ApplicationManager::datas().tournamentInternationalIsUnlocked(true);
    SetActive(m_unlockTournamentFXGO, true);
    co_await engine::Seconds(0.7f);
    if (auto* particles = m_unlockTournamentPS.Get()) particles->Play();
    SetActive(m_lockWorldTournamentBlackVeilGO, false);
    co_await engine::Seconds(0.3f);
    if (auto* tab = m_worldTabBtn.Get()) {
        engine::RectTransform& rect = engine::RectTransform::Of(tab->gameObject());
        m_tabPunchTween.Kill();
        rect.SetLocalScale(glm::vec2(1.0f));
        m_tabPunchTween =
            engine::UiTweens::PunchScale(rect, glm::vec2(0.2f), 0.5f, kPunchVibrato, kPunchElasticity);
    }
    co_await engine::Seconds(0.5f);
    SetActive(m_unlockTournamentFXGO, false);
    // Cleared before the tab switch, so that the reveal it starts may open the clicks at its end
    // and UpdateTabBtns manages the veil again.
    m_unlocking = false;
    if (!m_isInternational) {
        // The world opens on a drawn nation, unless one is drawn already.
        if (DrawnIndex(true) == -1) {
            // With a nation saved beforehand, the switch below finds an opponent and
            // UpdateMenuState has no need to draw.
            const std::int32_t drawn = DrawExcluding(AllIndexes(Opponents(true).size()), -1);
            if (drawn != -1) SaveDrawnIndex(true, drawn);
        }
        SetCanClick(true);
        // Uses the tab's own handler, so the old marker is cleared and the mode saved as with a
        // real click; its unlock check passes thanks to the flag saved above.
        OnClickUSWorldTab();
        co_return;
    }
    SetCanClick(true);
    UpdateTabBtns();
}

// ---- every frame ----------------------------------------------------------------

void TournamentPanel::UpdateStatusText() {
    engine::Text* status = m_statusText.Get();
    if (!status) return;
    // The waiting text is for a cool-down with no opponent to show; a kept opponent is displayed
    // instead.
    const bool waiting = !IsCoolDownFinished() && !HasOpponentSelected();
    status->gameObject().SetActive(m_rolling || waiting);
    status->SetText(m_rolling ? kDrawingText : kWaitingText);
}

void TournamentPanel::UpdateCountdown() {
    if (IsCoolDownFinished()) return;
    const std::int64_t left = SecondsLeft(CoolDownEnd(m_isInternational), ApplicationManager::utcTime());
    if (auto* skip = m_RV_skipCooldownBtn.Get()) skip->SetText(CountdownText(left));
}

// Moves and scales the map a little each frame towards the drawn nation's configured view. Without
// a nation, the target is the whole map: zoom 1 and no offset.
void TournamentPanel::EaseWorldMap(float deltaTime) {
    engine::RectTransform* map = m_worldMapRect.Get();
    if (!map) return;
    const std::int32_t drawn = DrawnIndex(true);
    const GameConfig::GameSettings& game = ApplicationManager::config().game;
    float zoom = 1.0f;
    glm::vec2 offset{0.0f};
    if (drawn != -1) {
        const auto at = static_cast<std::size_t>(drawn);
        // Zoom and offset are checked separately, so a missing or non-finite entry falls back to
        // its default alone. A NaN let through here would stay in the map's position or scale for
        // good, since each frame builds on the last.
        if (at < game.nationsZoomLvls.size() && std::isfinite(game.nationsZoomLvls[at]))
            zoom = std::clamp(game.nationsZoomLvls[at], 1.0f, kMaxZoom);
        if (at < game.nationsZoomOffsets.size() && std::isfinite(game.nationsZoomOffsets[at].x) &&
            std::isfinite(game.nationsZoomOffsets[at].y))
            offset = game.nationsZoomOffsets[at];
    }
    // The cap of 1 makes a frame longer than 0.25 s land on the target instead of shooting past
    // it.
    const float k = std::clamp(deltaTime * kWorldEaseRate, 0.0f, 1.0f);
    // From 0 towards 100 with k = 0.064, the first frame reaches 6.4 and the second about 12.4:
    // quick at first, then ever slower.
    map->SetAnchoredPosition(map->anchoredPosition() + (offset - map->anchoredPosition()) * k);
    const glm::vec2 scale = map->localScale();
    map->SetLocalScale(scale + (glm::vec2(zoom) - scale) * k);
}

void TournamentPanel::Update() {
    const std::uint32_t now = ApplicationManager::utcTime();
    // The other tournament's cool-down only moves its tab dot.
    const bool other = !m_isInternational;
    // The flag changes on the first frame after the end, so the tabs are refreshed once and not on
    // every frame.
    if (!isCoolDownFinished(other) && SecondsLeft(CoolDownEnd(other), now) <= 0) {
        SetCoolDownFinished(other, true);
        UpdateTabBtns();
    }
    if (!IsCoolDownFinished()) {
        if (SecondsLeft(CoolDownEnd(m_isInternational), now) <= 0) {
            SetCoolDownFinished(m_isInternational, true);
            // The open tournament needs the whole page rebuilt: the skip button goes away, and
            // with no opponent saved a draw begins.
            UpdateAllPage();
        } else {
            UpdateCountdown();
        }
    }
    // Eases only while the world map is the one on show.
    if (m_isInternational) EaseWorldMap(engine::Time::deltaTime());
}

}  // namespace Vantor::Scene::MainScene::UI
