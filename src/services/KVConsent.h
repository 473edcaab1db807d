#pragma once
// The player's answer to the privacy consent screen, kept in the preferences
// store under kPrefKey (1 accepted, 0 declined; no key: not answered yet).
//
// The analytics and attribution layers ask AllowsTracking() before they
// append a line to their files: only an accepted answer lets them write.
// Before an answer, after a decline, or with an unreadable stored value, the
// files get nothing (the in-memory records of the tests and debug tools are
// kept regardless).
//
// KelvoSDK::Initialize calls Load with the run's preferences; the consent
// screen's answer is handed to Store. Shutdown (through Reset) forgets the
// answer. Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/platform/Preferences.h"

namespace Kelvo {

class KVConsent {
  public:
    static constexpr std::string_view kPrefKey = "kv_privacy_consent";

    enum class Answer : std::int32_t { None = -1, Declined = 0, Accepted = 1 };

    // Reads the stored answer. A value other than 0 or 1 (or of another type)
    // is logged as a warning and counts as no answer: the screen asks again.
    static void Load(const engine::Preferences& prefs);
    // Keeps the answer for the run and saves it in `prefs` at once. Returns
    // false when there is no store (logged) or it could not be written
    // (logged by the store); the answer still holds for this run.
    static bool Store(bool accepted, engine::Preferences* prefs);

    static Answer answer();
    static bool IsAnswered() { return answer() != Answer::None; }
    // The player accepted: the event files may be written.
    static bool AllowsTracking() { return answer() == Answer::Accepted; }

    // Back to "not answered" (the state before Load).
    static void Reset();
};

}  // namespace Kelvo
