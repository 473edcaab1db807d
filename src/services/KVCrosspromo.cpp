/*
 * Counts a cross-promotion request, journals it if consent allows, and then raises an event for
 * the code that reacts to it.
 */
#include "services/KVCrosspromo.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVConsent.h"
#include "services/ServiceJournal.h"

namespace Kelvo {
namespace {

std::int32_t& Count() {
    static std::int32_t count = 0;
    return count;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("analytics.jsonl");
    return journal;
}

}  // namespace

void KVCrosspromo::Play() {
    engine::Log::Info("KVCrosspromo - Play()");
    ++Count();
    nlohmann::ordered_json line;
    line["kind"] = "crosspromo";
    line["name"] = "Play";
    if (KVConsent::AllowsTracking()) Journal().Append(engine::WallClock::UtcSeconds(), line);
    // Raised last, so a subscriber that reads PlayCount finds this request already counted.
    Callbacks::OnPlayRequested.Invoke();
}

std::int32_t KVCrosspromo::PlayCount() {
    return Count();
}
void KVCrosspromo::Reset() {
    Count() = 0;
}

}  // namespace Kelvo
