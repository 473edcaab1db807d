// The saturating sum the saved counters and balances grow by: exact inside the
// type, stopped at the type's limits outside it, for the mixes of signed and
// unsigned operands the game uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/SaturatingAdd.h"

namespace {

using Vantor::SaturatingAdd;

template <typename T>
constexpr T Max = std::numeric_limits<T>::max();
template <typename T>
constexpr T Min = std::numeric_limits<T>::min();

TEST(SaturatingAdd, StopsAtTheLimitsOfTheCountersType) {
    struct U64Case {
        std::uint64_t value;
        std::int64_t amount;
        std::uint64_t expected;
    };
    const U64Case balances[] = {
        {100, 50, 150},
        {Max<std::uint64_t> - 10, 450, Max<std::uint64_t>},  // coins at the top stay there
        {Max<std::uint64_t>, 1, Max<std::uint64_t>},
        {Max<std::uint64_t>, 0, Max<std::uint64_t>},
        {5, -3, 2},
        {5, -9, 0},  // taking away more than there is stops at 0
        {0, Min<std::int64_t>, 0},
    };
    for (const U64Case& c : balances)
        EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.expected) << c.value << " + " << c.amount;

    struct I32Case {
        std::int32_t value;
        std::int64_t amount;
        std::int32_t expected;
    };
    const I32Case counts[] = {
        {7, 1, 8},
        {Max<std::int32_t>, 1, Max<std::int32_t>},
        {Max<std::int32_t> - 1, 1, Max<std::int32_t>},
        {-4, 10, 6},
        {Min<std::int32_t>, -1, Min<std::int32_t>},
        {0, Max<std::int64_t>, Max<std::int32_t>},
        {0, Min<std::int64_t>, Min<std::int32_t>},
    };
    for (const I32Case& c : counts)
        EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.expected) << c.value << " + " << c.amount;

    EXPECT_EQ(SaturatingAdd(Max<std::uint32_t>, 1), Max<std::uint32_t>);  // the session count
    EXPECT_EQ(SaturatingAdd(Max<std::uint64_t>, Max<std::uint64_t>), Max<std::uint64_t>);
    EXPECT_EQ(SaturatingAdd(std::uint64_t{3}, Max<std::int32_t>), 3u + std::uint64_t{Max<std::int32_t>});
}

}  // namespace
