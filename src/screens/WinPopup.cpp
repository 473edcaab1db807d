/*
 * Runs the results screen after a win, from the card's pop-in to the return to the main panel.
 * OnEnable starts the opening and Init fills in scores, prize and gauge; when the opening ends,
 * AnimateGaugeAE plays the gauge or goes straight to the buttons. A classic win pays coins through
 * CollectSequence, while a tournament win either does the same or passes the opponent's item to
 * the nested ItemUnlockPopup. Both ways lead to Close, after which OnClose runs a fade and the
 * rating rules are checked. m_collecting and CanClick together keep the coins from being paid
 * twice.
 */
#include "screens/WinPopup.h"

#include <cfenv>
#include <cmath>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/FXManager.h"
#include "match/TournamentLevel.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/RateBox.h"
#include "screens/RatingPopup.h"
#include "screens/ResultScreens.h"
#include "services/KVAnalytics.h"
#include "services/KVRemoteConfig.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"
#include "ui/RewardAnimation.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kOpeningSeconds = 0.35f;
constexpr float kGaugeFillSeconds = 1.0f;
constexpr float kGradientFadeSeconds = 0.5f;
// Only a gauge that reaches 100 % waits through kCompletePause and kCompleteSeconds, so its
// buttons come 2.2 s after the fill starts instead of 1 s.
constexpr float kCompletePause = 0.2f;
constexpr float kCompleteSeconds = 1.0f;
constexpr float kButtonsSlideSeconds = 0.5f;
constexpr float kCloseAfterCollect = 0.4f;

using Utils::SetActive;

// The centre of a rectangle in canvas units.
glm::vec2 CanvasCentre(const engine::RectTransform& rect) {
    const engine::RectLayout layout = rect.layout();
    return layout.ToCanvas((layout.localMin() + layout.localMax()) * 0.5f);
}

}  // namespace

// ---- small rules ----

WinPopup::GaugeSteps WinPopup::GaugeFor(std::int32_t levelIndex, bool tournament) {
    // Four steps of 25 % lead up to the fifth level of a block. Index 7 is third in its block (7 %
    // 5 = 2), so the gauge runs from 50 to 75 %; index 9 is the fifth and has no gauge. Index -1,
    // used when there is no GameManager, gives (-1 + 1) % 5 = 0 and hides it too.
    GaugeSteps steps;
    if (tournament || (levelIndex + 1) % 5 == 0) return steps;
    // In C++ the result of % keeps the sign of the dividend, so 5 is added and % taken again: -3
    // becomes 2, not a negative fill.
    const std::int32_t inBlock = ((levelIndex % 5) + 5) % 5;
    steps.shown = true;
    steps.fromRatio = static_cast<float>(inBlock) * 0.25f;
    steps.toRatio = steps.fromRatio + 0.25f;
    steps.fromPercent = inBlock * 25;
    steps.toPercent = steps.fromPercent + 25;
    return steps;
}

WinPopup::GaugeReward WinPopup::RewardFor(std::int32_t levelIndex, const std::vector<LevelTemplate>& levels) {
    GaugeReward reward;
    if (levelIndex < 0) return reward;
    // The last index of the block: 7 - 2 + 4 = 9, labelled "LEVEL 10". The sum is 64-bit so that
    // adding 4 cannot overflow near the top of the index range.
    const std::int64_t end = static_cast<std::int64_t>(levelIndex) - levelIndex % 5 + 4;
    // A block cut short by the end of the level list has no reward to show.
    if (end >= static_cast<std::int64_t>(levels.size())) return reward;
    const LevelTemplate& level = levels[static_cast<std::size_t>(end)];
    reward.shown = true;
    reward.levelIndex = static_cast<std::int32_t>(end);
    reward.bonusLevel = level.levelType() == LevelType::MoneyBonusLevel;
    const std::string name = engine::TextRenderer::ToUpper(level.name);
    const std::string kind = reward.bonusLevel ? "BONUS LEVEL" : "LEVEL " + std::to_string(end + 1);
    reward.name = name.empty() ? kind : kind + " \u00B7 " + name;
    return reward;
}

