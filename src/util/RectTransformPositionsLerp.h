#pragma once
// Slides a UI rectangle between authored positions (a bar sliding in and out,
// a star between two places).
//
// SetPos(index, false) glides the anchored position to m_poses[index]: every
// frame it closes clamp01(m_damp × frame time) of the remaining distance and
// snaps once within m_minOffsetToValidate. Asking for another index during a
// glide retargets it; asking for the current one does nothing. SetPos(index,
// true) jumps at once, whatever the index. A glide cut short by disabling the
// object snaps to its target; an object that is not active jumps instead of
// gliding. Game time. Main thread only.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Vantor::Utils {

class RectTransformPositionsLerp : public engine::Component {
  public:
    // Editor fields (the rectangle defaults to the object's own).
    engine::Ref<engine::RectTransform> m_rect;
    std::vector<glm::vec2> m_poses;
    float m_damp = 3.0f;
    float m_minOffsetToValidate = 0.05f;

    void SetPos(int index, bool instant);
    int currentIndex() const { return m_currentIndex; }
    bool isGliding() const { return m_gliding; }

    void Awake() override;
    void OnDisable() override;

  private:
    engine::Coroutine Glide();
    bool ValidIndex(int index) const;
    void Snap();

    int m_currentIndex = -1;
    bool m_gliding = false;
    engine::CoroutineHandle m_glide;
};

}  // namespace Vantor::Utils
