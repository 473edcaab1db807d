/*
 * Gives the current time from one shared replaceable function, or from the system clock while that
 * function is empty.
 */
#include "engine/platform/WallClock.h"

#include <chrono>

namespace engine {
namespace {
std::function<std::int64_t()>& Override() {
    static std::function<std::int64_t()> now;
    return now;
}
}  // namespace

std::int64_t WallClock::UtcSeconds() {
    if (Override()) return Override()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetOverride(std::function<std::int64_t()> now) {
    // An empty function passed here has the same effect as ClearOverride, since UtcSeconds tests
    // it before calling.
    Override() = std::move(now);
}
void WallClock::SetFixed(std::int64_t seconds) {
    Override() = [seconds] { return seconds; };
}
void WallClock::ClearOverride() {
    Override() = nullptr;
}

}  // namespace engine
