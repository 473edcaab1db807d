/*
 * Turns a relative delay into an absolute UTC due time, appends the notification to a JSON-lines
 * journal, then stores it in a process-wide list that holds one entry per id.
 */
#include "services/KVNotification.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/ServiceJournal.h"

namespace Kelvo {
namespace {

std::vector<ScheduledNotification>& List() {
    static std::vector<ScheduledNotification> list;
    return list;
}

ServiceJournal& Journal() {
    static ServiceJournal journal("notifications.jsonl");
    return journal;
}

}  // namespace

void KVNotification::CreateTimeIntervalNotifs(const std::string& title, const std::string& text,
                                              const std::string& channelId, std::int32_t id,
                                              std::int32_t hours, std::int32_t minutes,
                                              std::int32_t seconds) {
    // Widened to 64 bits before multiplying, since 1,000,000 hours is already 3.6e9 seconds. Parts
    // may offset each other: 1 hour and -30 minutes give 1800.
    std::int64_t delay = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    if (delay < 0) {
        engine::Log::Warning("KVNotification - negative delay for notification " + std::to_string(id) +
                             "; scheduled now");
        delay = 0;
    }
    const std::int64_t now = engine::WallClock::UtcSeconds();
    ScheduledNotification notification{id, title, text, channelId, now, now + delay};

    nlohmann::ordered_json line;
    line["kind"] = "notification";
    line["id"] = id;
    line["title"] = title;
    line["text"] = text;
    line["channelId"] = channelId;
    line["due"] = UtcText(notification.dueUtc);
    Journal().Append(now, line);

    auto& list = List();
    // The old entry goes first, so a rescheduled id moves to the end of the list.
    std::erase_if(list, [id](const ScheduledNotification& kept) { return kept.id == id; });
    list.push_back(std::move(notification));
}

const std::vector<ScheduledNotification>& KVNotification::Scheduled() {
    // This is the live list: scheduling or clearing invalidates references to its elements.
    return List();
}
void KVNotification::ClearScheduled() {
    // Empties memory only; lines already journalled stay.
    List().clear();
}

}  // namespace Kelvo
