// The play record of the sources: what started, on which group, how loud,
// and until when, with no sound device; bounded to its capacity.
#include "engine/audio/AudioPlayLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

using engine::AudioPlayLog;

// The samples are a constant, since these tests use only the clip's name and length. Rounding
// keeps a product such as 0.3 * 8000 from being cut to one frame less than 2400.
engine::AudioClipPtr Tone(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * 8000));
    return engine::AudioClip::FromSamples(name, 1, 8000, std::vector<float>(frames, 0.25f));
}

class PlayLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is static and outlives each test, so it is emptied before and after to keep
        // entries from leaking between tests.
        AudioPlayLog::Clear();
        source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->outputMixer = &mixer;
    }
    void TearDown() override { AudioPlayLog::Clear(); }
    // Entries are stamped with unscaled time, so the tests compare against the same clock.
    double Now() const { return engine::Time::unscaledTimeAsDouble(); }

    engine::Runtime runtime;
    engine::AudioMixer mixer;
    engine::AudioSource* source = nullptr;
};

TEST_F(PlayLogTest, AShotIsRecordedWithItsGroupGainAndLength) {
    // Moves the clock away from zero, so a start time that was never filled in would be noticed.
    runtime.RunSeconds(0.5);
    mixer.SetFloat("Sfx", -6.0206f);
    const double start = Now();
    source->PlayOneShot(Tone("knock", 0.3), 0.5f);
    const auto entries = AudioPlayLog::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].clip, "knock");
    EXPECT_EQ(entries[0].group, "Sfx");
    // Half from the -6.0206 dB of the group times the shot's volume of 0.5. The sample value of
    // 0.25 plays no part in it.
    EXPECT_NEAR(entries[0].gain, 0.25f, 1e-4f);
    EXPECT_DOUBLE_EQ(entries[0].start, start);
    EXPECT_NEAR(entries[0].end, start + 0.3, 1e-6);
    EXPECT_TRUE(AudioPlayLog::Audible(start + 0.29));
    EXPECT_FALSE(AudioPlayLog::Audible(start + 0.31));
    // Find matches on the start time with both ends of the window included. The second search
    // begins 0.01 s later and finds nothing, although the sound would still be playing then.
    EXPECT_TRUE(AudioPlayLog::Find("knock", start, start).has_value());
    EXPECT_FALSE(AudioPlayLog::Find("knock", start + 0.01, start + 1.0).has_value());
}

TEST_F(PlayLogTest, ALoopRunsUntilStoppedAndStopEndsIt) {
    source->outputGroup = "Music";
    source->clip = Tone("tune", 1.0);
    source->loop = true;
    source->Play();
    const double start = Now();
    // Five times the length of the clip, yet the loop must stay one entry and still be audible.
    runtime.RunSeconds(5.0);
    EXPECT_TRUE(AudioPlayLog::Audible(Now(), "Music"));
    EXPECT_FALSE(AudioPlayLog::Audible(Now(), "Sfx"));
    const double stopped = Now();
    source->Stop();
    const auto entries = AudioPlayLog::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_DOUBLE_EQ(entries[0].start, start);
    // Stop moves the end of the existing entry to the current time instead of adding another
    // entry.
    EXPECT_DOUBLE_EQ(entries[0].end, stopped);
    EXPECT_FALSE(AudioPlayLog::Audible(stopped + 0.01));
}

TEST_F(PlayLogTest, ARestartedPlayEndsThePreviousOne) {
    source->clip = Tone("tune", 2.0);
    source->Play();
    runtime.RunSeconds(0.5);
    const double restart = Now();
    source->Play();
    const auto entries = AudioPlayLog::Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The first play would have lasted 2 s but is cut at 0.5 s, when the same source starts again.
    EXPECT_DOUBLE_EQ(entries[0].end, restart);
    EXPECT_NEAR(entries[1].end, restart + 2.0, 1e-6);
}

TEST_F(PlayLogTest, AMutedSoundIsRecordedButNotAudible) {
    mixer.SetFloat("Master", -80.0f);
    source->PlayOneShot(Tone("hush", 1.0));
    // A muted sound still leaves an entry, so it can be told apart from one that never started.
    ASSERT_EQ(AudioPlayLog::Entries().size(), 1u);
    EXPECT_EQ(AudioPlayLog::Entries()[0].gain, 0.0f);
    EXPECT_FALSE(AudioPlayLog::Audible(Now()));
}

TEST_F(PlayLogTest, OnlyTheNewestEntriesAreKept) {
    const auto clip = Tone("tick", 0.01);
    const std::size_t extra = 10;
    for (std::size_t i = 0; i < AudioPlayLog::kCapacity + extra; ++i) {
        source->PlayOneShot(clip);
        // Advances the clock between shots; without it start times would be equal and the strict
        // order check below would fail.
        runtime.RunFrames(1);
    }
    const auto entries = AudioPlayLog::Entries();
    ASSERT_EQ(entries.size(), AudioPlayLog::kCapacity);
    // Oldest first, the first `extra` gone.
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].start, entries[i].start);
    // The serials of the kept entries span exactly the capacity, so none is missing from the
    // middle.
    EXPECT_EQ(entries.back().serial - entries.front().serial + 1, AudioPlayLog::kCapacity);
}

}  // namespace