// The share of the amount still on the button: 0.5 left of 75 gives 37.5, shown as 38. The last
// frame of a countdown can pass zero, and the negative product is then shown as 0.
std::int64_t WinPopup::CountDownLabel(float remaining, float amount) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double value = std::nearbyint(static_cast<double>(remaining) * static_cast<double>(amount));
    return value <= 0.0 ? 0 : static_cast<std::int64_t>(value);
}

std::string WinPopup::PlainNumber(std::int64_t value) {
    return std::to_string(value);
}

// ---- creation and showing ----

void WinPopup::Awake() {
    AClosablePopup::Awake();
    if (engine::UIImage* gradient = m_gaugeGradientRawImg.Get()) {
        // Kept with full alpha, because GaugeSequence fades the picture out and Init needs the
        // colour to bring it back.
        m_gradientColor = gradient->color();
        m_gradientColor.a = 1.0f;
    }
    if (Vantor::UI::PushButton* b = m_VIPCollectBtn.Get())
        m_collectClick = b->onClick.Subscribe([this] { OnClickVIPCollect(); });
    if (Vantor::UI::PushButton* b = m_nextToItemUnlockBtn.Get())
        m_nextClick = b->onClick.Subscribe([this] { OnClickTournamentNextBtn(); });
    if (Vantor::UI::PushButton* b = m_VIPTournamentCollectBtn.Get())
        m_tournamentCollectClick = b->onClick.Subscribe([this] { OnClickVIPTournamentCollect(); });
    // The nested item popup ends a tournament claim by this event instead of closing.
    if (ItemUnlockPopup* unlock = m_unlockPopUp.Get())
        m_unlockClaimed = unlock->onClosePopupInTournamentAction.Subscribe([this] { Close(); });
    if (RewardAnimation* flight = m_coinFlight.Get())
        m_coinArrived = flight->onBillArrived.Subscribe([] { OnCoinLanded.Invoke(); });
    ApplyBagSlots();
}

void WinPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // Cleared here, since CollectSequence raises it and does not lower it again.
    m_collecting = false;
    PlayOpening();
}

void WinPopup::OnDisable() {
    m_opening.Kill();
    // Killed so that no tween goes on changing a hidden popup; the next Init puts the gauge width,
    // the buttons and the gradient colour back to their start.
    for (engine::Tween* tween : {&m_gaugeFillTween, &m_gaugeTextTween, &m_gradientTween, &m_punchTween,
                                 &m_btnMoveTween, &m_btnFadeTween})
        tween->Kill();
    AClosablePopup::OnDisable();
}

void WinPopup::PlayOpening() {
    m_opening.Kill();
    m_opening = engine::Tweens::NewSequence(this);
    if (engine::RectTransform* card = m_popupCard.Get())
        m_opening.Append(Vantor::UI::Kit::PopIn(*card, kOpeningSeconds));
    else
        m_opening.AppendInterval(kOpeningSeconds);
    // The callback comes 0.35 s after enabling, with or without a card. Init must have run by
    // then, since the gauge animates towards the targets it sets.
    m_opening.AppendCallback([this] { AnimateGaugeAE(); });
}

bool WinPopup::GaugeShown() const {
    const GameManager* manager = GameManager::Instance();
    const std::int32_t index = manager != nullptr ? manager->CurrentLevelIndex() : -1;
    return GaugeFor(index, IsTournament()).shown;
}

