#include "util/GeometryHelper.h"

#include <cmath>

namespace Vantor::Helpers {

glm::vec2 GeometryHelper::Rotate(const glm::vec2& v, float theta) {
    const float radians = theta * 0.017453292f;
    const float c = std::cos(radians), s = std::sin(radians);
    m_rotateVectorBuffer = {v.x * c - v.y * s, v.x * s + v.y * c};
    return m_rotateVectorBuffer;
}

}  // namespace Vantor::Helpers
