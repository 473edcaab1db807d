#pragma once
// A transparent UI surface that follows the fingers pressed on it and turns
// their drags, or the arrow / A-D / W-S keys, into a motion per frame.
//
// Pointers: +1 on each press on the surface, −1 on each release (a cancelled
// press counts as a release), never below 0; back to 0 whenever the surface
// is enabled and whenever the application pauses or resumes, so a finger lost
// to the background is never counted as still down.
//
// Motion, in world units of the main camera's view: each drag notice sets
// pointerDelta = 2 × (drag delta in window pixels ÷ screen height in pixels)
// × the main camera's orthographic size (kFallbackOrthographicSize when the
// main camera is a perspective one, as the game's is, or there is none;
// nothing when the screen has no height). Once per frame (LateUpdate, after the frame's pointer notices)
// delta takes pointerDelta, with y forced to 0 while horizontalOnly, and
// pointerDelta returns to zero. When a key axis that counts is held
// ("Horizontal", and "Vertical" unless horizontalOnly) the keys win instead:
// delta = 2 × frame time (scaled) × (horizontal, vertical or 0). moved is
// true while delta is not zero. A vertical key while horizontalOnly is
// ignored, so it never hides a drag.
//
// Built by CreateAuthored under a canvas object; the composition root of the
// main scene places it (scenes/GameScenes.cpp) on a canvas below every
// screen, so buttons on top keep their taps. It reads the UI pointer notices
// only: the player's bag reads the touch list itself and never loses a touch
// to it. Main thread only.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace Vantor::InputControllers {

class SlideArea : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::DragHandler {
  public:
    // The orthographic size (half the view's height, world units) used for a
    // perspective main camera or none: an orthographic camera's starting size.
    static constexpr float kFallbackOrthographicSize = 5.0f;

    // A full-parent transparent surface named "SlideArea" under `parent`.
    static SlideArea* CreateAuthored(engine::GameObject* parent);

    bool horizontalOnly = true;

    int touchCount() const { return m_touchCount; }
    // The motion of the last drag notice not yet taken by a frame.
    glm::vec2 pointerDelta() const { return m_pointerDelta; }
    // This frame's motion.
    glm::vec2 delta() const { return m_delta; }
    bool moved() const { return m_moved; }

    // The orthographic main camera's size, else kFallbackOrthographicSize.
    static float MainCameraOrthographicSize();

    void OnEnable() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;

  private:
    int m_touchCount = 0;
    glm::vec2 m_pointerDelta{0.0f};
    glm::vec2 m_delta{0.0f};
    bool m_moved = false;
};

}  // namespace Vantor::InputControllers