void WinPopup::Init(const std::vector<std::int32_t>& playerScores,
                    const std::vector<std::int32_t>& enemyScores) {
    SetCanClick(true);
    if (Vantor::UI::AUIManager* ui = UIManager()) ShowMoneyBar(*ui, true);

    if (engine::RectTransform* area = m_btnContainer.Get()) {
        // The buttons start offset, inactive and transparent; ShowCollectBtns undoes all three.
        area->SetAnchoredPosition({0.0f, kButtonsHiddenOffset});
        area->gameObject().SetActive(false);
    }
    if (engine::CanvasGroup* group = m_btnContainerCanvasGr.Get()) group->SetAlpha(0.0f);

    if (ItemUnlockPopup* unlock = m_unlockPopUp.Get()) unlock->gameObject().SetActive(false);
    // Drops the link to an item popup from an earlier win, whose close would otherwise close these
    // results.
    m_unlockClosed.Reset();
    if (IsTournament()) {
        InitTournament(playerScores, enemyScores);
    } else {
        ShowClassicScores(playerScores, enemyScores);
        if (engine::ParticleSystem* ps = m_titlePS.Get()) ps->Restart();
        SetActive(m_VIPCollectBtn, true);
        SetActive(m_nextToItemUnlockBtn, false);
        SetActive(m_VIPTournamentCollectBtn, false);
        if (engine::Text* hint = m_btnHintText.Get()) hint->SetText(kCollectHint);
        m_coinToEarn = ApplicationManager::isInitialized()
                           ? static_cast<float>(ApplicationManager::config().game.softCurrencyGain)
                           : 0.0f;
        // The collect pays three times the gain: with 25 configured the label reads 75, and
        // OnClickVIPCollect passes the same product on.
        if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get())
            collect->SetText(PlainNumber(static_cast<std::int64_t>(m_coinToEarn * 3.0f)));
    }

    // The gauge through the current block of five levels; the card fits it,
    // or closes up without it.
    const GameManager* manager = GameManager::Instance();
    const std::int32_t levelIndex = manager != nullptr ? manager->CurrentLevelIndex() : -1;
    const bool tournament = IsTournament();
    const GaugeSteps steps = GaugeFor(levelIndex, tournament);
    const float middle = tournament    ? ResultCard::kTournamentRewardsHeight
                         : steps.shown ? ResultCard::kGaugeHeight
                                       : 0.0f;
    FitCard(tournament, middle, ResultCard::kWinButtonsHeight);
    if (!steps.shown) {
        SetActive(m_gaugeUnlockParent, false);
        return;
    }
    SetActive(m_gaugeUnlockParent, true);
    ShowGaugeReward(levelIndex);
    if (engine::UIImage* gradient = m_gaugeGradientRawImg.Get()) gradient->SetColor(m_gradientColor);
    SetActive(m_completeInnerGaugeGO, false);
    SetActive(m_gaugeTitleTexts[0], true);
    SetActive(m_gaugeTitleTexts[1], false);
    // Only the start is drawn here. The targets wait for GaugeSequence, which reads the start
    // width back from the rectangle itself.
    m_targetRatio = steps.toRatio;
    m_gaugeTextValue = steps.fromPercent;
    m_targetTextValue = steps.toPercent;
    SetGaugeFill(steps.fromRatio);
    SetGaugeLabel(m_gaugeTextValue);
}

// Requires an initialized ApplicationManager: saved data and config are read directly.
void WinPopup::InitTournament(const std::vector<std::int32_t>& playerScores,
                              const std::vector<std::int32_t>& enemyScores) {
    const TournamentLevel* level = CurrentTournament();
    GameDatas& datas = ApplicationManager::datas();
    // The next tournament of this mode draws a new opponent.
    if (level != nullptr && level->m_isInternational)
        datas.lastRndOpponentNationIndex(-1);
    else
        datas.lastRndOpponentFederationIndex(-1);
    const FederationInfo* opponent = TournamentOpponent();
    m_unlockableContent = opponent != nullptr ? opponent->unlockableContent : nullptr;

    ShowTournamentScores("WinPopup", playerScores, enemyScores);
    if (engine::ParticleSystem* ps = m_titleTournamentPS.Get()) ps->Restart();

    m_coinToEarn = static_cast<float>(ApplicationManager::config().game.softCurrencyGainOnTournament);
    // The label is what the collect pays.
    if (Vantor::UI::PushButton* collect = m_VIPTournamentCollectBtn.Get())
        collect->SetText(PlainNumber(static_cast<std::int64_t>(m_coinToEarn * 3.0f)));
    GameManager* manager = GameManager::Instance();
    // An opponent without an item (or no nested popup to hand it over) pays coins.
    const bool itemToClaim = m_unlockableContent != nullptr && m_unlockPopUp.Get() != nullptr &&
                             manager != nullptr && !manager->IsContentUnlocked(*m_unlockableContent);
    if (m_unlockableContent == nullptr)
        engine::Log::Warning("WinPopup - the beaten opponent has no item: paying coins");
    SetActive(m_nextToItemUnlockBtn, itemToClaim);
    SetActive(m_VIPTournamentCollectBtn, !itemToClaim);
    if (engine::Text* hint = m_btnHintText.Get()) hint->SetText(itemToClaim ? kItemHint : kCollectHint);
    if (engine::Text* reward = m_tournamentRewardText.Get()) {
        const std::string prize =
            itemToClaim ? engine::TextRenderer::ToUpper(m_unlockableContent->name)
                        : PlainNumber(static_cast<std::int64_t>(m_coinToEarn * 3.0f)) + " COINS";
        // With a gain of 25, a rank gain of 2 and no item to claim, the line reads "75 COINS  AND
        // RANK +2". A negative rank gain is shown as +0.
        reward->SetText(prize + "  AND  RANK +" +
                        std::to_string(std::max(0, ApplicationManager::config().game.tournamentRankGain)));
    }
    SetActive(m_VIPCollectBtn, false);
}

