#pragma once
// Creating tweens: generic value tweens, transform shortcuts and sequences.
//
// A tween animates from the value it reads when it starts (after its delay)
// to the end value, over `duration` seconds of game time (scaled; see
// SetUnscaled), advanced once per frame at FrameStage::AfterUpdate; a tween
// created before that stage moves in the same frame. It ends exactly on its
// end value. Tweens with a target (the GameObject of a transform shortcut, or
// the object given to a generic tween) die silently when the target is
// destroyed (or its destruction is pending). Unless eased otherwise, value
// tweens use the default ease (OutQuad), punches and sequences Linear.
//
// Give the component whose members a callback or setter uses as the target,
// so the tween can never call into a destroyed object.
//
// Popping a panel in:
//   panel->transform().SetLocalScale(glm::vec3(0.8f));
//   Tweens::Scale(panel->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack);
// Main thread only; a Runtime must exist.
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

class Tweens {
  public:
    // Any value with a getter and a setter (float, vec2, vec3, vec4, quat).
    template <typename T>
    static Tween To(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                    float duration) {
        return Register(
            std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
            target);
    }
    // A number from `from` to `to`, handed to onValue every frame.
    static Tween Value(Object* target, float from, float to, float duration,
                       std::function<void(float)> onValue);
    // A colour (linear RGBA) through a getter and setter.
    static Tween Color(Object* target, std::function<glm::vec4()> getter,
                       std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration);
    // Only the alpha of a colour.
    static Tween Fade(Object* target, std::function<glm::vec4()> getter,
                      std::function<void(const glm::vec4&)> setter, float endAlpha, float duration);

    // Transform shortcuts (the target is the transform's GameObject).
    static Tween Move(Transform& transform, const glm::vec3& world, float duration);
    static Tween LocalMove(Transform& transform, const glm::vec3& local, float duration);
    // One axis of the local position (0 = x, 1 = y, 2 = z).
    static Tween LocalMoveAxis(Transform& transform, int axis, float value, float duration);
    static Tween Rotate(Transform& transform, const glm::quat& world, float duration);
    static Tween LocalRotate(Transform& transform, const glm::quat& local, float duration);
    // Turns by Euler angles (radians, applied about z, then x, then y) on top of
    // the rotation at the start; whole turns are kept (2π spins once).
    static Tween LocalRotateBy(Transform& transform, const glm::vec3& eulerRadians, float duration);
    static Tween Scale(Transform& transform, const glm::vec3& scale, float duration);
    static Tween Scale(Transform& transform, float uniformScale, float duration);
    // Punches: the value swings away by `punch` and settles back exactly on its
    // start. vibrato = number of extra swings; elasticity in [0, 1] scales the
    // swings to the other side (0: only towards the punch).
    static Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // A punch of any vector value.
    static Tween Punch(Object* target, std::function<glm::vec3()> getter,
                       std::function<void(const glm::vec3&)> setter, const glm::vec3& punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f);

    // Calls fn after `delay` seconds (a sequence holding only the call).
    static Sequence DelayedCall(Object* target, float delay, std::function<void()> fn);
    // An empty sequence; fill it in the frame it is made.
    static Sequence NewSequence(Object* target = nullptr);

    // Kills every top-level tween that targets the object (sequences holding a
    // tween of it included; a GameObject also stands for its components);
    // returns how many.
    static int Kill(Object* target, bool complete = false);
    static int Complete(Object* target);
    static int Pause(Object* target);
    static int Play(Object* target);
    static bool IsTweening(Object* target);
    static void KillAll(bool complete = false);
    // Top-level tweens alive.
    static int ActiveCount();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

  private:
    static Tween Register(std::shared_ptr<detail::TweenCore> core, Object* target);
};

}  // namespace engine
