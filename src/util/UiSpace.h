#pragma once
// Positions of UI rectangles in canvas units ("UI world" positions): where a
// rectangle's pivot is on its canvas, and the anchored position that puts it
// at a given canvas point, so effects can fly between rectangles of different
// parents.
#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

namespace Vantor::Utils {

// The canvas point of the rectangle's pivot.
glm::vec2 UiWorldPosition(const engine::RectTransform& rect);
// The anchored position that puts the rectangle's pivot on `canvasPoint`
// under its current parent, anchors and pivot.
glm::vec2 AnchoredPositionFor(const engine::RectTransform& rect, glm::vec2 canvasPoint);

}  // namespace Vantor::Utils