// ---- gauge ----

void WinPopup::ShowGaugeReward(std::int32_t levelIndex) {
    const GaugeReward reward = ApplicationManager::isInitialized()
                                   ? RewardFor(levelIndex, ApplicationManager::assets().levels())
                                   : GaugeReward{};
    SetActive(m_rewardTile, reward.shown);
    SetActive(m_rewardBonusPicture, reward.bonusLevel);
    SetActive(m_rewardUnlockedGO, false);
    if (engine::Text* number = m_rewardLevelText.Get()) {
        number->SetText(std::to_string(reward.levelIndex + 1));
        number->gameObject().SetActive(reward.shown && !reward.bonusLevel);
    }
    if (engine::Text* name = m_rewardNameText.Get()) {
        name->SetText(reward.name);
        name->gameObject().SetActive(reward.shown);
    }
}

void WinPopup::SetGaugeLabel(std::int32_t percent) {
    if (engine::Text* text = m_gaugeText.Get()) text->SetText(std::to_string(percent) + "%");
}

void WinPopup::SetGaugeFill(float ratio) {
    // A full ratio is 100 units of width, so 0.75 gives 75; the height is kept.
    if (engine::RectTransform* rect = m_gaugeRect.Get())
        rect->SetSizeDelta({ratio * 100.0f, rect->sizeDelta().y});
}

void WinPopup::AnimateGaugeAE() {
    if (GaugeShown())
        StartCoroutine(GaugeSequence());
    else
        ShowCollectBtns(0.0f);
}

engine::Coroutine WinPopup::GaugeSequence() {
    if (engine::RectTransform* rect = m_gaugeRect.Get()) {
        // The setter holds a Ref and asks it again on each step, so it does nothing once the
        // rectangle is gone.
        engine::Ref<engine::RectTransform> target(rect);
        m_gaugeFillTween = engine::Tweens::Value(rect, rect->sizeDelta().x, m_targetRatio * 100.0f,
                                                 kGaugeFillSeconds, [target](float width) {
                                                     if (engine::RectTransform* r = target.Get())
                                                         r->SetSizeDelta({width, r->sizeDelta().y});
                                                 });
    }
    m_gaugeTextTween =
        engine::Tweens::Value(this, static_cast<float>(m_gaugeTextValue),
                              static_cast<float>(m_targetTextValue), kGaugeFillSeconds, [this](float value) {
                                  m_gaugeTextValue = static_cast<std::int32_t>(std::lround(value));
                                  SetGaugeLabel(m_gaugeTextValue);
                              });
    co_await engine::Seconds(kGaugeFillSeconds);

    if (engine::UIImage* gradient = m_gaugeGradientRawImg.Get())
        m_gradientTween = engine::UiTweens::Fade(*gradient, 0.0f, kGradientFadeSeconds);
    // Quarters are exact in binary floating point, so the fourth level of a block (0.75 + 0.25)
    // gives precisely 1.0 and goes on to the completion part.
    if (m_targetRatio < 1.0f) {
        ShowCollectBtns(0.0f);
        co_return;
    }
    co_await engine::Seconds(kCompletePause);

    SetActive(m_completeInnerGaugeGO, true);
    SetActive(m_rewardUnlockedGO, true);
    SetActive(m_gaugeTitleTexts[0], false);
    SetActive(m_gaugeTitleTexts[1], true);
    if (engine::RectTransform* parent = m_gaugeUnlockParent.Get())
        m_punchTween = engine::UiTweens::PunchScale(*parent, {0.12f, 0.12f}, 0.5f, 0, 0.3f);
    if (engine::ParticleSystem* ps = m_unlockCompletePS.Get()) ps->Restart();
    co_await engine::Seconds(kCompleteSeconds);

    ShowCollectBtns(0.0f);
}

