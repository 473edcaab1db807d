#pragma once
// The game's UTC clock: time stamps are unsigned 32-bit whole seconds since
// 1970-01-01 00:00:00 UTC, 0 meaning "never". Reads engine::WallClock, so tests
// pin the date with engine::ScopedWallClock.
#include <cstdint>

namespace Vantor {

// A UTC calendar date and time of day.
struct UtcDateTime {
    std::int32_t year = 1970;
    std::uint32_t month = 1;  // 1 … 12
    std::uint32_t day = 1;    // 1 … 31
    std::uint32_t hour = 0, minute = 0, second = 0;
    std::uint32_t dayOfYear = 1;      // 1 … 366
    std::int64_t daysSinceEpoch = 0;  // whole UTC days since 1970-01-01
    std::int64_t secondsSinceEpoch = 0;

    friend bool operator==(const UtcDateTime&, const UtcDateTime&) = default;
};

class UtcClock {
  public:
    // Now as a time stamp (fraction dropped; clamped to the 32-bit range).
    static std::uint32_t utcTime();
    // 1970-01-01 00:00:00 UTC plus timeStamp seconds.
    static UtcDateTime ConvertTimeStampToDateTime(std::uint32_t timeStamp);
    // Whole days (truncated toward zero) from `from` to `to`.
    static std::int64_t WholeDaysBetween(std::uint32_t from, std::uint32_t to);
};

}  // namespace Vantor
