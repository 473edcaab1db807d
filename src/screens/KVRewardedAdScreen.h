#pragma once
// The local ad network's rewarded video: a full-screen placeholder drawn over
// everything (its own canvas above every game layer) that stands in for the
// video the player chose to watch.
//
// Life of one screen (one rewarded request), in four states, each with its
// own texts (only the current state's show):
//   - Loading, then Showing: it opens with a countdown
//     (ServicesSettings::rewardedAdCountdown seconds of real time, not slowed
//     by the game's time scale) and a progress bar; the first kLoadingSeconds
//     of it (at most the whole countdown) the video loads. A "skip" control
//     ("AdSkipButton") lets the player leave early;
//   - Failed: the network was lost while the video loaded (the mediation's
//     IsNetworkReachable): the countdown stops, no reward can be earned, and
//     the close button ("AdCloseButton") takes the place of the timer;
//   - Earned: the countdown has run out: the timer makes way for the close
//     button, which the player (or the headless autoplay driver) taps;
//   - closing answers the request once: rewarded when the countdown had run
//     out, not rewarded when it was closed early, by the skip control or by
//     the platform back action. The mediation reports the answer on its next
//     update. A screen destroyed without being closed (scene change) answers
//     "not rewarded".
// Install() makes the screen the mediation's presenter for every later
// request (the main scene does it when it is built): the mediation, in the
// services below, knows the screen only through that hook, so the screen can
// sit with the other screens and draw with the game's style kit.
// Main thread only.
#include <memory>

#include "base/ButtonNames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Kelvo {

class RewardedRequest;

class KVRewardedAdScreen : public engine::Component {
  public:
    // Above the game's canvases, the fade to black included.
    static constexpr int kSortOrder = 30000;
    static constexpr const char* kCloseButtonName = Vantor::ButtonNames::kAdClose;
    static constexpr const char* kSkipButtonName = "AdSkipButton";
    static constexpr float kLoadingSeconds = 0.6f;

    enum class State { Loading, Showing, Earned, Failed };
    // The object holding each state's texts, under the screen's root.
    static const char* TextsName(State state);

    // Every later rewarded request is shown on this screen, with the
    // countdown of the services settings.
    static void Install();
    // Builds the screen for `request` as a root object of the active scene.
    static KVRewardedAdScreen* Show(std::shared_ptr<RewardedRequest> request, float countdownSeconds);
    // The screen on display, or null.
    static KVRewardedAdScreen* current();

    float countdownSeconds() const { return m_countdown; }
    float remainingSeconds() const;
    // True once the countdown has run out (never after a failed load).
    bool rewardEarned() const { return !m_failed && m_elapsed >= m_countdown; }
    State state() const;
    bool closed() const { return m_closed; }
    // Answers the request (rewarded when earned) and removes the screen; only
    // the first call counts.
    void Close();

    void Update() override;
    void OnDestroy() override;

  private:
    struct Parts {
        engine::Ref<engine::Text> timerText;
        engine::Ref<engine::GameObject> timer;
        engine::Ref<engine::GameObject> closeButton;
        engine::Ref<engine::GameObject> skipButton;
        engine::Ref<engine::RectTransform> barFill;
        engine::Ref<engine::Text> showingCount;  // "Reward in n s"
        engine::Ref<engine::GameObject> mark;    // the AD mark, greyed by a failure
        engine::Ref<engine::GameObject> stateTexts[4];
        float barWidth = 0.0f;
    };

    void Refresh();
    // Shows the texts and controls of `state` (once per change).
    void Enter(State state);
    void Answer(bool rewarded);

    std::shared_ptr<RewardedRequest> m_request;
    Parts m_parts;
    float m_countdown = 0.0f;
    float m_elapsed = 0.0f;
    bool m_closed = false;
    bool m_failed = false;
    bool m_entered = false;
    State m_shown = State::Loading;
};

}  // namespace Kelvo