void WinPopup::ShowCollectBtns(float delay) {
    engine::RectTransform* area = m_btnContainer.Get();
    if (area == nullptr) return;
    area->gameObject().SetActive(true);
    m_btnMoveTween = engine::UiTweens::AnchorPosY(*area, 0.0f, kButtonsSlideSeconds).SetDelay(delay);
    if (engine::CanvasGroup* group = m_btnContainerCanvasGr.Get())
        m_btnFadeTween = engine::UiTweens::Fade(*group, 1.0f, kButtonsSlideSeconds).SetDelay(delay);
}

// ---- collect ----

void WinPopup::OnClickVIPCollect() {
    // CollectSequence sets both guards before its first wait, so a second press during the
    // countdown starts no second payment.
    if (!CanClick() || m_collecting) return;
    StartCoroutine(
        CollectSequence(m_coinToEarn * 3.0f, m_VIPCollectBtn,
                        m_collectPSs.size() > 2 ? m_collectPSs[2] : engine::Ref<engine::ParticleSystem>()));
}

void WinPopup::OnClickVIPTournamentCollect() {
    if (!CanClick() || m_collecting) return;
    StartCoroutine(
        CollectSequence(m_coinToEarn * 3.0f, m_VIPTournamentCollectBtn,
                        m_collectPSs.size() > 2 ? m_collectPSs[2] : engine::Ref<engine::ParticleSystem>()));
}

// The nested popup can end in two ways, and both close the results: a claim raises the event
// subscribed in Awake, a plain close raises onClosed, subscribed here for this one showing.
void WinPopup::OnClickTournamentNextBtn() {
    SetActive(m_btnContainer, false);
    ItemUnlockPopup* unlock = m_unlockPopUp.Get();
    if (unlock == nullptr || m_unlockableContent == nullptr) {
        engine::Log::Error("WinPopup - no item to hand over: closing the results");
        Close();
        return;
    }
    unlock->gameObject().SetActive(true);
    // Closed without a claim (its close button): the results close with it.
    m_unlockClosed = unlock->onClosed.Subscribe([this] { Close(); });
    unlock->Init(ClaimType::Tournament, *m_unlockableContent, UIManager());
}

// The Refs are taken by value: the coroutine outlives the call, and references to the caller's
// temporaries would dangle after the first wait. The money is added before the countdown, which is
// only for show, so an early exit does not cost the player the coins.
engine::Coroutine WinPopup::CollectSequence(float amount, engine::Ref<Vantor::UI::PushButton> button,
                                            engine::Ref<engine::ParticleSystem> effect) {
    m_collecting = true;
    SetCanClick(false);
    // A negative amount becomes 0 before the cast, since converting a float of -1 or less to an
    // unsigned type is undefined; fractions are cut off.
    const std::uint64_t paid = static_cast<std::uint64_t>(amount > 0.0f ? amount : 0.0f);
    // Goes before the payment: FlyCoins asks the money bar to defer the next gain, and a gain
    // already made would no longer be the next one.
    FlyCoins(paid, button.Get());
    ApplicationManager::AddSoftCurrency(paid);
    if (engine::ParticleSystem* ps = effect.Get()) ps->Play();

    float remaining = kCountDownSeconds;
    // Each pass waits one frame and fetches the button again, as it may be destroyed during a
    // wait.
    while (remaining > 0.0f) {
        co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime();
        if (Vantor::UI::PushButton* b = button.Get())
            b->SetText(PlainNumber(CountDownLabel(remaining, amount)));
    }
    if (Vantor::UI::PushButton* b = button.Get()) b->SetText("0");
    if (engine::ParticleSystem* ps = effect.Get()) ps->Stop();
    co_await engine::Seconds(kCloseAfterCollect);
    Close();
}

