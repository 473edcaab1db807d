/*
 * Keeps the record in one process-wide deque. Add hands out a rising serial, with which Stopped
 * later finds the entry and brings its end forward. Clear leaves the serial counter running, so a
 * serial from before it cannot match a later entry.
 */
#include "engine/audio/AudioPlayLog.h"

#include <algorithm>

namespace engine {

std::deque<AudioPlayLog::Entry>& AudioPlayLog::Log() {
    static std::deque<Entry> log;
    return log;
}

std::uint64_t AudioPlayLog::Add(std::string clip, std::string group, float gain, double start,
                                double duration) {
    auto& log = Log();
    if (log.size() >= kCapacity) log.pop_front();
    Entry entry;
    entry.serial = s_next++;
    entry.clip = std::move(clip);
    entry.group = std::move(group);
    entry.gain = gain;
    entry.start = start;
    entry.end = duration < 0.0 ? kOpen : start + duration;
    log.push_back(std::move(entry));
    return log.back().serial;
}

void AudioPlayLog::Stopped(std::uint64_t serial, double when) {
    auto& log = Log();
    // Serials rise along the log: search from the newest.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->serial == serial) {
            // The end never moves later, nor before the start: for a sound from 2 to 5, a stop at
            // 3 gives 3, at 7 leaves 5, at 1 gives 2.
            it->end = std::min(it->end, std::max(when, it->start));
            return;
        }
        // Older entries have still lower serials, so the one sought is no longer in the log.
        if (it->serial < serial) return;
    }
}

void AudioPlayLog::Clear() {
    Log().clear();
}

std::vector<AudioPlayLog::Entry> AudioPlayLog::Entries() {
    const auto& log = Log();
    return {log.begin(), log.end()};
}

std::optional<AudioPlayLog::Entry> AudioPlayLog::Find(const std::string& clip, double from, double to) {
    for (const Entry& e : Log())
        if (e.clip == clip && e.start >= from && e.start <= to) return e;
    return std::nullopt;
}

bool AudioPlayLog::Audible(double when, const std::string& group) {
    return std::ranges::any_of(Log(), [&](const Entry& e) {
        return e.gain > 0.0f && e.start <= when && when < e.end && (group.empty() || e.group == group);
    });
}

}  // namespace engine
