#pragma once
// Small components that keep an object moving while it is active: turning,
// swaying, pulsing, colour and alpha cycles, a back-and-forth move, facing
// the camera and a scrolling texture. They hold no game rules; templates
// attach them and set their fields.
//
// "Every frame" is once per rendered frame (LateUpdate where a frame's other
// changes must be seen first). Game time unless unscaled time is named.
// Curves are evaluated at time × speed and repeat over the span of their keys
// (CurveWrap.h). A UI object (one with a RectTransform) is turned and scaled
// through its RectTransform, any other object through its Transform.
// Main thread only.
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "util/CurveWrap.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Utils {

// Turns by rotateAngle (Euler degrees, about its own axes) every frame: a
// per-frame step, so the speed follows the frame rate.
class Rotate : public engine::Component {
  public:
    glm::vec3 rotateAngle{0.0f};
    void Update() override;
};

// Turns its UI rectangle by rotationSpeed degrees (counter-clockwise) every frame.
class RotateMovement : public engine::Component {
  public:
    float rotationSpeed = 0.1f;
    void Update() override;
};

// Sways about z: angle = start + offset + angle × sin(unscaled time × speed), degrees.
class RotateYoyo : public engine::Component {
  public:
    float speed = 5.0f;
    float angle = 45.0f;
    float offset = 0.0f;
    void Awake() override;
    void Update() override;

  private:
    glm::vec3 m_startEuler{0.0f};  // degrees
};

// Breathes: x and y scale = offset + (scale ÷ 2) × sin(unscaled time × speed).
class ScaleMovement : public engine::Component {
  public:
    float speed = 5.0f;
    float scale = 0.1f;
    float offset = 1.0f;
    void Update() override;
};

// Spins at rotationSpeed degrees per second per axis, in local or world space.
class Autorotate : public engine::Component {
  public:
    glm::vec3 rotationSpeed{0.0f};
    bool localSpace = true;
    void Update() override;
};

// Cycles an image's colour between two colours along a curve.
class AutoAnimateColor : public engine::Component {
  public:
    engine::Ref<engine::UIImage> img;  // defaults to the object's own
    std::array<glm::vec4, 2> colors{glm::vec4(1.0f), glm::vec4(1.0f)};
    engine::AnimationCurve curve = PulseCurve();
    float speed = 1.0f;
    void Awake() override;
    void Update() override;
};

// The same for a text.
class AutoAnimateTextColor : public engine::Component {
  public:
    engine::Ref<engine::Text> text;  // defaults to the object's own
    std::array<glm::vec4, 2> colors{glm::vec4(1.0f), glm::vec4(1.0f)};
    engine::AnimationCurve curve = PulseCurve();
    float speed = 1.0f;
    void Awake() override;
    void Update() override;
};

// Cycles only a text's alpha; its colour stays the one it had at creation.
class AutoAnimateTextAlpha : public engine::Component {
  public:
    engine::Ref<engine::Text> text;  // defaults to the object's own
    std::array<float, 2> alphas{1.0f, 0.0f};
    engine::AnimationCurve curve = PulseCurve();
    float speed = 1.0f;
    void Awake() override;
    void Update() override;

  private:
    glm::vec4 m_startColor{1.0f};
};

// Moves an object from one local position to another over and over: on
// enable it jumps to the first, waits m_delay, glides to the second over
// m_duration, and starts again from the first. Disabling stops it. A UI
// target moves its anchored position (x, y), any other its local position.
class AutoMoveGameObject : public engine::Component {
  public:
    float m_delay = 0.0f;
    float m_duration = 0.5f;
    engine::Ease m_ease = engine::Ease::Linear;
    engine::Ref<engine::GameObject> m_target;  // defaults to its own object
    std::array<glm::vec3, 2> m_localPoses{glm::vec3(0.0f), glm::vec3(0.0f)};
    void OnEnable() override;
    void OnDisable() override { m_move.Kill(); }

  private:
    engine::Tween m_move;
};

// Faces a target every frame (the main camera, taken when it starts, unless set).
class LookAt : public engine::Component {
  public:
    engine::Ref<engine::GameObject> m_target;
    void Start() override;
    void LateUpdate() override;
};

// Scrolls an image's texture window: its position = unscaled time × speed per axis.
class RawImgScroll : public engine::Component {
  public:
    engine::Ref<engine::UIImage> _img;  // defaults to the object's own
    float scroolSpeedX = 2.0f;
    float scroolSpeedY = 2.0f;
    void Awake() override;
    void Update() override;
};

}  // namespace Vantor::Utils
