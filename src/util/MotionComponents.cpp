/*
 * Animates objects from engine callbacks, each component working from its own fields and sharing
 * no state with the others. Awake, Start and OnEnable fill in a missing target or capture a
 * starting value that the per-frame methods rely on. Some updates add a step to the current
 * rotation, so their effect builds up, while the swaying, pulsing and scrolling ones compute a
 * fresh value from the clock and overwrite what is there. The repeated move instead hands a
 * looping tween to the engine and keeps its handle to stop it.
 */
#include "util/MotionComponents.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace Vantor::Utils {

namespace {

engine::RectTransform* UiRect(const engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>();
}

// Euler degrees (z, then x, then y, as the engine's transform tweens apply them) to a rotation.
glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first, so swapping factors changes the result as soon as two
    // angles are non-zero.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float CurveMix(const engine::AnimationCurve& curve, float speed) {
    return RepeatingMix(curve, engine::Time::time() * speed);
}

}  // namespace

void Rotate::Update() {
    // A UI rectangle only turns in its plane.
    if (engine::RectTransform* rect = UiRect(gameObject())) {
        rect->SetLocalRotation(rect->localRotation() + glm::radians(rotateAngle.z));
        return;
    }
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own, already turned axes.
    t.SetLocalRotation(t.localRotation() * EulerDegrees(rotateAngle));
}

void RotateMovement::Update() {
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    rect.SetLocalRotation(rect.localRotation() + glm::radians(rotationSpeed));
}

// The angles read here must be in the order Update rebuilds them in: glm::eulerAngles pairs with
// glm::quat(vec3), not with EulerDegrees.
void RotateYoyo::Awake() {
    if (engine::RectTransform* rect = UiRect(gameObject()))
        m_startEuler = {0.0f, 0.0f, glm::degrees(rect->localRotation())};
    else
        m_startEuler = glm::degrees(glm::eulerAngles(transform().localRotation()));
}

void RotateYoyo::Update() {
    // Measured from the stored start, so no error builds up. With start 0 and the defaults, z
    // peaks at 45 degrees when time × 5 = π/2, about 0.31 s in, and repeats about every 1.26 s.
    const float z = m_startEuler.z + offset + angle * std::sin(engine::Time::unscaledTime() * speed);
    if (engine::RectTransform* rect = UiRect(gameObject()))
        rect->SetLocalRotation(glm::radians(z));
    else
        transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(m_startEuler.x, m_startEuler.y, z))));
}

void ScaleMovement::Update() {
    // The halving makes scale the full swing: 0.1 around offset 1 runs from 0.95 to 1.05.
    const float s = offset + (scale / 2.0f) * std::sin(engine::Time::unscaledTime() * speed);
    if (engine::RectTransform* rect = UiRect(gameObject())) {
        rect->SetLocalScale({s, s});
    } else {
        const glm::vec3 current = transform().localScale();
        transform().SetLocalScale({s, s, current.z});
    }
}

void Autorotate::Update() {
    // Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second
    // over a 0.02 s frame is a 1.8 degree step.
    const glm::quat step = EulerDegrees(rotationSpeed * engine::Time::deltaTime());
    engine::Transform& t = transform();
    if (localSpace)
        t.SetLocalRotation(t.localRotation() * step);
    else
        t.SetRotation(t.rotation() * step);
}

void AutoAnimateColor::Awake() {
    if (!img) img = gameObject().GetComponent<engine::UIImage>();
}
void AutoAnimateColor::Update() {
    // A mix of 0 gives colors[0] and 1 gives colors[1]; the blend itself does not clamp.
    if (engine::UIImage* image = img.Get())
        image->SetColor(colors[0] + (colors[1] - colors[0]) * CurveMix(curve, speed));
}

void AutoAnimateTextColor::Awake() {
    if (!text) text = gameObject().GetComponent<engine::Text>();
}
void AutoAnimateTextColor::Update() {
    if (engine::Text* t = text.Get())
        t->SetColor(colors[0] + (colors[1] - colors[0]) * CurveMix(curve, speed));
}

void AutoAnimateTextAlpha::Awake() {
    if (!text) text = gameObject().GetComponent<engine::Text>();
    // Captured once, so a text assigned after Awake is drawn with the white default of
    // m_startColor.
    if (engine::Text* t = text.Get()) m_startColor = t->color();
}
void AutoAnimateTextAlpha::Update() {
    engine::Text* t = text.Get();
    if (!t) return;
    glm::vec4 color = m_startColor;
    // With the default alphas 1 and 0, a mix of 0.25 gives 0.75. The whole colour is written back,
    // so colour changes made elsewhere are overwritten.
    color.a = alphas[0] + (alphas[1] - alphas[0]) * CurveMix(curve, speed);
    t->SetColor(color);
}

void AutoMoveGameObject::OnEnable() {
    engine::GameObject* target = m_target ? m_target.Get() : &gameObject();
    // A move still running from an earlier enable would compete with the new one for the same
    // position.
    m_move.Kill();
    const glm::vec3 from = m_localPoses[0], to = m_localPoses[1];
    if (engine::RectTransform* rect = UiRect(*target)) {
        rect->SetAnchoredPosition(glm::vec2(from));
        m_move = engine::UiTweens::AnchorPos(*rect, glm::vec2(to), m_duration);
    } else {
        engine::Transform& t = target->transform();
        t.SetLocalPosition(from);
        m_move = engine::Tweens::LocalMove(t, to, m_duration);
    }
    // Each loop starts again from the first position; the delay comes once, before the first.
    m_move.SetDelay(m_delay).SetEase(m_ease).SetLoops(-1, engine::LoopType::Restart);
}

void LookAt::Start() {
    if (!m_target)
        if (engine::Camera* camera = engine::Camera::main()) m_target = &camera->gameObject();
}

void LookAt::LateUpdate() {
    engine::GameObject* target = m_target.Get();
    if (!target) return;
    engine::Transform& t = transform();
    const glm::vec3 direction = target->transform().position() - t.position();
    // The dot product is a squared length, so this skips distances under 1e-6, where there is no
    // usable direction to face.
    if (glm::dot(direction, direction) < 1e-12f) return;
    t.SetRotation(engine::LookRotation(direction));
}

void RawImgScroll::Awake() {
    if (!_img) _img = gameObject().GetComponent<engine::UIImage>();
}
void RawImgScroll::Update() {
    engine::UIImage* image = _img.Get();
    if (!image) return;
    glm::vec4 window = image->uvRect();
    // Only the window's position is replaced; z and w keep their values. At speed 2 the offset
    // after 3 s is 6, not wrapped here.
    window.x = engine::Time::unscaledTime() * scroolSpeedX;
    window.y = engine::Time::unscaledTime() * scroolSpeedY;
    image->SetUVRect(window);
}

}  // namespace Vantor::Utils
