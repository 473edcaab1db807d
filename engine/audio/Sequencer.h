#pragma once
// A small music sequencer: tracks of notes on a beat grid, each played by one
// of a few synthesised instruments, rendered once into a stereo clip that
// loops without a seam (a note ringing past the loop's end carries on at its
// start, so the end leads into the beginning exactly as the middle would).
// Deterministic: drums take their noise from a fixed sequence.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::Sequencer {

enum class Instrument {
    Lead,   // a soft square-ish tone with a gentle vibrato
    Pluck,  // a short plucked string, bright then dull
    Bell,   // a light mallet bell
    Bass,   // a round bass
    Pad,    // three detuned soft tones, slow in and out
    Kick,   // drum: a falling low thump (pitch ignored)
    Snare,  // drum: noise over a short tone (pitch ignored)
    Hat     // drum: a tick of high noise (pitch ignored)
};

struct Note {
    double beat = 0.0;   // start, in beats from the loop's start
    double beats = 1.0;  // held length
    int midi = 60;       // pitch (60 = middle C)
    float velocity = 1.0f;
};

struct Track {
    Instrument instrument = Instrument::Lead;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left … 1 right
    std::vector<Note> notes;
};

struct Song {
    std::string name;
    double bpm = 100.0;
    int beats = 32;  // the loop's length
    std::vector<Track> tracks;
    double seconds() const { return beats * 60.0 / bpm; }
};

// The song as one stereo loop at `frequency` Hz, peak `peak`. Null for a
// song without beats or tempo.
AudioClipPtr Render(const Song& song, int frequency, float peak = 0.7f);

}  // namespace engine::Sequencer
