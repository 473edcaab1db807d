#pragma once
// Curves that repeat: the motion components evaluate their curves at an
// ever-growing game time, so a pulse authored over one period (keys from 0 to
// 1 s) must repeat past its last key rather than hold it.
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationCurve.h"

namespace Vantor::Utils {

// The curve at `time` wrapped into [startTime, endTime) of its keys; a curve
// of one key (or none) is evaluated as is.
inline float EvaluateRepeating(const engine::AnimationCurve& curve, float time) {
    const float start = curve.startTime();
    const float period = curve.endTime() - start;
    if (!(period > 0.0f)) return curve.Evaluate(time);
    float offset = std::fmod(time - start, period);
    if (offset < 0.0f) offset += period;
    return curve.Evaluate(start + offset);
}

// The repeating curve at `time` kept within [0, 1]: the mix between two values.
inline float RepeatingMix(const engine::AnimationCurve& curve, float time) {
    return std::clamp(EvaluateRepeating(curve, time), 0.0f, 1.0f);
}

// One beat: up from 0 to 1 and back to 0 over a second, smoothly.
inline engine::AnimationCurve PulseCurve() {
    return engine::AnimationCurve::FromPoints({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}},
                                              engine::AnimationCurve::Interpolation::Smooth);
}

}  // namespace Vantor::Utils
