/*
 * Turns the engine's wall-clock seconds into 32-bit stamps, and stamps into calendar fields
 * through std::chrono day arithmetic. No state is kept, so the results depend only on the
 * arguments and the engine clock.
 */
#include "base/UtcClock.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/platform/WallClock.h"

namespace Vantor {

std::uint32_t UtcClock::utcTime() {
    const std::int64_t now = engine::WallClock::UtcSeconds();
    // Clamping before the narrowing cast makes a clock set before 1970 read 0, the "never" stamp,
    // and keeps a late one at 4294967295 instead of wrapping.
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(now, 0, std::numeric_limits<std::uint32_t>::max()));
}

UtcDateTime UtcClock::ConvertTimeStampToDateTime(std::uint32_t timeStamp) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{timeStamp}};
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const auto timeOfDay = instant - day;
    const sys_days newYear{ymd.year() / January / 1};

    UtcDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<unsigned>(ymd.month());
    out.day = static_cast<unsigned>(ymd.day());
    out.hour = static_cast<std::uint32_t>(duration_cast<hours>(timeOfDay).count());
    out.minute = static_cast<std::uint32_t>(duration_cast<minutes>(timeOfDay).count() % 60);
    out.second = static_cast<std::uint32_t>(timeOfDay.count() % 60);
    out.dayOfYear = static_cast<std::uint32_t>((day - newYear).count() + 1);
    out.daysSinceEpoch = day.time_since_epoch().count();
    out.secondsSinceEpoch = timeStamp;
    return out;
}

std::int64_t UtcClock::WholeDaysBetween(std::uint32_t from, std::uint32_t to) {
    // Widening first lets an earlier `to` give a negative result: a difference of -90000 s is -1
    // day.
    return (static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from)) / 86400;
}

}  // namespace Vantor
