/*
 * Checks mixer decibels, source gain, playback timing and clip validation. The source tests share
 * a fixture that hooks one source to its own mixer and steps a Runtime by simulated seconds, so a
 * sound ends because time was stepped and not because a device played it. The typical path is to
 * assign a clip, call Play, advance the runtime and then ask the source what is still sounding.
 * The mixer of the audio output is shared by the whole process, so the fixture clears it after
 * each test.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// A silent clip of the given length at 48 kHz.
engine::AudioClipPtr Silence(double seconds, int channels = 1) {
    // Rounding instead of truncating keeps a product that lands just below a whole number from
    // losing a frame. Half a second gives 24000 frames, and the buffer then holds frames times
    // channels samples.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * 48000));
    return AudioClip::FromSamples("silence", channels, 48000,
                                  std::vector<float>(frames * static_cast<std::size_t>(channels), 0.0f));
}

// ---- the mixer's decibels ---------------------------------------------------------

struct DecibelCase {
    float decibels;
    float gain;
};

class DecibelTest : public ::testing::TestWithParam<DecibelCase> {};

// The gain is 10^(dB/20), so -6.0206 dB gives 10^-0.30103, about 0.5.
TEST_P(DecibelTest, DecibelsBecomeLinearGain) {
    AudioMixer mixer;
    mixer.SetFloat("Sfx", GetParam().decibels);
    EXPECT_NEAR(mixer.LinearGain("Sfx"), GetParam().gain, 1e-5f);
}

// The edges leave the formula: from -80 dB down the gain is exactly 0 instead of 0.0001, while -79
// dB still follows the curve. Upwards the gain stops at 10, so 40 dB gives the same as 20 dB, and
// NaN counts as silence. The tolerance of 1e-5 is fine enough to tell 0.0001 from 0.
INSTANTIATE_TEST_SUITE_P(Table, DecibelTest,
                         ::testing::Values(DecibelCase{0.0f, 1.0f}, DecibelCase{-6.0206f, 0.5f},
                                           DecibelCase{-20.0f, 0.1f}, DecibelCase{-40.0f, 0.01f},
                                           DecibelCase{-79.0f, 1.1220185e-4f}, DecibelCase{-80.0f, 0.0f},
                                           DecibelCase{-200.0f, 0.0f}, DecibelCase{20.0f, 10.0f},
                                           DecibelCase{40.0f, 10.0f},
                                           DecibelCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

// An unset parameter reads as an empty optional, yet its gain is 1, so a group nobody has
// configured is heard unchanged.
TEST(AudioMixerTest, AnUnsetParameterIsUnityGain) {
    AudioMixer mixer;
    EXPECT_FALSE(mixer.GetFloat("Music").has_value());
    EXPECT_EQ(mixer.LinearGain("Music"), 1.0f);
}

// ---- sources ---------------------------------------------------------------------

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->outputMixer = &mixer;
    }
    // The output mixer is set through a static call and would otherwise carry over into the next
    // test.
    void TearDown() override { engine::AudioOutput::SetMixer(nullptr); }
    void Seconds(double s) { runtime.RunSeconds(s); }

    engine::Runtime runtime;
    AudioMixer mixer;
    AudioSource* source = nullptr;
};

// The three mixer levels are in decibels; volume and expected are linear factors.
struct GainCase {
    std::string name;
    float master, sfx, music;
    std::string group;
    float volume;
    bool mute;
    float expected;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const GainCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class SourceGainTest : public AudioSourceTest, public ::testing::WithParamInterface<GainCase> {};

// MasterAndSfxHalf shows the product: 0.5 for the master, 0.5 for the group and 0.5 for the volume
// make 0.125.
TEST_P(SourceGainTest, MasterTimesGroupTimesVolume) {
    const GainCase& c = GetParam();
    mixer.SetFloat("Master", c.master);
    mixer.SetFloat("Sfx", c.sfx);
    mixer.SetFloat("Music", c.music);
    source->outputGroup = c.group;
    source->volume = c.volume;
    source->mute = c.mute;
    EXPECT_NEAR(source->gain(), c.expected, 1e-5f);
}

// Only the source's own group counts: MusicGroup hears 0.1 from its -20 dB although Sfx is silent.
// A volume of 3 is held to 1, and mute gives 0 whatever the levels are.
INSTANTIATE_TEST_SUITE_P(Table, SourceGainTest,
                         ::testing::Values(GainCase{"AllAtZero", 0, 0, 0, "Sfx", 1, false, 1},
                                           GainCase{"SfxHalf", 0, -6.0206f, 0, "Sfx", 1, false, 0.5f},
                                           GainCase{"MasterAndSfxHalf", -6.0206f, -6.0206f, 0, "Sfx", 0.5f,
                                                    false, 0.125f},
                                           GainCase{"MusicDoesNotTouchSfx", 0, 0, -80, "Sfx", 1, false, 1},
                                           GainCase{"MusicGroup", 0, -80, -20, "Music", 1, false, 0.1f},
                                           GainCase{"SilentSfx", 0, -80, 0, "Sfx", 1, false, 0},
                                           GainCase{"SilentMaster", -80, 0, 0, "Music", 1, false, 0},
                                           GainCase{"VolumeAboveOneClamps", 0, 0, 0, "Sfx", 3, false, 1},
                                           GainCase{"Muted", 0, 0, 0, "Sfx", 1, true, 0}),
                         [](const auto& param) { return param.param.name; });

// With neither mixer the gain is exactly 1. The second half sets no group, so it relies on a new
// source belonging to "Sfx" at full volume.
TEST_F(AudioSourceTest, WithoutItsOwnMixerTheOutputMixerApplies) {
    source->outputMixer = nullptr;
    EXPECT_EQ(source->gain(), 1.0f);
    AudioMixer global;
    global.SetFloat("Sfx", -20.0f);
    engine::AudioOutput::SetMixer(&global);
    EXPECT_NEAR(source->gain(), 0.1f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayingLastsTheClipLengthInSimulatedTime) {
    // With no device open, the progress checked below can only come from the runtime's clock.
    ASSERT_FALSE(engine::AudioOutput::isOpen());
    source->clip = Silence(0.5);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-6);
    // The checks fall at 0.25, 0.45 and 0.55 s of a 0.5 s clip, on both sides of its end. Once the
    // clip is over, time() returns to 0.
    Seconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotStretchSounds) {
    runtime.timeState().timeScale = 0.0f;  // a paused game still hears its sounds end
    source->clip = Silence(0.2);
    source->Play();
    Seconds(0.25);
    EXPECT_FALSE(source->isPlaying());
}

// At double speed the 0.5 s clip lasts 0.25 s, so it still sounds at 0.2 s and is over at 0.3 s.
TEST_F(AudioSourceTest, PitchIsPlaybackSpeed) {
    source->clip = Silence(0.5);
    source->pitch = 2.0f;
    source->Play();
    Seconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    source->clip = Silence(0.1);
    source->loop = true;
    source->Play();
    Seconds(1.05);
    EXPECT_TRUE(source->isPlaying());
    // 1.05 s is ten full passes of 0.1 s and 0.05 s into the eleventh; time() reports the position
    // within the pass.
    EXPECT_NEAR(source->time(), 0.05, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPlayRestarts) {
    auto shot = Silence(0.3);
    source->PlayOneShot(shot);
    Seconds(0.1);
    source->PlayOneShot(shot);
    EXPECT_EQ(source->playingCount(), 2);
    // The shots began at 0 and 0.1 s and last 0.3 s each, so at 0.35 s only the one ending at 0.4
    // s is left.
    Seconds(0.25);  // the first shot is over, the second still sounds
    EXPECT_EQ(source->playingCount(), 1);

    source->clip = Silence(1.0);
    source->Play();
    // This also outlasts the second shot, so the count below covers the Play voice alone; a second
    // voice would make it 2.
    Seconds(0.5);
    source->Play();  // restarts instead of adding a voice
    EXPECT_EQ(source->playingCount(), 1);
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, StopSilencesPlayAndShots) {
    source->clip = Silence(1.0);
    source->Play();
    source->PlayOneShot(Silence(1.0));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source->clip = Silence(1.0);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // The capture starts after the disabling, so the warning it finds comes from the refused Play.
    engine::LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot play while disabled"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
    auto* other = engine::GameObject::Create("Music");
    // The object is inactive before the component is added, so clip and playOnAwake are in place
    // when the source is first enabled. Activation alone starts the sound, with no frame run in
    // between.
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    music->clip = Silence(0.5);
    music->playOnAwake = true;
    EXPECT_FALSE(music->isPlaying());
    other->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, PlayingWithoutAClipDoesNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

// ---- clips -----------------------------------------------------------------------

struct BadClipCase {
    std::string name;
    int channels;
    int frequency;
    // Counts single samples over all channels, not frames.
    std::size_t samples;
};

void PrintTo(const BadClipCase& c, std::ostream* os) {
    *os << c.name;
}

class BadClipTest : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClipTest, IsRefusedWithAnError) {
    engine::LogCapture log;
    const auto& c = GetParam();
    EXPECT_EQ(AudioClip::FromSamples("bad", c.channels, c.frequency, std::vector<float>(c.samples)), nullptr);
    EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
}

// Each row breaks one rule. 300 samples divide evenly into three channels, so only the channel
// count is wrong there, while 301 leave half a stereo frame.
INSTANTIATE_TEST_SUITE_P(Table, BadClipTest,
                         ::testing::Values(BadClipCase{"ThreeChannels", 3, 48000, 300},
                                           BadClipCase{"NoChannels", 0, 48000, 300},
                                           BadClipCase{"RateTooLow", 1, 4000, 300},
                                           BadClipCase{"HalfAStereoFrame", 2, 44100, 301}),
                         [](const auto& param) { return param.param.name; });

// 44100 interleaved samples are 22050 stereo frames, which last 0.5 s at 44100 Hz.
TEST(AudioClipTest, LengthComesFromFramesAndRate) {
    auto stereo = AudioClip::FromSamples("s", 2, 44100, std::vector<float>(44100, 0.25f));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->frameCount(), 22050u);
    EXPECT_DOUBLE_EQ(stereo->length(), 0.5);
    EXPECT_FLOAT_EQ(stereo->peak(), 0.25f);
}

}  // namespace
