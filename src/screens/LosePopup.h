#pragma once
// The result screen of a lost match. The match display opens it through the
// UI manager and calls Init with both players' per-bag scores, right after
// the game manager has recorded the loss.
//
// It shows both rows of scores (under the tournament header with the winning
// opponent's emblem after a tournament match) and offers to replay the same
// level for a rewarded video (RetryButton, placement "RV_LosePopUp_Retry"); 1.5 s plus
// the configured loseItBtnDelay after Init a no-thanks button appears
// (NoThanksButton) that returns to the main menu 0.4 s after the press.
// Closing fades to black; then a video retry reopens the match display and
// reloads the level, anything else rebuilds the main panel as the root.
// The card fits the header shown: the offer sits under the rows of either
// header and the buttons under the offer.
//
// Guarantees: a no-thanks press blocks every further click at once (the
// popup leaves once, with no retry); a video result is taken only while its
// request is pending and the popup is still shown, so a result that arrives
// after the popup was left (or a second result) changes nothing. A
// consolation collect (OnClickCollect, m_normalCollectBtn) pays once per
// opening when a scene binds it.
//
// No thanks forgets one remembered tournament opponent, so that mode draws a
// new one: after an international tournament the nation drawn, after a
// national tournament (or any other match) the national one. The other
// mode's opponent stays.
//
// Editor fields are set by the builder (screens/ResultScreens.h) before the
// creation hook runs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/MainSceneManager.h"
#include "screens/ResultPopup.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class LosePopup : public ResultPopup {
  public:
    using RewardedVideoEvent = AdsManagement::RewardedVideoEvent;
    // Asks for a rewarded video: (result callback, placement) → whether a request started.
    using RewardedVideoRequest =
        std::function<bool(std::function<void(RewardedVideoEvent)>, const std::string&)>;

    static constexpr const char* kRetryPlacement = "RV_LosePopUp_Retry";
    static constexpr float kNoThanksFirstDelay = 1.5f;
    static constexpr float kLeaveDelay = 0.4f;

    // ---- editor fields (and those of ResultPopup) ----
    engine::Ref<engine::ParticleSystem> m_collectPS;
    engine::Ref<Vantor::UI::PushButton> m_normalCollectBtn;  // may be empty
    engine::Ref<Vantor::UI::PushButton> m_RV_RetryBtn;
    engine::Ref<Vantor::UI::PushButton> m_noThanksBtn;
    engine::Ref<engine::Text> m_offerText;  // the retry offer under the rows; may be empty
    // Where video requests go; empty: the main scene manager's ShowRewardedVideo.
    RewardedVideoRequest m_showRewardedVideo;

    // ---- state ----
    bool m_retry = false;

    // True from an accepted video request until its result (or until the popup is left).
    bool isVideoPending() const { return m_videoPending; }
    // True once the no-thanks press was taken, until the popup is shown again.
    bool isLeaving() const { return m_leaving; }

    void Init(const std::vector<std::int32_t>& playerScores, const std::vector<std::int32_t>& enemyScores);

    void OnClickRVRetry();
    void OnClickNoThanks();
    void OnRetryRV(RewardedVideoEvent adEvent);
    void OnClickCollect();
    void RetryLevel();
    void OnFadeInFinishedRetry();
    void OnFadeInFinishedGetBackToMainPanel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnClose() override;

  private:
    engine::Coroutine NoThanksDelay();
    engine::Coroutine LeaveAfterDelay();
    void ForgetDrawnOpponent();
    engine::Coroutine CollectSequence();
    bool RequestVideo();
    // Forgets the pending video (and tells the scene manager to drop it).
    void DropPendingVideo();

    bool m_videoPending = false;
    std::uint64_t m_videoRequest = 0;  // the id of the pending request; earlier ids are stale
    bool m_leaving = false;
    bool m_collected = false;
    engine::Subscription m_retryClick, m_noThanksClick, m_collectClick;
    engine::Subscription m_fadeIn;
    engine::Tween m_opening;
};

}  // namespace Vantor::Scene::MainScene::UI
