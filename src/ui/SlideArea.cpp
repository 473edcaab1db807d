/*
 * Collects pointer notices as they come and settles them into one motion per frame. OnDrag leaves
 * its result in m_pointerDelta; LateUpdate picks between that and the keys, publishes m_delta and
 * m_moved, and empties m_pointerDelta for the next frame.
 */
#include "ui/SlideArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Screen.h"

namespace Vantor::InputControllers {

SlideArea* SlideArea::CreateAuthored(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create("SlideArea", parent);
    engine::RectTransform::Of(*object).Stretch();
    // Invisible, but it catches the pointers that no screen above it takes.
    object->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    return object->AddComponent<SlideArea>();
}

float SlideArea::MainCameraOrthographicSize() {
    // A perspective main camera (the game's) has no box to measure: its view
    // counts as an orthographic camera's starting size.
    const engine::Camera* camera = engine::Camera::main();
    return camera && camera->orthographic ? camera->orthographicSize : kFallbackOrthographicSize;
}

void SlideArea::OnEnable() {
    m_touchCount = 0;
}

void SlideArea::OnApplicationPause(bool /*paused*/) {
    m_touchCount = 0;
    m_pointerDelta = glm::vec2(0.0f);
}

void SlideArea::OnPointerDown(const engine::PointerEventData& /*event*/) {
    ++m_touchCount;
}

void SlideArea::OnPointerUp(const engine::PointerEventData& /*event*/) {
    // A finger held across a pause is released after the count went back to 0; the clamp keeps
    // that release from making it negative.
    m_touchCount = std::max(0, m_touchCount - 1);
}

void SlideArea::OnDrag(const engine::PointerEventData& event) {
    const int height = engine::Screen::height();
    if (height <= 0) return;
    // A 108 pixel drag on a 1080 pixel high screen at size 5 gives 2 × 0.1 × 5 = 1 unit. The value
    // is assigned, not added, so the last notice before LateUpdate wins.
    m_pointerDelta = 2.0f * (event.delta / static_cast<float>(height)) * MainCameraOrthographicSize();
}

void SlideArea::LateUpdate() {
    const glm::vec2 keys{engine::Input::GetAxisRaw("Horizontal"),
                         horizontalOnly ? 0.0f : engine::Input::GetAxisRaw("Vertical")};
    if (keys != glm::vec2(0.0f)) {
        m_delta = 2.0f * engine::Time::deltaTime() * keys;
    } else {
        m_delta = m_pointerDelta;
        if (horizontalOnly) m_delta.y = 0.0f;
    }
    // Cleared even when the keys won, so the drag they overrode does not surface a frame later.
    m_pointerDelta = glm::vec2(0.0f);
    m_moved = m_delta != glm::vec2(0.0f);
}

}  // namespace Vantor::InputControllers
