/*
 * Stands in for a social SDK by recording its reports locally. ActivateApp, LogPurchase and
 * LogAppEvent each stamp an event with the current UTC time and pass it to Record, which journals
 * it if consent allows and always adds it to the recent events. The state is shared by the whole
 * process, and Reset replaces it in one step.
 */
#include "services/KVSocial.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/RecentEvents.h"
#include "services/ServiceJournal.h"

namespace Kelvo {
namespace {

struct State {
    bool initialized = false;
    std::int32_t activations = 0;
    std::function<void(bool)> onVisibilityChange;
    RecentEvents<SocialEvent, KVSocial::kRecentEvents> recorded;
};

State& Get() {
    static State state;
    return state;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("social.jsonl");
    return journal;
}

void Record(SocialEvent event) {
    nlohmann::ordered_json line;
    line["kind"] = "social";
    line["name"] = event.name;
    // Each kind writes only its own fields. A purchase without parameters still gets an empty
    // object, and a repeated key keeps its last value in the file, while the record in memory
    // keeps both.
    if (event.name == "purchase") {
        line["amount"] = event.amount;
        line["currency"] = event.currency;
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        for (const auto& [key, value] : event.parameters) parameters[key] = value;
        line["parameters"] = std::move(parameters);
    } else if (event.name == "appEvent") {
        line["event"] = event.event;
    }
    // The file is written only with the player's consent; the record is kept regardless.
    if (KVConsent::AllowsTracking()) Journal().Append(event.utcSeconds, line);
    // Must come last: the move empties the event that the lines above read.
    Get().recorded.Add(std::move(event));
}

}  // namespace

bool KVSocial::IsInitialized() {
    return Get().initialized;
}

void KVSocial::Init(std::function<void()> onInitComplete,
                    std::function<void(bool shown)> onVisibilityChange) {
    State& state = Get();
    // Set before the completion callback runs, since that callback may check IsInitialized, as
    // KVSocialRevenueReporter's does.
    state.initialized = true;
    if (onVisibilityChange) state.onVisibilityChange = std::move(onVisibilityChange);
    if (onInitComplete) onInitComplete();
}

void KVSocial::SetVisibilityHandler(std::function<void(bool shown)> onVisibilityChange) {
    // Unlike Init, this also accepts an empty function, which removes the handler.
    Get().onVisibilityChange = std::move(onVisibilityChange);
}

void KVSocial::ActivateApp() {
    engine::Log::Debug("KVSocial - ActivateApp()");
    if (Get().activations < std::numeric_limits<std::int32_t>::max()) ++Get().activations;
    SocialEvent event;
    event.utcSeconds = engine::WallClock::UtcSeconds();
    event.name = "activateApp";
    Record(std::move(event));
}

void KVSocial::LogPurchase(double amount, const std::string& currency,
                           std::vector<std::pair<std::string, std::string>> parameters) {
    SocialEvent event;
    event.utcSeconds = engine::WallClock::UtcSeconds();
    event.name = "purchase";
    event.amount = amount;
    event.currency = currency;
    event.parameters = std::move(parameters);
    Record(std::move(event));
}

void KVSocial::LogAppEvent(const std::string& eventName) {
    engine::Log::Debug("KVSocial - app event " + eventName);
    SocialEvent event;
    event.utcSeconds = engine::WallClock::UtcSeconds();
    event.name = "appEvent";
    event.event = eventName;
    Record(std::move(event));
}

std::int32_t KVSocial::ActivationCount() {
    return Get().activations;
}

const std::deque<SocialEvent>& KVSocial::Recorded() {
    return Get().recorded.recent();
}

void KVSocial::ReportVisibility(bool shown) {
    // Calling an empty std::function would throw.
    if (Get().onVisibilityChange) Get().onVisibilityChange(shown);
}

void KVSocial::Reset() {
    // Also drops the visibility handler and the activation count; the journal file is untouched.
    Get() = State{};
}

}  // namespace Kelvo