void WinPopup::FlyCoins(std::uint64_t amount, Vantor::UI::PushButton* button) {
    RewardAnimation* flight = m_coinFlight.Get();
    Vantor::UI::AUIManager* ui = UIManager();
    Vantor::MoneyTopCanvas* money = ui != nullptr ? ui->GetTopCanvas<Vantor::MoneyTopCanvas>() : nullptr;
    // With nothing to fly or no visible counter to fly to, it returns before asking for the
    // deferral, and the caller's payment goes ahead without a flight.
    if (amount == 0 || flight == nullptr || button == nullptr || money == nullptr || !money->Visible())
        return;
    // The coins draw over every screen of their canvas, the money bar included.
    if (auto* layer = flight->gameObject().GetComponent<engine::Canvas>())
        layer->SetSortOrder(layer->rootCanvas().sortOrder() + 1);
    // From the button's coin (its icon), or its middle without one.
    engine::RectTransform* from = &engine::RectTransform::Of(button->gameObject());
    if (!button->m_icons.empty())
        if (engine::UIImage* icon = button->m_icons[0].Get())
            if (icon->gameObject().activeInHierarchy()) from = &icon->rectTransform();
    // Measured from the centre of the flight's own rectangle: a button at (100, -300) with the
    // flight at (0, 50) gives (100, -350).
    const glm::vec2 start =
        CanvasCentre(*from) - CanvasCentre(engine::RectTransform::Of(flight->gameObject()));
    // The delay covers the coins' pop and their flight, so the counter does not run ahead of them.
    money->DeferNextCoinGain(RewardAnimation::kBillPopDuration + kCoinFlightSeconds);
    flight->AnimateRewardText(amount, 0.0f, glm::vec3(start, 0.0f),
                              glm::vec3(money->CoinCounterPosition(), 0.0f), true, false);
}

// ---- leaving ----

void WinPopup::OnClose() {
    // Cut first, so that the nested popup closing along with the results cannot call Close again.
    m_unlockClosed.Reset();
    AClosablePopup::OnClose();
    // The fade ends later, so its callback holds a Ref and does nothing if the popup is gone by
    // then.
    FadeThen(m_fadeIn, [self = engine::Ref<WinPopup>(this)] {
        if (WinPopup* popup = self.Get()) popup->OnFadeInFinishedGetBackToMainPanel();
    });
}

void WinPopup::OnFadeInFinishedGetBackToMainPanel() {
    Vantor::UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        engine::Log::Error("WinPopup - no UI manager to return to the main panel");
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    const auto& game = ApplicationManager::config().game;
    // Clamped at 0 before the cast: a configured -1 would turn into a huge unsigned rank that no
    // player reaches.
    const bool unlocksTournament =
        !datas.tournamentIsUnlocked() &&
        datas.playerRank() >= static_cast<std::uint64_t>(std::max(game.rankToUnlockTournament, 0));
    // When the rank suffices but the tournament is still locked, the rating prompt is skipped;
    // both paths then go to ReturnToMainPanel.
    if (!unlocksTournament) {
        // 1 asks under the milestone rules below, 0 calls RateBox above rank 4, and other values
        // ask nothing.
        switch (Kelvo::KVRemoteConfig::GetIntValue("RateBoxNew")) {
            case 1:
                if (checkConditionForOpeningRateBox()) {
                    if (RatingPopup* rating = ui->OpenPopup<RatingPopup>())
                        rating->gameObject().SetActive(true);
                    RateboxDesignEvent();
                }
                break;
            case 0:
                if (datas.playerRank() > 4) {
                    RateBox::Instance().Show();
                    RateboxDesignEvent();
                }
                break;
            default:
                break;
        }
    }
    ReturnToMainPanel(*ui);
}

