/*
 * Checks the basic synthesized sounds and the loading of WAV files. The generators run through one
 * table for length, peak, silent ends and repeatability, and further tests compare their
 * brightness and fading by counting sign changes and summing energy. The WAV tests write a small
 * file by hand into the temporary directory and load it back, so the expected samples are known
 * exactly.
 */
#include "engine/audio/SoundSynth.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::AudioClipPtr;

struct SynthCase {
    std::string name;
    std::function<AudioClipPtr()> make;
    double seconds;
    // The loudest absolute sample the generator must reach, to within 1e-5.
    float peak;
};

void PrintTo(const SynthCase& c, std::ostream* os) {
    *os << c.name;
}

// Sign changes per second: a rough measure of how bright a sound is.
double CrossingsPerSecond(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    int crossings = 0;
    // Zero counts as positive here, so a silent stretch adds no crossings. A 100 Hz tone comes out
    // at about 200 per second.
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return crossings / clip.length();
}

class SynthTest : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SynthTest, MonoClipOfTheAskedLengthStartingAndEndingInSilence) {
    const auto clip = GetParam().make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_NEAR(clip->length(), GetParam().seconds, 1.0 / 48000);
    EXPECT_NEAR(clip->peak(), GetParam().peak, 1e-5f);
    EXPECT_EQ(clip->samples().front(), 0.0f);
    EXPECT_EQ(clip->samples().back(), 0.0f);
    // ASSERT stops at the first bad sample instead of reporting thousands. NaN is looked for
    // separately because comparisons with it are false, so a search for the peak can miss it.
    for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
}

TEST_P(SynthTest, TheSameSoundEveryTime) {
    EXPECT_EQ(GetParam().make()->samples(), GetParam().make()->samples());
}

// The generators are called without arguments, so the table pins their default lengths and peaks;
// changing a default means changing its row.
INSTANTIATE_TEST_SUITE_P(
    Generators, SynthTest,
    ::testing::Values(SynthCase{"Slide", [] { return engine::SoundSynth::WoodSlide(); }, 0.45, 0.45f},
                      SynthCase{"Thud", [] { return engine::SoundSynth::Thud(); }, 0.3, 0.8f},
                      SynthCase{"Click", [] { return engine::SoundSynth::Click(); }, 0.06, 0.6f},
                      SynthCase{"Jingle", [] { return engine::SoundSynth::Jingle(); }, 0.6, 0.6f}),
    [](const auto& param) { return param.param.name; });

TEST(SynthCharacterTest, TheThudIsLowTheSlideMiddleTheClickBright) {
    const double thud = CrossingsPerSecond(*engine::SoundSynth::Thud());
    const double slide = CrossingsPerSecond(*engine::SoundSynth::WoodSlide());
    const double click = CrossingsPerSecond(*engine::SoundSynth::Click());
    // 600 crossings per second correspond to a tone of about 300 Hz.
    EXPECT_LT(thud, 600.0);
    EXPECT_GT(slide, 3.0 * thud);
    EXPECT_GT(click, slide);
}

TEST(SynthCharacterTest, TheSlideFadesAsItSlows) {
    const auto clip = engine::SoundSynth::WoodSlide();
    const auto& s = clip->samples();
    auto energy = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return sum;
    };
    const std::size_t third = s.size() / 3;
    // The last part runs to s.size() because the division by three may leave up to two samples
    // over.
    EXPECT_GT(energy(0, third), 2.0 * energy(2 * third, s.size()));
}

TEST(SynthCharacterTest, OtherRatesKeepTheLength) {
    const auto clip = engine::SoundSynth::Click(44100, 0.1);
    EXPECT_EQ(clip->frequency(), 44100);
    // 0.1 s at 44100 Hz is 4410 frames; a frame count fixed for 48 kHz would fail here.
    EXPECT_EQ(clip->frameCount(), 4410u);
}

// ---- WAV files ------------------------------------------------------------------

void WriteWav16(const std::filesystem::path& path, int channels, int rate,
                const std::vector<std::int16_t>& data) {
    // Writes a 44-byte header followed by the samples. Numbers go out in the machine's own byte
    // order, which is what RIFF expects on little-endian hosts.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(data.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 44 + bytes - 8. Six samples are 12
    // bytes and give 48.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4. Both follow from
    // two bytes per sample.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(bytes));
}

TEST(WavTest, SixteenBitStereoLoadsAsFloats) {
    const auto path =
        std::filesystem::temp_directory_path() / ("cornhole_wav_" + std::to_string(::getpid()) + ".wav");
    // Six interleaved values make three stereo frames, covering zero, both halves and both ends of
    // the 16-bit range.
    WriteWav16(path, 2, 44100, {0, 16384, -16384, 32767, -32768, 0});
    const auto clip = engine::AudioClip::LoadWav(path);
    // Removed before the assertions, since a failing ASSERT would leave the test and the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    ASSERT_EQ(clip->frameCount(), 3u);
    // Samples are divided by 32768, so -32768 becomes exactly -1 while 32767 stays just below 1.
    const std::vector<float> expected{0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clip->samples()[i], expected[i], 1e-4f) << i;
}

// The loader reports failure with a null clip, and the logged error must contain the path.
TEST(WavTest, AMissingFileIsAnErrorAndNoClip) {
    engine::LogCapture log;
    EXPECT_EQ(engine::AudioClip::LoadWav("/nonexistent/none.wav"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/none.wav"));
}

}  // namespace
