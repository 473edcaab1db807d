#pragma once
// Clips everything drawn below its object to its RectTransform rectangle (the
// axis-aligned bounds on the window), and stops pointers outside it from
// reaching the graphics below. Nested masks intersect. Main thread only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class RectMask : public Component {
  public:
    // Clip rectangle for graphics on `object` (window pixels: x, y, width,
    // height; negative width: no clipping), from the enabled masks above it.
    static glm::vec4 ClipAt(const GameObject& object);
    // Intersection of two clip rectangles (either may be "no clipping").
    static glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b);
    static bool Inside(const glm::vec4& clip, glm::vec2 screenPoint);
};

}  // namespace engine
