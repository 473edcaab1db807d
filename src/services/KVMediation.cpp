/*
 * Runs rewarded-video requests one at a time, advanced by Update. ShowRewarded fills `current`, or
 * puts the callback in `refused` if that slot is taken; Update answers the refused ones, starts
 * the current request and, once it is completed, counts its revenue and reports it. A presenter
 * signals the end through the shared RewardedRequest, which only sets flags for Update to find.
 * Configure replaces the whole State, so a presenter has to be set after it.
 */
#include "services/KVMediation.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "services/ServicesSettings.h"

namespace Kelvo {
namespace {

// The request is shared because a presenter may keep it long after the call that handed it over.
// `started` stops Update from starting it again on later frames.
struct Pending {
    std::function<void(bool)> callback;
    std::shared_ptr<RewardedRequest> request;
    bool started = false;
};

struct State {
    bool rewardedReady = true;
    bool adNetworkInitialized = true;
    bool networkReachable = true;
    bool placeholderRewards = true;  // settings "rewardedResult" == "reward"
    std::optional<Pending> current;
    std::vector<std::function<void(bool)>> refused;
    KVMediation::Presenter presenter;
    double rewardedRevenue = 0.0;
    double crosspromoRevenue = 0.0;
    std::string networkName;
    std::string rewardedAdUnit;
    std::string crosspromoAdUnit;
    std::string crosspromoPlacement;
};

State& Get() {
    static State state;
    return state;
}

void Start(Pending& pending) {
    State& state = Get();
    // Set before the presenter is called, so the request already counts as started while outside
    // code runs.
    pending.started = true;
    if (!state.rewardedReady) {
        engine::Log::Info("KVMediation - rewarded video not ready");
        pending.request->Complete(false);
    } else if (state.presenter) {
        state.presenter(pending.request);
    } else {
        pending.request->Complete(state.placeholderRewards);
    }
}

}  // namespace

void RewardedRequest::Complete(bool rewarded) {
    if (m_completed) return;
    m_completed = true;
    m_rewarded = rewarded;
}

bool KVMediation::IsInterstitialReady() {
    return Get().rewardedReady;
}
bool KVMediation::IsRewardedReady() {
    return Get().rewardedReady;
}
bool KVMediation::IsAdNetworkInitialized() {
    return Get().adNetworkInitialized;
}
bool KVMediation::IsNetworkReachable() {
    return Get().networkReachable;
}
void KVMediation::SetRewardedReady(bool ready) {
    Get().rewardedReady = ready;
}
void KVMediation::SetAdNetworkInitialized(bool initialized) {
    Get().adNetworkInitialized = initialized;
}
void KVMediation::SetNetworkReachable(bool reachable) {
    Get().networkReachable = reachable;
}

void KVMediation::ShowRewarded(std::function<void(bool)> rewardedCallback, std::string placementName) {
    State& state = Get();
    if (state.current) {
        engine::Log::Warning("KVMediation - a rewarded video is already running; \"" + placementName +
                             "\" refused");
        state.refused.push_back(std::move(rewardedCallback));
        return;
    }
    // Readiness isn't tested here. Start reads it, so what counts is the flag's state at the next
    // Update, not at the time of the request.
    state.current =
        Pending{std::move(rewardedCallback), std::make_shared<RewardedRequest>(std::move(placementName))};
}

void KVMediation::Update() {
    State& state = Get();
    // Refused requests are answered first; one that asks again is refused again
    // while the current request runs.
    for (auto& callback : std::exchange(state.refused, {}))
        if (callback) callback(false);

    if (!state.current) return;
    if (!state.current->started) Start(*state.current);
    // Start can run outside code, so `current` is looked at again before it is used.
    if (!state.current || !state.current->request->completed()) return;

    // Taken out before reporting, so the callback may ask for the next video.
    Pending done = std::move(*state.current);
    // A moved-from optional still holds a value. Without the reset, IsShowingRewarded would stay
    // true and a ShowRewarded made inside the callback would be refused.
    state.current.reset();
    const bool rewarded = done.request->rewarded();
    AdInfo info{0.0, state.networkName, state.rewardedAdUnit, done.request->placement()};
    if (rewarded) {
        info.Revenue = state.rewardedRevenue;
        // When the revenue is refused, the amount goes back to 0, so the closed notice doesn't
        // carry money that was never counted. The player's reward doesn't depend on this, because
        // `rewarded` is kept apart.
        if (!KVImpressions::Report(info)) info.Revenue = 0.0;
    }
    if (done.callback) done.callback(rewarded);
    Callbacks::OnRewardedAdClosed.Invoke(info);
}

bool KVMediation::IsShowingRewarded() {
    return Get().current.has_value();
}

void KVMediation::ReportCrosspromoImpression() {
    const State& state = Get();
    KVImpressions::Report(AdInfo{state.crosspromoRevenue, state.networkName, state.crosspromoAdUnit,
                                 state.crosspromoPlacement});
}

void KVMediation::SetPresenter(Presenter presenter) {
    // Affects only requests not started yet; one already handed over stays with the presenter that
    // received it.
    Get().presenter = std::move(presenter);
}

void KVMediation::Configure(const ServicesSettings& settings) {
    State& state = Get();
    // Drops a pending request without calling its callback. A presenter that still holds the
    // request can complete it, but no Update will report it.
    state = State{};
    state.rewardedReady = settings.rewardedReady;
    state.adNetworkInitialized = settings.adNetworkInitialized;
    state.networkReachable = settings.networkReachable;
    // Only the exact text "fail" withholds the reward when there is no presenter; any other text
    // grants it.
    state.placeholderRewards = settings.rewardedResult != "fail";
    state.rewardedRevenue = settings.rewardedImpressionRevenue;
    state.crosspromoRevenue = settings.crosspromoImpressionRevenue;
    state.networkName = settings.adNetworkName;
    state.rewardedAdUnit = settings.rewardedAdUnit;
    state.crosspromoAdUnit = settings.crosspromoAdUnit;
    state.crosspromoPlacement = settings.crosspromoPlacement;
}

}  // namespace Kelvo
