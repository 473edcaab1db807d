/*
 * Evaluates keyframe curves and derives tangents for curves given as plain points. The factories
 * all end in the constructor, which sorts the keys, and AddKey inserts in place, so Evaluate can
 * find its segment by binary search. The interpolation mode is not stored: it survives only as
 * tangents, with infinity marking a step.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) {
    // With a single key, the end checks in Evaluate return its value before any segment is looked
    // for.
    return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return FromPoints({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

// Zero slopes at both ends give the s-shaped blend 3s² - 2s³: a quarter of the way in time, the
// value has covered only about 0.16 of the distance.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points,
                                          Interpolation mode) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    // Slopes are taken between neighbours by index, so the points must be in time order first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    const std::size_t n = keys.size();
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = keys[b].time - keys[a].time;
        // Two points at the same time get slope 0 instead of a division by zero.
        return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        switch (mode) {
            case Interpolation::Linear:
                keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
                keys[i].outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
                break;
            case Interpolation::Smooth: {
                // The slope joins the two neighbours and skips the point itself: for (0, 0), (1,
                // 2), (3, 3) the middle key gets 3 / 3 = 1.
                const float m = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
                keys[i].inTangent = keys[i].outTangent = m;
                break;
            }
            case Interpolation::Step:
                keys[i].inTangent = keys[i].outTangent = std::numeric_limits<float>::infinity();
                break;
        }
    }
    return AnimationCurve(std::move(keys));
}

// Only this key changes; the neighbours' tangents are not recomputed, so the caller supplies
// slopes that suit them.
void AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) {
        *it = key;
        return;
    }
    m_keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The checks above leave a time strictly between the first and last key, so both next and the
    // key before it exist.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1, hence the factor dt. From (0, 0) to (2, 4)
    // with slopes of 2, time 1 gives 0.5 + 2 - 0.5 = 2, on the straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
