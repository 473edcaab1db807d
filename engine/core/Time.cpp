/*
 * Reads and writes the TimeState of whichever Runtime is current, so a value set here belongs to
 * that Runtime and not to the process. The clock is not advanced here.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState& State() {
    return Runtime::Current().timeState();
}
}  // namespace

// Float spacing grows with the value: from 131072 s (about 36 hours) neighbouring floats are 1/64
// s apart, so long sessions need timeAsDouble().
float Time::time() {
    return static_cast<float>(State().time);
}
double Time::timeAsDouble() {
    return State().time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}
float Time::deltaTime() {
    return State().deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}
// Zero or negative input is stored as 0.0001 s, so a fixed step still uses up accumulated time.
void Time::SetFixedDeltaTime(double seconds) {
    State().fixedDeltaTime = std::max(seconds, 1e-4);
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(scale, 0.0f);
}
std::uint64_t Time::frameCount() {
    return State().frameCount;
}
std::int32_t Time::targetFrameRate() {
    return State().targetFrameRate;
}
// Stored unclamped, since -1 is meaningful.
void Time::SetTargetFrameRate(std::int32_t fps) {
    State().targetFrameRate = fps;
}
std::int32_t Time::vSyncCount() {
    return State().vSyncCount;
}
void Time::SetVSyncCount(std::int32_t count) {
    State().vSyncCount = std::max(count, 0);
}
bool Time::inFixedTimeStep() {
    return State().inFixedTimeStep;
}

}  // namespace engine
