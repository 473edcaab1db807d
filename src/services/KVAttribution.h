#pragma once
// Attribution events (the attribution SDK's role), recorded locally: each
// token is appended as one JSON line to <data folder>/attribution.jsonl (a
// capped journal, see ServiceJournal):
//   {"time":"2024-05-01T12:00:00Z","kind":"attribution","token":"k3x9p2"}
// A token that is not 6 lower-case letters or digits (an unconfigured one,
// typically empty) is logged as a warning and not sent. The file gets lines
// only after the player accepted the consent screen (KVConsent). In memory
// (tests, debug tools) only the most recent kRecentEvents tokens sent are
// kept, oldest first, plus the count of every token sent since the last
// ClearRecorded; both regardless of consent. Fire-and-forget. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Kelvo {

struct AttributionEvent {
    std::int64_t utcSeconds = 0;
    std::string token;
};

class KVAttribution {
  public:
    static void trackEvent(const std::string& token);

    // How many recent tokens Recorded keeps.
    static constexpr std::size_t kRecentEvents = 256;

    // The most recent tokens sent (at most kRecentEvents), oldest first.
    static const std::deque<AttributionEvent>& Recorded();
    // Every token sent since the last ClearRecorded, including those the window dropped.
    static std::uint64_t RecordedCount();
    static void ClearRecorded();
};

}  // namespace Kelvo
