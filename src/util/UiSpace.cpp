/*
 * Converts between a rectangle's place and canvas units, using its own layout in one direction and
 * its parent's in the other.
 */
#include "util/UiSpace.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::Utils {

glm::vec2 UiWorldPosition(const engine::RectTransform& rect) {
    return rect.layout().ToCanvas({0.0f, 0.0f});
}

glm::vec2 AnchoredPositionFor(const engine::RectTransform& rect, glm::vec2 canvasPoint) {
    const engine::RectTransform* parent = rect.parentRect();
    const engine::RectLayout parentLayout =
        parent ? parent->layout() : engine::Canvas::RootLayout(engine::Canvas::kReferenceResolution);
    const glm::vec2 anchorPoint = rect.anchorMin() + (rect.anchorMax() - rect.anchorMin()) * rect.pivot();
    // Per axis: local point 300, parent minimum -200, size 400 and anchor point 0.5 give 300 + 200
    // - 200 = 300.
    return parentLayout.ToLocal(canvasPoint) - parentLayout.localMin() - parentLayout.size * anchorPoint;
}

}  // namespace Vantor::Utils
