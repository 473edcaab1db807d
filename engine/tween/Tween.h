#pragma once
// Handles to running tweens and sequences.
//
// A handle is weak: it never keeps a tween alive, and every call on a handle
// whose tween has died (completed and killed, killed, or its target destroyed)
// does nothing. A default-constructed handle is empty. Settings return the
// handle so they chain:
//   Tweens::Scale(panel.transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ... });
// Configure a tween (delay, loops, ease) before appending it to a sequence;
// once nested, a tween is driven by its sequence and control calls on its own
// handle (Kill, Complete, Pause, Play) are ignored.
// Main thread only; callbacks run on the main thread during
// FrameStage::AfterUpdate (or inside the control call that triggers them).
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// How a tween with several loops repeats: from the start each time, back and
// forth, or continuing from where the previous loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
class TweenCore;
}

template <typename Self>
class TweenControl {
  public:
    // Curve of the tween's progress; overshootOrAmplitude is the Back overshoot
    // or the Elastic amplitude, period the Elastic period (0: the classic one).
    Self& SetEase(Ease ease, float overshootOrAmplitude = kCurveDefault, float period = 0.0f);
    // Seconds before the tween starts (once, not before every loop).
    Self& SetDelay(float seconds);
    // Number of loops (1: play once; -1: endless) and how they repeat.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, unaffected by the game's time scale.
    Self& SetUnscaled(bool unscaled = true);
    // The end value given is an offset from the start value read when the tween starts.
    Self& SetRelative(bool relative = true);
    // With autoKill off a completed tween stays alive (paused at its end) until killed.
    Self& SetAutoKill(bool autoKill);
    // The tween dies, without callbacks, when this GameObject or Component is destroyed.
    Self& SetTarget(Object* target);

    // When the tween starts after its delay (start values are read then).
    Self& OnStart(std::function<void()> callback);
    // After every frame that moved the tween.
    Self& OnUpdate(std::function<void()> callback);
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> callback);
    // When the last loop ends, or on Complete / Kill(true).
    Self& OnComplete(std::function<void()> callback);
    // When the tween is killed (after OnComplete for tweens that complete);
    // not called when it dies because its target was destroyed.
    Self& OnKill(std::function<void()> callback);

    // Stops the tween; with complete it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (endless loops: the end of the current loop) and completes.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    // Alive: not killed and its target not destroyed.
    bool IsActive() const;
    // Alive, not paused and not yet complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop; with includeLoops the whole tween (delay excluded, endless: one loop).
    float Duration(bool includeLoops = true) const;
    // Seconds played since the start, after the delay, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    std::shared_ptr<detail::TweenCore> core() const { return m_core.lock(); }

  protected:
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenCore> m_core;
};

class Tween : public TweenControl<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
};

// A timeline of tweens, intervals and callbacks, played as one tween.
// Build it before it starts (in the frame it is created); positions are in
// seconds from the start of the sequence.
class Sequence : public TweenControl<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}

    // Adds the tween at the end of the sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // Adds the tween at the start of the last thing appended, joined or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // Adds the tween at `seconds` from the start.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& Insert(float seconds, const Sequence& sequence);
    // Lengthens the sequence by a pause at its end / at its start.
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Calls fn when the sequence reaches its current end / the given position.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    Tween AsTween() const { return Tween(m_core); }
    operator Tween() const { return AsTween(); }  // NOLINT: a sequence nests like a tween

  private:
    Sequence& Add(float start, const std::shared_ptr<detail::TweenCore>& tween);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

}  // namespace engine
