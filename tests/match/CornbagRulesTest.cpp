// The throw force of the two control variants and the swipe rules of the
// player's bag, as tables of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "match/Cornbag.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"

using Vantor::Cornbag;
using Vantor::CornbagForceFactors;
using Vantor::PlayerCornbagScript;
using Vantor::ScriptedSwiper;

namespace {

// Checks the arithmetic of a throw in two stages, without a scene: EvaluateSwipe turns a drag in
// window pixels into clamped fractions of the reference screen or rejects it, and ThrowForce turns
// such fractions and a duration into a force. The last suite repeats swipes in windows of several
// shapes and feeds the scripted swiper's travel back through EvaluateSwipe. The four factors all
// differ, so a formula that mixes up two of them gives a wrong number.
constexpr CornbagForceFactors kFactors{2.0f, 3.0f, 5.0f, 7.0f};

struct ForceCase {
    const char* name;
    // 0 selects the classic formula; the table expects 1 and 2 to share the swipe-control one.
    std::int32_t controlType;
    glm::vec2 swipe;
    // In seconds. Classic treats anything under 1 as 1, so 0.3 and 0.9 give the same force. In
    // swipe control the divisor d is 1 up to 0.5 s, then grows with the time to 1.5 at 1 s and
    // stays there: 0.75 s gives 1.25.
    float duration;
    glm::vec3 expected;
};

// Classic: z = FZ × (1 / max(t, 1) + sy × FZM × 1.2), no upward force.
// Swipe control: y = sy × FY × 2688, z = (sy × 2688 × 1.2 + 1) × FZ / d.
const ForceCase kForceCases[] = {
    {"ClassicShortSwipeCountsAsOneSecond",
     0,
     {0.1f, 0.2f},
     0.3f,
     {0.1f * 2 * 1242, 0.0f, 5.0f * (1.0f + 0.2f * 7 * 1.2f)}},
    {"ClassicNearlyOneSecond",
     0,
     {0.1f, 0.2f},
     0.9f,
     {0.1f * 2 * 1242, 0.0f, 5.0f * (1.0f + 0.2f * 7 * 1.2f)}},
    {"ClassicSlowSwipeLosesTheConstantPart",
     0,
     {-0.1f, 0.2f},
     1.25f,
     {-0.1f * 2 * 1242, 0.0f, 5.0f * (0.8f + 0.2f * 7 * 1.2f)}},
    {"SwipeQuick",
     1,
     {0.1f, 0.2f},
     0.4f,
     {0.1f * 2 * 1242, 0.2f * 3 * 2688, (0.2f * 2688 * 1.2f + 1) * 5.0f}},
    {"SwipeHalfSecondIsStillFull",
     1,
     {0.1f, 0.2f},
     0.5f,
     {0.1f * 2 * 1242, 0.2f * 3 * 2688, (0.2f * 2688 * 1.2f + 1) * 5.0f}},
    {"SwipeSlowerLosesForward",
     2,
     {0.0f, 0.2f},
     0.75f,
     {0.0f, 0.2f * 3 * 2688, (0.2f * 2688 * 1.2f + 1) * 5.0f / 1.25f}},
    {"SwipeOneSecondLosesAThird",
     1,
     {0.0f, 0.2f},
     1.0f,
     {0.0f, 0.2f * 3 * 2688, (0.2f * 2688 * 1.2f + 1) * 5.0f / 1.5f}},
    {"SwipeBeyondOneSecondLosesNoMore",
     1,
     {0.0f, 0.2f},
     1.2f,
     {0.0f, 0.2f * 3 * 2688, (0.2f * 2688 * 1.2f + 1) * 5.0f / 1.5f}},
    {"OpponentDurationZero", 1, {0.0f, 0.1f}, 0.0f, {0.0f, 0.1f * 3 * 2688, (0.1f * 2688 * 1.2f + 1) * 5.0f}},
};

class ThrowForce : public ::testing::TestWithParam<ForceCase> {};

// Worked example for the slow classic swipe: 1 / 1.25 = 0.8 and 0.2 × 7 × 1.2 = 1.68, so z = 5 ×
// 2.48 = 12.4. Within one second the constant part is 1 and z is 13.4.
TEST_P(ThrowForce, FollowsTheVariantsFormula) {
    const ForceCase& c = GetParam();
    const glm::vec3 force = Cornbag::ThrowForce(c.swipe, c.duration, c.controlType, kFactors);
    EXPECT_NEAR(force.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(force.y, c.expected.y, 1e-3f);
    // The tolerance is wider than for x and y because z reaches about 3230 in the swipe-control
    // rows, where float rounding is coarser.
    EXPECT_NEAR(force.z, c.expected.z, 1e-2f);
}

// GoogleTest builds the test names from the row names, so each must be unique in its table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ThrowForce, ::testing::ValuesIn(kForceCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct SwipeCase {
    const char* name;
    std::int32_t controlType;
    glm::vec2 start, end;
    float duration;
    std::optional<glm::vec2> expected;  // reference fractions, or rejected
};

// Exactly a third of the 1242 × 2688 reference screen on both axes, so one window pixel is three
// reference pixels and no letterboxing comes into play.
constexpr glm::vec2 kScreen{414.0f, 896.0f};
// Rows are written as offsets from this point. The downward cases swap start and end, as a larger
// y means further up.
constexpr glm::vec2 kFrom{200.0f, 100.0f};

// A distance in reference-screen pixels as window pixels of kScreen, a third
// of the reference screen.
constexpr glm::vec2 Ref(float x, float y) {
    return glm::vec2(x, y) / 3.0f;
}

// Both limits apply after scaling. Upwards, 313 × 0.8 = 250.4 passes and 312 × 0.8 = 249.6 does
// not; what passes is then held between 350 and 800, so 400 × 0.8 = 320 still throws as 350.
// Sideways the result is held within ±400. Swipe control reaches the same limits with 0.6: 139
// window pixels are 417 reference pixels, giving 250.2. A swipe of 1.5 s is accepted, one of 1.6 s
// is not.
const SwipeCase kSwipeCases[] = {
    // Classic: reference pixels × 0.8.
    {"ClassicJustLongEnough", 0, kFrom, kFrom + Ref(0, 313.0f), 0.3f, glm::vec2(0, 350.0f / 2688)},
    {"ClassicJustTooShort", 0, kFrom, kFrom + Ref(0, 312.0f), 0.3f, std::nullopt},
    {"ClassicShortLengthsThrowAsTheMinimum", 0, kFrom, kFrom + Ref(0, 400.0f), 0.3f,
     glm::vec2(0, 350.0f / 2688)},
    {"ClassicMidLength", 0, kFrom, kFrom + Ref(0, 600.0f), 0.3f, glm::vec2(0, 480.0f / 2688)},
    {"ClassicLongClampsAt1000", 0, kFrom, kFrom + Ref(0, 1000.0f), 0.3f, glm::vec2(0, 800.0f / 2688)},
    {"ClassicLongerThrowsAsFarAs1000", 0, kFrom, kFrom + Ref(0, 1400.0f), 0.3f, glm::vec2(0, 800.0f / 2688)},
    {"ClassicDownwardIsIgnored", 0, kFrom + Ref(0, 600.0f), kFrom, 0.3f, std::nullopt},
    {"ClassicSidewaysOnlyIsIgnored", 0, kFrom, kFrom + Ref(600.0f, 0), 0.3f, std::nullopt},
    {"ClassicSidewaysScaled", 0, kFrom, kFrom + Ref(-250.0f, 600.0f), 0.3f,
     glm::vec2(-200.0f / 1242, 480.0f / 2688)},
    {"ClassicSidewaysClamped", 0, kFrom, kFrom + Ref(600.0f, 600.0f), 0.3f,
     glm::vec2(400.0f / 1242, 480.0f / 2688)},
    {"ClassicSlowestAllowed", 0, kFrom, kFrom + Ref(0, 600.0f), 1.5f, glm::vec2(0, 480.0f / 2688)},
    {"ClassicTooSlow", 0, kFrom, kFrom + Ref(0, 600.0f), 1.6f, std::nullopt},
    {"ClassicTap", 0, kFrom, kFrom, 0.0f, std::nullopt},
    // Swipe control: × 0.6, as fractions of the 414 × 896 screen.
    {"SwipeJustLongEnough", 1, kFrom, kFrom + glm::vec2(0, 139.0f), 0.3f, glm::vec2(0, 350.0f / 2688)},
    {"SwipeJustTooShort", 1, kFrom, kFrom + glm::vec2(0, 138.5f), 0.3f, std::nullopt},
    {"SwipeMidLength", 1, kFrom, kFrom + glm::vec2(0, 300.0f), 0.3f, glm::vec2(0, 180.0f / 896)},
    {"SwipeLongClamped", 1, kFrom, kFrom + glm::vec2(0, 800.0f), 0.3f, glm::vec2(0, 800.0f / 2688)},
    {"SwipeSideways", 1, kFrom, kFrom + glm::vec2(69.0f, 300.0f), 0.3f, glm::vec2(0.1f, 180.0f / 896)},
    {"SwipeSidewaysClamped", 1, kFrom, kFrom + glm::vec2(-400.0f, 300.0f), 0.3f,
     glm::vec2(-400.0f / 1242, 180.0f / 896)},
    {"SwipeTooSlow", 1, kFrom, kFrom + glm::vec2(0, 300.0f), 1.6f, std::nullopt},
    {"SwipeDownwardIsIgnored", 1, kFrom + glm::vec2(0, 300.0f), kFrom, 0.3f, std::nullopt},
};

class SwipeRules : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeRules, QualifyAndClamp) {
    const SwipeCase& c = GetParam();
    const auto direction =
        PlayerCornbagScript::EvaluateSwipe(c.start, c.end, c.duration, c.controlType, kScreen);
    // Has to be fatal: if only one side held a value, the comparisons below would read an empty
    // optional.
    ASSERT_EQ(direction.has_value(), c.expected.has_value());
    if (!direction) return;
    // The values are fractions of the screen, so 1e-5 is about 0.03 of a reference pixel in
    // height.
    EXPECT_NEAR(direction->x, c.expected->x, 1e-5f);
    EXPECT_NEAR(direction->y, c.expected->y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeRules, ::testing::ValuesIn(kSwipeCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The same swipe, as a fraction of the letterboxed view, throws the same in
// windows of any size and shape, and the scripted swiper's travel is what the
// bag reads back.
struct WindowCase {
    const char* name;
    glm::vec2 window;
};

class SwipeInAnyWindow : public ::testing::TestWithParam<WindowCase> {};

// The expected throw comes from the reference window, where the scale is 1. The same swipe is then
// shrunk or enlarged to the tested window and has to give the same result.
TEST_P(SwipeInAnyWindow, SameFractionOfTheViewSameThrow) {
    const glm::vec2 window = GetParam().window;
    // Window pixels per reference pixel, the inverse of what the bag uses. In the 414 × 896 window
    // it is 1/3, so a swipe of 600 reference pixels covers 200 window pixels.
    const float viewScale = 1.0f / PlayerCornbagScript::ReferencePixelsPerWindowPixel(window);
    const glm::vec2 from = glm::vec2(621.0f, 400.0f) * viewScale;
    // The last swipe, 312 long, falls just short of the minimum and must be rejected in every
    // window; the 1000 one sits at the upper clamp.
    for (const glm::vec2 swipeReference : {glm::vec2(0, 600.0f), glm::vec2(-250.0f, 900.0f),
                                           glm::vec2(120.0f, 1000.0f), glm::vec2(0, 312.0f)}) {
        const auto expected = PlayerCornbagScript::EvaluateSwipe(kFrom, kFrom + swipeReference, 0.3f, 0,
                                                                 glm::vec2(1242.0f, 2688.0f));
        const auto direction =
            PlayerCornbagScript::EvaluateSwipe(from, from + swipeReference * viewScale, 0.3f, 0, window);
        ASSERT_EQ(direction.has_value(), expected.has_value()) << swipeReference.y;
        // A rejected swipe has no direction to replay, so the swiper check is skipped for it.
        if (!direction) continue;
        // Within a reference pixel.
        EXPECT_NEAR(direction->x * 1242.0f, expected->x * 1242.0f, 1.0f);
        EXPECT_NEAR(direction->y * 2688.0f, expected->y * 2688.0f, 1.0f);

        // The swiper gets the wanted throw in reference pixels after scaling, so it has to undo
        // the 0.8: a throw of 480 needs a travel of 600 reference pixels, converted to the window.
        const glm::vec2 travel =
            ScriptedSwiper::WindowTravel({expected->x * 1242.0f, expected->y * 2688.0f}, 0, window);
        const auto replayed = PlayerCornbagScript::EvaluateSwipe(from, from + travel, 0.3f, 0, window);
        ASSERT_TRUE(replayed.has_value());
        // Much tighter than the check above, because the swiper's travel must invert the bag's own
        // conversion. Only the upward part is compared.
        EXPECT_NEAR(replayed->y * 2688.0f, expected->y * 2688.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SwipeInAnyWindow,
                         ::testing::Values(WindowCase{"Phone", {414.0f, 896.0f}},
                                           WindowCase{"PhoneDoubleDensity", {828.0f, 1792.0f}},
                                           WindowCase{"Landscape", {1000.0f, 600.0f}},
                                           WindowCase{"Reference", {1242.0f, 2688.0f}}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
