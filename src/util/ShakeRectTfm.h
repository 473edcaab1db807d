#pragma once
// Shakes a UI rectangle sideways once (a money block refusing a purchase).
//
// Shake(): t runs from 0 to 1 at `speed` per second of game time and every
// frame x = start x + shakeXCurve(t) × force; y stays. Shaking again during
// a shake restarts the curve from 0 in the same run (never two at once). The
// start position is read when the component is created and restored each
// time it is enabled, so a shake cut short never leaves the block off place.
// Main thread only.
#include <glm/vec2.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Vantor::Utils {

class ShakeRectTfm : public engine::Component {
  public:
    // Editor fields (the rectangle defaults to the object's own).
    engine::Ref<engine::RectTransform> rect;
    // Swings left and right, dying out, and back to 0 at t = 1.
    engine::AnimationCurve shakeXCurve = engine::AnimationCurve::FromPoints(
        {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.3f, -0.8f}, {0.5f, 0.5f}, {0.7f, -0.3f}, {0.9f, 0.1f}, {1.0f, 0.0f}},
        engine::AnimationCurve::Interpolation::Smooth);
    float force = 20.0f;  // UI units at the curve's peak
    float speed = 2.0f;   // shakes per second
    float t = 0.0f;

    void Shake();
    bool isShaking() const { return m_shaking; }
    const glm::vec2& startPosition() const { return m_startPosition; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { m_shaking = false; }

  private:
    engine::Coroutine ShakeRoutine();

    glm::vec2 m_startPosition{0.0f};
    bool m_shaking = false;
};

}  // namespace Vantor::Utils
