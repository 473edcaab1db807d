#pragma once
// The machinery behind Tween and Sequence handles (internal; game code uses
// engine/tween/Tweens.h).
//
// Design: every tween is a TweenCore owned by the TweenManager of the current
// Runtime (top level) or by the sequence it is nested in. A core keeps its
// position (seconds played after its delay, over all loops) and renders a
// loop at a local time. Start values are read when the tween starts (after
// its delay, or when its sequence first reaches it), so chained tweens begin
// where the previous one left the object. Sequences render their items in
// order going forward and in reverse order going backward (yoyo), and rewind
// their items to the start values before each restarted loop.
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Runtime;

namespace detail {

// True when the object is gone or its destruction (or an ancestor's) is pending.
bool IsGoneOrDying(const Ref<Object>& object);

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    // Settings.
    Ref<Object> target;
    bool hasTarget = false;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kCurveDefault;
    float period = 0.0f;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool playing = true;
    bool killed = false;
    bool started = false;
    bool complete = false;
    TweenCore* parent = nullptr;  // the sequence this tween is nested in
    float delayElapsed = 0.0f;
    double position = 0.0;
    int completedLoops = 0;

    // Seconds of one loop.
    virtual float Duration() const = 0;
    // Reads the start values; called once, when the tween starts.
    virtual void Startup() {}
    // Shows loop `loop` at local time `to` in [0, Duration()], coming from local
    // time `from` of the same loop (fromLoopStart: from the very start of it).
    virtual void Render(int loop, float from, float to, bool fromLoopStart) = 0;
    // True when something the tween animates is gone, so it must die.
    virtual bool TargetsGone() const;
    // True when the tween (or a tween nested in it) has this target.
    virtual bool Involves(ObjectId id) const;

    int LoopCount() const { return loops < 0 ? -1 : std::max(loops, 1); }
    // Delay plus every loop (one loop when endless).
    float FullDuration() const;
    bool IsBackward(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    // The ease to use when none was set.
    virtual Ease DefaultEase() const;
    float EasedProgress(float linear) const;

    // Top level: plays dt seconds (delay first).
    void Advance(float dt);
    // Nested: shows the tween `localTime` seconds after the sequence reached it
    // (its delay included); negative times rewind it to its start.
    void GotoNested(double localTime);
    void Start();
    void CompleteNow();
    void Kill(bool withComplete);

  private:
    void Goto(double newPosition);
    void Finish();
    bool m_rendered = false;
};

// Mixing of start and end values; exact at 0 and 1.
template <typename T>
T MixValues(const T& a, const T& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a * (1.0f - e) + b * e;
}
inline glm::quat MixValues(const glm::quat& a, const glm::quat& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return glm::slerp(a, b, e);
}
template <typename T>
T AddValues(const T& a, const T& b) {
    return a + b;
}
inline glm::quat AddValues(const glm::quat& a, const glm::quat& b) {
    return glm::normalize(b * a);
}
template <typename T>
T RepeatChange(const T& start, const T& end, int loop) {
    return (end - start) * static_cast<float>(loop);
}

// A value read through a getter and written through a setter.
template <typename T>
class ValueTween final : public TweenCore {
  public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end), m_duration(duration) {}

    float Duration() const override { return m_duration; }
    void Startup() override {
        m_start = m_getter();
        if (relative) m_end = AddValues(m_start, m_end);
    }
    void Render(int loop, float, float to, bool) override {
        if (hasTarget && IsGoneOrDying(target)) return;
        float linear = m_duration > 0.0f ? to / m_duration : 1.0f;
        if (IsBackward(loop)) linear = 1.0f - linear;
        T value = MixValues(m_start, m_end, EasedProgress(linear));
        if constexpr (!std::is_same_v<T, glm::quat>) {
            if (loopType == LoopType::Incremental && loop > 0)
                value = value + RepeatChange(m_start, m_end, loop);
        }
        m_setter(value);
    }

  private:
    std::function<T()> m_getter;
    std::function<void(const T&)> m_setter;
    T m_start{};
    T m_end;
    float m_duration;
};

// The offset factor of a punch at linear progress t: 1 + vibrato half-swings of
// a sine, alternating in direction (the backward swings scaled by elasticity),
// whose amplitude falls linearly; exactly 0 at both ends.
float PunchFactor(float t, int vibrato, float elasticity);

// A vector pushed away from its start value and settling back onto it.
class PunchTween final : public TweenCore {
  public:
    PunchTween(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               glm::vec3 punch, float duration, int vibrato, float elasticity);
    float Duration() const override { return m_duration; }
    Ease DefaultEase() const override { return Ease::Linear; }
    void Startup() override { m_start = m_getter(); }
    void Render(int loop, float from, float to, bool fromLoopStart) override;

  private:
    std::function<glm::vec3()> m_getter;
    std::function<void(const glm::vec3&)> m_setter;
    glm::vec3 m_start{0.0f};
    glm::vec3 m_punch;
    float m_duration;
    int m_vibrato;
    float m_elasticity;
};

class SequenceCore final : public TweenCore {
  public:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };

    float Duration() const override { return m_duration; }
    Ease DefaultEase() const override { return Ease::Linear; }
    void Render(int loop, float from, float to, bool fromLoopStart) override;
    bool TargetsGone() const override;
    bool Involves(ObjectId id) const override;

    // Adds a tween at `start`; false (nothing added) when it cannot be nested.
    bool AddTween(float start, const std::shared_ptr<TweenCore>& tween);
    void AddCallback(float start, std::function<void()> fn);
    void AddInterval(float seconds) {
        m_lastStart = m_duration;
        m_duration += std::max(seconds, 0.0f);
    }
    void PrependInterval(float seconds);
    float duration() const { return m_duration; }
    float lastStart() const { return m_lastStart; }

  private:
    void Rewind();
    std::vector<Item> m_items;
    float m_duration = 0.0f;
    float m_lastStart = 0.0f;
};

// The tweens of the current Runtime, advanced once per frame at
// FrameStage::AfterUpdate. Made on first use; a new Runtime gets a new manager
// (the previous one's tweens are dropped without callbacks).
class TweenManager {
  public:
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);
    void Update();
    std::vector<std::shared_ptr<TweenCore>>& tweens() { return m_tweens; }

    static Ease defaultEase;

  private:
    TweenManager();
    Runtime* m_runtime = nullptr;
    std::weak_ptr<int> m_alive;  // expires when the Runtime's stage list (and our handler) is gone
    Subscription m_subscription;
    std::vector<std::shared_ptr<TweenCore>> m_tweens;
};

}  // namespace detail
}  // namespace engine
