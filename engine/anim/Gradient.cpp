/*
 * Sorts colour keys by time and blends the two around the requested time.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::initializer_list<Key> keys) : Gradient(std::vector<Key>(keys)) {}

Gradient::Gradient(std::vector<Key> keys) : m_keys(std::move(keys)) {
    // Evaluate's binary search needs sorted keys. Stability keeps keys of equal time in the given
    // order, which makes a hard colour step.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Gradient Gradient::Between(const glm::vec4& from, const glm::vec4& to) {
    return Gradient({{0.0f, from}, {1.0f, to}});
}

glm::vec4 Gradient::Evaluate(float time) const {
    if (m_keys.empty()) return glm::vec4(1.0f);
    if (time <= m_keys.front().time) return m_keys.front().color;
    if (time >= m_keys.back().time) return m_keys.back().color;
    // The checks above guarantee a key on both sides. Between keys at 0.2 and 0.6, time 0.3 gives
    // f = 0.25.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.color * (1.0f - f) + b.color * f;
}

}  // namespace engine
