// The environments' music and the sound bank: each environment has its own
// eight-bar loop with melody, bass, chords and a beat, the tune comes home to
// its key's root at the loop's end, the loops render once per rate, and the
// bank hands out each effect and ambience by name at the rate of the moment
// (low without a sound device), keeping the sounds' lengths.
#include "core/GameMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/SoundBank.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSynth.h"

namespace {

using engine::Sequencer::Instrument;
using Vantor::EnvironmentKind;

constexpr EnvironmentKind kAll[] = {EnvironmentKind::Backyard, EnvironmentKind::Park, EnvironmentKind::Beach,
                                    EnvironmentKind::Night, EnvironmentKind::Stadium};

class EnvironmentMusicTest : public ::testing::TestWithParam<EnvironmentKind> {};

TEST_P(EnvironmentMusicTest, EightBarsOfMelodyBassChordsAndBeat) {
    const auto song = Vantor::GameMusic::SongFor(GetParam());
    EXPECT_EQ(song.beats, 32);
    EXPECT_GE(song.bpm, 80.0);
    EXPECT_LE(song.bpm, 130.0);
    std::set<Instrument> instruments;
    for (const auto& track : song.tracks) {
        EXPECT_FALSE(track.notes.empty());
        instruments.insert(track.instrument);
        for (const auto& note : track.notes) {
            EXPECT_GE(note.beat, 0.0);
            EXPECT_LT(note.beat, song.beats);  // every note starts inside the loop
        }
    }
    EXPECT_TRUE(instruments.count(Instrument::Bass));
    EXPECT_TRUE(instruments.count(Instrument::Kick));
    EXPECT_GE(song.tracks.size(), 4u);
}

TEST_P(EnvironmentMusicTest, TheTuneEndsOnTheRootOfItsBass) {
    const auto song = Vantor::GameMusic::SongFor(GetParam());
    const auto& melody = song.tracks.front();
    const auto& bass = song.tracks[1];
    ASSERT_EQ(bass.instrument, Instrument::Bass);
    const auto last = std::max_element(melody.notes.begin(), melody.notes.end(),
                                       [](const auto& a, const auto& b) { return a.beat < b.beat; });
    ASSERT_NE(last, melody.notes.end());
    // The first bass note is the key's root; the melody's last note is the same pitch class.
    EXPECT_EQ(((last->midi - bass.notes.front().midi) % 12 + 12) % 12, 0);
}

TEST_P(EnvironmentMusicTest, TheLoopRendersOnceAndLastsItsBeats) {
    const auto a = Vantor::GameMusic::LoopFor(GetParam(), 8000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, Vantor::GameMusic::LoopFor(GetParam(), 8000));  // kept, not rendered again
    const auto song = Vantor::GameMusic::SongFor(GetParam());
    EXPECT_NEAR(a->length(), song.seconds(), 1e-3);
    EXPECT_EQ(a->channels(), 2);
    EXPECT_EQ(a->name(), song.name);
}

INSTANTIATE_TEST_SUITE_P(Environments, EnvironmentMusicTest, ::testing::ValuesIn(kAll));

TEST(GameMusicTest, EveryEnvironmentHasItsOwnTune) {
    std::set<std::string> names;
    std::set<std::vector<int>> melodies;
    for (EnvironmentKind environment : kAll) {
        const auto song = Vantor::GameMusic::SongFor(environment);
        names.insert(song.name);
        std::vector<int> pitches;
        for (const auto& note : song.tracks.front().notes) pitches.push_back(note.midi);
        melodies.insert(pitches);
    }
    EXPECT_EQ(names.size(), std::size(kAll));
    EXPECT_EQ(melodies.size(), std::size(kAll));
}

struct AmbienceCase {
    EnvironmentKind environment;
    const char* clip;
};

class AmbienceTest : public ::testing::TestWithParam<AmbienceCase> {};

TEST_P(AmbienceTest, EachEnvironmentHasItsAmbience) {
    const auto clip = Vantor::SoundBank::Ambience(GetParam().environment);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam().clip);
}

INSTANTIATE_TEST_SUITE_P(Table, AmbienceTest,
                         ::testing::Values(AmbienceCase{EnvironmentKind::Backyard, "Birds"},
                                           AmbienceCase{EnvironmentKind::Park, "Birds"},
                                           AmbienceCase{EnvironmentKind::Beach, "Waves"},
                                           AmbienceCase{EnvironmentKind::Night, "Crickets"},
                                           AmbienceCase{EnvironmentKind::Stadium, "Crowd"}));

TEST(SoundBankTest, WithoutADeviceEffectsAreMadeLowKeepingTheirLength) {
    ASSERT_FALSE(engine::AudioOutput::isOpen());
    EXPECT_EQ(Vantor::SoundBank::EffectRate(), 8000);
    EXPECT_EQ(Vantor::SoundBank::LoopRate(), 8000);
    for (const char* name : {"Slide", "Hit", "GrassHit", "Rim", "Hole", "Whoosh", "Click", "CoinTick",
                             "Perfect", "Miss", "Win", "Lose", "PopupOpen", "PopupClose", "Cheer"}) {
        const auto clip = Vantor::SoundBank::Effect(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), 8000) << name;
        EXPECT_EQ(clip, Vantor::SoundBank::Effect(name)) << name;
    }
    // The same length as at full quality.
    EXPECT_NEAR(Vantor::SoundBank::Effect("Win")->length(), engine::SoundSynth::WinFanfare(48000)->length(),
                1e-3);
    EXPECT_EQ(Vantor::SoundBank::Effect("NoSuchSound"), nullptr);
}

}  // namespace