// ---- rating ----

bool WinPopup::checkConditionForOpeningRateBox() {
    engine::Preferences* prefs = RateBox::Instance().preferences();
    if (prefs == nullptr) {
        engine::Log::Warning("WinPopup - the rating prompt has no preferences store: no rating popup");
        return false;
    }
    const GameDatas& datas = ApplicationManager::datas();
    return checkConditionForOpeningRateBox(datas.playerRank(), datas.tournamentDoneCount(),
                                           datas.rateboxShown(), *prefs);
}

// The caller passes the player's rank as r and the number of tournaments done as d. A rateboxShown
// above 0 always gives no. Otherwise ranks 4, 15 and 25 say yes whatever the flags, tournament
// counts 1 and 4 say yes while their own flag is unset, and past 25 each multiple of 25 does.
bool WinPopup::checkConditionForOpeningRateBox(std::uint64_t r, std::uint64_t d, std::int32_t rateboxShown,
                                               engine::Preferences& prefs) {
    if (rateboxShown > 0) return false;
    auto line = [](bool value, const char* label) {
        engine::Log::Info(std::string(value ? "True" : "False") + " " + label);
    };
    line(r == 4, "4");
    line(r == 15, "15");
    line(r == 25, "25");
    line(r % 25 == 0 && r > 25, "%25");
    line(d == 1, "t1");
    line(d == 4, "t4");
    line(d > 4, "t4+");

    const bool milestone = r == 4 || r == 15 || r == 25;
    const std::int32_t p1 = prefs.GetInt("RateUsOnTournament1");
    const std::int32_t p4 = prefs.GetInt("RateUsOnTournament4");
    // Saved at once, so the occasion stays used even if the game is closed right after.
    auto set = [&prefs](const char* key) {
        prefs.SetInt(key, 1);
        prefs.Save();
    };
    if (p1 != 0) {
        if (p4 != 0) {
            if (milestone) return true;
        } else if (milestone || d == 4) {
            set("RateUsOnTournament4");
            return true;
        }
    } else {
        if (milestone || d == 1) {
            set("RateUsOnTournament1");
            // A yes here spends both flags. At rank 4 with no tournament done, both become 1, and
            // afterwards neither the first nor the fourth tournament asks by itself.
            if (p4 == 0) set("RateUsOnTournament4");
            return true;
        }
        // Only the fourth-tournament flag is spent, so a later milestone can still spend the
        // first.
        if (p4 == 0 && d == 4) {
            set("RateUsOnTournament4");
            return true;
        }
    }
    // Ranks 50, 75, 100 and so on; 25 is already a milestone, and r > 25 keeps out rank 0, which
    // also divides evenly.
    return r % 25 == 0 && r > 25;
}

void WinPopup::RateboxDesignEvent() {
    engine::Preferences* prefs = RateBox::Instance().preferences();
    // Numbering starts at 1; the third prompt at rank 12 sends "Rating_panel_shown_3 Level_12".
    // Without a store the count is 1 each time.
    const std::int32_t shown = (prefs != nullptr ? prefs->GetInt("RateboxShownCount") : 0) + 1;
    const std::uint64_t rank =
        ApplicationManager::isInitialized() ? ApplicationManager::datas().playerRank() : 0;
    Kelvo::KVAnalytics::NewDesignEvent(
        "Rating_panel_shown_" + std::to_string(shown) + " Level_" + std::to_string(rank), 0.0f);
    // Counted once sent, so every prompt carries its own number.
    if (prefs != nullptr) {
        prefs->SetInt("RateboxShownCount", shown);
        prefs->Save();
    }
}

}  // namespace Vantor::Scene::MainScene::UI
