/*
 * Composes an eight-bar music loop for each environment and renders it to an audio clip. StyleOf
 * supplies the tempo, key, chords, voices and rhythm; Melody, Bass, Chords and Drums turn that one
 * style into tracks whose notes are placed in beats from the start of the loop. Pitch turns scale
 * steps into midi notes for the pitched tracks, which keeps them in the same key. The melody's
 * choices come from a seeded generator, so an environment gets the same tune every time. LoopFor
 * keeps the rendered clips for later calls.
 */
#include "core/GameMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::GameMusic {
namespace {

using engine::Sequencer::Instrument;
using engine::Sequencer::Note;
using engine::Sequencer::Song;
using engine::Sequencer::Track;

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

enum class Beat { Backbeat, Offbeat, Four, Soft };

// What sets one loop apart from another.
struct Style {
    const char* name;
    double bpm;
    int tonic;  // midi note of the key's root, in the melody's octave
    bool minor;
    std::array<int, kBars> chords;  // scale degree (0-based) of each bar's chord
    Instrument lead;
    Instrument chordsVoice;
    Beat beat;
    std::vector<double> rhythm;  // the melody's note lengths in one bar (beats, summing to 4)
    std::uint32_t seed;          // the melody's own choices
};

// Semitones above the tonic for the seven steps of the major scale and, below, of the natural
// minor.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// Pitch of a scale step counted from the tonic (negative and past 7 allowed).
int Pitch(const Style& style, int step) {
    const auto& scale = style.minor ? kMinor : kMajor;
    // Rounds down for negative steps too, so the index stays within 0 to 6. In a major key on 72,
    // step -1 gives octave -1 and index 6, so 72 - 12 + 11 = 71; step 7 gives octave 1 and index
    // 0, so 84. Plain division would give octave 0 and a negative index for -1.
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int index = step - octave * 7;
    return style.tonic + 12 * octave + scale[static_cast<std::size_t>(index)];
}

// A small generator of the melody's choices (not the game's random source).
class Choices {
  public:
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced by 1.
    explicit Choices(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    int Below(int n) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Gives 0 to n - 1; n must be positive.
        return static_cast<int>(m_state % static_cast<std::uint32_t>(n));
    }

