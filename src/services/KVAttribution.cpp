#include "services/KVAttribution.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/ServiceJournal.h"
#include "services/ServicesSettings.h"

namespace Kelvo {
namespace {

struct Memory {
    std::deque<AttributionEvent> recent;
    std::uint64_t count = 0;
};

Memory& Events() {
    static Memory record;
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
    const std::int64_t now = engine::WallClock::UtcSeconds();
    nlohmann::ordered_json line;
    line["kind"] = "attribution";
    line["token"] = token;
    // The file is written only with the player's consent; the record is kept regardless.
    if (KVConsent::AllowsTracking()) Journal().Append(now, line);
    Memory& record = Events();
    record.recent.push_back({now, token});
    if (record.recent.size() > kRecentEvents) record.recent.pop_front();
    if (record.count < std::numeric_limits<std::uint64_t>::max()) ++record.count;
}

const std::deque<AttributionEvent>& KVAttribution::Recorded() {
    return Events().recent;
}
std::uint64_t KVAttribution::RecordedCount() {
    return Events().count;
}
void KVAttribution::ClearRecorded() {
    Events() = Memory{};
}

}  // namespace Kelvo
