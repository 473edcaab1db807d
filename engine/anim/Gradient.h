#pragma once
// A colour (linear RGBA, straight alpha) over a 0..1 time, mixed linearly
// between keys and held beyond the first and last key. Used for colour over a
// particle's life and by colour animations.
#include <initializer_list>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Gradient {
  public:
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    Gradient() = default;  // white throughout
    Gradient(std::initializer_list<Key> keys);
    explicit Gradient(std::vector<Key> keys);
    // Two keys: `from` at 0 and `to` at 1.
    static Gradient Between(const glm::vec4& from, const glm::vec4& to);

    glm::vec4 Evaluate(float time) const;
    const std::vector<Key>& keys() const { return m_keys; }

  private:
    std::vector<Key> m_keys;
};

}  // namespace engine
