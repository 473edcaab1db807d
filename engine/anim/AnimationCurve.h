#pragma once
// A curve of one number over time, made of keyframes: between two keys the
// value follows a cubic Hermite segment shaped by the keys' tangents (slopes
// in value per second). Infinite tangents hold the left key's value until the
// next key (a step). Outside the keys the curve holds its first / last value.
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
  public:
    enum class Interpolation { Linear, Smooth, Step };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends (smooth start and stop).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Keys through the points: joined by straight lines, by a smooth curve
    // (tangents from the neighbouring points, flat at the ends) or held as steps.
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points,
                                     Interpolation mode = Interpolation::Linear);

    // Inserts a key, keeping the keys sorted by time (a key at the same time is replaced).
    void AddKey(const Keyframe& key);
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    float startTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
    float endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

  private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
