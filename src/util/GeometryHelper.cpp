/*
 * Turns a plane vector by an angle in degrees with the standard rotation matrix and keeps the
 * result in one static buffer, which each call overwrites.
 */
#include "util/GeometryHelper.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace Vantor::Helpers {

glm::vec2 GeometryHelper::Rotate(const glm::vec2& v, float theta) {
    const float radians = glm::radians(theta);
    const float c = std::cos(radians), s = std::sin(radians);
    m_rotateVectorBuffer = {v.x * c - v.y * s, v.x * s + v.y * c};
    return m_rotateVectorBuffer;
}

}  // namespace Vantor::Helpers
