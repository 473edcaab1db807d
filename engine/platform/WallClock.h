#pragma once
// The real-world UTC clock, in whole seconds since 1970-01-01 00:00:00 UTC.
// Tests and tools pin it with SetOverride so date rules can be checked on
// chosen days; the frame clock (engine::Time) is separate and never reads this.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
  public:
    // Now, as signed seconds since the epoch (fraction dropped).
    static std::int64_t UtcSeconds();
    // Replaces the system clock until ClearOverride (or another override).
    static void SetOverride(std::function<std::int64_t()> now);
    static void SetFixed(std::int64_t seconds);
    static void ClearOverride();
};

// Pins the wall clock for the lifetime of the object (tests).
class ScopedWallClock {
  public:
    explicit ScopedWallClock(std::int64_t seconds) { WallClock::SetFixed(seconds); }
    ~ScopedWallClock() { WallClock::ClearOverride(); }
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;
};

}  // namespace engine
