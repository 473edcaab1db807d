/*
 * Table tests for the number and geometry helpers: short money notation, linear mapping between
 * ranges, Fibonacci numbers and rotation of a 2D vector. The notation table is run once per
 * culture, with one expected text for a decimal point and one for a decimal comma. The helpers are
 * called statically and need no runtime or fixture. Only the rotation leaves state behind, its
 * last result, which is read back after each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Culture.h"
#include "util/GeometryHelper.h"
#include "util/NumberHelpers.h"

using Vantor::Helpers::GeometryHelper;
using Vantor::Helpers::MathHelper;

namespace {

// One amount with its digit limits and both expected texts; the comma text serves French and
// German alike.
struct NotationCase {
    std::uint64_t value;
    // significant is the budget for all digits shown and decimals caps those after the separator.
    // 1234 with (3, 3) spends one digit on the 1 and two on 23, giving 1.23K; with (3, 1) the cap
    // cuts it to 1.2K.
    int significant, decimals;
    std::string english, decimalComma;
};

// The money bar's (3, 3) plus the corners: dropped (not rounded) digits, a
// bare point, trailing zeros, the full 64-bit range and other digit budgets.
const std::vector<NotationCase> kNotation = {
    {0, 3, 3, "0", "0"},
    {7, 3, 3, "7", "7"},
    {999, 3, 3, "999", "999"},
    {1000, 3, 3, "1K", "1K"},
    {1234, 3, 3, "1.23K", "1,23K"},
    {1500, 3, 3, "1.5K", "1,5K"},
    {1999, 3, 3, "1.99K", "1,99K"},
    {15400, 3, 3, "15.4K", "15,4K"},
    {99999, 3, 3, "99.9K", "99,9K"},
    {123456, 3, 3, "123K", "123K"},
    {1000001, 3, 3, "1M", "1M"},
    {1500000, 3, 3, "1.5M", "1,5M"},
    {123456789, 3, 3, "123M", "123M"},
    {2500000000ull, 3, 3, "2.5B", "2,5B"},
    {1000000000000ull, 3, 3, "1T", "1T"},
    {4560000000000000ull, 3, 3, "4.56Qa", "4,56Qa"},
    {18446744073709551615ull, 3, 3, "18.4Qi", "18,4Qi"},
    // Fewer decimals than the digit budget allows.
    {1234, 3, 1, "1.2K", "1,2K"},
    {1234, 3, 0, "1K", "1K"},
    // A larger budget: whole amounts up to it, never grouped.
    {12345, 5, 3, "12345", "12345"},
    {123456, 5, 3, "123.45K", "123,45K"},
    {1234567, 6, 2, "1.23M", "1,23M"},
    // No budget at all: only the leading group survives.
    {98765, 0, 3, "98K", "98K"},
};

TEST(EngineeringNotation, TableInEnglishAndInADecimalCommaCulture) {
    const engine::Culture english = engine::Culture::FromName("en-US");
    const engine::Culture french = engine::Culture::FromName("fr-FR");
    const engine::Culture german = engine::Culture::FromName("de-DE");
    // Checked first because the table relies on these separators; a wrong one would otherwise fail
    // many rows at once.
    ASSERT_EQ(english.decimalSeparator(), ".");
    ASSERT_EQ(french.decimalSeparator(), ",");
    ASSERT_EQ(german.decimalSeparator(), ",");
    for (const auto& c : kNotation) {
        SCOPED_TRACE(std::to_string(c.value) + " (" + std::to_string(c.significant) + ", " +
                     std::to_string(c.decimals) + ")");
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(c.value, c.significant, c.decimals, english),
                  c.english);
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(c.value, c.significant, c.decimals, french),
                  c.decimalComma);
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(c.value, c.significant, c.decimals, german),
                  c.decimalComma);
    }
}

// These calls leave out the culture argument, so the point in 1.5K comes from the helper's own
// fallback.
TEST(EngineeringNotation, WithoutAnApplicationUsesTheInvariantCulture) {
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1500, 3, 3), "1.5K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(999, 3, 3), "999");
}

TEST(MapBetween, MapsLinearlyAndExtrapolates) {
    struct Case {
        float value, vMin, vMax, rMin, rMax, expected;
    };
    // The result is rMin + (value - vMin) / (vMax - vMin) × (rMax - rMin), without clamping. For 4
    // in 1 to 3 onto the falling range 20 to 10 that is 20 + 1.5 × (-10) = 5.
    const std::vector<Case> cases = {
        {5, 0, 10, 0, 100, 50},   {0, 0, 10, 0, 100, 0},    {10, 0, 10, 0, 100, 100},
        {15, 0, 10, 0, 100, 150}, {-5, 0, 10, 0, 100, -50}, {2, 1, 3, 10, 20, 15},
        {1, 1, 3, 20, 10, 20},    {4, 1, 3, 20, 10, 5},     {0.25f, 0, 1, -1, 1, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(MathHelper::MapBetween(c.value, c.vMin, c.vMax, c.rMin, c.rMax), c.expected);
    }
}

TEST(Fibonacci, StartsAtOneOneAndStaysExactIn64Bits) {
    // Index 0 gives 1 as well, so the sequence opens with three ones and index 3 is the first 2.
    const std::vector<std::uint64_t> first = {1, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55};
    for (int lv = 0; lv < static_cast<int>(first.size()); ++lv)
        EXPECT_EQ(MathHelper::Fibonnaci(lv), first[lv]);
    // Larger than 32 bits can hold. The value for 93 is also far beyond the 53 bits a double keeps
    // exactly, so the sum must be done in 64-bit integers.
    EXPECT_EQ(MathHelper::Fibonnaci(50), 12586269025ull);
    EXPECT_EQ(MathHelper::Fibonnaci(93), 12200160415121876738ull);  // the last one that fits
}

TEST(GeometryHelperRotate, TurnsCounterClockwiseInDegreesAndKeepsTheResult) {
    struct Case {
        glm::vec2 v;
        float degrees;
        glm::vec2 expected;
    };
    // Positive angles turn from +x towards +y. Turning (2, 0) by 30 degrees gives (2 cos 30°, 2
    // sin 30°) = (√3, 1).
    const std::vector<Case> cases = {
        {{1, 0}, 90, {0, 1}},    {{1, 0}, -90, {0, -1}}, {{0, 2}, 90, {-2, 0}},
        {{1, 1}, 180, {-1, -1}}, {{3, 4}, 360, {3, 4}},  {{2, 0}, 30, {std::sqrt(3.0f), 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const glm::vec2 r = GeometryHelper::Rotate(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        // Compared exactly, unlike the coordinates above, because the kept value must be the very
        // result just returned.
        EXPECT_EQ(GeometryHelper::lastRotation(), r);
    }
}

}  // namespace
