#pragma once
// Local notifications, recorded rather than shown: each scheduled
// notification is kept in memory (a new one with the id of a kept one replaces
// it, as a device scheduler would) and appended as one JSON line to
// <data folder>/notifications.jsonl:
//   {"time":"…","kind":"notification","id":1,"title":"…","text":"…",
//    "channelId":"channel_id","due":"2024-05-01T20:00:00Z"}
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvo {

struct ScheduledNotification {
    std::int32_t id = 0;
    std::string title;
    std::string text;
    std::string channelId;
    std::int64_t scheduledUtc = 0;  // seconds since the epoch, when scheduled
    std::int64_t dueUtc = 0;        // seconds since the epoch, when due
};

class KVNotification {
  public:
    // Schedules a notification hours:minutes:seconds from now; a negative total
    // delay is logged and treated as 0.
    static void CreateTimeIntervalNotifs(const std::string& title, const std::string& text,
                                         const std::string& channelId, std::int32_t id, std::int32_t hours,
                                         std::int32_t minutes, std::int32_t seconds);

    static const std::vector<ScheduledNotification>& Scheduled();
    static void ClearScheduled();
};

}  // namespace Kelvo
