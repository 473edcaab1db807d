/*
 * Turns design, progression and error reports into one event shape, stamps each with the current
 * UTC time and passes it to Keep. Keep offers the event to the journal file first and then stores
 * it in the in-memory record that the Recorded functions read. Both stores are function-local
 * statics, created on first use.
 */
#include "services/KVAnalytics.h"

#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/RecentEvents.h"
#include "services/ServiceJournal.h"

namespace Kelvo {
namespace {

RecentEvents<AnalyticsEvent, KVAnalytics::kRecentEvents>& Events() {
    static RecentEvents<AnalyticsEvent, KVAnalytics::kRecentEvents> record;
    return record;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("analytics.jsonl");
    return journal;
}

// Keys keep their insertion order, so a status or severity lands between kind and name, and an
// absent one leaves no key at all. The time goes to Append separately.
void Keep(AnalyticsEvent event) {
    nlohmann::ordered_json line;
    line["kind"] = event.kind;
    if (event.status) line["status"] = KVAnalytics::StatusName(*event.status);
    if (event.severity) line["severity"] = KVAnalytics::SeverityName(*event.severity);
    line["name"] = event.name;
    line["value"] = event.value;
    // The file is written only with the player's consent; the record is kept regardless.
    if (KVConsent::AllowsTracking()) Journal().Append(event.utcSeconds, line);
    // The move comes last because the lines above still read the event.
    Events().Add(std::move(event));
}

}  // namespace

void KVAnalytics::NewDesignEvent(const std::string& eventId, float eventValue) {
    Keep({engine::WallClock::UtcSeconds(), "design", eventId, eventValue, std::nullopt, std::nullopt});
}

void KVAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& prog01,
                                      std::int32_t score) {
    // Braces reject an implicit int-to-double narrowing, hence the cast; a double holds every
    // 32-bit score exactly.
    Keep({engine::WallClock::UtcSeconds(), "progression", prog01, static_cast<double>(score), status,
          std::nullopt});
}

void KVAnalytics::NewErrorEvent(ErrorSeverity severity, const std::string& message) {
    Keep({engine::WallClock::UtcSeconds(), "error", message, 0.0, std::nullopt, severity});
}

const char* KVAnalytics::SeverityName(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "Debug";
        case ErrorSeverity::Info:
            return "Info";
        case ErrorSeverity::Warning:
            return "Warning";
        case ErrorSeverity::Error:
            return "Error";
        case ErrorSeverity::Critical:
            return "Critical";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

const char* KVAnalytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

// This refers to the live window, so recording an event while iterating over it can invalidate the
// iterators.
const std::deque<AnalyticsEvent>& KVAnalytics::Recorded() {
    return Events().recent();
}
std::uint64_t KVAnalytics::RecordedCount() {
    return Events().count();
}
// Affects memory only; lines already in the journal stay.
void KVAnalytics::ClearRecorded() {
    Events().Clear();
}

}  // namespace Kelvo
