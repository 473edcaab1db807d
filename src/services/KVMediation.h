#pragma once
// Ad mediation, simulated locally. No interstitial or banner is ever shown;
// rewarded videos are requests that a presenter plays and completes: in the
// game, the full-screen ad placeholder (KVRewardedAdScreen::Install, done when
// the main scene is built).
//
// Rewarded flow:
//   ShowRewarded(callback, placement) only queues the request: the callback is
//   never called inside it. The next Update() (called every frame by the
//   services component) starts the request:
//     - not ready (IsRewardedReady() false): it completes with false;
//     - a presenter is set: the presenter receives the request and completes it
//       later (on any frame) with RewardedRequest::Complete;
//     - no presenter: it completes with the settings' "rewardedResult".
//   A completed request is reported by the Update that sees it completed (the
//   same Update when it completed during it). A video watched to the end
//   (rewarded) is first counted as a paid impression (KVImpressions::Report,
//   revenue ServicesSettings::rewardedImpressionRevenue, the settings' network
//   and rewarded unit, the request's placement); then the callback gets its
//   result exactly once, then Callbacks::OnRewardedAdClosed is raised with the
//   same ad information (Revenue 0 when the reward was not earned).
//   A ShowRewarded while another request is pending is refused: its callback
//   gets false on the next Update, and no closed notice is raised for it.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/KVImpressions.h"

namespace Kelvo {

struct ServicesSettings;

// One rewarded-video request, as handed to the presenter.
class RewardedRequest {
  public:
    explicit RewardedRequest(std::string placement) : m_placement(std::move(placement)) {}

    const std::string& placement() const { return m_placement; }
    // Ends the video: `rewarded` is true when the player watched it to the end.
    // Only the first call counts; the result is reported by KVMediation::Update.
    void Complete(bool rewarded);
    bool completed() const { return m_completed; }
    bool rewarded() const { return m_rewarded; }

  private:
    std::string m_placement;
    bool m_completed = false;
    bool m_rewarded = false;
};

class KVMediation {
  public:
    struct Callbacks {
        static inline engine::Event<const AdInfo&> OnRewardedAdClosed;
    };
    // Receives a started request; must complete it eventually.
    using Presenter = std::function<void(const std::shared_ptr<RewardedRequest>&)>;

    static bool IsInterstitialReady();  // follows the rewarded state: no interstitial ever shows
    static bool IsRewardedReady();
    static bool IsAdNetworkInitialized();
    static bool IsNetworkReachable();
    static void SetRewardedReady(bool ready);
    static void SetAdNetworkInitialized(bool initialized);
    static void SetNetworkReachable(bool reachable);

    static void ShowRewarded(std::function<void(bool)> rewardedCallback, std::string placementName);
    // Starts and reports requests; called once per frame.
    static void Update();
    // True from ShowRewarded until the request's report.
    static bool IsShowingRewarded();
    // The presenter stays set until replaced (an empty function removes it) or
    // until Configure; the UI sets it after the layer has started.
    static void SetPresenter(Presenter presenter);

    // The cross-promotion card has shown: one paid impression of
    // ServicesSettings::crosspromoImpressionRevenue on the settings' network,
    // cross-promotion unit and placement. Called by the card itself.
    static void ReportCrosspromoImpression();

    // Takes the ad state and the impression figures from the settings, drops every request and the
    // presenter (KelvoSDK::Initialize and Shutdown).
    static void Configure(const ServicesSettings& settings);
};

}  // namespace Kelvo
