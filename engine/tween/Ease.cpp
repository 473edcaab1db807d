/*
 * Turns linear tween progress into eased progress and converts easing names to and from the enum.
 * EvaluateEase settles the end points and the default parameters first, then runs one closed
 * formula per curve, with helpers for the bounce arcs and the elastic phase. Name lookup goes
 * through a table indexed by the enum's value, in both directions.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness whose lowest points rise: 0, 0.75, 0.9375, 0.984375.
// Neighbouring arcs meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second
// gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift of the elastic sine so the curve meets its end points.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};
// The shift makes amplitude * sin(-shift * 2 pi / period) equal -1, which cancels the +1 in
// OutElastic at t = 0. Amplitude 2 gives asin(0.5), a shift of period / 12.
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    const float p = period > 0.0f ? period : defaultPeriod;
    // Below 1, asin would get an argument outside its domain; a quarter period is also what the
    // general formula gives at exactly 1.
    if (amplitude < 1.0f) return {1.0f, p, p / 4.0f};
    return {amplitude, p, p / kTwoPi * std::asin(1.0f / amplitude)};
}

// The order must match the Ease enumerators, because EaseName indexes with the enum value and
// ParseEase casts the index back.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};

// Separators go first, so "In-Quadratic" becomes "inquadratic" and then "inquad".
std::string Normalise(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // tolower is undefined for negative values other than EOF, which a plain char may hold,
        // hence the unsigned cast.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (auto at = out.find("quadratic"); at != std::string::npos) out.replace(at, 9, "quad");
    return out;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Returning here makes the ends exact: the InExpo formula alone would give 2^-10, about 0.001,
    // at t = 0. It also keeps the square roots of the Circ curves within their domain.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const bool byDefault = overshootOrAmplitude < 0.0f;
    const float s = byDefault ? kDefaultOvershoot : overshootOrAmplitude;  // Back overshoot
    const float amplitude = byDefault ? 1.0f : overshootOrAmplitude;       // Elastic amplitude
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // The same as 1 - (1 - t)^2, so t = 0.5 gives 0.75.
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half, so the curve continues from 0.5 up to 1; t
            // = 0.75 gives u = -0.5 and 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            // An even power loses the sign of u, so it is subtracted from 1; the odd powers of
            // Cubic and Quint stay negative and are added.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at t = 0.5, where the exponent is 0.
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: {
            const auto e = Elastic(amplitude, period, 0.3f);
            const float u = t - 1.0f;
            // At u = 0 the sine is -1 / amplitude, so the leading minus brings the curve to 1.
            return -(e.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - e.shift) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            const auto e = Elastic(amplitude, period, 0.3f);
            return e.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.shift) * kTwoPi / e.period) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            const auto e = Elastic(amplitude, period, 0.45f);
            const float u = 2.0f * t - 1.0f;
            // At u = 0 amplitude * wave is -1, so both halves below meet at 0.5.
            const float wave = std::sin((u - e.shift) * kTwoPi / e.period);
            if (u < 0.0f) return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * u) * wave;
            return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            // Negative until t = s / (s + 1), about 0.63 for the default overshoot, with a lowest
            // value of about -0.1 near t = 0.42.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the swing; the larger factor, about
            // 2.59 by default, brings it back to roughly 0.1.
            const float k = s * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((k + 1.0f) * u - k);
            const float w = u - 2.0f;
            return 0.5f * (w * w * ((k + 1.0f) * w + k) + 2.0f);
        }
        case Ease::InBounce:
            // OutBounce turned around in both time and value, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A negative enum value converts to a huge index, so this one comparison covers both ends.
    return index < kNames.size() ? kNames[index] : std::string_view("Unset");
}

std::optional<Ease> ParseEase(std::string_view name) {
    const std::string wanted = Normalise(name);
    // An empty name, or one made only of separators, normalizes to an empty string and matches no
    // entry.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (Normalise(kNames[i]) == wanted) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
