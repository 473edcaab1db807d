/*
 * Checks an attribution token, then hands it to two sinks: a journal file, written only with
 * consent, and an in-memory window, filled either way. Both are function-local statics built on
 * first use, so no start call is needed.
 */
#include "services/KVAttribution.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/RecentEvents.h"
#include "services/ServiceJournal.h"
#include "services/ServicesSettings.h"

namespace Kelvo {
namespace {

RecentEvents<AttributionEvent, KVAttribution::kRecentEvents>& Events() {
    static RecentEvents<AttributionEvent, KVAttribution::kRecentEvents> record;
    return record;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("attribution.jsonl");
    return journal;
}

}  // namespace

void KVAttribution::trackEvent(const std::string& token) {
    if (!ServicesSettings::IsValidToken(token)) {
        engine::Log::Warning("KVAttribution - invalid token \"" + token + "\"; event not sent");
        return;
    }
    // Read once, so the journal line and the in-memory record carry the same second.
    const std::int64_t now = engine::WallClock::UtcSeconds();
    nlohmann::ordered_json line;
    line["kind"] = "attribution";
    line["token"] = token;
    // The file is written only with the player's consent; the record is kept regardless.
    if (KVConsent::AllowsTracking()) Journal().Append(now, line);
    Events().Add({now, token});
}

const std::deque<AttributionEvent>& KVAttribution::Recorded() {
    // Hands out a reference, so a caller that needs a stable list across later trackEvent calls
    // must copy it.
    return Events().recent();
}
std::uint64_t KVAttribution::RecordedCount() {
    return Events().count();
}
void KVAttribution::ClearRecorded() {
    Events().Clear();
}

}  // namespace Kelvo
