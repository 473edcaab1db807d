#include "engine/core/Random.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Random;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Seed 0x5EED through an independent reference of splitmix64 + xoshiro256**:
// eight Range(0, 6) draws, then the top 24 bits of four raw outputs.
const std::vector<std::int32_t> kDice = {5, 5, 5, 5, 4, 3, 1, 2};
const std::vector<std::uint32_t> kValueSteps = {13009814, 12306861, 2931886, 11316955};

bool MatchesReferenceSequence() {
    for (std::int32_t expected : kDice) {
        if (Random::Range(0, 6) != expected) return false;
    }
    for (std::uint32_t step : kValueSteps) {
        if (Random::value() != static_cast<float>(step) / 16777215.0f) return false;
    }
    return true;
}

TEST(RandomTest, FollowsTheReferenceSequence) {
    Random::InitState(0x5EED);
    EXPECT_EQ(Random::seed(), 0x5EEDu);
    EXPECT_TRUE(MatchesReferenceSequence());
}

TEST(RandomDeathTest, UnseededStartsFromTheDefaultSeed) {
    // A fresh process, so that no other test has touched the generator yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Random::seed() == 0x5EED && MatchesReferenceSequence() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

std::vector<float> Draws(std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
        out.push_back(Random::Range(-2.0f, 7.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_EQ(Draws(0), Draws(0));
    EXPECT_NE(Draws(42), Draws(43));
    Random::InitState(43);
    EXPECT_EQ(Random::seed(), 43u);
}

struct IntRange {
    std::int32_t min, max;
    friend void PrintTo(const IntRange& r, std::ostream* os) { *os << "[" << r.min << ", " << r.max << ")"; }
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, StaysInHalfOpenRangeAndCoversSmallOnes) {
    const auto [lo, hi] = GetParam();
    Random::InitState(7);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    const std::int64_t width = std::int64_t{hi} - lo;
    if (width <= 16) {
        EXPECT_EQ(static_cast<std::int64_t>(seen.size()), width);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 6}, IntRange{-3, 3}, IntRange{-10, -5},
                                           IntRange{kIntMax - 2, kIntMax}, IntRange{kIntMin, kIntMin + 3},
                                           IntRange{kIntMin, kIntMax}, IntRange{0, 1 << 30}));

TEST(RandomTest, EmptyIntRangeReturnsMin) {
    Random::InitState(7);
    for (const auto& [lo, hi] : std::vector<IntRange>{{5, 5}, {5, -5}, {kIntMax, kIntMin}, {0, 0}}) {
        EXPECT_EQ(Random::Range(lo, hi), lo);
    }
}

struct FloatRange {
    float a, b;
    friend void PrintTo(const FloatRange& r, std::ostream* os) { *os << "[" << r.a << ", " << r.b << "]"; }
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRangeTest, StaysWithinInclusiveBounds) {
    const auto [a, b] = GetParam();
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(a, b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
    }
}

constexpr float kFloatMax = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{-1.0f, 1.0f},
                                           FloatRange{5.0f, -5.0f}, FloatRange{0.1f, 0.7f},
                                           FloatRange{3.0f, 3.0f}, FloatRange{-kFloatMax, kFloatMax},
                                           FloatRange{1e-30f, 2e-30f}));

TEST(RandomTest, ValueStaysInTheUnitRangeAndSpansIt) {
    Random::InitState(3);
    float smallest = 1.0f, largest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    EXPECT_LT(smallest, 0.001f);
    EXPECT_GT(largest, 0.999f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

// Chi-square over six buckets; the seed is fixed, so the outcome is too, and the
// bound (p < 0.001 for five degrees of freedom) only trips on a real bias.
double ChiSquare(const std::array<int, 6>& counts, int total) {
    const double expected = total / 6.0;
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(RandomTest, SixBucketsAreRoughlyUniform) {
    constexpr int kDraws = 60000;
    Random::InitState(2024);
    std::array<int, 6> dice{}, unit{};
    for (int i = 0; i < kDraws; ++i) {
        ++dice[static_cast<std::size_t>(Random::Range(0, 6))];
        ++unit[std::min<std::size_t>(static_cast<std::size_t>(Random::value() * 6.0f), 5)];
    }
    EXPECT_LT(ChiSquare(dice, kDraws), 20.5);
    EXPECT_LT(ChiSquare(unit, kDraws), 20.5);
}

}  // namespace
