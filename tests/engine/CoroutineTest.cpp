/*
 * Checks on which frame engine coroutines resume and how they are stopped. Sequencer supplies the
 * sequences, and its log, or counters passed in by reference, shows which steps ran. A test starts
 * a sequence with StartCoroutine, drives frames through Runtime and then compares. A sequence
 * started between frames runs to its first wait at once, so a loop that ticks once per frame
 * counts one more than the frames run. Locals a running sequence writes to must outlive it, or it
 * must be stopped first.
 */
#include <gtest/gtest.h>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::Coroutine;
using engine::GameObject;
using engine::Runtime;

namespace {

// Records the frame at which each step of its sequences ran.
class Sequencer : public engine::Component {
  public:
    std::vector<std::string> log;

    // Ties a step to the current frame: Note("next") in frame 2 logs "next@2".
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
    }

    Coroutine Waits() {
        Note("begin");
        co_await engine::NextFrame();
        Note("next");
        co_await engine::Seconds(0.1);  // 6 frames at 60 fps
        Note("seconds");
        co_await engine::EndOfFrame();
        Note("end");
    }
    Coroutine Inner() {
        Note("inner-begin");
        co_await engine::NextFrame();
        Note("inner-end");
    }
    Coroutine Outer() {
        Note("outer-begin");
        co_await Inner();
        Note("outer-end");
    }
    // Both references are kept in the coroutine frame: ticks is written on each resume, and
    // destroyed when the frame is freed, since that runs the destructor of guard. The loop has no
    // exit, so only a stop or the owner's end can set the flag.
    Coroutine Forever(int& ticks, bool& destroyed) {
        struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
        } guard{destroyed};
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    Coroutine StopsItself() {
        Note("self");
        // Called while this very sequence is executing. The body still goes on to the co_await
        // below, and is not resumed from there.
        StopAllCoroutines();
        co_await engine::NextFrame();
        Note("never");
    }
};

struct Fixture : ::testing::Test {
    // Must stay declared before seq, whose initializer creates an object and needs a live runtime.
    Runtime runtime;
    Sequencer* seq = GameObject::Create("s")->AddComponent<Sequencer>();
    void SetUp() override { engine::Time::SetTargetFrameRate(60); }
};

}  // namespace

TEST_F(Fixture, WaitsResumeOnTheExpectedFrames) {
    runtime.Frame(1.0 / 60);  // frame 1
    seq->StartCoroutine(seq->Waits());
    runtime.RunFrames(10);
    // Started in frame 1 outside any pass: runs at once; NextFrame resumes in frame 2;
    // 0.1 s after frame 2 is frame 8; EndOfFrame resumes in the same frame.
    EXPECT_EQ(seq->log, (std::vector<std::string>{"begin@1", "next@2", "seconds@8", "end@8"}));
}

TEST_F(Fixture, UnscaledWaitIgnoresTimeScale) {
    bool done = false, doneScaled = false;
    // The closure is a named local because a coroutine lambda reads its captures through the
    // closure object; a temporary would be gone by the time the wait ends.
    auto waitReal = [&]() -> Coroutine {
        co_await engine::UnscaledSeconds(0.5);
        done = true;
    };
    auto waitGame = [&]() -> Coroutine {
        co_await engine::Seconds(0.5);
        doneScaled = true;
    };
    seq->StartCoroutine(waitReal());
    seq->StartCoroutine(waitGame());
    engine::Time::SetTimeScale(0.0f);
    // At 60 fps this is 60 frames, twice what the 0.5 s real wait needs, while scaled time does
    // not advance at all.
    runtime.RunSeconds(1.0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(doneScaled);
}

TEST_F(Fixture, UntilChecksEachFrame) {
    int counter = 0;
    bool done = false;
    auto seqFn = [&]() -> Coroutine {
        co_await engine::Until([&] { return counter >= 3; });
        done = true;
    };
    seq->StartCoroutine(seqFn());
    // The counter reads 1, 2 and 3 in the three frames, so the condition first holds in the last
    // one and done is still false at the top of each pass.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(done);
        ++counter;
        runtime.Frame(1.0 / 60);
    }
    EXPECT_TRUE(done);
}

TEST_F(Fixture, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    runtime.Frame(1.0 / 60);
    seq->StartCoroutine(seq->Outer());
    runtime.RunFrames(3);
    EXPECT_EQ(seq->log,
              (std::vector<std::string>{"outer-begin@1", "inner-begin@1", "inner-end@2", "outer-end@2"}));
}

struct StopCase {
    const char* name;
    void (*stop)(Runtime&, Sequencer&);
    int ticksAfterStop;  // destruction waits for the end of the frame, so that frame still runs
};

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, StoppedSequenceNeverRunsAgainAndItsFrameIsFreed) {
    Runtime runtime;
    auto* seq = GameObject::Create("s")->AddComponent<Sequencer>();
    int ticks = 0;
    bool destroyed = false;
    // Ticks once here and once in each of the three frames, so before is 4. After the stop it must
    // stay 4, or reach 5 for Destroy.
    seq->StartCoroutine(seq->Forever(ticks, destroyed));
    runtime.RunFrames(3);
    const int before = ticks;
    GetParam().stop(runtime, *seq);
    runtime.RunFrames(3);
    EXPECT_EQ(ticks, before + GetParam().ticksAfterStop);
    EXPECT_TRUE(destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StopTest,
    ::testing::Values(StopCase{"StopAll", [](Runtime&, Sequencer& s) { s.StopAllCoroutines(); }, 0},
                      StopCase{"Disable", [](Runtime&, Sequencer& s) { s.SetEnabled(false); }, 0},
                      StopCase{"Deactivate", [](Runtime&, Sequencer& s) { s.gameObject().SetActive(false); },
                               0},
                      StopCase{"Destroy", [](Runtime& r, Sequencer& s) { r.Destroy(&s.gameObject()); }, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Fixture, StopByHandleLeavesOtherSequences) {
    int a = 0, b = 0;
    bool aGone = false, bGone = false;
    auto handle = seq->StartCoroutine(seq->Forever(a, aGone));
    seq->StartCoroutine(seq->Forever(b, bGone));
    runtime.RunFrames(2);
    seq->StopCoroutine(handle);
    runtime.RunFrames(2);
    // One tick at the start plus two frames gives 3; the other sequence also runs the two later
    // frames and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(seq->runningCoroutineCount(), 1u);
    seq->StopAllCoroutines();  // its frame refers to this test's locals
}

TEST_F(Fixture, SequenceMayStopItsOwnComponentsSequences) {
    seq->StartCoroutine(seq->StopsItself());
    runtime.RunFrames(3);
    EXPECT_EQ(seq->log.size(), 1u);
    EXPECT_EQ(seq->runningCoroutineCount(), 0u);
}

TEST_F(Fixture, InactiveComponentCannotStartASequence) {
    seq->gameObject().SetActive(false);
    bool ran = false;
    auto body = [&]() -> Coroutine {
        ran = true;
        // Makes the lambda a coroutine. Calling body() only builds the sequence, so ran stays
        // false unless StartCoroutine runs it.
        co_return;
    };
    EXPECT_FALSE(seq->StartCoroutine(body()));
    EXPECT_FALSE(ran);
}
