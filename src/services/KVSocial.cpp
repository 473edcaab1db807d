#include "services/KVSocial.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/ServiceJournal.h"

namespace Kelvo {
namespace {

struct State {
    bool initialized = false;
    std::int32_t activations = 0;
    std::function<void(bool)> onVisibilityChange;
};

State& Get() {
    static State state;
    return state;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("analytics.jsonl");
    return journal;
}

}  // namespace

bool KVSocial::IsInitialized() {
    return Get().initialized;
}

void KVSocial::Init(std::function<void()> onInitComplete,
                    std::function<void(bool shown)> onVisibilityChange) {
    State& state = Get();
    state.initialized = true;
    state.onVisibilityChange = std::move(onVisibilityChange);
    if (onInitComplete) onInitComplete();
}

void KVSocial::ActivateApp() {
    engine::Log::Info("KVSocial - ActivateApp()");
    ++Get().activations;
    nlohmann::ordered_json line;
    line["kind"] = "social";
    line["name"] = "activateApp";
    if (KVConsent::AllowsTracking()) Journal().Append(engine::WallClock::UtcSeconds(), line);
}

std::int32_t KVSocial::ActivationCount() {
    return Get().activations;
}

void KVSocial::ReportVisibility(bool shown) {
    if (Get().onVisibilityChange) Get().onVisibilityChange(shown);
}

void KVSocial::Reset() {
    Get() = State{};
}

}  // namespace Kelvo