  private:
    std::uint32_t m_state;
};

bool IsChordStep(int step, int chord) {
    // The second modulo brings a negative difference back into 0 to 6. Step 1 over chord 4 gives
    // -3, then 4, which is the chord's fifth; 0 and 2 are its root and third.
    const int d = ((step - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// One bar of melody over `chord`, moving by steps from `step` (updated).
std::vector<Note> MelodyBar(const Style& style, int bar, int chord, int& step, Choices& choices,
                            bool cadence) {
    std::vector<Note> notes;
    double at = 0.0;
    for (std::size_t i = 0; i < style.rhythm.size(); ++i) {
        const double length = style.rhythm[i];
        const bool last = i + 1 == style.rhythm.size();
        // True for notes starting on beat 0 or 2 of the bar. The exact comparison works because
        // the rhythms use multiples of 0.5, which add up without rounding.
        const bool strong = std::fmod(at, 2.0) == 0.0;
        int next = step + choices.Below(5) - 2;  // a step or two either way, or stay
        if (strong) {
            // The nearest chord tone, looking one way then the other (one is at most two steps off).
            for (int reach = 0; reach <= 3; ++reach) {
                if (IsChordStep(next + reach, chord)) {
                    next += reach;
                    break;
                }
                if (IsChordStep(next - reach, chord)) {
                    next -= reach;
                    break;
                }
            }
        }
        // Limits the tune to the steps from the tonic up to the third an octave higher (step 9 = 7
        // + 2), so the random walk cannot drift out of range.
        next = std::clamp(next, 0, 9);
        if (cadence && last) next = 7;  // the loop comes home on the tonic
        step = next;
        // A rest now and then keeps the tune breathing.
        const bool rest = !strong && !last && choices.Below(6) == 0;
        // A rest leaves out only the note: the step and the position in the bar still advance.
        // Sounded notes last 90% of their slot, which separates repeated pitches.
        if (!rest)
            notes.push_back(
                {bar * kBeatsPerBar + at, length * 0.9, Pitch(style, step), strong ? 1.0f : 0.8f});
        at += length;
    }
    return notes;
}

Track Melody(const Style& style) {
    Track track{style.lead, 0.55f, 0.1f, {}};
    Choices choices(style.seed);
    // Starts on the fifth of the key; MelodyBar then carries the step over from bar to bar.
    int step = 4;
    std::array<std::vector<Note>, kBars> bars;
    for (int bar = 0; bar < kBars; ++bar) {
        // Bars 4 to 6 are copied from bars 0 to 2, so they draw nothing from the generator and
        // their own chord entries do not shape the melody. Bar 7 is composed afresh and continues
        // from the step where bar 3 ended.
        if (bar >= 4 && bar < 7) {
            // The answer repeats the call's first three bars, then resolves.
            for (Note n : bars[static_cast<std::size_t>(bar - 4)]) {
                // n is a copy, so moving it 16 beats later leaves the first half unchanged.
                n.beat += 4 * kBeatsPerBar;
                bars[static_cast<std::size_t>(bar)].push_back(n);
            }
            continue;
        }
        bars[static_cast<std::size_t>(bar)] = MelodyBar(
            style, bar, style.chords[static_cast<std::size_t>(bar)], step, choices, bar == kBars - 1);
    }
    for (const auto& bar : bars) track.notes.insert(track.notes.end(), bar.begin(), bar.end());
    return track;
}

Track Bass(const Style& style) {
    Track track{Instrument::Bass, 0.8f, 0.0f, {}};
    for (int bar = 0; bar < kBars; ++bar) {
        // Two octaves below the melody's register: with tonic 72 in major, chord 5 is 81 and the
        // bass plays 57.
        const int root = Pitch(style, style.chords[static_cast<std::size_t>(bar)]) - 24;
        const double b = bar * kBeatsPerBar;
        track.notes.push_back({b, 1.4, root, 1.0f});
        track.notes.push_back({b + 1.5, 0.4, root, 0.7f});
        // Fixed semitone offsets rather than scale steps: 7 is a perfect fifth in either mode, and
        // the 12 below is an octave.
        track.notes.push_back({b + 2.0, 1.4, root + 7, 0.85f});
        track.notes.push_back({b + 3.5, 0.4, root + 12, 0.6f});
    }
    return track;
}

Track Chords(const Style& style) {
    const bool pad = style.chordsVoice == Instrument::Pad;
    Track track{style.chordsVoice, pad ? 0.35f : 0.3f, -0.3f, {}};
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = style.chords[static_cast<std::size_t>(bar)];
        const double b = bar * kBeatsPerBar;
        // Every other scale step from the chord's degree forms a triad whose colour follows from
        // the scale. With tonic 72 in major, degree 5 gives 81, 84 and 88, played an octave lower
        // as 69, 72 and 76, a minor chord.
        for (int voice : {0, 2, 4}) {
            const int midi = Pitch(style, chord + voice) - 12;
            if (pad) {
                // Held for 3.8 of the 4 beats, so each pad chord ends just before the next one
                // starts.
                track.notes.push_back({b, 3.8, midi, 0.8f});
            } else {
                // Off-beat strums.
                for (double off : {0.5, 1.5, 2.5, 3.5}) track.notes.push_back({b + off, 0.3, midi, 0.7f});
            }
        }
    }
    return track;
}

Track Drum(Instrument instrument, float gain, std::vector<double> beatsInBar, float velocity = 1.0f) {
    // The list describes one bar and is repeated in all eight: 2.5 in bar 3 lands on beat 14.5.
    Track track{instrument, gain, 0.0f, {}};
    for (int bar = 0; bar < kBars; ++bar)
        for (double at : beatsInBar) track.notes.push_back({bar * kBeatsPerBar + at, 0.1, 60, velocity});
    return track;
}

std::vector<Track> Drums(Beat beat) {
    switch (beat) {
        case Beat::Backbeat:
            return {Drum(Instrument::Kick, 0.7f, {0.0, 2.0, 2.5}), Drum(Instrument::Snare, 0.35f, {1.0, 3.0}),
                    Drum(Instrument::Hat, 0.25f, {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5})};
        case Beat::Offbeat:
            return {Drum(Instrument::Kick, 0.6f, {0.0, 2.0}), Drum(Instrument::Snare, 0.3f, {3.0}),
                    Drum(Instrument::Hat, 0.3f, {0.5, 1.5, 2.5, 3.5})};
        case Beat::Four:
            return {Drum(Instrument::Kick, 0.8f, {0.0, 1.0, 2.0, 3.0}),
                    Drum(Instrument::Snare, 0.4f, {1.0, 3.0}),
                    Drum(Instrument::Hat, 0.3f, {0.5, 1.5, 2.5, 3.5})};
        case Beat::Soft:
            return {Drum(Instrument::Kick, 0.45f, {0.0, 2.5}), Drum(Instrument::Hat, 0.18f, {1.0, 3.0, 3.5})};
    }
    // Reached only by a value outside the enumerators; the song then has no drum tracks.
    return {};
}

Style StyleOf(EnvironmentKind environment) {
    switch (environment) {
        case EnvironmentKind::Park:
            // The values are matched to Style's fields by position, so reordering those fields
            // means reordering every entry here.
            return {"park",
                    96.0,
                    67,
                    false,
                    {0, 3, 5, 4, 0, 3, 4, 0},
                    Instrument::Bell,
                    Instrument::Pad,
                    Beat::Backbeat,
                    {1.0, 1.0, 0.5, 0.5, 1.0},
                    0x9A4Cu};
        case EnvironmentKind::Beach:
            return {"beach",
                    100.0,
                    65,
                    false,
                    {0, 4, 5, 3, 0, 4, 3, 0},
                    Instrument::Pluck,
                    Instrument::Pluck,
                    Beat::Offbeat,
                    {1.5, 0.5, 1.0, 1.0},
                    0xBEC4u};
        case EnvironmentKind::Night:
            return {"night",
                    84.0,
                    69,
                    true,
                    {0, 5, 2, 6, 0, 5, 6, 0},
                    Instrument::Bell,
                    Instrument::Pad,
                    Beat::Soft,
                    {2.0, 1.0, 1.0},
                    0x419Bu};
        case EnvironmentKind::Stadium:
            return {"stadium",
                    120.0,
                    62,
                    false,
                    {0, 4, 5, 3, 0, 4, 3, 4},
                    Instrument::Lead,
                    Instrument::Pad,
                    Beat::Four,
                    {1.0, 0.5, 0.5, 1.0, 0.5, 0.5},
                    0x57ADu};
        case EnvironmentKind::Backyard:
            // Leaves the switch for the return below, which also serves any value outside the
            // enumerators.
            break;
    }
    return {"backyard",
            104.0,
            72,
            false,
            {0, 5, 3, 4, 0, 5, 3, 4},
            Instrument::Pluck,
            Instrument::Pad,
            Beat::Backbeat,
            {1.0, 0.5, 0.5, 1.0, 1.0},
            0xBAC4u};
}

}  // namespace

Song SongFor(EnvironmentKind environment) {
    const Style style = StyleOf(environment);
    Song song;
    song.name = std::string("Music_") + style.name;
    song.bpm = style.bpm;
    // 32 beats, the loop's full length; at 104 bpm that is about 18.5 seconds.
    song.beats = kBars * kBeatsPerBar;
    song.tracks = {Melody(style), Bass(style), Chords(style)};
    for (Track& drum : Drums(style.beat)) song.tracks.push_back(std::move(drum));
    return song;
}

engine::AudioClipPtr LoopFor(EnvironmentKind environment, int frequency) {
    // Keyed by frequency as well, since the same song rendered at another rate is a different
    // clip. The map holds its clips until the program ends and has no lock, so calls must not
    // overlap across threads.
    static std::map<std::pair<EnvironmentKind, int>, engine::AudioClipPtr> cache;
    const auto key = std::make_pair(environment, frequency);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::AudioClipPtr clip = engine::Sequencer::Render(SongFor(environment), frequency);
    cache[key] = clip;
    return clip;
}

}  // namespace Vantor::GameMusic
