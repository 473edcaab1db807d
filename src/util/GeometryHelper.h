#pragma once
// Plane geometry helpers.
#include <glm/vec2.hpp>

namespace Vantor::Helpers {

class GeometryHelper {
  public:
    // `v` turned counter-clockwise by `theta` degrees. The result is also kept
    // as the last rotation (lastRotation()) until the next call.
    static glm::vec2 Rotate(const glm::vec2& v, float theta);
    static const glm::vec2& lastRotation() { return m_rotateVectorBuffer; }

  private:
    static inline glm::vec2 m_rotateVectorBuffer{0.0f};
};

}  // namespace Vantor::Helpers
