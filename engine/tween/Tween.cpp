/*
 * Implements the chainable handles through which callers configure, control and query tweens and
 * build sequences. Handles hold no playback state here: each call fetches the shared core and
 * reads or changes it, and without a core it does nothing or returns a neutral value. Setters
 * reach nested tweens too, while Kill, Complete, Pause, Play and TogglePause act only on a core
 * without a parent. Sequence methods work out a start time and hand the child's core to the
 * sequence's core; intervals and callbacks are accepted only before the sequence has started.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenCore.h"

namespace engine {

namespace {

// Control calls reach only top-level tweens; a nested one follows its sequence.
detail::TweenCore* Controllable(const std::shared_ptr<detail::TweenCore>& core) {
    // The raw pointer is borrowed, so callers keep their own shared_ptr in a local while they use
    // it.
    return core && !core->parent ? core.get() : nullptr;
}

}  // namespace

// The three values are stored as given, negative overshoot included; EvaluateEase reads that as a
// request for the default.
template <typename Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto c = core()) {
        c->ease = ease;
        c->overshoot = overshootOrAmplitude;
        c->period = period;
    }
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    // A negative delay counts as none.
    if (auto c = core()) c->delay = std::max(seconds, 0.0f);
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
    if (auto c = core()) {
        // Zero loops becomes one play; other counts, negative ones included, are stored unchanged.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetUnscaled(bool unscaled) {
    if (auto c = core()) c->unscaled = unscaled;
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
    if (auto c = core()) c->relative = relative;
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
    if (auto c = core()) c->autoKill = autoKill;
    return self();
}

template <typename Self>
Self& TweenControl<Self>::SetTarget(Object* target) {
    if (auto c = core()) {
        c->target = Ref<Object>(target);
        // Kept beside the reference so that having been given a target is recorded separately from
        // what the reference holds; passing null resets it.
        c->hasTarget = target != nullptr;
    }
    return self();
}

// Each callback setter replaces the previous callback instead of adding to it, and an empty
// function clears it.
template <typename Self>
Self& TweenControl<Self>::OnStart(std::function<void()> callback) {
    if (auto c = core()) c->onStart = std::move(callback);
    return self();
}

template <typename Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> callback) {
    if (auto c = core()) c->onUpdate = std::move(callback);
    return self();
}

template <typename Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto c = core()) c->onStepComplete = std::move(callback);
    return self();
}

template <typename Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> callback) {
    if (auto c = core()) c->onComplete = std::move(callback);
    return self();
}

template <typename Self>
Self& TweenControl<Self>::OnKill(std::function<void()> callback) {
    if (auto c = core()) c->onKill = std::move(callback);
    return self();
}

template <typename Self>
void TweenControl<Self>::Kill(bool complete) {
    auto c = core();
    // Does nothing once TargetsGone() reports true, even when completion was asked for. Complete
    // has the same guard, while Pause and Play only flip a flag and go without it.
    if (auto* t = Controllable(c); t && !t->TargetsGone()) t->Kill(complete);
}

template <typename Self>
void TweenControl<Self>::Complete() {
    auto c = core();
    if (auto* t = Controllable(c); t && !t->TargetsGone()) t->CompleteNow();
}

template <typename Self>
void TweenControl<Self>::Pause() {
    auto c = core();
    if (auto* t = Controllable(c)) t->playing = false;
}

template <typename Self>
void TweenControl<Self>::Play() {
    auto c = core();
    if (auto* t = Controllable(c)) t->playing = true;
}

template <typename Self>
void TweenControl<Self>::TogglePause() {
    auto c = core();
    if (auto* t = Controllable(c)) t->playing = !t->playing;
}

// Climbs to the outermost sequence and judges that one, so a nested tween counts as active for as
// long as its root does.
template <typename Self>
bool TweenControl<Self>::IsActive() const {
    auto c = core();
    if (!c) return false;
    const detail::TweenCore* root = c.get();
    while (root->parent) root = root->parent;
    return !root->killed && !root->TargetsGone();
}

template <typename Self>
bool TweenControl<Self>::IsPlaying() const {
    auto c = core();
    // IsActive() is false for a missing core, so it must come first to guard the dereferences of
    // c. The flags read are the tween's own, not those of an enclosing sequence.
    return IsActive() && c->playing && !c->complete;
}

template <typename Self>
bool TweenControl<Self>::IsComplete() const {
    auto c = core();
    return c && c->complete;
}

template <typename Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    auto c = core();
    if (!c) return 0.0f;
    // The delay is taken off the looped figure, so it does not count towards the result.
    return includeLoops ? c->FullDuration() - c->delay : c->Duration();
}

template <typename Self>
float TweenControl<Self>::Elapsed() const {
    auto c = core();
    return c ? static_cast<float>(c->position) : 0.0f;
}

template <typename Self>
int TweenControl<Self>::CompletedLoops() const {
    auto c = core();
    return c ? c->completedLoops : 0;
}

// The member templates are defined in this source file, so other files can link to them only for
// the types instantiated here; another handle type needs its own line.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// ---------------------------------------------------------------------------

Sequence& Sequence::Add(float start, const std::shared_ptr<detail::TweenCore>& tween) {
    // The cast has no run-time check and relies on a Sequence handle always holding a
    // SequenceCore.
    auto seq = std::static_pointer_cast<detail::SequenceCore>(core());
    if (seq) seq->AddTween(start, tween);
    return *this;
}

namespace {
std::shared_ptr<detail::SequenceCore> AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return std::static_pointer_cast<detail::SequenceCore>(core);
}
}  // namespace

// Starts the tween at the sequence's current end. The length is read before the tween is added,
// since adding may change it.
Sequence& Sequence::Append(const Tween& tween) {
    auto seq = AsSequence(core());
    return seq ? Add(seq->duration(), tween.core()) : *this;
}
// Wrapping the sequence as a Tween lets nested sequences take the same path; Join and Insert do
// likewise.
Sequence& Sequence::Append(const Sequence& sequence) {
    return Append(sequence.AsTween());
}

// Uses lastStart() where Append uses duration(): with values of 2 and 3 seconds, Join places the
// tween at 2 and Append at 3.
Sequence& Sequence::Join(const Tween& tween) {
    auto seq = AsSequence(core());
    return seq ? Add(seq->lastStart(), tween.core()) : *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
    return Join(sequence.AsTween());
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    return Add(seconds, tween.core());
}
Sequence& Sequence::Insert(float seconds, const Sequence& sequence) {
    return Insert(seconds, sequence.AsTween());
}

Sequence& Sequence::AppendInterval(float seconds) {
    // After the start the call is silently ignored and the chain goes on; the same holds for the
    // three methods below.
    if (auto seq = AsSequence(core()); seq && !seq->started) seq->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto seq = AsSequence(core()); seq && !seq->started) seq->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The position is fixed at the length the sequence has now, so tweens appended later do not
    // move the callback to the new end.
    if (auto seq = AsSequence(core()); seq && !seq->started) seq->AddCallback(seq->duration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    // Takes the time as given, without adding the sequence's current length.
    if (auto seq = AsSequence(core()); seq && !seq->started) seq->AddCallback(seconds, std::move(fn));
    return *this;
}

}  // namespace engine
