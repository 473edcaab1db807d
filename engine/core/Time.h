#pragma once
// Frame time for the game, read through static accessors (the values belong to
// the current Runtime). During fixed steps deltaTime() answers the fixed step.
// Times in seconds.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;          // game time, scaled
    double unscaledTime = 0.0;  // real time of the frames, unscaled
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double fixedDeltaTime = 1.0 / 60.0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped (after a stall)
    std::uint64_t frameCount = 0;
    std::int32_t targetFrameRate = -1;  // -1: platform default
    std::int32_t vSyncCount = 0;
    bool inFixedTimeStep = false;
};

class Time {
  public:
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values clamp to 0
    static std::uint64_t frameCount();
    static std::int32_t targetFrameRate();
    static void SetTargetFrameRate(std::int32_t fps);
    static std::int32_t vSyncCount();
    static void SetVSyncCount(std::int32_t count);
    static bool inFixedTimeStep();
};

}  // namespace engine
