#pragma once
// The scene's one reader of the slide surface: moveDelta is the slide area's
// delta of this frame × sensitivity (zero without a slide area), isMoving is
// true while at least one pointer is down on it. A single instance
// (Singleton base: a second one destroys its object; the instance is cleared
// when destroyed). The composition root of the main scene creates it and sets
// slideArea. Nothing in the game moves by it yet: the throw reads the bag's
// own swipe. Units: those of SlideArea::delta. Main thread only.
#include <glm/vec2.hpp>

#include "base/Singleton.h"
#include "engine/core/Object.h"
#include "ui/SlideArea.h"

namespace Vantor::InputControllers {

class InputManager : public Vantor::Singleton<InputManager> {
  public:
    engine::Ref<SlideArea> slideArea;
    float sensitivity = 1.0f;

    glm::vec2 moveDelta() const;
    bool isMoving() const;
};

}  // namespace Vantor::InputControllers
