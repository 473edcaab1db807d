// Plays through SDL's "disk" audio driver, which writes the final mix to a
// file, to prove that a source's sound reaches the device with the mixer's
// gain applied.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioOutput;

// Has to equal the rate the device opens with, which PlayAndCapture checks; a different rate would
// mean resampling and a changed frame count.
constexpr int kRate = 48000;
constexpr double kToneSeconds = 0.2;
constexpr float kToneAmplitude = 0.5f;

// A stereo 48 kHz tone: the device format, so the mix carries the samples unchanged.
engine::AudioClipPtr Tone() {
    // 0.2 s at 48000 Hz is 9600 frames, stored as 19200 interleaved floats.
    const auto frames = static_cast<std::size_t>(kToneSeconds * kRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const float s =
            kToneAmplitude *
            static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / kRate));
        samples[2 * i] = s;
        samples[2 * i + 1] = s;
    }
    return engine::AudioClip::FromSamples("tone", 2, kRate, std::move(samples));
}

// The peak is the larger of the two channels over the whole file; a frame counts as sounding when
// either channel rises above 1e-6.
struct Capture {
    float peak = 0.0f;
    std::size_t soundingFrames = 0;
};

// Master, sfx and music are in decibels, volume is a linear factor. The expected peak is the
// tone's 0.5 times the volume times the gains of Master and Sfx.
struct DiskCase {
    std::string name;
    float master, sfx, music;
    float volume;
    float expectedPeak;
};

