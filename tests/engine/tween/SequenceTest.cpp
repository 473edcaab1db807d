/*
 * Checks how a sequence places tweens, pauses and callbacks on one timeline, and how that timeline
 * loops, nests, dies and refuses late additions. Each test fills a sequence, advances it with the
 * fixture's Step in frames of 1/8 s, and compares the animated values with numbers worked out by
 * hand. Many animate separate components of one vec4, so overlapping items can be told apart in a
 * single comparison. A sequence has to be filled before its first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "support/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using tweentest::TweenFixture;

namespace {

struct SequenceTest : TweenFixture {
    glm::vec4 v{0.0f};
    // The lambdas copy the index and hold the fixture pointer, so the tween can go on reading and
    // writing v after this call returns. Linear easing keeps the expected values simple fractions.
    Tween Channel(int i, float end, float duration) {
        return Tweens::To<float>(
                   object, [this, i] { return v[i]; }, [this, i](const float& x) { v[i] = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceItemsOnTheTimeline) {
    int called = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Channel(0, 1.0f, 0.5f))         // x: 0 → 0.5 s
        .AppendInterval(0.25f)                 // pause to 0.75 s
        .Append(Channel(1, 1.0f, 0.5f))        // y: 0.75 → 1.25 s
        .Join(Channel(2, 2.0f, 0.25f))         // z: 0.75 → 1.0 s
        .Insert(0.0f, Channel(3, 1.0f, 1.0f))  // w: 0 → 1.0 s
        .AppendCallback([&] { ++called; });
    // The length is the latest end of any item, here y's 1.25 s. The inserted w ends earlier and
    // the callback takes no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    struct Expect {
        int frame;
        glm::vec4 value;
    };
    int frame = 0;
    // Frame 7 is 0.875 s: x is done, y is 0.125 s into its 0.5 s (0.25), z is halfway to 2 (1),
    // and w has run 0.875 of its second.
    for (const Expect& e :
         {Expect{2, {0.5f, 0, 0, 0.25f}}, Expect{6, {1, 0, 0, 0.75f}}, Expect{7, {1, 0.25f, 1, 0.875f}},
          Expect{8, {1, 0.5f, 2, 1}}, Expect{10, {1, 1, 2, 1}}}) {
        // Step takes a number of frames, not a position, so only the distance from the last
        // checked frame is passed.
        Step(e.frame - frame);
        frame = e.frame;
        EXPECT_EQ(v, e.value) << "at frame " << frame;
    }
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, EachTweenStartsFromWhereThePreviousLeftTheValue) {
    tf().SetLocalScale(glm::vec3(1.0f));
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(tf(), 0.8f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(tf(), 1.2f, 0.5f).SetEase(Ease::Linear));
    Step(2);
    EXPECT_FLOAT_EQ(tf().localScale().x, 0.8f);
    Step(2);
    // Halfway from 0.8 to 1.2 is 1.0. Had the second tween read its start when it was built, at
    // scale 1.0, this would be 1.1.
    EXPECT_FLOAT_EQ(tf().localScale().x, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(tf().localScale().x, 1.2f);
}

TEST_F(SequenceTest, CallbacksFireOncePerLoopAndLoopsRestartFromTheStartValues) {
    std::vector<float> seen;
    int steps = 0;
    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback([&] { seen.push_back(v.x); })
        .Append(Channel(0, 1.0f, 0.25f))
        .InsertCallback(0.125f, [&] { seen.push_back(v.x); })
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    Step(5);  // 0.625 s: into the third loop
    // Two loops of 0.25 s use up 0.5 s, and the remaining 0.125 s is half of the third.
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    Step(1);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(steps, 3);
    // Each loop: the call at 0 sees the rewound start (0), the one at 0.125 s the middle.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f}));
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    std::vector<std::string> log;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Channel(0, 1.0f, 0.25f))
        .Append(Channel(1, 1.0f, 0.25f))
        .InsertCallback(0.25f, [&] { log.push_back("middle x=" + std::to_string(v.x)); })
        .SetLoops(2, LoopType::Yoyo);
    Step(4);
    EXPECT_EQ(v, glm::vec4(1, 1, 0, 0));
    Step(1);  // 0.125 s back from the end: y half way down, x untouched
    EXPECT_EQ(v, glm::vec4(1, 0.5f, 0, 0));
    Step(3);
    EXPECT_EQ(v, glm::vec4(0, 0, 0, 0));
    ASSERT_EQ(log.size(), 2u);  // passed the middle once each way
}

TEST_F(SequenceTest, EndlessBounceWithPauseAndKillCompleting) {
    tf().SetLocalScale(glm::vec3(1.0f));
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::PunchScale(tf(), glm::vec3(0.1f), 0.5f, 10, 0.6f)).AppendInterval(0.5f).SetLoops(-1);
    float peak = 1.0f;
    for (int i = 0; i < 20; ++i) {
        Step();
        peak = std::max(peak, tf().localScale().x);
        // A loop lasts 8 frames, and after the step at i = 3 the punch has had its full 0.5 s.
        // Remainders 4 to 7 are therefore the interval, where the scale must rest at exactly 1.
        if (i % 8 >= 4) {
            EXPECT_EQ(tf().localScale().x, 1.0f) << "frame " << i;  // the pause
        }
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_TRUE(seq.IsPlaying());
    // An endless sequence has no last loop, so completing it ends the current one. The punch
    // returns to its start, hence scale 1.
    seq.Kill(true);
    EXPECT_EQ(tf().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, SequenceDelayAndNestedSequences) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Channel(0, 1.0f, 0.25f)).Append(Channel(1, 1.0f, 0.25f));
    Sequence outer = Tweens::NewSequence();
    outer.Append(Channel(2, 1.0f, 0.25f)).Append(inner).SetDelay(0.25f);
    Step(2);
    EXPECT_EQ(v, glm::vec4(0.0f));
    Step(2);
    EXPECT_EQ(v, glm::vec4(0, 0, 1, 0));
    // Three frames are 0.375 s of the inner sequence: x took the first 0.25 s, and y is halfway
    // through its own.
    Step(3);
    EXPECT_EQ(v, glm::vec4(1, 0.5f, 1, 0));
    Step();
    EXPECT_EQ(v, glm::vec4(1, 1, 1, 0));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, DiesWithTheTargetOfAnyNestedTween) {
    engine::GameObject* star = engine::GameObject::Create("star");
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Channel(0, 1.0f, 0.5f))
        .Join(Tweens::Scale(star->transform(), 0.0f, 0.5f))
        .AppendCallback([&] { ++calls; })
        .OnKill([&] { ++calls; });
    Step();
    // Only one of the two joined tweens loses its target, yet the whole sequence stops. x keeps
    // its value from the single frame played, 0.125 / 0.5 = 0.25, and neither the appended
    // callback nor OnKill runs.
    runtime.Destroy(star);
    Step(6);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(v.x, 0.25f);
}

TEST_F(SequenceTest, AddingAfterTheStartIsRefused) {
    engine::LogCapture capture;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Channel(0, 1.0f, 0.25f));
    Step();
    // Neither addition may lengthen the running sequence: it still ends at 0.25 s, two frames
    // later, in spite of the 5 s interval.
    seq.Append(Channel(1, 1.0f, 0.25f)).AppendInterval(5.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "started"));
    Step(2);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(v.y, 1.0f);  // the refused tween played on its own
}

TEST_F(SequenceTest, KillWithoutCompleteStopsMidway) {
    int completes = 0;
    Sequence seq = Tweens::NewSequence();
    // The timeline callback and OnComplete share one counter, so a call from either would show.
    seq.Append(Channel(0, 1.0f, 0.5f)).AppendCallback([&] { ++completes; }).OnComplete([&] { ++completes; });
    Step(2);
    seq.Kill();
    Step(4);
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_EQ(completes, 0);
}

}  // namespace
