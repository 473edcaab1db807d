#pragma once
// Easing curves by their usual names.
//
// An easing curve maps the linear progress t of a tween (0 at its start, 1 at
// its end) to the eased progress used to mix the start and end values. Every
// curve gives exactly 0 at t = 0 and exactly 1 at t = 1; in between the Back
// and Elastic curves overshoot outside [0, 1].
//
// The Back curves take an overshoot (1.70158, the default, gives the classic
// 10 % swing); the Elastic curves take an amplitude (default 1; values below 1
// count as 1) and a period (0 picks the classic 0.3, or 0.45 for InOutElastic).
// A negative overshootOrAmplitude asks for the curve's default.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Unset,  // use the tween's default (see Tweens::SetDefaultEase)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kCurveDefault = -1.0f;

// Eased progress for linear progress t (clamped to [0, 1]). `overshootOrAmplitude`
// is the Back overshoot or the Elastic amplitude; other curves ignore both.
// Unset evaluates as Linear.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kCurveDefault, float period = 0.0f);

// The standard name ("OutBack"); "Unset" for Unset.
std::string_view EaseName(Ease ease);
// Parses a name, ignoring case, '-', '_' and spaces ("OutBack", "out-back",
// "out_back"); "quadratic" is accepted for "quad". Empty when unknown.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
