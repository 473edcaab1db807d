#pragma once
// The one seedable random source of the game. Same seed, same calls, same
// numbers on every platform (the mapping to ranges is our own, not the
// standard library's distributions, whose output differs between vendors).
// Main thread only.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Float in [minInclusive, maxInclusive] (order of the bounds does not matter).
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
};

}  // namespace engine
