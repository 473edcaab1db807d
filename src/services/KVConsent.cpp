/*
 * Holds one process-wide answer and moves it between memory and the preferences store. Load fills
 * it, Store replaces it, and AllowsTracking reads only the copy in memory, so a change made
 * directly in the store has no effect until the next Load.
 */
#include "services/KVConsent.h"

#include <string>

#include "engine/core/Log.h"

namespace Kelvo {
namespace {

KVConsent::Answer& Current() {
    static KVConsent::Answer answer = KVConsent::Answer::None;
    return answer;
}

}  // namespace

void KVConsent::Load(const engine::Preferences& prefs) {
    // Cleared first, so each early return below leaves None instead of the answer from an earlier
    // Load.
    Current() = Answer::None;
    if (!prefs.HasKey(kPrefKey)) return;
    if (!prefs.HasInt(kPrefKey)) {
        engine::Log::Warning("KVConsent - stored answer is not an integer; the player is asked again");
        return;
    }
    // The fallback -1 lies outside 0 and 1, so it would be rejected like a bad stored number.
    const std::int32_t stored = prefs.GetInt(kPrefKey, -1);
    if (stored == 0 || stored == 1) {
        Current() = stored == 1 ? Answer::Accepted : Answer::Declined;
        return;
    }
    engine::Log::Warning("KVConsent - stored answer " + std::to_string(stored) +
                         " is not 0 or 1; the player is asked again");
}

bool KVConsent::Store(bool accepted, engine::Preferences* prefs) {
    Current() = accepted ? Answer::Accepted : Answer::Declined;
    engine::Log::Debug(std::string("KVConsent - the player ") + (accepted ? "accepted" : "declined"));
    if (!prefs) {
        engine::Log::Error("KVConsent - no preferences store: the answer holds for this run only");
        return false;
    }
    prefs->SetInt(kPrefKey, accepted ? 1 : 0);
    return prefs->Save();
}

KVConsent::Answer KVConsent::answer() {
    return Current();
}

void KVConsent::Reset() {
    Current() = Answer::None;
}

}  // namespace Kelvo
