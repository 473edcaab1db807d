/*
 * Evaluates curves and colour gradients at chosen times and compares the results with values
 * worked out by hand. Both hold their end keys outside the key range and have a defined result
 * without keys.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

#include <glm/glm.hpp>

using engine::AnimationCurve;
using engine::Gradient;
using Interp = engine::AnimationCurve::Interpolation;

namespace {

TEST(AnimationCurve, InterpolationModes) {
    const std::vector<std::pair<float, float>> points = {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}};
    const auto linear = AnimationCurve::FromPoints(points, Interp::Linear);
    const auto smooth = AnimationCurve::FromPoints(points, Interp::Smooth);
    const auto step = AnimationCurve::FromPoints(points, Interp::Step);
    struct Case {
        float t;
        float linear, smooth, step;
    };
    // Smooth: flat ends and a flat peak (its neighbours are level), so each half
    // is the cubic 3s² − 2s³ scaled to the rise.
    for (const Case& c :
         {Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.25f, 0.5f, 0.3125f, 0.0f}, Case{0.5f, 1.0f, 1.0f, 0.0f},
          Case{1.0f, 2.0f, 2.0f, 2.0f}, Case{1.5f, 1.0f, 1.0f, 2.0f}, Case{1.99f, 0.02f, 0.0005960f, 2.0f},
          Case{5.0f, 0.0f, 0.0f, 0.0f}}) {
        // At t = 0.25 the smooth weight is 3/16 - 2/64 = 0.15625, times the rise of 2 gives
        // 0.3125. Step keeps the earlier key's value until the next key's time, hence 2 at 1.99.
        EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-5f) << c.t;
        EXPECT_NEAR(smooth.Evaluate(c.t), c.smooth, 1e-5f) << c.t;
        EXPECT_NEAR(step.Evaluate(c.t), c.step, 1e-5f) << c.t;
    }
}

TEST(AnimationCurve, TangentsShapeTheSegmentAndKeysStaySorted) {
    AnimationCurve curve;
    curve.AddKey({1.0f, 1.0f, 0.0f, 0.0f});
    // Added after the later key, so the curve must sort it to the front. The last number is the
    // slope leaving the key.
    curve.AddKey({0.0f, 0.0f, 0.0f, 3.0f});  // steep start: overshoots the straight line early on
    EXPECT_EQ(curve.startTime(), 0.0f);
    EXPECT_EQ(curve.endTime(), 1.0f);
    EXPECT_GT(curve.Evaluate(0.25f), 0.25f);
    curve.AddKey({1.0f, 4.0f, 0.0f, 0.0f});  // same time: replaced
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_EQ(curve.Evaluate(1.0f), 4.0f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(7.0f).Evaluate(100.0f), 7.0f);
    // A quarter of the way through a 2 s ease, the same weight of 0.15625 applies.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f).Evaluate(0.5f), 0.15625f, 1e-6f);
}

TEST(Gradient, MixesBetweenKeysAndHoldsOutside) {
    const Gradient g{{0.2f, {1, 0, 0, 1}}, {0.6f, {0, 0, 1, 0}}, {1.0f, {0, 1, 0, 1}}};
    EXPECT_EQ(g.Evaluate(0.0f), glm::vec4(1, 0, 0, 1));
    // Halfway between the keys at 0.2 and 0.6. Alpha is mixed like the colours, each channel on
    // its own.
    EXPECT_LT(glm::distance(g.Evaluate(0.4f), glm::vec4(0.5f, 0, 0.5f, 0.5f)), 1e-6f);
    EXPECT_LT(glm::distance(g.Evaluate(0.8f), glm::vec4(0, 0.5f, 0.5f, 0.5f)), 1e-6f);
    EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(0, 1, 0, 1));
    // Without keys the gradient is opaque white.
    EXPECT_EQ(Gradient().Evaluate(0.5f), glm::vec4(1.0f));
}

}  // namespace
