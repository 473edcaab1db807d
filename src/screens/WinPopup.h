#pragma once
// The result screen of a won match (a tie counts as a win). The match display
// opens it through the UI manager and calls Init with both players' per-bag
// scores, right after the game manager has recorded the win.
//
// It shows both rows of scores, the level gauge through the current block of
// five levels, and the collect button labelled with the amount it pays: three
// times the configured win reward, paid at once (the money bar counts up),
// the label counting down to 0 over one second before the popup closes.
// Closing (whatever closes it) fades to black, may ask for a store rating,
// and rebuilds the main panel as the root of the panel history.
//
// A tournament win forgets the opponent drawn for the mode played, shows the
// tournament header with the beaten opponent's emblem and no gauge. When the
// opponent's item is already owned (or it has none) the tournament collect
// pays three times softCurrencyGainOnTournament; otherwise the next button
// hands over to the item unlock popup nested in this one (m_unlockPopUp, not
// a UI manager screen). Whichever way that popup ends, by its claim or by its
// close button, this popup closes too and the menu returns.
//
// The gauge ends on its reward: the level at the end of the block of five
// (a bonus level in the shipped list), shown by its picture and name while
// the gauge fills ("NEXT REWARD") and ringed once it is full ("REWARD
// UNLOCKED!"). Without the gauge the card is shorter, the buttons right under
// the rows.
//
// A collect pays at once; the amount and six coins fly from the pressed
// button into the money bar's coin counter (OnCoinLanded as each coin gets
// there), and the counter holds the old balance until the first coin lands,
// then rolls up.
//
// The opening animation (pop-in, then AnimateGaugeAE) starts in the enable
// hook; the buttons slide in when the gauge is done.
//
// Editor fields are set by the builder (screens/ResultScreens.h) before the
// creation hook runs. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "base/LevelTemplate.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/ResultPopup.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Preferences;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

class RewardAnimation;

namespace Vantor::Scene::MainScene::UI {

class ItemUnlockPopup;

class WinPopup : public ResultPopup {
  public:
    // The gauge through the current block of five levels for a won level.
    struct GaugeSteps {
        bool shown = false;
        float fromRatio = 0.0f, toRatio = 0.0f;  // fill before and after
        std::int32_t fromPercent = 0, toPercent = 0;
    };

    // Object names of the tournament buttons (the classic collect is ButtonNames::kCollect).
    static constexpr const char* kTournamentCollectName = "TournamentCollectButton";
    static constexpr const char* kTournamentNextName = "TournamentNextButton";
    static constexpr const char* kCollectHint = "COLLECT YOUR WINNINGS";
    static constexpr const char* kItemHint = "CLAIM YOUR PRIZE";
    static constexpr float kButtonsHiddenOffset = -150.0f;
    static constexpr float kCountDownSeconds = 1.0f;
    // The flight of one collected coin to the money bar (after its 0.1 s pop).
    static constexpr float kCoinFlightSeconds = 0.45f;

    // The reward at the end of the gauge: the level that ends the block of five.
    struct GaugeReward {
        bool shown = false;
        bool bonusLevel = false;  // a money bonus level (its picture is coins)
        std::int32_t levelIndex = -1;
        std::string name;  // as shown under the gauge
    };

    // Raised as each collected coin reaches the money bar's counter.
    static inline engine::Event<> OnCoinLanded;

    // ---- editor fields (and those of ResultPopup; the card pops in by the opening animation) ----
    engine::Ref<engine::RectTransform> m_btnContainer;
    engine::Ref<engine::ParticleSystem> m_titlePS;
    engine::Ref<engine::ParticleSystem> m_titleTournamentPS;
    engine::Ref<engine::RectTransform> m_gaugeUnlockParent;
    engine::Ref<engine::RectTransform> m_gaugeRect;  // its width is the fill × 100
    engine::Ref<engine::Text> m_gaugeText;
    engine::Ref<engine::ParticleSystem> m_unlockCompletePS;
    engine::Ref<engine::UIImage> m_gaugeGradientRawImg;
    std::array<engine::Ref<engine::GameObject>, 2> m_gaugeTitleTexts;  // filling, complete
    engine::Ref<engine::GameObject> m_completeInnerGaugeGO;
    engine::Ref<Vantor::UI::PushButton> m_VIPCollectBtn;
    engine::Ref<Vantor::UI::PushButton> m_VIPTournamentCollectBtn;
    engine::Ref<Vantor::UI::PushButton> m_nextToItemUnlockBtn;
    std::vector<engine::Ref<engine::ParticleSystem>> m_collectPSs;  // the collect plays entry 2
    engine::Ref<ItemUnlockPopup> m_unlockPopUp;                     // nested, hidden until the next button
    engine::Ref<engine::Text> m_btnHintText;                        // the line over the buttons; may be empty
    engine::Ref<engine::Text> m_tournamentRewardText;      // what a tournament win brings; may be empty
    engine::Ref<engine::GameObject> m_rewardTile;          // the gauge's reward; may be empty
    engine::Ref<engine::GameObject> m_rewardBonusPicture;  // its picture for a bonus level
    engine::Ref<engine::Text> m_rewardLevelText;           // its picture for any other level: the number
    engine::Ref<engine::GameObject> m_rewardUnlockedGO;    // the tile's look once the gauge is full
    engine::Ref<engine::Text> m_rewardNameText;            // the reward's name under the gauge
    engine::Ref<RewardAnimation> m_coinFlight;             // the collected coins; may be empty

