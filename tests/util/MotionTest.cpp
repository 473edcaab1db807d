/*
 * Steps a real runtime through fixed frames and compares the UI position lerp, the shake, the
 * scale loop and the repeating curve helper with values worked out by hand. The fixtures share one
 * base that owns the runtime and a canvas, and each adds one object with the component under test.
 * A test starts a motion, advances frames, then reads the RectTransform back and asks the
 * component whether it is still running. Coroutine counts show that restarting a motion replaces
 * it instead of stacking a second one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "util/AutoScaleLoop.h"
#include "util/CurveWrap.h"
#include "util/RectTransformPositionsLerp.h"
#include "util/ShakeRectTfm.h"

using Vantor::Utils::AutoScaleLoop;
using Vantor::Utils::RectTransformPositionsLerp;
using Vantor::Utils::ShakeRectTfm;

namespace {

// Frames of 1/8 s: exact in binary, so times and fractions add up exactly.
constexpr double kFrame = 0.125;

// Base for the component fixtures: gtest builds a fresh one per test, so each test has its own
// runtime and canvas.
class MotionFixture : public ::testing::Test {
  protected:
    // Eight steps make one second of game time, which is how the frame counts below turn into
    // curve times.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
    // The start (10, 20) is away from the origin, so a return to the start cannot be mistaken for
    // a reset to zero.
    engine::GameObject* UiObject(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, canvas);
        engine::RectTransform::Of(*o).SetAnchoredPosition({10, 20});
        return o;
    }
    glm::vec2 Pos(engine::GameObject* o) { return engine::RectTransform::Of(*o).anchoredPosition(); }

    // Declared before canvas because members are initialised in order: the runtime must exist when
    // the canvas object is created.
    engine::Runtime runtime;
    engine::GameObject* canvas = [] {
        engine::GameObject* o = engine::GameObject::Create("Canvas");
        o->AddComponent<engine::Canvas>();
        return o;
    }();
};

// ---- positions lerp ----

class PositionsLerpTest : public MotionFixture {
  protected:
    void SetUp() override {
        bar = UiObject("Bar");
        lerp = bar->AddComponent<RectTransformPositionsLerp>();
        // Three corners, so that moving from index 1 to index 2 changes x only and a change of
        // target shows up in x.
        lerp->m_poses = {{0, 0}, {0, 100}, {200, 100}};
        Step();  // a frame so the frame time is known
        lerp->SetPos(0, true);
    }
    engine::GameObject* bar = nullptr;
    RectTransformPositionsLerp* lerp = nullptr;
};

// Each frame closes 3 × 1/8 = 0.375 of the gap, so 0.625 of it remains: from 100 the gap goes to
// 62.5, then about 39.1, then 24.4.
TEST_F(PositionsLerpTest, GlidesByTheDampedFractionEachFrameThenSnaps) {
    lerp->SetPos(1, false);  // the first step runs at once: 3 × 1/8 of the way
    float remaining = 100.0f * (1.0f - 0.375f);
    EXPECT_FLOAT_EQ(Pos(bar).y, 100.0f - remaining);
    int frames = 0;
    // The cap of 100 frames keeps a glide that fails to end from hanging the test; the check after
    // the loop reports it.
    while (lerp->isGliding() && frames < 100) {
        Step();
        ++frames;
        remaining *= 1.0f - 0.375f;
        // Close to the target the component may already have snapped, so the geometric value is
        // compared only while the gap is above 0.05.
        if (remaining > 0.05f) {
            EXPECT_NEAR(Pos(bar).y, 100.0f - remaining, 1e-3f);
        }
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(Pos(bar), glm::vec2(0, 100));  // exactly on the target
    EXPECT_EQ(lerp->currentIndex(), 1);
}

TEST_F(PositionsLerpTest, SameIndexDoesNothingButInstantAlwaysJumps) {
    // Moves the bar off its pose behind the component's back, so that any write by SetPos would be
    // visible.
    engine::RectTransform::Of(*bar).SetAnchoredPosition({5, 5});
    lerp->SetPos(0, false);
    EXPECT_FALSE(lerp->isGliding());
    Step(3);
    EXPECT_EQ(Pos(bar), glm::vec2(5, 5));
    lerp->SetPos(0, true);
    EXPECT_EQ(Pos(bar), glm::vec2(0, 0));

    lerp->SetPos(1, false);
    Step();
    lerp->SetPos(2, true);  // a jump cancels the glide
    EXPECT_FALSE(lerp->isGliding());
    Step(2);
    EXPECT_EQ(Pos(bar), glm::vec2(200, 100));
}

TEST_F(PositionsLerpTest, RetargetingDuringAGlideKeepsOneGlide) {
    lerp->SetPos(1, false);
    Step(2);
    lerp->SetPos(2, false);
    EXPECT_EQ(lerp->runningCoroutineCount(), 1u);
    // Read after SetPos, so it already holds the first step to the new target: x is 200 × 0.375 =
    // 75, and the next frame brings it to 75 + 125 × 0.375 = 121.875.
    const glm::vec2 before = Pos(bar);
    Step();
    // One step towards the new target, from where it was.
    const glm::vec2 expected = before + (glm::vec2(200, 100) - before) * 0.375f;
    EXPECT_NEAR(Pos(bar).x, expected.x, 1e-3f);
    EXPECT_NEAR(Pos(bar).y, expected.y, 1e-3f);
    Step(60);
    EXPECT_EQ(Pos(bar), glm::vec2(200, 100));
    EXPECT_FALSE(lerp->isGliding());
}

TEST_F(PositionsLerpTest, DisablingMidGlideSnapsAndAnInactiveObjectJumps) {
    lerp->SetPos(1, false);
    Step();
    // Deactivating must finish the move at its target; otherwise the bar would stay part of the
    // way between two poses.
    bar->SetActive(false);
    EXPECT_EQ(Pos(bar), glm::vec2(0, 100));
    EXPECT_FALSE(lerp->isGliding());

    lerp->SetPos(2, false);  // inactive: no glide can run
    EXPECT_EQ(Pos(bar), glm::vec2(200, 100));
    bar->SetActive(true);
    lerp->SetPos(0, false);
    EXPECT_TRUE(lerp->isGliding());
}

// ---- shake ----

class ShakeTest : public MotionFixture {
  protected:
    // The component is added while the object is inactive, so curve, force and speed are set
    // before the object is activated at (10, 20).
    void SetUp() override {
        block = UiObject("Block");
        block->SetActive(false);
        shake = block->AddComponent<ShakeRectTfm>();
        // A tent: out to +1 at half way, back to 0 at the end.
        shake->shakeXCurve = engine::AnimationCurve::FromPoints({{0, 0}, {0.5f, 1}, {1, 0}});
        shake->force = 40.0f;
        shake->speed = 1.0f;
        block->SetActive(true);
    }
    engine::GameObject* block = nullptr;
    ShakeRectTfm* shake = nullptr;
};

TEST_F(ShakeTest, FollowsTheCurveOnceAndReturnsToTheStart) {
    shake->Shake();
    // Offsets are force × curve(t). At t = 1/8 the tent gives 0.25, so 40 × 0.25 = 10; the peak at
    // t = 1/2 is 40, and the eighth frame is back at 10.
    const std::vector<float> xs = {10 + 10, 10 + 20, 10 + 30, 10 + 40, 10 + 30, 10 + 20, 10 + 10, 10};
    for (float x : xs) {
        Step();
        EXPECT_FLOAT_EQ(Pos(block).x, x);
        EXPECT_FLOAT_EQ(Pos(block).y, 20.0f);
    }
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(shake->t, 0.0f);
}

TEST_F(ShakeTest, ShakingAgainRestartsTheCurveWithoutASecondShake) {
    shake->Shake();
    Step(3);
    // t = 3/8 gives 0.75 on the tent, so x is 10 + 40 × 0.75.
    EXPECT_FLOAT_EQ(Pos(block).x, 40.0f);
    shake->Shake();
    EXPECT_EQ(shake->t, 0.0f);
    EXPECT_EQ(shake->runningCoroutineCount(), 1u);
    Step();
    EXPECT_FLOAT_EQ(Pos(block).x, 20.0f);  // t = 1/8 again, moved once, not twice
    // With the frame above these make eight, the full length of the restarted curve.
    Step(7);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_FLOAT_EQ(Pos(block).x, 10.0f);
}

TEST_F(ShakeTest, EnablingRestoresTheStartPosition) {
    shake->Shake();
    Step(2);
    // Switched off at x = 30, in the middle of the shake, so the start position has to be put back
    // by the component.
    block->SetActive(false);
    block->SetActive(true);
    EXPECT_EQ(Pos(block), glm::vec2(10, 20));
    EXPECT_FALSE(shake->isShaking());
    shake->Shake();
    EXPECT_TRUE(shake->isShaking());
}

// ---- scale loop ----

class ScaleLoopTest : public MotionFixture {
  protected:
    // Scales 1 and 2 with a linear curve make the scale 1 + phase, so it can be compared with the
    // clock directly.
    void SetUp() override {
        icon = UiObject("Icon");
        icon->SetActive(false);
        loop = icon->AddComponent<AutoScaleLoop>();
        loop->scales = {glm::vec3(1.0f), glm::vec3(2.0f)};
        loop->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // a saw tooth once repeated
        loop->speed = 0.5f;
        icon->SetActive(true);
    }
    float ScaleX() { return engine::RectTransform::Of(*icon).localScale().x; }
    engine::GameObject* icon = nullptr;
    AutoScaleLoop* loop = nullptr;
};

TEST_F(ScaleLoopTest, LoopsOnTheRepeatingCurveOfGameTime) {
    EXPECT_FALSE(loop->isRunning());
    EXPECT_EQ(ScaleX(), 1.0f);
    loop->StartLoop();
    // At speed 0.5 a loop lasts two seconds; 24 frames are three seconds, one and a half loops, so
    // the wrap from 2 back to 1 is covered.
    for (int i = 0; i < 24; ++i) {
        Step();
        const float phase = std::fmod(engine::Time::time() * 0.5f, 1.0f);
        EXPECT_NEAR(ScaleX(), 1.0f + phase, 1e-5f) << "at " << engine::Time::time();
    }
}

TEST_F(ScaleLoopTest, StopEasesBackOverOneSecondAndEndsExactlyAtRest) {
    // Frames of 1/32 s: each frame of the ease closes 8/32 of the remaining gap.
    const double frame = 1.0 / 32.0;
    loop->StartLoop();
    for (int i = 0; i < 40; ++i) runtime.Frame(frame);
    loop->StopLoop();
    float gap = ScaleX() - 1.0f;
    // The ease can only be measured if the loop stopped clearly away from rest.
    ASSERT_GT(gap, 0.1f);
    int frames = 0;
    while (loop->isRunning() && frames < 100) {
        runtime.Frame(frame);
        ++frames;
        gap *= 0.75f;
        // The last frame sets the rest scale exactly, so the shrinking gap no longer applies once
        // the loop has ended.
        if (loop->isRunning()) {
            EXPECT_NEAR(ScaleX() - 1.0f, gap, 1e-5f) << "frame " << frames;
        }
    }
    EXPECT_GE(frames, 32);  // about one second
    EXPECT_LE(frames, 34);
    // After 32 frames the gap is still about 0.0001 of its start (0.75 to the power 32), so exact
    // equality needs a final snap.
    EXPECT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(engine::RectTransform::Of(*icon).localScale().y, 1.0f);
}

TEST_F(ScaleLoopTest, StartingAgainDuringTheEaseBackLoopsAgain) {
    loop->StartLoop();
    Step(3);
    loop->StopLoop();
    Step();
    loop->StartLoop();
    EXPECT_EQ(loop->runningCoroutineCount(), 1u);
    // 2.5 seconds outlast the one-second ease back, so an ease still left running would have
    // stopped the loop by now.
    Step(20);
    EXPECT_TRUE(loop->isRunning());
    const float phase = std::fmod(engine::Time::time() * 0.5f, 1.0f);
    EXPECT_NEAR(ScaleX(), 1.0f + phase, 1e-5f);
}

TEST_F(ScaleLoopTest, EnableStartsAtRestAndLoopsWhenAsked) {
    loop->loopOnEnable = true;
    // A scale outside the range 1 to 2, so the bounds below fail if enabling leaves it in place.
    engine::RectTransform::Of(*icon).SetLocalScale({3, 3});
    icon->SetActive(false);
    icon->SetActive(true);
    EXPECT_TRUE(loop->isRunning());
    EXPECT_TRUE(loop->active);
    Step(3);
    EXPECT_GT(ScaleX(), 1.0f);
    EXPECT_LT(ScaleX(), 2.0f);
}

TEST(CurveWrap, RepeatsOverTheSpanOfTheKeys) {
    // Keys run from 1 to 3, a span of 2 that does not start at zero. Time 3.5 wraps to 1.5 and
    // gives 0.5; -0.5 also wraps to 1.5; 101 wraps to 1 and gives 0.
    const engine::AnimationCurve tent = engine::AnimationCurve::FromPoints({{1, 0}, {2, 1}, {3, 0}});
    struct Case {
        float time, value;
    };
    const std::vector<Case> cases = {{1.5f, 0.5f},  {3.5f, 0.5f},  {4.0f, 1.0f},  {0.5f, 0.5f},
                                     {-0.5f, 0.5f}, {-1.0f, 0.0f}, {101.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Vantor::Utils::EvaluateRepeating(tent, c.time), c.value, 1e-5f) << c.time;
    // A constant curve must still give its value at a time far from its start.
    EXPECT_EQ(Vantor::Utils::EvaluateRepeating(engine::AnimationCurve::Constant(4), 9.0f), 4.0f);
}

}  // namespace
