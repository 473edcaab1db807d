/*
 * Mixes a song's notes into one stereo buffer exactly as long as the loop, then scales it to the
 * requested peak. Render walks the tracks and their notes, asks Voice for one sample at a time and
 * adds it to both channels by the track's pan. Voice shapes each instrument from sines or noise,
 * with Harmonics supplying the band-limited tones and Release the ring after the held length. One
 * noise generator serves the whole render, so the order of tracks and notes decides which noise
 * each snare or hat gets.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/SynthNoise.h"

namespace engine::Sequencer {
namespace {

using synth::Noise;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: 12 steps double the pitch, so 60 gives 440 ×
// 2^(-0.75), about 261.6 Hz.
double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// How long an instrument rings after its held length (s).
double Release(Instrument instrument) {
    switch (instrument) {
        case Instrument::Pad:
            return 0.6;
        case Instrument::Pluck:
        case Instrument::Bell:
            return 0.5;
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::Hat:
            return 0.25;
        default:
            return 0.12;
    }
}

// Sums of sines stay below the rate's half: harmonics that would fold back are dropped.
double Harmonics(double hz, double t, int count, double rolloff, double nyquist, bool oddOnly) {
    double s = 0.0;
    for (int h = 1; h <= count; ++h) {
        if (oddOnly && h % 2 == 0) continue;
        // The frequency only grows with h, so the first harmonic at or over the limit ends the
        // sum.
        if (hz * h >= nyquist) break;
        s += std::pow(rolloff, h - 1) / h * std::sin(kTwoPi * hz * h * t);
    }
    return s;
}

// One sample of a note `u` seconds after its start, held `held` seconds.
double Voice(Instrument instrument, double hz, double u, double held, double nyquist, Noise& noise) {
    const double release = Release(instrument);
    // Render stops a note `release` seconds after its held length; by then this fade is down to
    // exp(-1/0.3), about 0.036, so little is cut off. The drums below leave it out and die away by
    // their own decays.
    const double fade = u <= held ? 1.0 : std::exp(-(u - held) / (0.3 * release));
    switch (instrument) {
        case Instrument::Lead: {
            const double vibrato = 1.0 + 0.005 * std::sin(kTwoPi * 5.0 * u) * std::min(1.0, u / 0.25);
            const double env = std::min(1.0, u / 0.015) * (0.75 + 0.25 * std::exp(-u / 0.15));
            return Harmonics(hz * vibrato, u, 7, 0.55, nyquist, true) * env * fade;
        }
        case Instrument::Pluck: {
            const double bright = std::exp(-u / 0.08);
            return Harmonics(hz, u, 6, 0.25 + 0.5 * bright, nyquist, false) * std::min(1.0, u / 0.003) *
                   std::exp(-u / 0.35) * fade;
        }
        case Instrument::Bell:
            return (std::sin(kTwoPi * hz * u) + 0.3 * std::sin(kTwoPi * hz * 3.0 * u) * std::exp(-u / 0.1)) *
                   std::min(1.0, u / 0.002) * std::exp(-u / 0.4) * fade;
        case Instrument::Bass: {
            const double env = std::min(1.0, u / 0.01) * (0.7 + 0.3 * std::exp(-u / 0.1));
            return (std::sin(kTwoPi * hz * u) + 0.3 * std::sin(kTwoPi * 2.0 * hz * u)) * env * fade;
        }
        case Instrument::Pad: {
            const double env = std::min(1.0, u / 0.35);
            double s = 0.0;
            for (double detune : {0.997, 1.0, 1.004}) s += Harmonics(hz * detune, u, 3, 0.3, nyquist, true);
            return s / 3.0 * env * fade;
        }
        case Instrument::Kick: {
            // The phase of a pitch falling from 140 Hz to 50 Hz.
            const double phase = kTwoPi * (50.0 * u + 90.0 * 0.03 * (1.0 - std::exp(-u / 0.03)));
            return std::sin(phase) * std::min(1.0, u / 0.002) * std::exp(-u / 0.12);
        }
        case Instrument::Snare:
            return (0.6 * noise.Next() * std::exp(-u / 0.06) +
                    0.5 * std::sin(kTwoPi * 190.0 * u) * std::exp(-u / 0.04)) *
                   std::min(1.0, u / 0.001);
        case Instrument::Hat:
            return 0.4 * noise.Next() * std::min(1.0, u / 0.0005) * std::exp(-u / 0.015);
    }
    return 0.0;
}

}  // namespace

AudioClipPtr Render(const Song& song, int frequency, float peak) {
    // The negated comparison also refuses a NaN tempo, before it is divided by.
    if (song.beats <= 0 || !(song.bpm > 0.0) || frequency < 8000) return nullptr;
    const double secondsPerBeat = 60.0 / song.bpm;
    const auto frames = static_cast<std::size_t>(std::llround(song.seconds() * frequency));
    // A very high tempo can round the loop down to no frames, and the modulo below needs at least
    // one.
    if (frames == 0) return nullptr;
    std::vector<double> left(frames, 0.0), right(frames, 0.0);
    const double nyquist = 0.45 * frequency;
    Noise noise(0xD2u);
    for (const Track& track : song.tracks) {
        const double pan = std::clamp(static_cast<double>(track.pan), -1.0, 1.0);
        // Equal-power panning: the squares of the two factors sum to 1, so loudness holds across
        // the field. Pan 0 gives about 0.707 to each side, pan -1 gives 1 and 0.
        const double toLeft = std::cos((pan + 1.0) * std::numbers::pi / 4.0);
        const double toRight = std::sin((pan + 1.0) * std::numbers::pi / 4.0);
        for (const Note& note : track.notes) {
            const double held = note.beats * secondsPerBeat;
            const double length = held + Release(track.instrument);
            const auto start = static_cast<std::size_t>(std::llround(note.beat * secondsPerBeat * frequency));
            const auto count = static_cast<std::size_t>(length * frequency);
            const double hz = Hz(note.midi);
            const double gain = static_cast<double>(track.gain) * note.velocity;
            for (std::size_t k = 0; k < count; ++k) {
                const double u = static_cast<double>(k) / frequency;
                const double s = gain * Voice(track.instrument, hz, u, held, nyquist, noise);
                const std::size_t at = (start + k) % frames;  // the loop carries a ringing note over
                left[at] += s * toLeft;
                right[at] += s * toRight;
            }
        }
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
        largest = std::max({largest, std::fabs(left[i]), std::fabs(right[i])});
    // Both channels share one factor, which keeps the panning intact. Track gains and velocities
    // therefore only set the balance between notes, not the final level; a silent song gets 0
    // instead of a division by zero.
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<float>(left[i] * scale);
        samples[2 * i + 1] = static_cast<float>(right[i] * scale);
    }
    return AudioClip::FromSamples(song.name, 2, frequency, std::move(samples));
}

}  // namespace engine::Sequencer