// GoogleTest finds this overload by argument lookup and prints the case name on failure instead of
// the raw bytes.
void PrintTo(const DiskCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskOutputTest : public ::testing::TestWithParam<DiskCase> {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a file.
        m_file = fs::temp_directory_path() / ("cornhole_disk_audio_" + std::to_string(::getpid()) + ".raw");
        // A leftover file would satisfy the size check in PlayAndCapture before the device had
        // written anything.
        fs::remove(m_file);
        // SDL reads these variables when the audio driver starts, so they have to be set before
        // AudioOutput::Open.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1);  // about four times real time
    }
    void TearDown() override {
        // The device is closed first, so nothing writes to the file or asks for the mixer any
        // more. The mixer was a local of PlayAndCapture, so the pointer to it is cleared as well.
        AudioOutput::Close();
        AudioOutput::SetMixer(nullptr);
        fs::remove(m_file);
    }

    // Plays the tone once and returns what the device wrote.
    Capture PlayAndCapture(const DiskCase& c) {
        engine::Runtime runtime;
        engine::AudioMixer mixer;
        mixer.SetFloat("Master", c.master);
        mixer.SetFloat("Sfx", c.sfx);
        mixer.SetFloat("Music", c.music);
        // The source names a group but no mixer of its own, so its gains come from the one set
        // here.
        AudioOutput::SetMixer(&mixer);
        EXPECT_TRUE(AudioOutput::Open());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        EXPECT_EQ(AudioOutput::frequency(), kRate);
        EXPECT_EQ(AudioOutput::channels(), 2);

        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->outputGroup = "Sfx";
        source->volume = c.volume;
        source->PlayOneShot(Tone());

        // Wait (bounded) until the device has written the tone and some silence after it.
        const auto wanted = static_cast<std::uintmax_t>((kToneSeconds + 0.2) * kRate * 2 * sizeof(float));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code error;
        // Ends at 0.4 s * 48000 frames * 2 channels * 4 bytes = 153600 bytes, or after 20 s, in
        // which case the size check below reports the shortfall.
        while (std::chrono::steady_clock::now() < giveUp) {
            // The overload with an error code does not throw while the file does not exist yet;
            // the loop simply tries again.
            const auto size = fs::file_size(m_file, error);
            if (!error && size >= wanted) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Closing ends the writing, so the file is complete and no longer growing when it is read.
        AudioOutput::Close();

        std::ifstream in(m_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(bytes.size(), wanted);
        // The file holds raw 32-bit floats without a header. The division drops an incomplete last
        // sample, and copying the bytes avoids reading them through a misaligned float pointer.
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        Capture capture;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            const float frame = std::max(std::fabs(samples[i]), std::fabs(samples[i + 1]));
            capture.peak = std::max(capture.peak, frame);
            if (frame > 1e-6f) ++capture.soundingFrames;
        }
        return capture;
    }

    fs::path m_file;
};

TEST_P(DiskOutputTest, TheMixCarriesTheToneAtTheMixerGain) {
    const DiskCase& c = GetParam();
    const Capture capture = PlayAndCapture(c);
    EXPECT_NEAR(capture.peak, c.expectedPeak, 2e-3f);
    if (c.expectedPeak > 0.0f) {
        // The whole tone and nothing more (a sine has few exact zeros).
        const auto toneFrames = static_cast<std::size_t>(kToneSeconds * kRate);
        // The sine crosses zero exactly on every 600th frame, so 16 of the 9600 frames count as
        // silent and about 9584 remain, within the tolerance of 20.
        EXPECT_NEAR(static_cast<double>(capture.soundingFrames), static_cast<double>(toneFrames), 20.0);
    } else {
        EXPECT_EQ(capture.soundingFrames, 0u);
    }
}

// -6.0206 dB is a factor of 0.5, hence a peak of 0.25. At -80 dB a plain conversion would leave
// 0.5 * 0.0001 = 0.00005, above the sounding limit, so these cases require that level to mean full
// silence.
INSTANTIATE_TEST_SUITE_P(Mixer, DiskOutputTest,
                         ::testing::Values(DiskCase{"FullVolume", 0, 0, 0, 1, kToneAmplitude},
                                           DiskCase{"SfxAtMinusSixDecibels", 0, -6.0206f, 0, 1, 0.25f},
                                           DiskCase{"SourceVolumeHalf", 0, 0, 0, 0.5f, 0.25f},
                                           DiskCase{"MutedMusicLeavesSfx", 0, 0, -80, 1, kToneAmplitude},
                                           DiskCase{"SfxAtMinusEightySilences", 0, -80, 0, 1, 0.0f},
                                           DiskCase{"MasterAtMinusEightySilences", -80, 0, 0, 1, 0.0f}),
                         [](const auto& param) { return param.param.name; });

TEST(DiskOutputChangeTest, AMixerChangeReachesASoundAlreadyPlaying) {
    const fs::path file =
        fs::temp_directory_path() / ("cornhole_disk_live_" + std::to_string(::getpid()) + ".raw");
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    {
        engine::Runtime runtime;
        engine::AudioMixer mixer;
        mixer.SetFloat("Sfx", 0.0f);
        ASSERT_TRUE(AudioOutput::Open());
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        // This test gives the mixer to the source directly instead of through
        // AudioOutput::SetMixer.
        source->outputMixer = &mixer;
        source->clip = Tone();
        // At about four times real time the 0.2 s tone would be over in some 50 ms. Looping makes
        // sure that later silence comes from the gain and not from the end of the clip.
        source->loop = true;
        source->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        mixer.SetFloat("Sfx", -80.0f);
        runtime.Frame(1.0 / 60.0);  // the source passes the new gain on at its LateUpdate
        // The file size at this moment splits the recording into the loud part and the part that
        // must fall silent.
        const auto mutedFrom = fs::file_size(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        AudioOutput::Close();

        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        // One device buffer may already have been mixed when the gain changed.
        const std::size_t mutedAt = mutedFrom / sizeof(float);
        // Skips 4096 stereo frames after the change, about 85 ms of sound or some 21 ms of waiting
        // at this speed, well inside the 120 ms sleep.
        const std::size_t settle = mutedAt + 4 * 1024 * 2;
        // Without samples past this point the loop for the muted part would not run, and its peak
        // of 0 would prove nothing.
        ASSERT_GT(samples.size(), settle);
        float before = 0.0f;
        float after = 0.0f;
        for (std::size_t i = 0; i < mutedAt; ++i) before = std::max(before, std::fabs(samples[i]));
        for (std::size_t i = settle; i < samples.size(); ++i) after = std::max(after, std::fabs(samples[i]));
        EXPECT_NEAR(before, kToneAmplitude, 2e-3f);
        EXPECT_EQ(after, 0.0f);
    }
    fs::remove(file);
}

}  // namespace
