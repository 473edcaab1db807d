#pragma once
// Where a root canvas lies on the window: the canvas's reference rectangle
// (canvas units, origin at its bottom-left corner) is stretched onto `rect`
// (window pixels, origin at the window's bottom-left corner). Canvas.h says
// how the rectangle is chosen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct CanvasMapping {
    glm::vec4 rect{0.0f};   // x, y of the bottom-left corner, width, height
    glm::vec2 scale{1.0f};  // window pixels per canvas unit along x and along y

    glm::vec2 offset() const { return {rect.x, rect.y}; }
    glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return offset() + canvasPoint * scale; }
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const { return (screenPoint - offset()) / scale; }
    // An axis-aligned canvas rectangle (x, y, width, height) in window pixels.
    glm::vec4 RectToScreen(const glm::vec4& canvasRect) const {
        return {ToScreen({canvasRect.x, canvasRect.y}), glm::vec2(canvasRect.z, canvasRect.w) * scale};
    }
};

}  // namespace engine
