// The sequencer renders songs into stereo loops: the loop lasts its beats at
// its tempo, notes sound where they are written, a note ringing past the end
// carries on at the start, panning moves a track between the sides, and the
// same song renders the same samples.
#include "engine/audio/Sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Sequencer::Instrument;
using engine::Sequencer::Note;
using engine::Sequencer::Song;
using engine::Sequencer::Track;

constexpr int kRate = 16000;

Song OneNote(Instrument instrument, double beat, double beats, float pan = 0.0f) {
    Song song;
    song.name = "test";
    song.bpm = 120.0;  // half a second per beat
    song.beats = 8;
    song.tracks.push_back(Track{instrument, 1.0f, pan, {Note{beat, beats, 69, 1.0f}}});
    return song;
}

// Loudest absolute sample of one channel between two times (s).
float PeakBetween(const engine::AudioClip& clip, int channel, double from, double to) {
    const auto& s = clip.samples();
    float peak = 0.0f;
    const auto a = static_cast<std::size_t>(from * clip.frequency());
    const auto b = std::min(clip.frameCount(), static_cast<std::size_t>(to * clip.frequency()));
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::fabs(s[2 * i + channel]));
    return peak;
}

TEST(SequencerTest, TheLoopLastsItsBeatsAtItsTempo) {
    const auto clip = engine::Sequencer::Render(OneNote(Instrument::Lead, 0.0, 1.0), kRate);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_NEAR(clip->length(), 4.0, 1.0 / kRate);
    EXPECT_EQ(clip->name(), "test");
}

TEST(SequencerTest, ANoteSoundsWhereItIsWrittenAndSilenceElsewhere) {
    const auto clip = engine::Sequencer::Render(OneNote(Instrument::Bass, 4.0, 1.0), kRate, 0.7f);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->peak(), 0.7f, 1e-4f);
    EXPECT_LT(PeakBetween(*clip, 0, 0.0, 1.95), 1e-6f);  // before beat 4 (2 s)
    EXPECT_GT(PeakBetween(*clip, 0, 2.0, 2.5), 0.2f);    // the held note
    EXPECT_LT(PeakBetween(*clip, 0, 3.2, 4.0), 1e-6f);   // rung out well before the end
}

TEST(SequencerTest, ANoteRingingPastTheEndCarriesOnAtTheStart) {
    // Beat 7.5 of 8: held half a beat, its release falls past the loop's end.
    const auto clip = engine::Sequencer::Render(OneNote(Instrument::Pad, 7.5, 0.5), kRate);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(PeakBetween(*clip, 0, 0.0, 0.05), 0.01f);
    // The seam: the last sample leads into the first as neighbours do.
    const auto& s = clip->samples();
    const float jump = std::fabs(s[0] - s[s.size() - 2]);
    float largestStep = 0.0f;
    for (std::size_t i = 2; i < s.size(); i += 2)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 2]));
    EXPECT_LE(jump, largestStep);
}

struct PanCase {
    float pan;
    bool louderLeft;
};

class SequencerPanTest : public ::testing::TestWithParam<PanCase> {};

TEST_P(SequencerPanTest, PanMovesTheTrackBetweenTheSides) {
    const auto clip = engine::Sequencer::Render(OneNote(Instrument::Pluck, 0.0, 1.0, GetParam().pan), kRate);
    ASSERT_NE(clip, nullptr);
    const float left = PeakBetween(*clip, 0, 0.0, 1.0), right = PeakBetween(*clip, 1, 0.0, 1.0);
    if (GetParam().louderLeft)
        EXPECT_GT(left, 2.0f * right);
    else
        EXPECT_GT(right, 2.0f * left);
}

INSTANTIATE_TEST_SUITE_P(Table, SequencerPanTest,
                         ::testing::Values(PanCase{-0.9f, true}, PanCase{0.9f, false}));

TEST(SequencerTest, TheSameSongRendersTheSameSamples) {
    Song song = OneNote(Instrument::Snare, 1.0, 0.1);
    song.tracks.push_back(Track{Instrument::Hat, 0.5f, 0.3f, {Note{2.0, 0.1, 60, 1.0f}}});
    const auto a = engine::Sequencer::Render(song, kRate);
    const auto b = engine::Sequencer::Render(song, kRate);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->samples(), b->samples());
}

TEST(SequencerTest, ASongWithoutBeatsOrTempoRendersNothing) {
    Song song = OneNote(Instrument::Lead, 0.0, 1.0);
    song.beats = 0;
    EXPECT_EQ(engine::Sequencer::Render(song, kRate), nullptr);
    song.beats = 8;
    song.bpm = 0.0;
    EXPECT_EQ(engine::Sequencer::Render(song, kRate), nullptr);
}

}  // namespace
