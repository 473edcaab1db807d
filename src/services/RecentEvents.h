#pragma once
// The bounded in-memory window of a service's events: the most recent `Limit`
// events, oldest first, plus the count of every event since the last clear
// (it stops at its type's limit). Tests and debug tools read it; the journal
// on disk is the full record. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "base/SaturatingAdd.h"

namespace Kelvo {

template <typename Event, std::size_t Limit>
class RecentEvents {
  public:
    static_assert(Limit > 0, "a window keeps at least one event");

    void Add(Event event) {
        m_recent.push_back(std::move(event));
        if (m_recent.size() > Limit) m_recent.pop_front();
        m_count = Vantor::SaturatingAdd(m_count, std::uint64_t{1});
    }
    const std::deque<Event>& recent() const { return m_recent; }
    std::uint64_t count() const { return m_count; }
    void Clear() {
        m_recent.clear();
        m_count = 0;
    }

  private:
    std::deque<Event> m_recent;
    std::uint64_t m_count = 0;
};

}  // namespace Kelvo
