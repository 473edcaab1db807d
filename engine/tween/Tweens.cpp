/*
 * Builds tweens by wrapping getters and setters in lambdas, and controls running tweens in bulk by
 * target. Register gives a core its target and hands ownership to the current TweenManager, so
 * dropping a handle does not stop the tween. The transform functions capture a plain Transform
 * pointer and name its GameObject as target, which is how the tween ends when that object goes.
 * Bulk calls act on top-level tweens, so a nested tween is reached through its sequence.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenManager;

namespace {

// Angles are in radians. Read from right to left, the turn about z applies first, then x, then y.
glm::quat EulerZXY(const glm::vec3& e) {
    return glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(e.z, glm::vec3(0, 0, 1));
}

// A sequence matches when a tween nested in it has the target, and fn then acts on the whole
// sequence. A null target matches nothing rather than everything.
template <typename Fn>
int ForTweensOf(Object* target, Fn&& fn) {
    if (!target) return 0;
    const ObjectId id = target->instanceId();
    // A copy, because fn may run callbacks that register new tweens.
    auto snapshot = TweenManager::Current().tweens();
    int count = 0;
    for (const auto& t : snapshot) {
        if (t->killed || t->parent || !t->Involves(id)) continue;
        if (t->TargetsGone()) {
            t->killed = true;  // dies with its target, silently
            continue;
        }
        fn(*t);
        ++count;
    }
    return count;
}

}  // namespace

Tween Tweens::Register(std::shared_ptr<detail::TweenCore> core, Object* target) {
    core->target = Ref<Object>(target);
    core->hasTarget = target != nullptr;
    std::weak_ptr<detail::TweenCore> weak = core;
    TweenManager::Current().Add(std::move(core));
    return Tween(weak);
}

Tween Tweens::Value(Object* target, float from, float to, float duration,
                    std::function<void(float)> onValue) {
    // Shared by getter and setter, this stands in for an animated property and holds `from` until
    // the first step.
    auto current = std::make_shared<float>(from);
    return To<float>(
        target, [current] { return *current; },
        [current, onValue = std::move(onValue)](const float& v) {
            *current = v;
            if (onValue) onValue(v);
        },
        to, duration);
}

Tween Tweens::Color(Object* target, std::function<glm::vec4()> getter,
                    std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration) {
    return To<glm::vec4>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Fade(Object* target, std::function<glm::vec4()> getter,
                   std::function<void(const glm::vec4&)> setter, float endAlpha, float duration) {
    return To<float>(
        target, [getter] { return getter().a; },
        [getter, setter = std::move(setter)](const float& a) {
            // Reading the colour again at each step keeps changes made to red, green and blue
            // during the fade.
            glm::vec4 c = getter();
            c.a = a;
            setter(c);
        },
        endAlpha, duration);
}

Tween Tweens::Move(Transform& transform, const glm::vec3& world, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>(
        &t->gameObject(), [t] { return t->position(); }, [t](const glm::vec3& v) { t->SetPosition(v); },
        world, duration);
}

Tween Tweens::LocalMove(Transform& transform, const glm::vec3& local, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>(
        &t->gameObject(), [t] { return t->localPosition(); },
        [t](const glm::vec3& v) { t->SetLocalPosition(v); }, local, duration);
}

Tween Tweens::LocalMoveAxis(Transform& transform, int axis, float value, float duration) {
    Transform* t = &transform;
    const int a = std::clamp(axis, 0, 2);
    return To<float>(
        &t->gameObject(), [t, a] { return t->localPosition()[a]; },
        [t, a](const float& v) {
            // Reading the whole position again lets tweens on other axes of the same transform run
            // at the same time.
            glm::vec3 p = t->localPosition();
            p[a] = v;
            t->SetLocalPosition(p);
        },
        value, duration);
}

// Quaternions are blended with slerp along the shorter arc, so a turn of 270 degrees goes 90
// degrees the other way. Incremental loops repeat like Restart here.
Tween Tweens::Rotate(Transform& transform, const glm::quat& world, float duration) {
    Transform* t = &transform;
    return To<glm::quat>(
        &t->gameObject(), [t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); },
        world, duration);
}

Tween Tweens::LocalRotate(Transform& transform, const glm::quat& local, float duration) {
    Transform* t = &transform;
    return To<glm::quat>(
        &t->gameObject(), [t] { return t->localRotation(); },
        [t](const glm::quat& q) { t->SetLocalRotation(q); }, local, duration);
}

// Tweening angles allows full turns: an end of 2 pi about y goes once round, where LocalRotate
// would see no change. It relies on the order in TweenCore::Start: the getter reads zero angles,
// then OnStart stores the current rotation before the first setter call uses it.
Tween Tweens::LocalRotateBy(Transform& transform, const glm::vec3& eulerRadians, float duration) {
    Transform* t = &transform;
    // The angles turned so far are tweened; the rotation is the start rotation turned by them.
    auto state = std::make_shared<std::pair<glm::vec3, glm::quat>>(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    return To<glm::vec3>(
               &t->gameObject(), [state] { return state->first; },
               [t, state](const glm::vec3& angles) {
                   state->first = angles;
                   // Multiplying on the right turns about the object's own axes as they stood at
                   // the start.
                   t->SetLocalRotation(state->second * EulerZXY(angles));
               },
               eulerRadians, duration)
        .OnStart([t, state] { state->second = t->localRotation(); });
}

Tween Tweens::Scale(Transform& transform, const glm::vec3& scale, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>(
        &t->gameObject(), [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); },
        scale, duration);
}

Tween Tweens::Scale(Transform& transform, float uniformScale, float duration) {
    return Scale(transform, glm::vec3(uniformScale), duration);
}

Tween Tweens::Punch(Object* target, std::function<glm::vec3()> getter,
                    std::function<void(const glm::vec3&)> setter, const glm::vec3& punch, float duration,
                    int vibrato, float elasticity) {
    return Register(std::make_shared<detail::PunchTween>(std::move(getter), std::move(setter), punch,
                                                         duration, vibrato, elasticity),
                    target);
}

Tween Tweens::PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
    Transform* t = &transform;
    return Punch(
        &t->gameObject(), [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); },
        punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
    Transform* t = &transform;
    return Punch(
        &t->gameObject(), [t] { return t->localPosition(); },
        [t](const glm::vec3& v) { t->SetLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

// A delay of 0 gives a zero-length sequence, which still runs fn on its first update because the
// first render includes its starting point. If the target is destroyed first, fn does not run.
Sequence Tweens::DelayedCall(Object* target, float delay, std::function<void()> fn) {
    Sequence s = NewSequence(target);
    s.AppendInterval(delay).AppendCallback(std::move(fn));
    return s;
}

Sequence Tweens::NewSequence(Object* target) {
    auto core = std::make_shared<detail::SequenceCore>();
    // The manager's reference keeps the core alive once the shared pointer returned by core() is
    // gone.
    return Sequence(Register(std::move(core), target).core());
}

int Tweens::Kill(Object* target, bool complete) {
    return ForTweensOf(target, [complete](detail::TweenCore& t) { t.Kill(complete); });
}

int Tweens::Complete(Object* target) {
    return ForTweensOf(target, [](detail::TweenCore& t) { t.CompleteNow(); });
}

// TweenManager::Update skips paused tweens before Advance, so a delay stops counting down as well.
int Tweens::Pause(Object* target) {
    return ForTweensOf(target, [](detail::TweenCore& t) { t.playing = false; });
}

int Tweens::Play(Object* target) {
    return ForTweensOf(target, [](detail::TweenCore& t) { t.playing = true; });
}

// Also true for paused tweens and for completed ones kept alive with autoKill off.
bool Tweens::IsTweening(Object* target) {
    return ForTweensOf(target, [](detail::TweenCore&) {}) > 0;
}

void Tweens::KillAll(bool complete) {
    // Tweens that callbacks create during the loop are not in this copy and so survive.
    auto snapshot = TweenManager::Current().tweens();
    for (const auto& t : snapshot) {
        if (t->parent || t->killed) continue;
        if (t->TargetsGone())
            t->killed = true;  // no callbacks for a tween whose target is gone
        else
            t->Kill(complete);
    }
}

// Killed and nested entries stay listed until the next Update, hence the filter. A sequence counts
// as one.
int Tweens::ActiveCount() {
    const auto& all = TweenManager::Current().tweens();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [](const auto& t) { return !t->killed && !t->parent && !t->TargetsGone(); }));
}

Ease Tweens::DefaultEase() {
    return TweenManager::defaultEase;
}
// Unset is the mark by which EasedProgress falls back to this default, so the default itself must
// be a real curve.
void Tweens::SetDefaultEase(Ease ease) {
    TweenManager::defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

}  // namespace engine
