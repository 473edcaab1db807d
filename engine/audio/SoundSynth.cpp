/*
 * Computes short sound effects and looping ambiences as mono clips, with no recorded input. Each
 * public function sizes its buffer with FrameCount, fills it sample by sample from sines,
 * envelopes and filtered noise, and passes it on: one-shots go to Finish, which fades the ends,
 * and loops go to FinishLoop, which folds an extra tail into the start. Both end in Scaled, so
 * levels inside a recipe only set the balance between its parts. Filters and noise generators are
 * local to a call and carry state from sample to sample, so samples must be computed in order, one
 * step each. The noise seeds are constants.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/SynthNoise.h"

namespace engine::SoundSynth {
namespace {

using synth::Noise;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-pass biquad (constant peak gain), from the usual cookbook formulas.
class BandPass {
  public:
    // Needs a centre below half of `rate`: beyond that sin(w) turns negative, alpha with it, and
    // the feedback grows instead of decaying. A higher q narrows the band to about centre / q, so
    // 900 Hz at 0.8 passes a band some 1100 Hz wide.
    BandPass(double centre, double q, double rate) {
        const double w = kTwoPi * centre / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        m_b0 = alpha / a0;
        m_b2 = -alpha / a0;
        m_a1 = -2.0 * std::cos(w) / a0;
        m_a2 = (1.0 - alpha) / a0;
    }
    double Process(double x) {
        // The x1 term is missing because its coefficient is zero in this filter. The histories
        // must shift oldest first, or x2 and y2 would receive the new values.
        const double y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

  private:
    double m_b0, m_b2, m_a1, m_a2;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// One-pole low-pass.
class LowPass {
  public:
    // Each sample moves the output by the fraction m_k of its distance to the input. At 44100 Hz a
    // 500 Hz cutoff gives 1 - exp(-0.071), about 0.069.
    LowPass(double cutoff, double rate) : m_k(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}
    double Process(double x) { return m_y += (x - m_y) * m_k; }

  private:
    double m_k;
    double m_y = 0.0;
};

// Gives at least one frame, even for zero or negative seconds, so callers can divide by the clip's
// length and index its first sample.
std::size_t FrameCount(int frequency, double seconds) {
    return static_cast<std::size_t>(std::max(1.0, std::round(std::max(seconds, 0.0) * frequency)));
}

// A mono clip of `wave` scaled so its loudest sample reaches `peak`.
AudioClipPtr Scaled(std::string name, int frequency, const std::vector<double>& wave, double peak) {
    double largest = 0.0;
    for (double v : wave) largest = std::max(largest, std::fabs(v));
    // A silent wave stays silent instead of dividing by zero.
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<float> samples(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) samples[i] = static_cast<float>(wave[i] * scale);
    return AudioClip::FromSamples(std::move(name), 1, frequency, std::move(samples));
}

// Short fades at both ends (no click), then scaled to the wanted peak.
AudioClipPtr Finish(std::string name, int frequency, std::vector<double> wave, double peak) {
    const std::size_t n = wave.size();
    // Capping each fade at half the clip keeps the two from overlapping. At 44100 Hz they take 44
    // and 220 samples; a one-sample clip gets none. Fading before scaling matters: a peak inside a
    // fade is lowered first, and the result still reaches `peak`.
    const std::size_t fadeIn = std::min(n / 2, static_cast<std::size_t>(frequency / 1000));  // 1 ms
    const std::size_t fadeOut = std::min(n / 2, static_cast<std::size_t>(frequency / 200));  // 5 ms
    for (std::size_t i = 0; i < fadeIn; ++i) wave[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        wave[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    return Scaled(std::move(name), frequency, wave, peak);
}

// One-pole high-pass (what the low-pass takes away).
class HighPass {
  public:
    HighPass(double cutoff, double rate) : m_low(cutoff, rate) {}
    double Process(double x) { return x - m_low.Process(x); }

  private:
    LowPass m_low;
};

double Sine(double hz, double t) {
    return std::sin(kTwoPi * hz * t);
}

// Attack then exponential decay, 0 before the start.
double Strike(double t, double attack, double decay) {
    // Times before the start must be caught here, as exp(-t / decay) would grow above 1 for
    // negative t. `attack` and `decay` are in seconds and must be above zero.
    if (t < 0.0) return 0.0;
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

// Takes a fractional note so that pitches can slide between semitones, as LoseFanfare's last note
// does.
double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A clip that loops: `wave` holds the loop and a tail of `overlap` samples
// past its end, which is blended into its start so the end leads into the
// start without a seam. Scaled to the wanted peak.
AudioClipPtr FinishLoop(std::string name, int frequency, std::vector<double> wave, std::size_t overlap,
                        double peak) {
    // `wave` must be longer than `overlap`; the callers render n + overlap samples with n at least
    // 1.
    const std::size_t n = wave.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        // At i = 0 the weight is 0, so the first sample becomes wave[n], the very one that follows
        // wave[n - 1], the loop's last. Halfway through the overlap both parts count equally, and
        // after it the wave is untouched. Finish's end fades would instead leave a dip at each
        // repeat.
        const double w = static_cast<double>(i) / static_cast<double>(overlap);
        wave[i] = wave[i] * w + wave[n + i] * (1.0 - w);
    }
    wave.resize(n);
    return Scaled(std::move(name), frequency, wave, peak);
}

// A sequence of notes, each a decaying tone of a few harmonics.
struct ToneNote {
    // Seconds from the clip's start; `decay` is the time in seconds for the tone to fall to 1/e.
    double start;
    double midi;
    double decay;
    double gain;
};
// Sums the notes sounding at time t. harmonics[0] weighs the fundamental, harmonics[1] twice its
// frequency and so on. Each note runs on its own clock u, so its sines begin at phase zero
// wherever it starts.
double Notes(const std::vector<ToneNote>& notes, double t, double attack,
             const std::vector<double>& harmonics) {
    double s = 0.0;
    for (const ToneNote& n : notes) {
        const double u = t - n.start;
        if (u < 0.0) continue;
        const double env = Strike(u, attack, n.decay) * n.gain;
        // Spares the sines of a note that has died away: with a decay of 0.25 s and gain 1 that is
        // after about 2.9 s.
        if (env < 1e-5) continue;
        const double hz = MidiHz(n.midi);
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            s += harmonics[h] * Sine(hz * static_cast<double>(h + 1), u) * env;
    }
    return s;
}

}  // namespace

AudioClipPtr WoodSlide(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x51DEu);
    // A second generator keeps the slow roughness independent of the noise that is being filtered.
    Noise grain(0xB0A2Du);
    BandPass body(900.0, 0.8, rate);
    BandPass rasp(2200.0, 2.0, rate);
    LowPass soften1(1600.0, rate);
    LowPass soften2(1600.0, rate);
    LowPass grainSmooth(35.0, rate);
    std::vector<double> wave(n);
    const double total = static_cast<double>(n) / rate;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.03);
        // t stays below `total`, so the base is above zero, as a fractional power requires.
        // Halfway through the clip the level is 0.5^1.6, about 0.33.
        const double slowing = std::pow(1.0 - t / total, 1.6);
        // tanh bounds the slow noise to ±1, which holds the texture between 0.4 and 1.0.
        const double texture = 0.7 + 0.3 * std::tanh(4.0 * grainSmooth.Process(grain.Next()));
        // Drawn once, so both band-passes shape the same noise and blend as one sound.
        const double n0 = noise.Next();
        const double cloth = soften2.Process(soften1.Process(body.Process(n0) + 0.25 * rasp.Process(n0)));
        wave[i] = cloth * attack * slowing * texture;
    }
    return Finish("Slide", frequency, std::move(wave), 0.45);
}

AudioClipPtr Thud(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x7401u);
    LowPass muffle(500.0, rate);
    std::vector<double> wave(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = 60.0 + 80.0 * std::exp(-t / 0.04);  // 140 Hz falling to 60 Hz
        // Adding up the phase step by step makes the tone follow `pitch` exactly; multiplying a
        // changing pitch by t would bend it differently.
        phase += kTwoPi * pitch / rate;
        const double tone = std::sin(phase) * std::exp(-t / 0.07);
        // The low-pass removes most of the noise's level, hence the factor 3. The envelope comes
        // after the filter, so the burst's 12 ms decay is not smeared.
        const double burst = muffle.Process(noise.Next()) * std::exp(-t / 0.012) * 3.0;
        wave[i] = tone + burst;
    }
    return Finish("Hit", frequency, std::move(wave), 0.8);
}

AudioClipPtr Click(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Falls to 1/e every 8 ms, so after 40 ms less than 1% is left; longer clips only add
        // silence.
        const double envelope = std::exp(-t / 0.008);
        wave[i] = (std::sin(kTwoPi * 1900.0 * t) + 0.4 * std::sin(kTwoPi * 3800.0 * t)) * envelope;
    }
    return Finish("Click", frequency, std::move(wave), 0.6);
}

AudioClipPtr Jingle(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    std::vector<double> wave(n);
    // The third partial sits at 3.01 instead of 3 times the pitch, so it drifts slowly against the
    // others.
    auto bell = [](double f, double t) {
        return std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2.0 * f * t) +
               0.12 * std::sin(kTwoPi * 3.01 * f * t);
    };
    constexpr double kFirst = 987.77;    // B5
    constexpr double kSecond = 1318.51;  // E6
    constexpr double kSecondStart = 0.08;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = bell(kFirst, t) * std::exp(-t / 0.06) * std::min(1.0, t / 0.002);
        // The second note starts on its own clock while the first, then at exp(-0.08 / 0.06) or
        // about 0.26, still rings beneath it. The start is fixed, so a clip shorter than 0.08 s
        // holds only the first note.
        if (t >= kSecondStart) {
            const double u = t - kSecondStart;
            s += bell(kSecond, u) * std::exp(-u / 0.18) * std::min(1.0, u / 0.002);
        }
        wave[i] = s;
    }
    return Finish("Jingle", frequency, std::move(wave), 0.6);
}

}  // namespace engine::SoundSynth

namespace engine::SoundSynth {

AudioClipPtr GrassThud(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x6A55u);
    // Two equal low-passes in series cut the highs twice as steeply as one, leaving a dull rustle.
    // The factor 4 below lifts what remains beside the body tone.
    LowPass muffle1(320.0, rate), muffle2(320.0, rate);
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double body = Sine(70.0 + 30.0 * std::exp(-t / 0.03), t) * Strike(t, 0.004, 0.05) * 0.5;
        const double rustle = muffle2.Process(muffle1.Process(noise.Next())) * Strike(t, 0.003, 0.06) * 4.0;
        wave[i] = body + rustle;
    }
    return Finish("GrassHit", frequency, std::move(wave), 0.55);
}

AudioClipPtr WoodKnock(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x4B0Cu);
    // With q at 9 the band is only about 1250 / 9 = 139 Hz wide, so the noise click comes out with
    // a pitch of its own.
    BandPass ring(1250.0, 9.0, rate);
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double click = noise.Next() * Strike(t, 0.0005, 0.004);
        const double tone = (Sine(690.0, t) + 0.5 * Sine(1710.0, t)) * Strike(t, 0.001, 0.045);
        // The raw click is mixed in beside its filtered copy to keep a sharp edge on the start.
        wave[i] = tone + 4.0 * ring.Process(click) + 0.3 * click;
    }
    return Finish("Rim", frequency, std::move(wave), 0.7);
}

AudioClipPtr HollowDrop(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x401Eu);
    BandPass cavity(240.0, 6.0, rate);
    LowPass soften(900.0, rate);
    std::vector<double> wave(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Glides from 165 Hz down to 95 Hz; the phase is summed as in Thud so that the tone tracks
        // the glide.
        phase += kTwoPi * (95.0 + 70.0 * std::exp(-t / 0.05)) / rate;
        const double boom = std::sin(phase) * Strike(t, 0.003, 0.16);
        const double knock = soften.Process(noise.Next()) * Strike(t, 0.001, 0.02);
        // The narrow 240 Hz resonance, about 40 Hz wide, answers the short knock with a hollow
        // ring, over the longer boom.
        wave[i] = boom + 6.0 * cavity.Process(knock) + 0.6 * knock;
    }
    return Finish("Hole", frequency, std::move(wave), 0.85);
}

AudioClipPtr Whoosh(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x3005u);
    std::vector<double> wave(n);
    const double total = static_cast<double>(n) / rate;
    // A band-pass whose centre follows the swing; rebuilt every few samples.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = t / total;
        // Sweeps from 350 Hz up to 1850 Hz at mid-clip and back. The cap keeps the centre below
        // half the rate, where sin(w) stays positive. Coefficients are computed anew for each
        // sample while the four histories carry on, which BandPass, with coefficients set at
        // construction, cannot do.
        const double centre = std::min(0.45 * rate, 350.0 + 1500.0 * std::sin(std::numbers::pi * p));
        const double w = kTwoPi * centre / rate;
        const double alpha = std::sin(w) / (2.0 * 1.2);
        const double a0 = 1.0 + alpha;
        const double x = noise.Next();
        // The same formula as BandPass::Process with q = 1.2, divided by a0 here rather than
        // beforehand.
        const double y = (alpha * x - alpha * x2 + 2.0 * std::cos(w) * y1 - (1.0 - alpha) * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        // The squared sine starts at zero, reaches 0.5 at a quarter of the clip and 1 in the
        // middle.
        wave[i] = y * std::pow(std::sin(std::numbers::pi * p), 2.0);
    }
    return Finish("Whoosh", frequency, std::move(wave), 0.4);
}

AudioClipPtr CoinTick(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The upper tone is about 1.5 times the lower, a fifth above it.
        wave[i] = (Sine(2637.0, t) + 0.4 * Sine(3951.0, t)) * Strike(t, 0.001, 0.012);
    }
    return Finish("CoinTick", frequency, std::move(wave), 0.35);
}

AudioClipPtr Sparkle(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    // A rising C major arpeggio, C6 E6 G6 C7. Starts lie 0.07 s apart and decays are far longer,
    // so the notes pile up into a chord. `seconds` does not stretch them: a clip under 0.21 s
    // loses the last note.
    const std::vector<ToneNote> notes{
        {0.00, 84, 0.25, 1.0}, {0.07, 88, 0.25, 0.9}, {0.14, 91, 0.3, 0.85}, {0.21, 96, 0.45, 0.8}};
    const std::vector<double> bell{1.0, 0.3, 0.0, 0.12};
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) wave[i] = Notes(notes, static_cast<double>(i) / rate, 0.002, bell);
    return Finish("Perfect", frequency, std::move(wave), 0.6);
}

AudioClipPtr Letdown(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    // Falls from G4 to D4, about 392 Hz to 294 Hz.
    const std::vector<ToneNote> notes{{0.0, 67, 0.12, 1.0}, {0.16, 62, 0.22, 1.0}};
    const std::vector<double> soft{1.0, 0.0, 0.25, 0.0, 0.08};
    // One filter runs over the sum of the notes, so its state passes smoothly from the first into
    // the second.
    LowPass dull(1400.0, rate);
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i)
        wave[i] = dull.Process(Notes(notes, static_cast<double>(i) / rate, 0.01, soft));
    return Finish("Miss", frequency, std::move(wave), 0.45);
}

namespace {

// A brassy voice: a few odd and even harmonics through a low-pass that opens
// with the note's attack.
double Brass(double hz, double u, double length) {
    // Cuts the tail 0.3 s after the held time, where the release is down to exp(-3.75), about
    // 0.02.
    if (u < 0.0 || u > length + 0.3) return 0.0;
    const double attack = std::min(1.0, u / 0.03);
    const double release = u > length ? std::exp(-(u - length) / 0.08) : 1.0;
    const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * u) * std::min(1.0, u / 0.3);
    double s = 0.0;
    // The opening is done through harmonic weights, not a filter: brightness^(h - 1) / h. The
    // sixth harmonic starts near 0.35^5 / 6, about 0.001, and grows to 1/6 within 60 ms, while the
    // fundamental keeps weight 1.
    const double brightness = 0.35 + 0.65 * std::min(1.0, u / 0.06);
    for (int h = 1; h <= 6; ++h) s += std::pow(brightness, h - 1) / h * Sine(hz * h * vibrato, u);
    return s * attack * release;
}

}  // namespace

AudioClipPtr WinFanfare(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    struct Part {
        double start, length, midi;
    };
    // C5, E5 and G5 in turn, then C6 with E5 and G5 as a held chord. Times are fixed, and the
    // chord with its release ends at 0.42 + 0.95 + 0.3 = 1.67 s; a shorter clip cuts it.
    const std::vector<Part> parts{{0.00, 0.12, 72}, {0.14, 0.12, 76}, {0.28, 0.12, 79},
                                  {0.42, 0.95, 84}, {0.42, 0.95, 76}, {0.42, 0.95, 79}};
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = 0.0;
        for (const Part& p : parts) s += Brass(MidiHz(p.midi), t - p.start, p.length);
        wave[i] = s;
    }
    return Finish("Win", frequency, std::move(wave), 0.7);
}

AudioClipPtr LoseFanfare(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    const std::vector<double> steps{67, 66, 65, 64};
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = 0.0;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            // Steps of 0.32 s with notes held 0.26 s leave a short gap, filled by the release. The
            // last note starts at 0.96 s and ends, release included, at 1.96 s.
            const double start = 0.32 * static_cast<double>(k);
            const double length = k + 1 == steps.size() ? 0.7 : 0.26;
            const double u = t - start;
            // The last note sags a little in pitch, as a muted trumpet does.
            const double sag = k + 1 == steps.size() ? -0.4 * std::min(1.0, std::max(0.0, u) / 0.7) : 0.0;
            // The steps sound an octave below the listed notes, from G3 down to E3. The last
            // factor is a tremolo, two swings a second between 0.2 and 1.0, counted from each
            // note's own start.
            s += Brass(MidiHz(steps[k] - 12 + sag), u, length) * (0.6 + 0.4 * std::sin(kTwoPi * 2.0 * u));
        }
        wave[i] = s;
    }
    return Finish("Lose", frequency, std::move(wave), 0.6);
}

AudioClipPtr PopBlip(bool rising, int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    const double total = static_cast<double>(n) / rate;
    std::vector<double> wave(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = t / total;
        // Rises from 520 Hz towards 1220 Hz, or falls from 980 Hz towards 460 Hz, over the clip's
        // whole length, so `seconds` also sets the speed of the glide.
        const double hz = rising ? 520.0 + 700.0 * p : 980.0 - 520.0 * p;
        phase += kTwoPi * hz / rate;
        // Doubling the summed phase keeps the overtone exactly one octave up during the glide.
        wave[i] = (std::sin(phase) + 0.2 * std::sin(2.0 * phase)) * Strike(t, 0.004, 0.05);
    }
    return Finish(rising ? "PopupOpen" : "PopupClose", frequency, std::move(wave), 0.35);
}

AudioClipPtr BirdsLoop(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const std::size_t overlap = static_cast<std::size_t>(frequency / 2);
    const double rate = frequency;
    Noise noise(0xB12Du);
    // Chirp timing and pitch draw from their own generator, so changing the wind or its number of
    // draws leaves the birds where they are.
    Noise when(0xC41Bu);
    LowPass wind1(500.0, rate), wind2(500.0, rate), gust(0.3, rate);
    // Chirps: a start time, a base pitch, a count of quick notes.
    struct Chirp {
        double start, hz;
        int count;
    };
    std::vector<Chirp> chirps;
    const double total = static_cast<double>(n + overlap) / rate;
    // Covers the tail as well as the loop, since FinishLoop blends the tail into the start. The
    // braces below evaluate left to right, so the pitch is drawn before the count.
    for (double t = 0.4; t < total - 0.6; t += 0.7 + 1.1 * (0.5 + 0.5 * when.Next()))
        chirps.push_back({t, 2600.0 + 900.0 * when.Next(), 2 + static_cast<int>(2.5 + 2.5 * when.Next())});
    std::vector<double> wave(n + overlap);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two draws are taken per sample, the gust's first and the wind's next. tanh holds the
        // breeze between 0.2 and 1.0.
        const double breeze = 0.6 + 0.4 * std::tanh(20.0 * gust.Process(noise.Next()));
        double s = wind2.Process(wind1.Process(noise.Next())) * 2.0 * breeze;
        for (const Chirp& c : chirps) {
            const double u = t - c.start;
            if (u < 0.0 || u > 0.09 * c.count) continue;
            // Each note fills a 0.09 s slot and sounds for the first 0.06 s, so four notes last
            // 0.36 s. The half-sine below is zero at both ends of a note, which avoids clicks.
            const double local = std::fmod(u, 0.09);
            const double sweep = c.hz * (1.0 + 0.35 * local / 0.06);
            if (local < 0.06)
                s += 0.22 * std::sin(kTwoPi * sweep * local) * std::sin(std::numbers::pi * local / 0.06);
        }
        wave[i] = s;
    }
    return FinishLoop("Birds", frequency, std::move(wave), overlap, 0.5);
}

AudioClipPtr WavesLoop(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const std::size_t overlap = static_cast<std::size_t>(frequency);
    const double rate = frequency;
    Noise noise(0x5EA5u);
    LowPass surf1(700.0, rate), surf2(700.0, rate);
    HighPass rumbleCut(60.0, rate);
    // A whole number of waves per loop puts the tail at the same swell phase as the start it is
    // blended into. An 8 s loop has 4 s waves that break 1.4 s in.
    const double period = static_cast<double>(n) / rate / 2.0;  // two waves per loop
    std::vector<double> wave(n + overlap);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = std::fmod(t / period, 1.0);
        // Rises as the wave comes in, breaks, then hisses back out.
        const double swell = phase < 0.35 ? std::pow(phase / 0.35, 2.0) : std::exp(-(phase - 0.35) * 3.5);
        wave[i] = rumbleCut.Process(surf2.Process(surf1.Process(noise.Next()))) * (0.15 + swell);
    }
    return FinishLoop("Waves", frequency, std::move(wave), overlap, 0.5);
}

AudioClipPtr CricketsLoop(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const std::size_t overlap = static_cast<std::size_t>(frequency / 4);
    const double rate = frequency;
    Noise noise(0xC21Cu);
    LowPass hum(200.0, rate);
    // Each cricket sings trills of a few pulses, at its own pitch and pace.
    struct Cricket {
        double hz, pace, offset, gain;
    };
    // Caps the pitches at low sample rates, where they would otherwise pass half the rate and fold
    // back as lower tones.
    const double nyquistSafe = 0.42 * rate;
    const std::vector<Cricket> crickets{{std::min(4400.0, nyquistSafe), 0.9, 0.0, 1.0},
                                        {std::min(4900.0, nyquistSafe), 1.3, 0.35, 0.6},
                                        {std::min(3900.0, nyquistSafe), 1.7, 0.8, 0.45}};
    std::vector<double> wave(n + overlap);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = hum.Process(noise.Next()) * 0.6;
        for (const Cricket& c : crickets) {
            // A trill takes the first 0.2 s of each `pace` seconds, as five 0.04 s slots that
            // sound for 0.025 s. The offset moves the cycle forward: with 0.35 in a pace of 1.3
            // the cricket joins at 0.95 s. The differing paces keep the three from singing in
            // step.
            const double cycle = std::fmod(t + c.offset, c.pace);
            if (cycle > 0.2) continue;
            const double pulse = std::fmod(cycle, 0.04);
            if (pulse < 0.025)
                s += c.gain * 0.25 * std::sin(kTwoPi * c.hz * t) * std::sin(std::numbers::pi * pulse / 0.025);
        }
        wave[i] = s;
    }
    return FinishLoop("Crickets", frequency, std::move(wave), overlap, 0.45);
}

namespace {

// Voices of a crowd: noise shaped into a speech band, its loudness wandering
// slowly like the talk of many people.
std::vector<double> Murmur(std::size_t count, double rate, std::uint32_t seed, double centre) {
    Noise noise(seed);
    Noise drift(seed ^ 0x9E37u);
    BandPass voices(centre, 0.9, rate);
    BandPass formant(centre * 2.3, 2.0, rate);
    LowPass wander(1.5, rate);
    std::vector<double> wave(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = noise.Next();
        // Low-passed at 1.5 Hz the noise is tiny, so it is multiplied by 30 before tanh bounds it;
        // the level wanders between 0.4 and 1.0.
        const double level = 0.7 + 0.3 * std::tanh(30.0 * wander.Process(drift.Next()));
        wave[i] = (voices.Process(x) + 0.4 * formant.Process(x)) * level;
    }
    return wave;
}

}  // namespace

AudioClipPtr CrowdLoop(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const std::size_t overlap = static_cast<std::size_t>(frequency / 2);
    // Murmur puts its second band at 2.3 times this centre. Capped at 0.2 of the rate, that band
    // reaches at most 0.46 of it, still under the half that BandPass needs.
    std::vector<double> wave = Murmur(n + overlap, frequency, 0xC50Du, std::min(520.0, 0.2 * frequency));
    return FinishLoop("Crowd", frequency, std::move(wave), overlap, 0.45);
}

AudioClipPtr Cheer(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    // Two murmurs with different seeds and centres are layered, so the cheer sounds wider and
    // brighter than the crowd loop.
    std::vector<double> low = Murmur(n, rate, 0xCEE1u, std::min(700.0, 0.2 * rate));
    std::vector<double> high = Murmur(n, rate, 0xCEE2u, std::min(1300.0, 0.3 * rate));
    const double total = static_cast<double>(n) / rate;
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Swells in over 0.25 s, holds until 0.5 s, then decays in proportion to the clip. For 2 s
        // the time constant is 0.7 s and about 0.12 remains at the end, which Finish's fade takes
        // to zero.
        const double swell = std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.5) / (0.35 * total));
        wave[i] = (low[i] + 0.8 * high[i]) * swell;
    }
    return Finish("Cheer", frequency, std::move(wave), 0.7);
}

}  // namespace engine::SoundSynth
