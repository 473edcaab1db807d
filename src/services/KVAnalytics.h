#pragma once
// Analytics events, recorded locally: each event is appended as one JSON line
// to <data folder>/analytics.jsonl (a capped journal, see ServiceJournal):
//   {"time":"2024-05-01T12:00:00Z","kind":"design","name":"Main menu reach","value":0}
//   {"time":"…","kind":"progression","status":"Complete","name":"3","value":-1}
//   {"time":"…","kind":"error","severity":"Warning","name":"EarlyEnd","value":0}
// The file gets lines only after the player accepted the consent screen
// (KVConsent::AllowsTracking). In memory (for tests and the debug tools) only
// the most recent kRecentEvents events are kept, oldest first, plus the count
// of every event since the last ClearRecorded, so a long run does not grow;
// both are kept regardless of consent.
// Fire-and-forget: nothing is returned and nothing fails. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace Kelvo {

enum class ProgressionStatus : std::int32_t { Start = 1, Complete = 2, Fail = 3 };
enum class ErrorSeverity : std::int32_t { Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

struct AnalyticsEvent {
    std::int64_t utcSeconds = 0;
    std::string kind;                         // "design", "progression" or "error"
    std::string name;                         // design event id, progression prog01 text, or error message
    double value = 0.0;                       // design value, or the progression score
    std::optional<ProgressionStatus> status;  // progression events only
    std::optional<ErrorSeverity> severity;    // error events only
};

class KVAnalytics {
  public:
    static void NewDesignEvent(const std::string& eventId, float eventValue);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& prog01, std::int32_t score);
    // A problem the game reports without stopping (a match that ended early...).
    static void NewErrorEvent(ErrorSeverity severity, const std::string& message);

    // "Start", "Complete", "Fail" (also the text written to the file).
    static const char* StatusName(ProgressionStatus status);
    static const char* SeverityName(ErrorSeverity severity);

    // How many recent events Recorded keeps.
    static constexpr std::size_t kRecentEvents = 1024;

    // The most recent events (at most kRecentEvents), oldest first.
    static const std::deque<AnalyticsEvent>& Recorded();
    // Every event since the last ClearRecorded, including those the window dropped.
    static std::uint64_t RecordedCount();
    static void ClearRecorded();
};

}  // namespace Kelvo
