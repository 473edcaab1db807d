/*
 * Reads the slide area anew on each call; without one the answers are zero movement and not
 * moving.
 */
#include "ui/InputManager.h"

namespace Vantor::InputControllers {

glm::vec2 InputManager::moveDelta() const {
    const SlideArea* area = slideArea.Get();
    return area ? area->delta() * sensitivity : glm::vec2(0.0f);
}

bool InputManager::isMoving() const {
    const SlideArea* area = slideArea.Get();
    return area && area->touchCount() > 0;
}

}  // namespace Vantor::InputControllers
