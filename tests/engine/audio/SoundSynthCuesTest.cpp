// The impact, cue and ambience generators: the asked length, silent ends for
// one-shots, seamless ends for loops, peaks below full scale, the same sound
// every time, and the character that tells them apart (dull grass against a
// bright wooden knock, rising and falling cues).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace {

namespace S = engine::SoundSynth;
using engine::AudioClipPtr;

constexpr int kRate = 16000;

struct CueCase {
    std::string name;
    // A function rather than a finished clip, so rendering happens inside the test and can be
    // repeated to compare two results.
    std::function<AudioClipPtr()> make;
    double seconds;
    bool loop;
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

// Sign changes per second over [from, to) s: a rough measure of pitch and brightness.
double Crossings(const engine::AudioClip& clip, double from, double to) {
    const auto& s = clip.samples();
    // Starts one sample late because the loop reads s[i - 1]; with from at 0 it would otherwise
    // reach before the buffer. Time is turned straight into a sample index, which holds for mono
    // clips only.
    const auto a = static_cast<std::size_t>(from * clip.frequency()) + 1;
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * clip.frequency()));
    int count = 0;
    for (std::size_t i = a; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++count;
    // A tone crosses zero twice per cycle, so 300 crossings per second mean about 150 Hz. The
    // divisor is the asked window even where the clip ended earlier, so a window past the end
    // reads too low.
    return count / (to - from);
}

// The biggest jump between neighbouring samples is the yardstick for a loop's seam: a wrap no
// larger than this does not stand out as a click.
float LargestStep(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    float largest = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    return largest;
}

class CueTest : public ::testing::TestWithParam<CueCase> {};

TEST_P(CueTest, MonoOfTheAskedLengthBelowFullScale) {
    const AudioClipPtr clip = GetParam().make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam().name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), kRate);
    // One frame of leeway, 62.5 microseconds at this rate, allows for rounding the length to whole
    // frames.
    EXPECT_NEAR(clip->length(), GetParam().seconds, 1.0 / kRate);
    EXPECT_GT(clip->peak(), 0.1f);
    EXPECT_LT(clip->peak(), 1.0f);
}

TEST_P(CueTest, EndsInSilenceOrLoopsWithoutASeam) {
    const AudioClipPtr clip = GetParam().make();
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->samples();
    if (GetParam().loop) {
        // From the last sample to the first is a step like any other in the clip.
        EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(*clip));
    } else {
        // One-shots must start at exactly 0, while their fade-out may leave a residue of up to
        // 1e-6.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
    }
}

// Each make() renders afresh, so any noise in a generator has to repeat exactly from call to call.
TEST_P(CueTest, TheSameSoundEveryTime) {
    EXPECT_EQ(GetParam().make()->samples(), GetParam().make()->samples());
}

// The first column names the test and is also the clip name the generator must set: GrassThud has
// to return a clip called "GrassHit". Renaming a clip means changing its row too.
INSTANTIATE_TEST_SUITE_P(
    Table, CueTest,
    ::testing::Values(CueCase{"GrassHit", [] { return S::GrassThud(kRate, 0.25); }, 0.25, false},
                      CueCase{"Rim", [] { return S::WoodKnock(kRate, 0.22); }, 0.22, false},
                      CueCase{"Hole", [] { return S::HollowDrop(kRate, 0.55); }, 0.55, false},
                      CueCase{"Whoosh", [] { return S::Whoosh(kRate, 0.35); }, 0.35, false},
                      CueCase{"CoinTick", [] { return S::CoinTick(kRate, 0.045); }, 0.045, false},
                      CueCase{"Perfect", [] { return S::Sparkle(kRate, 0.8); }, 0.8, false},
                      CueCase{"Miss", [] { return S::Letdown(kRate, 0.55); }, 0.55, false},
                      CueCase{"Win", [] { return S::WinFanfare(kRate, 1.8); }, 1.8, false},
                      CueCase{"Lose", [] { return S::LoseFanfare(kRate, 1.8); }, 1.8, false},
                      CueCase{"PopupOpen", [] { return S::PopBlip(true, kRate, 0.13); }, 0.13, false},
                      CueCase{"PopupClose", [] { return S::PopBlip(false, kRate, 0.13); }, 0.13, false},
                      CueCase{"Cheer", [] { return S::Cheer(kRate, 2.2); }, 2.2, false},
                      CueCase{"Birds", [] { return S::BirdsLoop(kRate, 4.0); }, 4.0, true},
                      CueCase{"Waves", [] { return S::WavesLoop(kRate, 4.0); }, 4.0, true},
                      CueCase{"Crickets", [] { return S::CricketsLoop(kRate, 4.0); }, 4.0, true},
                      CueCase{"Crowd", [] { return S::CrowdLoop(kRate, 4.0); }, 4.0, true}),
    [](const auto& info) { return info.param.name; });

TEST(CueCharacterTest, GrassIsDullerThanTheRimAndTheHoleIsLow) {
    const AudioClipPtr grass = S::GrassThud(kRate), rim = S::WoodKnock(kRate), hole = S::HollowDrop(kRate);
    // Over the first 80 ms the rim must cross zero more than twice as often as the grass.
    EXPECT_LT(Crossings(*grass, 0.0, 0.08) * 2.0, Crossings(*rim, 0.0, 0.08));
    // The window skips the first 50 ms, so the attack does not count towards the hole's pitch.
    EXPECT_LT(Crossings(*hole, 0.05, 0.3), 300.0);
}

// Each cue is compared with itself, an early window against a later one, so the test fixes the
// direction of the pitch and not its values. The default lengths must reach past 0.4 s and 0.35 s
// for the windows to be full.
TEST(CueCharacterTest, ThePerfectCueRisesAndTheMissCueFalls) {
    const AudioClipPtr perfect = S::Sparkle(kRate), miss = S::Letdown(kRate);
    EXPECT_LT(Crossings(*perfect, 0.005, 0.06), Crossings(*perfect, 0.25, 0.4));
    EXPECT_GT(Crossings(*miss, 0.02, 0.14), Crossings(*miss, 0.2, 0.35));
}

// The flag picks the direction: true must rise between the first 50 ms and the window from 70 to
// 120 ms, false must fall.
TEST(CueCharacterTest, TheOpeningBlipRisesAndTheClosingOneFalls) {
    const AudioClipPtr open = S::PopBlip(true, kRate), close = S::PopBlip(false, kRate);
    EXPECT_LT(Crossings(*open, 0.0, 0.05), Crossings(*open, 0.07, 0.12));
    EXPECT_GT(Crossings(*close, 0.0, 0.05), Crossings(*close, 0.07, 0.12));
}

TEST(CueCharacterTest, TheWavesRiseAndFallTwicePerLoop) {
    const AudioClipPtr waves = S::WavesLoop(kRate, 8.0);
    // Loudness in half-second windows: two crests, one per half.
    auto loudness = [&](double from) {
        const auto& s = waves->samples();
        double sum = 0.0;
        // Each window is 8000 samples. The one from 7.5 s ends at sample 128000, exactly the end
        // of the 8 s loop, so a shorter loop or a later window would read past the buffer.
        const auto a = static_cast<std::size_t>(from * kRate), b = a + kRate / 2;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
        return sum;
    };
    // The sums are of squared samples, so a factor of 2 is about 3 dB. Crests and troughs are
    // sampled 4 s apart, one swell per half of the loop.
    EXPECT_GT(loudness(1.25), 2.0 * loudness(3.5));
    EXPECT_GT(loudness(5.25), 2.0 * loudness(7.5));
}

}  // namespace
