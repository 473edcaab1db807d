/*
 * Checks single tweens: easing, delay, time scale, loops, pausing, killing and completing, the
 * death of their targets, and the punch curve. Most tests start a tween on the fixture's object,
 * advance it with Step in frames of 1/8 s, and compare the result with values worked out by hand,
 * using linear easing where a plain fraction is wanted. Two parameterised suites cover the loop
 * types and the ways a target can go away. Callbacks mostly count or log, which makes an extra
 * call as visible as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using tweentest::TweenFixture;

namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, MovesInTheFrameItIsMadeAndEndsExactlyOnTheTarget) {
    tf().SetLocalScale(glm::vec3(0.8f));
    int completed = 0;
    Tween t = Tweens::Scale(tf(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step();
    // The very first frame already counts: 0.8 + 0.2 × 0.125 = 0.825. A tween that waited one
    // frame would still be at 0.8.
    EXPECT_FLOAT_EQ(tf().localScale().x, 0.825f);
    Step(3);
    EXPECT_FLOAT_EQ(tf().localScale().y, 0.9f);
    EXPECT_TRUE(t.IsPlaying());
    Step(4);
    EXPECT_EQ(tf().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // The extra frames show that a finished tween doesn't report completion again.
    Step(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OutBackOvershootsThenSettles) {
    tf().SetLocalScale(glm::vec3(0.8f));
    // The returned handle is dropped here, and the tween plays on without it.
    Tweens::Scale(tf(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    float highest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Step();
        highest = std::max(highest, tf().localScale().x);
    }
    EXPECT_GT(highest, 1.0f);
    // Exact comparison on purpose: after overshooting, the last frame has to land on the target
    // itself, not near it.
    EXPECT_EQ(tf().localScale().x, 1.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadUnlessChanged) {
    Tweens::LocalMoveAxis(tf(), 0, 1.0f, 1.0f);
    Step(4);
    // OutQuad at half time gives 1 − (1 − 0.5)² = 0.75, where linear easing would give 0.5.
    EXPECT_FLOAT_EQ(tf().localPosition().x, 0.75f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
    std::vector<std::string> log;
    Tweens::LocalMove(tf(), {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] {
        log.push_back("start@" + std::to_string(engine::Time::frameCount()));
    });
    Step();
    tf().SetLocalPosition({1, 0, 0});  // moved while the tween waits
    // The 0.25 s delay is used up exactly at frame 2, so OnStart fires there with no playing time
    // left over and x stays at 1.
    Step();
    EXPECT_EQ(tf().localPosition().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@2"}));
    Step(2);
    // Halfway from the moved start 1 to the target 2. A start read at creation, when x was 0,
    // would give 1.0 here.
    EXPECT_FLOAT_EQ(tf().localPosition().x, 1.5f);
    Step(2);
    EXPECT_EQ(tf().localPosition().x, 2.0f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0.0f, real = 0.0f;
    Tweens::Value(object, 0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Value(object, 0.0f, 1.0f, 0.5f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUnscaled();
    // With the scale at 0 the frames carry no scaled time, so only the unscaled tween advances:
    // 0.25 s of 0.5 s.
    engine::Time::SetTimeScale(0.0f);
    Step(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    engine::Time::SetTimeScale(2.0f);
    // At scale 2 this one frame is worth 0.25 s to the scaled tween, half its duration, but still
    // 0.125 s to the unscaled one, which reaches 0.375 / 0.5 = 0.75.
    Step();
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);
}

// One row of the loop table: how the tween is set up, how long it runs, and what must be seen
// afterwards.
struct LoopCase {
    const char* name;
    LoopType type;
    // −1 loops without end.
    int loops;
    int frames;  // of 1/8 s; one loop lasts 4 frames and goes 0 → 1
    float expected;
    // Loops finished by then, counting the last one when the tween ends on it.
    int stepCompletes;
    bool complete;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAfterFrames) {
    const LoopCase& c = GetParam();
    // No row expects −1, so a setter that never ran can't pass unnoticed.
    float value = -1.0f;
    int steps = 0;
    Tween t = Tweens::Value(object, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; });
    Step(c.frames);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(!t.IsActive(), c.complete);
}

// YoyoComingBack: 5 frames are one loop and a quarter of the way back, 1 − 0.25 = 0.75.
// IncrementalKeepsGoing: two finished loops add 2 and half of the third adds 0.5. EndlessRestart:
// 41 frames are 10 loops and one frame, so 0.25. The lambda at the end names each test after its
// row, which is why the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondLoop", LoopType::Restart, 2, 5, 0.25f, 1, false},
                      LoopCase{"RestartEnd", LoopType::Restart, 2, 8, 1.0f, 2, true},
                      LoopCase{"YoyoComingBack", LoopType::Yoyo, 2, 5, 0.75f, 1, false},
                      LoopCase{"YoyoEndsAtStart", LoopType::Yoyo, 2, 8, 0.0f, 2, true},
                      LoopCase{"YoyoThreeEndsAtEnd", LoopType::Yoyo, 3, 12, 1.0f, 3, true},
                      LoopCase{"IncrementalKeepsGoing", LoopType::Incremental, 3, 10, 2.5f, 2, false},
                      LoopCase{"IncrementalEnd", LoopType::Incremental, 3, 12, 3.0f, 3, true},
                      LoopCase{"EndlessRestart", LoopType::Restart, -1, 41, 0.25f, 10, false},
                      LoopCase{"ThreeLoopsMidway", LoopType::Restart, 3, 9, 0.25f, 2, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, OneLongFrameCrossesSeveralLoops) {
    float value = -1.0f;
    int steps = 0;
    Tweens::Value(object, 0.0f, 1.0f, 0.1f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    // A single frame as long as all three loops. Each loop boundary inside it must still be
    // reported, and the value must end on 1 rather than wrap back to 0.
    runtime.Frame(0.3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValueWhereItIs) {
    std::vector<std::string> log;
    Tween t = Tweens::LocalMoveAxis(tf(), 1, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Step(2);
    // Two of eight frames have played, so y stays at 0.25, and only OnKill is heard.
    t.Kill();
    Step(2);
    EXPECT_FLOAT_EQ(tf().localPosition().y, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsCompleteFirst) {
    std::vector<std::string> log;
    Tween t =
        Tweens::LocalMoveAxis(tf(), 1, 1.0f, 1.0f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
            log.push_back("kill");
        });
    Step();
    // The jump and both callbacks happen inside this call; no further frame is needed.
    t.Kill(true);
    EXPECT_EQ(tf().localPosition().y, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    t.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, CompleteBeforeTheDelayStillReadsTheStartAndEnds) {
    tf().SetLocalPosition({0, 5, 0});
    Tween t = Tweens::LocalMove(tf(), {0, 1, 0}, 1.0f).SetRelative().SetDelay(3.0f);
    // No frame has run and the delay is still pending, so the start must be read inside Complete.
    // The relative target is then 5 + 1 = 6; with an unread start of 0 it would be 1.
    t.Complete();
    EXPECT_EQ(tf().localPosition().y, 6.0f);
}

TEST_F(TweenTest, CompleteOnEndlessLoopsEndsTheCurrentLoop) {
    float value = -1.0f;
    int completed = 0;
    Tween t = Tweens::Value(object, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; });
    Step(5);  // second loop, going back
    // The second yoyo loop runs from 1 back to 0, so finishing the current loop means ending on 0,
    // not on the tween's target.
    t.Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Tweens::LocalMoveAxis(tf(), 0, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A paused tween is still active: it isn't playing, but its handle stays valid for Play.
    EXPECT_TRUE(t.IsActive());
    Step(4);
    EXPECT_FLOAT_EQ(tf().localPosition().x, 0.25f);
    t.Play();
    Step(2);
    EXPECT_FLOAT_EQ(tf().localPosition().x, 0.5f);
    // Elapsed leaves out the four paused frames: 2 + 2 frames are 0.5 s.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenTest, AutoKillOffKeepsTheCompletedTweenUntilKilled) {
    Tween t = Tweens::LocalMoveAxis(tf(), 0, 1.0f, 0.25f).SetAutoKill(false);
    Step(3);
    // The tween was over after two frames. With auto kill off, it counts as active but complete,
    // and stays so until the explicit Kill.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

class TargetDeath : public TweenFixture, public ::testing::WithParamInterface<const char*> {};

// The setter, OnComplete and OnKill share one counter. The single call comes from the first
// frame's setter, so any later value, completion or kill notice would raise it.
TEST_P(TargetDeath, TweenDiesSilentlyWithItsTarget) {
    const std::string what = GetParam();
    engine::GameObject* child = engine::GameObject::Create("child", object);
    // An empty component, needed only as a target that can be destroyed apart from its object.
    struct Plain : engine::Component {};
    auto* component = child->AddComponent<Plain>();
    int calls = 0;
    Tween t = Tweens::Value(component, 0.0f, 1.0f, 1.0f, [&](float) {
                  ++calls;
              }).OnComplete([&] {
                    ++calls;
                }).OnKill([&] { ++calls; });
    Step();
    ASSERT_EQ(calls, 1);
    // Exactly one branch matches each parameter. Destroying the parent has to reach the component
    // through the child object.
    if (what == "component") runtime.Destroy(component);
    if (what == "object") runtime.Destroy(child);
    if (what == "parent") runtime.Destroy(object);
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TargetDeath, ::testing::Values("component", "object", "parent"));

TEST_F(TweenTest, KillByTargetReachesOnlyThatTarget) {
    engine::GameObject* other = engine::GameObject::Create("other");
    Tweens::LocalMoveAxis(tf(), 0, 1.0f, 1.0f);
    Tweens::Scale(tf(), 2.0f, 1.0f);
    Tween kept = Tweens::Scale(other->transform(), 2.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(object));
    // Both tweens were made on the transform, yet the game object finds them. The count covers
    // just these two, and completing them puts both values on their targets.
    EXPECT_EQ(Tweens::Kill(object, true), 2);
    EXPECT_EQ(tf().localPosition().x, 1.0f);
    EXPECT_EQ(tf().localScale().x, 2.0f);
    EXPECT_FALSE(Tweens::IsTweening(object));
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, ColourAndFadeTweens) {
    glm::vec4 colour{1, 0, 0, 1};
    auto get = [&] { return colour; };
    auto set = [&](const glm::vec4& c) { colour = c; };
    // Only alpha is animated; the other channels keep what the getter returns.
    Tweens::Fade(object, get, set, 0.0f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));
    Step(2);
    Tweens::Color(object, get, set, glm::vec4(0, 0, 1, 1), 0.25f).SetEase(Ease::Linear);
    Step();
    // The fade has left alpha at 0, so the colour tween starts from (1, 0, 0, 0) and is halfway to
    // (0, 0, 1, 1).
    EXPECT_EQ(colour, glm::vec4(0.5f, 0, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 1));
}

TEST_F(TweenTest, RotateBySpinsWholeTurns) {
    const float turn = 6.2831853f;
    // A full turn ends in the orientation it began with, so blending between the two end
    // orientations would not move at all. The middle check shows that the angle itself is
    // animated.
    Tweens::LocalRotateBy(tf(), {0, turn, 0}, 1.0f).SetEase(Ease::Linear);
    Step(4);
    const glm::vec3 half = tf().localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(half.z, -1.0f, 1e-5f);  // halfway through a full turn faces backwards
    Step(4);
    const glm::vec3 end = tf().localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(end.z, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(object, 0.3f, [&] { ++calls; });
    // The 0.3 s fall between frame 2 (0.25 s) and frame 3 (0.375 s), so the call comes on the
    // third frame.
    Step(2);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    Step(3);
    EXPECT_EQ(calls, 1);
}

// A plain TEST without the fixture, because it makes its own runtimes, and the first must be gone
// before the second begins. The inner scope sees to that.
TEST(TweenRuntime, ANewRuntimeStartsWithoutTheOldTweens) {
    int calls = 0;
    {
        engine::Runtime first;
        // A null target ties the tween to no object, so only the end of the runtime can remove it
        // here.
        Tweens::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; });
        first.Frame(0.125);
        EXPECT_EQ(calls, 1);
    }
    engine::Runtime second;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Tweens::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; });
    second.Frame(0.125);
    // One call from each runtime. A tween left over from the first would have made it three.
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------
// Punch

TEST(PunchFactor, SwingsDecayAlternateAndEndAtZero) {
    using engine::detail::PunchFactor;
    struct Case {
        float t;
        int vibrato;
        float elasticity;
        float expected;
    };
    // With vibrato v there are v + 1 half-swings of equal length; swing i peaks
    // at its middle with amplitude 1 − i/(v+1), every odd one reversed and
    // scaled by the elasticity.
    for (const Case& c :
         {Case{0.5f, 0, 0.0f, 1.0f}, Case{0.25f, 0, 0.0f, 0.7071068f}, Case{0.125f, 3, 0.5f, 1.0f},
          Case{0.375f, 3, 0.5f, -0.375f}, Case{0.625f, 3, 0.5f, 0.5f}, Case{0.875f, 3, 0.5f, -0.125f},
          Case{0.375f, 3, 0.0f, 0.0f}, Case{0.0f, 10, 1.0f, 0.0f}, Case{1.0f, 10, 1.0f, 0.0f}}) {
        // Vibrato 3 gives four swings of 0.25 each. t = 0.375 is the middle of swing 1: amplitude
        // 1 − 1/4 = 0.75, reversed and scaled by 0.5, gives −0.375. With vibrato 0, t = 0.25 is
        // halfway up the only swing, sin(π/4) ≈ 0.7071.
        EXPECT_NEAR(PunchFactor(c.t, c.vibrato, c.elasticity), c.expected, 1e-6f)
            << "t=" << c.t << " vibrato=" << c.vibrato << " elasticity=" << c.elasticity;
    }
}

TEST_F(TweenTest, PunchScaleBumpsOutAndReturnsExactlyToTheStart) {
    tf().SetLocalScale(glm::vec3(1.0f));
    // vibrato 0, elasticity 0: one bump outward (the score card's punch).
    Tween t = Tweens::PunchScale(tf(), glm::vec3(0.1f), 0.5f, 0, 0.0f);
    Step(2);
    // Half of the 0.5 s is the peak of the single bump, where the full punch of 0.1 is added.
    EXPECT_FLOAT_EQ(tf().localScale().x, 1.1f);
    Step();
    EXPECT_GT(tf().localScale().x, 1.0f);
    Step();
    EXPECT_EQ(tf().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PunchWithVibratoSettlesOnTheStartEvenBetweenFrames) {
    tf().SetLocalPosition({3, 4, 5});
    Tweens::PunchPosition(tf(), {0, 1, 0}, 0.3f, 10, 0.6f);  // frames never land on a zero crossing
    float lowest = 4.0f, highest = 4.0f;
    for (int i = 0; i < 2; ++i) {
        Step();
        lowest = std::min(lowest, tf().localPosition().y);
        highest = std::max(highest, tf().localPosition().y);
    }
    EXPECT_NE(tf().localPosition().y, 4.0f);  // still swinging after 0.25 s
    // This frame reaches 0.375 s, past the 0.3 s duration, so the value has to be set to the start
    // exactly instead of being sampled from the curve.
    Step();
    EXPECT_EQ(tf().localPosition(), glm::vec3(3, 4, 5));
    EXPECT_GT(highest, 4.0f);
    EXPECT_LT(highest, 5.0f);
    // Reversed swings are scaled by the elasticity, so with a punch of 1 the value can't drop more
    // than 0.6 below the start.
    EXPECT_GE(lowest, 4.0f - 0.6f);
}

TEST_F(TweenTest, ControlCallsOnANestedTweenAreIgnored) {
    Tween inner = Tweens::LocalMoveAxis(tf(), 0, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine::Sequence seq = Tweens::NewSequence();
    seq.Append(inner);
    // Once appended, the tween is driven by the sequence alone. Kill and Pause on its own handle
    // change nothing, and it is halfway after four frames.
    inner.Kill();
    inner.Pause();
    Step(4);
    EXPECT_FLOAT_EQ(tf().localPosition().x, 0.5f);
    EXPECT_TRUE(inner.IsActive());
}

}  // namespace
