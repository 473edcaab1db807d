/*
 * Turns frame time into a position and renders the loops that position passes through.
 * TweenManager::Update feeds top-level tweens through Advance, while a sequence drives its nested
 * tweens through GotoNested; both end in Goto, which calls the virtual Render and, at the end,
 * Finish. User callbacks can kill a tween in the middle of these steps, so Goto and the sequence's
 * Render test killed again after running them. Start must come before the first Goto, because
 * Render works from the values Startup read.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {

constexpr float kPi = 3.14159265358979f;

bool GameObjectDying(const GameObject* object) {
    for (; object; object = object->parent())
        if (object->isDestroying()) return true;
    return false;
}

}  // namespace

// A Ref that no longer resolves counts as gone. A component is judged by its own flag, then by its
// GameObject and that object's parents.
bool IsGoneOrDying(const Ref<Object>& object) {
    Object* o = object.Get();
    if (!o || o->isDestroying()) return true;
    if (auto* go = dynamic_cast<GameObject*>(o)) return GameObjectDying(go);
    if (auto* c = dynamic_cast<Component*>(o)) return GameObjectDying(&c->gameObject());
    return false;
}

// ---------------------------------------------------------------------------
// TweenCore

bool TweenCore::TargetsGone() const {
    // hasTarget tells a tween made without a target, which must keep running, from one whose
    // target has since vanished.
    return hasTarget && IsGoneOrDying(target);
}

// The match goes one way: a GameObject's id finds tweens on its components, but a component's id
// does not find tweens on its GameObject.
bool TweenCore::Involves(ObjectId id) const {
    if (!hasTarget) return false;
    if (target.id() == id) return true;
    // A GameObject also stands for the components it carries.
    auto* component = dynamic_cast<Component*>(target.Get());
    return component && component->gameObject().instanceId() == id;
}

float TweenCore::FullDuration() const {
    const int n = loops < 0 ? 1 : std::max(loops, 1);
    return delay + Duration() * static_cast<float>(n);
}

Ease TweenCore::DefaultEase() const {
    return TweenManager::defaultEase;
}

// The default is looked up at each call, so changing it also bends running value tweens that have
// no ease of their own.
float TweenCore::EasedProgress(float linear) const {
    const Ease e = ease == Ease::Unset ? DefaultEase() : ease;
    return EvaluateEase(e, linear, overshoot, period);
}

// started is set before any outside code runs, so a getter or callback that leads back here
// returns at once.
void TweenCore::Start() {
    if (started) return;
    started = true;
    Startup();
    if (onStart) onStart();
}

void TweenCore::Advance(float dt) {
    if (killed || complete) return;
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Time left over from the delay is played at once: with delay 0.5, 0.4 already waited and
        // dt 0.2, the tween starts 0.1 seconds in.
        dt = delayElapsed - delay;
        delayElapsed = delay;
        Start();
        if (killed) return;
    }
    Goto(position + dt);
}

void TweenCore::GotoNested(double localTime) {
    const double p = localTime - delay;
    // Before its start or still in its delay, a started tween goes back to position 0 and an
    // unstarted one is left alone. started stays set, so a replay reuses the start values of the
    // first run.
    if (p < 0.0) {
        if (started) {
            if (Duration() > 0.0f && (position > 0.0 || complete)) Goto(0.0);
            complete = false;
        }
        return;
    }
    Start();
    Goto(p);
}

void TweenCore::Goto(double newPosition) {
    const float d = Duration();
    const int count = LoopCount();
    if (d <= 0.0f) {
        // Nothing to play: show the end at once.
        if (complete) return;
        Render(count < 0 ? 0 : count - 1, 0.0f, 0.0f, !m_rendered);
        m_rendered = true;
        if (killed) return;
        position = 0.0;
        completedLoops = count < 0 ? 1 : count;
        if (onUpdate) onUpdate();
        if (!killed) Finish();
        return;
    }

    const double total = count < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(d) * count;
    newPosition = std::clamp(newPosition, 0.0, total);
    // The very end belongs to the last loop at full length: with d 2 and 3 loops, 4 gives loop 2
    // at time 0, and 6 gives loop 2 at time 2.
    auto loopAt = [&](double pos) -> std::pair<int, float> {
        if (pos >= total) return {count - 1, d};
        const int k = static_cast<int>(std::floor(pos / d));
        return {k, static_cast<float>(pos - static_cast<double>(k) * d)};
    };
    const auto [oldLoop, oldT] = loopAt(position);
    const auto [newLoop, newT] = loopAt(newPosition);

    if (newPosition >= position) {
        // Going from loop 0 to loop 10 renders loops 0, 8, 9 and 10, and onStepComplete runs here
        // for 0, 8 and 9. The tween's last loop gets its call from Finish.
        for (int k = oldLoop; k <= newLoop; ++k) {
            // Very long jumps skip whole loops in between.
            if (k > oldLoop && k < newLoop - 2) k = newLoop - 2;
            const bool first = k == oldLoop;
            Render(k, first ? oldT : 0.0f, k == newLoop ? newT : d, first ? !m_rendered : true);
            m_rendered = true;
            if (killed) return;
            if (k < newLoop) {
                completedLoops = k + 1;
                if (onStepComplete) onStepComplete();
                if (killed) return;
            }
        }
    } else {
        Render(newLoop, oldLoop == newLoop ? oldT : d, newT, false);
        m_rendered = true;
        if (killed) return;
        complete = false;
    }
    position = newPosition;
    completedLoops = newPosition >= total ? count : newLoop;
    if (onUpdate) onUpdate();
    // Testing complete keeps a nested tween that is shown again at its end from finishing twice.
    if (!killed && newPosition >= total && !complete) Finish();
}

// complete is set first so that a callback calling CompleteNow does not finish the tween again. A
// nested tween is not killed, since its sequence may rewind and replay it.
void TweenCore::Finish() {
    complete = true;
    if (onStepComplete) onStepComplete();
    if (killed) return;
    if (onComplete) onComplete();
    if (!parent && autoKill) Kill(false);
}

void TweenCore::CompleteNow() {
    if (killed || complete) return;
    Start();
    if (killed) return;
    if (LoopCount() > 0) {
        Goto(std::numeric_limits<double>::infinity());
        return;
    }
    // Endless: end the current loop and stop there.
    const float d = Duration();
    // At position 5 with d 2, loop 2 is rendered from 1 to 2, the position becomes 6 and three
    // loops count as completed.
    if (d > 0.0f) {
        const int k = static_cast<int>(std::floor(position / d));
        Render(k, static_cast<float>(position - static_cast<double>(k) * d), d, !m_rendered);
        m_rendered = true;
        if (killed) return;
        position = static_cast<double>(k + 1) * d;
        completedLoops = k + 1;
    } else {
        Render(0, 0.0f, 0.0f, !m_rendered);
        m_rendered = true;
    }
    if (!killed) Finish();
}

void TweenCore::Kill(bool withComplete) {
    if (killed) return;
    if (withComplete) CompleteNow();
    // With autoKill on, Finish may already have killed the tween; without this second test onKill
    // would run twice.
    if (killed) return;
    killed = true;
    if (onKill) onKill();
}

// ---------------------------------------------------------------------------
// Punch

float PunchFactor(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // Vibrato 3 gives 4 swings. At t 0.375, x is 1.5: the middle of swing 1, where decay is 0.75,
    // so elasticity 1 yields -0.75.
    const int swings = std::max(vibrato, 0) + 1;
    const float x = t * static_cast<float>(swings);
    const int i = std::min(static_cast<int>(x), swings - 1);
    const float phase = x - static_cast<float>(i);
    const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
    const float direction = i % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    return decay * direction * std::sin(kPi * phase);
}

PunchTween::PunchTween(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       glm::vec3 punch, float duration, int vibrato, float elasticity)
    : m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_punch(punch),
      m_duration(duration),
      m_vibrato(vibrato),
      m_elasticity(elasticity) {}

void PunchTween::Render(int loop, float, float to, bool) {
    if (hasTarget && IsGoneOrDying(target)) return;
    float linear = m_duration > 0.0f ? to / m_duration : 1.0f;
    if (IsBackward(loop)) linear = 1.0f - linear;
    m_setter(m_start + m_punch * PunchFactor(EasedProgress(linear), m_vibrato, m_elasticity));
}

// ---------------------------------------------------------------------------
// Sequence

bool SequenceCore::AddTween(float start, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this || tween->parent || tween->started || tween->killed) {
        Log::Warning("Sequence: a tween that has started, is nested elsewhere or has died cannot be added");
        return false;
    }
    if (started) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
        tween->loops = 1;
    }
    tween->parent = this;
    start = std::max(start, 0.0f);
    m_items.push_back({start, tween, {}});
    m_lastStart = start;
    // The length is taken once, here. A tween placed at 1 with delay 0.5 and 3 loops of 2 seconds
    // makes the sequence at least 7.5 long.
    m_duration = std::max(m_duration, start + tween->FullDuration());
    return true;
}

void SequenceCore::AddCallback(float start, std::function<void()> fn) {
    start = std::max(start, 0.0f);
    m_items.push_back({start, nullptr, std::move(fn)});
    m_lastStart = start;
    m_duration = std::max(m_duration, start);
}

void SequenceCore::PrependInterval(float seconds) {
    seconds = std::max(seconds, 0.0f);
    for (Item& item : m_items) item.start += seconds;
    m_lastStart += seconds;
    m_duration += seconds;
}

bool SequenceCore::TargetsGone() const {
    if (TweenCore::TargetsGone()) return true;
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const Item& item) { return item.tween && item.tween->TargetsGone(); });
}

bool SequenceCore::Involves(ObjectId id) const {
    if (TweenCore::Involves(id)) return true;
    return std::any_of(m_items.begin(), m_items.end(),
                       [id](const Item& item) { return item.tween && item.tween->Involves(id); });
}

// Goes from last to first so that when several items move the same value, the earliest one writes
// its start value last.
void SequenceCore::Rewind() {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->tween && it->tween->started) it->tween->GotoNested(-1.0);
}

void SequenceCore::Render(int loop, float from, float to, bool fromLoopStart) {
    const float d = m_duration;
    const bool backward = IsBackward(loop);
    // Maps loop time to timeline time. In a backward loop of length 4 with linear ease, going from
    // 0 to 1 becomes 4 to 3, so lt falls below lf and the reverse branch runs.
    auto local = [&](float t) {
        const float u = backward ? d - t : t;
        return d > 0.0f ? d * EasedProgress(u / d) : u;
    };
    const float lf = local(from);
    const float lt = local(to);
    if (fromLoopStart && loop > 0 && loopType != LoopType::Yoyo) Rewind();
    if (killed) return;

    if (lt >= lf) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (item.tween) {
                const double t = static_cast<double>(lt) - item.start;
                // Finished items keep their end values without being shown again.
                if (item.tween->complete && t >= item.tween->FullDuration()) continue;
                if (t >= 0.0 || item.tween->started) item.tween->GotoNested(t);
            } else {
                // Successive renders share an end point, so the near end is left out: going 0 to 1
                // and then 1 to 2 runs a callback at 1 once. At the start of a loop the near end
                // counts too, or a callback at 0 would be missed.
                const bool after = fromLoopStart ? item.start >= lf : item.start > lf;
                if (after && item.start <= lt && item.callback) item.callback();
            }
            if (killed) return;
        }
    } else {
        for (std::size_t i = m_items.size(); i-- > 0;) {
            const Item& item = m_items[i];
            if (item.tween) {
                if (item.tween->started) item.tween->GotoNested(static_cast<double>(lt) - item.start);
            } else {
                const bool before = fromLoopStart ? item.start <= lf : item.start < lf;
                if (before && item.start >= lt && item.callback) item.callback();
            }
            if (killed) return;
        }
    }
}

// ---------------------------------------------------------------------------
// Manager

Ease TweenManager::defaultEase = Ease::OutQuad;

TweenManager::TweenManager() : m_runtime(&Runtime::Current()) {
    auto alive = std::make_shared<int>(0);
    m_alive = alive;
    m_subscription = m_runtime->stage(FrameStage::AfterUpdate).Subscribe([alive] {
        (void)alive;  // held by the handler: it dies with the Runtime's stage list
        TweenManager::Current().Update();
    });
}

TweenManager& TweenManager::Current() {
    static std::unique_ptr<TweenManager> current;
    // Comparing addresses is not enough, as a new Runtime may sit where the old one was; the
    // expired m_alive reveals that case.
    if (!current || current->m_alive.expired() || current->m_runtime != &Runtime::Current()) {
        current.reset();
        current.reset(new TweenManager());
    }
    return *current;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    m_tweens.push_back(std::move(tween));
}

void TweenManager::Update() {
    // Callbacks may add tweens during the loop. The copy keeps the iteration valid and the cores
    // alive, and leaves new tweens for the next frame.
    const auto snapshot = m_tweens;
    const float scaled = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    for (const auto& tween : snapshot) {
        if (tween->killed || tween->parent) continue;
        if (tween->TargetsGone()) {
            tween->killed = true;  // dies with its target, silently
            continue;
        }
        if (!tween->playing || tween->complete) continue;
        tween->Advance(tween->unscaled ? unscaledDt : scaled);
    }
    // Nested tweens can leave the list because their sequence holds them. Until this point killed
    // and nested entries remain, so other readers must filter them.
    std::erase_if(m_tweens, [](const auto& t) { return t->killed || t->parent; });
}

}  // namespace engine::detail