    // ---- state ----
    std::int32_t m_gaugeTextValue = 0;
    std::int32_t m_targetTextValue = 0;
    float m_targetRatio = 0.0f;
    glm::vec4 m_gradientColor{1.0f};
    float m_coinToEarn = 0.0f;
    // The item of the beaten opponent (tournament only; null without one).
    const UnlockableContentScriptable* m_unlockableContent = nullptr;

    void Init(const std::vector<std::int32_t>& playerScores, const std::vector<std::int32_t>& enemyScores);
    // Called by the opening animation once the popup has appeared.
    void AnimateGaugeAE();
    void ShowCollectBtns(float delay);

    void OnClickVIPCollect();
    void OnClickVIPTournamentCollect();
    void OnClickTournamentNextBtn();
    void OnFadeInFinishedGetBackToMainPanel();

    // Whether the return to the menu asks for a rating with the game's own
    // popup: the saved and preference state of the player (may set the two
    // "RateUsOnTournament" preferences).
    static bool checkConditionForOpeningRateBox();
    static bool checkConditionForOpeningRateBox(std::uint64_t playerRank, std::uint64_t tournamentDoneCount,
                                                std::int32_t rateboxShown, engine::Preferences& prefs);
    // "Rating_panel_shown_<n> Level_<rank>", n = "RateboxShownCount" + 1;
    // the count then becomes n, so the next prompt is numbered n + 1.
    static void RateboxDesignEvent();

    // The gauge of a won level at `levelIndex` in the level list.
    static GaugeSteps GaugeFor(std::int32_t levelIndex, bool tournament);
    // The reward of the block of five that holds `levelIndex`: the level at
    // the block's end in `levels` ("BONUS LEVEL · <NAME>" for a money bonus
    // level, "LEVEL <n> · <NAME>" otherwise); not shown past the list's end
    // or for a negative index.
    static GaugeReward RewardFor(std::int32_t levelIndex, const std::vector<LevelTemplate>& levels);
    // The collect label at `remaining` (1 → 0) of the count-down: the nearest
    // whole number of remaining × amount (halves to even), never below 0.
    static std::int64_t CountDownLabel(float remaining, float amount);
    static std::string PlainNumber(std::int64_t value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnClose() override;

  private:
    bool GaugeShown() const;
    void InitTournament(const std::vector<std::int32_t>& playerScores,
                        const std::vector<std::int32_t>& enemyScores);
    void ShowGaugeReward(std::int32_t levelIndex);
    // Sends the amount and the coins from `button` to the money bar, whose
    // count waits for the first coin.
    void FlyCoins(std::uint64_t amount, Vantor::UI::PushButton* button);
    void SetGaugeLabel(std::int32_t percent);
    void SetGaugeFill(float ratio);
    void PlayOpening();
    engine::Coroutine GaugeSequence();
    engine::Coroutine CollectSequence(float amount, engine::Ref<Vantor::UI::PushButton> button,
                                      engine::Ref<engine::ParticleSystem> effect);

    bool m_collecting = false;
    engine::Subscription m_collectClick, m_tournamentCollectClick, m_nextClick;
    engine::Subscription m_unlockClaimed, m_unlockClosed;  // the nested item popup's two endings
    engine::Subscription m_fadeIn;
    engine::Subscription m_coinArrived;
    engine::Sequence m_opening;
    engine::Tween m_gaugeFillTween, m_gaugeTextTween, m_gradientTween, m_punchTween, m_btnMoveTween,
        m_btnFadeTween;
};

}  // namespace Vantor::Scene::MainScene::UI
