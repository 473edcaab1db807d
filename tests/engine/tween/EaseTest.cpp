/*
 * Checks the easing curves in three ways: sampled values against a table, exact behaviour at and
 * beyond the ends, and the effect of the optional parameters. A last test turns curves into names
 * and back, and parses looser spellings. The tests share no changing state and can run in any
 * order. Two of them walk the Ease values as integers, so they depend on the order of the enum,
 * while the table has to be extended by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {

// The sample at 0.8 has no mirror partner among the others, so it also catches errors that cancel
// out at the midpoint, where the symmetric curves all give 0.5.
struct EaseCase {
    Ease ease;
    float at25, at50, at80;  // expected at t = 0.25, 0.5, 0.8 (worked out from the textbook formulas)
};

const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.25f, 0.5f, 0.8f},
    {Ease::InSine, 0.07612047f, 0.2928932f, 0.690983f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9510565f},
    {Ease::InOutSine, 0.1464466f, 0.5f, 0.9045085f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.64f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.96f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.92f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.512f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.992f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.968f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.4096f},
    {Ease::OutQuart, 0.6835938f, 0.9375f, 0.9984f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.32768f},
    {Ease::OutQuint, 0.7626953f, 0.96875f, 0.99968f},
    {Ease::InExpo, 0.005524272f, 0.03125f, 0.25f},
    {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9960938f},
    {Ease::InCirc, 0.03175416f, 0.1339746f, 0.4f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9797959f},
    {Ease::InBack, -0.06413656f, -0.0876975f, 0.2941978f},
    {Ease::OutBack, 0.8174097f, 1.087697f, 1.046451f},
    {Ease::InOutBack, -0.09968184f, 0.5f, 1.092556f},
    {Ease::InBounce, 0.02734375f, 0.234375f, 0.6975f},
    {Ease::OutBounce, 0.4726562f, 0.765625f, 0.94f},
    {Ease::InOutBounce, 0.1171875f, 0.5f, 0.88625f},
    {Ease::InElastic, -0.005524272f, -0.015625f, -0.125f},
    {Ease::OutElastic, 0.9116117f, 1.015625f, 1.001953f},
};

TEST(Ease, CurvesMatchTheirFormulas) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.8f), c.at80, 2e-5f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Goes from Unset to InOutBounce by number, so a curve placed after InOutBounce in the enum
    // would not be reached.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // Compared exactly, because some formulas miss their ends: 2^(10t − 10) for InExpo gives
        // about 0.001 at t = 0. Times outside 0 to 1 must hold the end values.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, ParametersChangeBackAndElastic) {
    // A larger overshoot swings further; no overshoot is a plain cubic.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, 3.0f), EvaluateEase(Ease::OutBack, 0.7f));
    // InBack is t²((s + 1)t − s); with the overshoot s at 0 it is t³, and 0.5³ = 0.125.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // Amplitude 1.3 (the rating stars): phase shift p/2π·asin(1/a).
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.25f, 1.3f), 0.7844430f, 2e-5f);
    // With period 0.3 the wave's angle here is 0.5 · 2π/0.3 − asin(1/1.3) ≈ 9.594, whose sine is
    // about −0.169; 1 + 1.3 · 2⁻⁵ · (−0.169) gives 0.9931.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5f, 1.3f), 0.9931445f, 2e-5f);
    // Amplitudes below 1 behave as 1; a longer period changes the wave.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, 0.3f, 0.5f), EvaluateEase(Ease::OutElastic, 0.3f, 1.0f));
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, 1.0f, 0.6f), EvaluateEase(Ease::OutElastic, 0.3f, 1.0f));
}

TEST(Ease, NamesRoundTripAndParseLoosely) {
    // Starts at Linear, so Unset is left out of the round trip.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    struct Case {
        const char* text;
        std::optional<Ease> expected;
    };
    // Case and the separators hyphen, underscore and space do not matter, and "quadratic" is taken
    // for Quad. Left-over characters, as in "outback2", and empty text must give no curve, not a
    // nearest match.
    for (const Case& c : {Case{"out-back", Ease::OutBack}, Case{"OUT_QUAD", Ease::OutQuad},
                          Case{"out-quadratic", Ease::OutQuad}, Case{"in out sine", Ease::InOutSine},
                          Case{"outback2", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(engine::ParseEase(c.text), c.expected) << c.text;
    }
}

}  // namespace
