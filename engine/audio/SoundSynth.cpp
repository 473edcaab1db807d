#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace engine::SoundSynth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: a fixed noise sequence per generator.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483647.5 - 1.0;  // [-1, 1]
    }

  private:
    std::uint32_t m_state;
};

// Band-pass biquad (constant peak gain), from the usual cookbook formulas.
class BandPass {
  public:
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
    LowPass(double cutoff, double rate) : m_k(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}
    double Process(double x) { return m_y += (x - m_y) * m_k; }

  private:
    double m_k;
    double m_y = 0.0;
};

std::size_t FrameCount(int frequency, double seconds) {
    return static_cast<std::size_t>(std::max(1.0, std::round(std::max(seconds, 0.0) * frequency)));
}

// Short fades at both ends (no click), then scaled to the wanted peak.
AudioClipPtr Finish(std::string name, int frequency, std::vector<double> wave, double peak) {
    const std::size_t n = wave.size();
    const std::size_t fadeIn = std::min(n / 2, static_cast<std::size_t>(frequency / 1000));  // 1 ms
    const std::size_t fadeOut = std::min(n / 2, static_cast<std::size_t>(frequency / 200));  // 5 ms
    for (std::size_t i = 0; i < fadeIn; ++i) wave[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        wave[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    double largest = 0.0;
    for (double s : wave) largest = std::max(largest, std::fabs(s));
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(wave[i] * scale);
    return AudioClip::FromSamples(std::move(name), 1, frequency, std::move(samples));
}

}  // namespace

AudioClipPtr WoodSlide(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    Noise noise(0x51DEu);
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
        const double slowing = std::pow(1.0 - t / total, 1.6);
        const double texture = 0.7 + 0.3 * std::tanh(4.0 * grainSmooth.Process(grain.Next()));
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
        phase += kTwoPi * pitch / rate;
        const double tone = std::sin(phase) * std::exp(-t / 0.07);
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
        const double envelope = std::exp(-t / 0.008);
        wave[i] = (std::sin(kTwoPi * 1900.0 * t) + 0.4 * std::sin(kTwoPi * 3800.0 * t)) * envelope;
    }
    return Finish("Click", frequency, std::move(wave), 0.6);
}

AudioClipPtr Jingle(int frequency, double seconds) {
    const std::size_t n = FrameCount(frequency, seconds);
    const double rate = frequency;
    std::vector<double> wave(n);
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
        if (t >= kSecondStart) {
            const double u = t - kSecondStart;
            s += bell(kSecond, u) * std::exp(-u / 0.18) * std::min(1.0, u / 0.002);
        }
        wave[i] = s;
    }
    return Finish("Jingle", frequency, std::move(wave), 0.6);
}

}  // namespace engine::SoundSynth
