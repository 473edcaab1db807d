#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x5EED;

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// xoshiro256** (Blackman and Vigna), seeded through splitmix64 so that any
// seed, zero included, gives a well-mixed non-zero state.
struct Generator {
    std::uint64_t seed = 0;
    std::uint64_t s[4] = {};

    explicit Generator(std::uint64_t newSeed) { Reset(newSeed); }

    void Reset(std::uint64_t newSeed) {
        seed = newSeed;
        std::uint64_t mix = newSeed;
        for (auto& word : s) word = SplitMix64(mix);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& State() {
    static Generator generator(kDefaultSeed);
    return generator;
}

// Unbiased integer in [0, bound) by Lemire's multiply-and-reject method.
std::uint32_t Below(std::uint32_t bound) {
    auto next32 = [] { return static_cast<std::uint32_t>(State().Next() >> 32); };
    std::uint64_t product = std::uint64_t{next32()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{next32()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    State().Reset(seed);
}

std::uint64_t Random::seed() {
    return State().seed;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<std::int32_t>(std::int64_t{minInclusive} + Below(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // In double the lerp cannot overflow and carries 29 bits beyond a float, so
    // the result rounds to a float between the bounds, either bound included.
    const double a = minInclusive;
    const double b = maxInclusive;
    return static_cast<float>(a + (b - a) * static_cast<double>(value()));
}

float Random::value() {
    // The top 24 bits over 2^24 - 1 (both exact in a float), so 0 and 1 both occur.
    constexpr float kSteps = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(State().Next() >> 40) / kSteps;
}

}  // namespace engine
