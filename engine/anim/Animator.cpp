/*
 * Runs a state machine over a GameObject hierarchy: it picks a state, advances its clip, writes
 * the sampled values and calls event handlers. Bind maps clip tracks to target objects and records
 * the values found there, which WriteDefaults and Rebind later put back. Tick checks transitions,
 * advances time, applies the pose, collects events, checks transitions once more and then
 * dispatches. A null m_stateDef makes the next Tick enter the controller's default state. Binding
 * must come before EnterState, because entering a state writes recorded defaults.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

glm::quat EulerZXY(const glm::vec3& e) {
    return glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(e.z, glm::vec3(0, 0, 1));
}

// Inverse of EulerZXY for the rotation matrix Ry·Rx·Rz.
glm::vec3 ToEulerZXY(const glm::quat& q) {
    // glm indexes as m[column][row]. For Ry·Rx·Rz, m[2][1] is -sin(x), and m[2][0] and m[2][2] are
    // sin(y) and cos(y), both times cos(x), so atan2 recovers y. A 90 degree turn about Y gives 1
    // and 0, hence y = pi/2.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element slightly past 1 in size, where asin would return NaN.
    const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    const float y = std::atan2(m[2][0], m[2][2]);
    const float z = std::atan2(m[0][1], m[1][1]);
    return {x, y, z};
}

// Goes down one child per segment: "Arm/Hand" finds Arm under the root, then Hand under Arm. An
// empty path gives the root, empty segments are skipped, and a failed lookup gives null.
GameObject* Resolve(GameObject& root, const std::string& path) {
    GameObject* node = &root;
    std::size_t at = 0;
    while (node && at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string_view segment =
            std::string_view(path).substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (!segment.empty()) node = node->FindChild(segment);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return node;
}

// Bind records defaults with this, and ApplyPose uses it for the value it then changes per
// component. The fallback serves Custom tracks without a read function.
glm::vec4 ReadProperty(const AnimationTrack& track, GameObject& object, const glm::vec4& fallback) {
    const Transform& t = object.transform();
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
            return glm::vec4(t.localPosition(), 0.0f);
        case AnimatedProperty::LocalScale:
            return glm::vec4(t.localScale(), 0.0f);
        case AnimatedProperty::LocalEuler:
            return glm::vec4(ToEulerZXY(t.localRotation()), 0.0f);
        case AnimatedProperty::Active:
            return glm::vec4(object.activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        case AnimatedProperty::Custom:
            return track.read ? track.read(object) : fallback;
    }
    return fallback;
}

void WriteProperty(const AnimationTrack& track, GameObject& object, const glm::vec4& v) {
    Transform& t = object.transform();
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
            t.SetLocalPosition(glm::vec3(v));
            return;
        case AnimatedProperty::LocalScale:
            t.SetLocalScale(glm::vec3(v));
            return;
        case AnimatedProperty::LocalEuler:
            t.SetLocalRotation(EulerZXY(glm::vec3(v)));
            return;
        case AnimatedProperty::Active:
            // Curves yield floats, so above 0.5 counts as active; SetActive is called only on a
            // change.
            if (object.activeSelf() != (v.x > 0.5f)) object.SetActive(v.x > 0.5f);
            return;
        case AnimatedProperty::Custom:
            if (track.write) track.write(object, v);
            return;
    }
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : m_controller(std::move(controller)) {}

// m_stateDef and the bindings point into the old controller's data, so the state is dropped and
// clearing m_bound forces a new Bind before they are used again.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_bound = false;
    m_state.clear();
    m_stateDef = nullptr;
    ResetParameters();
}

void Animator::Awake() {
    ResetParameters();
}

// The first enable keeps the present state, so an earlier Play survives. Later ones drop it and
// the next Tick enters the default state, while the recorded default pose is kept.
void Animator::OnEnable() {
    if (m_enabledOnce) {
        ResetParameters();
        m_state.clear();
        m_stateDef = nullptr;
    }
    m_enabledOnce = true;
    m_tick = Runtime::Current().stage(FrameStage::AfterUpdate).Subscribe([this] {
        Tick(m_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
}

void Animator::OnDisable() {
    m_tick.Reset();
}

// Tracks with the same key share one Binding, even across clips, so a property has one target and
// one default, both taken from the first track met.
void Animator::Bind() {
    m_bindings.clear();
    m_trackBindings.clear();
    m_bound = true;
    if (!m_controller) return;
    for (const AnimatorState& state : m_controller->states()) {
        if (!state.clip) continue;
        for (const AnimationTrack& track : state.clip->tracks()) {
            auto [slot, added] = m_bindings.try_emplace(track.key());
            // std::map does not move its elements on insertion, so this pointer stays valid as
            // more keys are added.
            m_trackBindings[&track] = &slot->second;
            if (!added) continue;
            Binding& b = slot->second;
            b.track = &track;
            GameObject* target = Resolve(gameObject(), track.path);
            // A missing object leaves a null reference and no default; ApplyPose and WriteDefaults
            // skip such a binding.
            if (!target) {
                Log::Warning("Animator on '" + gameObject().name() + "': no object at path '" + track.path +
                             "'");
            } else {
                b.object = target;
                if (track.property != AnimatedProperty::Custom || track.read) {
                    b.defaultValue = ReadProperty(track, *target, glm::vec4(0.0f));
                    b.hasDefault = true;
                }
            }
        }
    }
}

void Animator::ResetParameters() {
    m_parameters.clear();
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->parameters()) m_parameters[p.name] = p.defaultValue;
}

// Returns null after a warning when the name is unknown or has another type. Every type is stored
// as a float; integers stay exact up to 16777216 in size.
float* Animator::FindParameter(std::string_view name, AnimatorParameterType type) {
    const AnimatorParameter* def = m_controller ? m_controller->FindParameter(name) : nullptr;
    if (!def || def->type != type) {
        Log::Warning("Animator on '" + gameObject().name() + "': " + TypeName(type) + " parameter '" +
                     std::string(name) + "' does not exist");
        return nullptr;
    }
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) it = m_parameters.emplace(std::string(name), def->defaultValue).first;
    return &it->second;
}

const float* Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->FindParameter(name, type);
}

void Animator::SetTrigger(std::string_view name) {
    if (float* p = FindParameter(name, AnimatorParameterType::Trigger)) *p = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (float* p = FindParameter(name, AnimatorParameterType::Trigger)) *p = 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (float* p = FindParameter(name, AnimatorParameterType::Bool)) *p = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const float* p = FindParameter(name, AnimatorParameterType::Bool);
    return p && *p != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (float* p = FindParameter(name, AnimatorParameterType::Float)) *p = value;
}
float Animator::GetFloat(std::string_view name) const {
    const float* p = FindParameter(name, AnimatorParameterType::Float);
    return p ? *p : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (float* p = FindParameter(name, AnimatorParameterType::Int)) *p = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const float* p = FindParameter(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(*p) : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!m_controller) return;
    const AnimatorState* def = m_controller->FindState(state);
    if (!def) {
        Log::Warning("Animator on '" + gameObject().name() + "': no state '" + std::string(state) + "'");
        return;
    }
    // Defaults have to be recorded before EnterState writes them.
    if (!m_bound) Bind();
    // A normalizedTime of 0.25 in a 2 second clip starts at 0.5 seconds. Events at time 0 fire
    // only when starting at 0 or below.
    const float length = def->clip ? def->clip->length() : 0.0f;
    EnterState(def->name, normalizedTime * length, normalizedTime <= 0.0f);
}

void Animator::Rebind() {
    if (!m_bound) Bind();
    for (auto& [key, b] : m_bindings)
        if (b.hasDefault)
            if (GameObject* o = b.object.Get()) WriteProperty(*b.track, *o, b.defaultValue);
    ResetParameters();
    m_state.clear();
    m_stateDef = nullptr;
    m_time = 0.0f;
}

void Animator::AddEventHandler(std::string function, std::function<void()> handler, Object* owner) {
    // A lambda that needs an argument cannot become a std::function<void()>, so this picks the
    // other overload and does not recurse.
    AddEventHandler(
        std::move(function), [h = std::move(handler)](const AnimationEvent&) { h(); }, owner);
}

void Animator::AddEventHandler(std::string function, std::function<void(const AnimationEvent&)> handler,
                               Object* owner) {
    m_handlers.emplace(std::move(function),
                       Handler{std::move(handler), Ref<Object>(owner), owner != nullptr});
}

float Animator::normalizedTime() const {
    // A missing or zero-length clip counts as finished, so a transition with exit time 1 can fire
    // at once. Three seconds into a looping 2 second clip gives 1.5.
    const float length = m_stateDef && m_stateDef->clip ? m_stateDef->clip->length() : 0.0f;
    return length > 0.0f ? m_time / length : 1.0f;
}

// An unknown name leaves the current state and time untouched. Defaults are written here, before
// ApplyPose puts the new clip's values on its own properties.
void Animator::EnterState(const std::string& name, float time, bool fireStartEvents) {
    const AnimatorState* def = m_controller ? m_controller->FindState(name) : nullptr;
    if (!def) {
        Log::Warning("Animator on '" + gameObject().name() + "': no state '" + name + "'");
        return;
    }
    m_state = def->name;
    m_stateDef = def;
    m_time = time;
    m_fireStartEvents = fireStartEvents;
    WriteDefaults(def->clip.get());
}

// Bindings are compared by address, which works because clips animating the same property share
// one Binding. With a null clip every recorded default is written.
void Animator::WriteDefaults(const AnimationClip* clip) {
    std::vector<const Binding*> animated;
    if (clip)
        for (const AnimationTrack& t : clip->tracks())
            if (auto it = m_trackBindings.find(&t); it != m_trackBindings.end())
                animated.push_back(it->second);
    for (auto& [key, b] : m_bindings) {
        if (!b.hasDefault || std::find(animated.begin(), animated.end(), &b) != animated.end()) continue;
        if (GameObject* o = b.object.Get()) WriteProperty(*b.track, *o, b.defaultValue);
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* def = m_controller->FindParameter(c.parameter);
        // An unknown parameter blocks the transition in any mode, IfNot included.
        if (!def) return false;
        auto it = m_parameters.find(c.parameter);
        const float v = it == m_parameters.end() ? def->defaultValue : it->second;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0.0f;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransition* Animator::FindTransition() const {
    if (!m_controller) return nullptr;
    const float normalized = normalizedTime();
    auto ready = [&](const AnimatorTransition& t) {
        if (t.exitTime && normalized < *t.exitTime) return false;
        return ConditionsHold(t);
    };
    // Without canTransitionToSelf the target must differ from the current state; otherwise a bool
    // that stays set would restart the state on each check.
    for (const AnimatorTransition& t : m_controller->transitions())
        if (t.from.empty() && (t.to != m_state || t.canTransitionToSelf) && ready(t)) return &t;
    for (const AnimatorTransition& t : m_controller->transitions())
        if (!t.from.empty() && t.from == m_state && ready(t)) return &t;
    return nullptr;
}

// Clears only the triggers this transition tests. Tick searches for a transition a second time,
// and a trigger still set could fire again there.
void Animator::TakeTransition(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* def = m_controller->FindParameter(c.parameter);
        if (def && def->type == AnimatorParameterType::Trigger) m_parameters[c.parameter] = 0.0f;
    }
    EnterState(t.to, 0.0f, true);
}

void Animator::ApplyPose() {
    if (!m_stateDef || !m_stateDef->clip) return;
    const AnimationClip& clip = *m_stateDef->clip;
    const float length = clip.length();
    float t = m_time;
    // Only a copy is wrapped, since exit times above 1 and CollectEvents need m_time to keep
    // growing. Time 5 at length 2 samples at 1.
    if (clip.loop() && length > 0.0f) t = std::fmod(m_time, length);
    for (const AnimationTrack& track : clip.tracks()) {
        auto it = m_trackBindings.find(&track);
        if (it == m_trackBindings.end()) continue;
        GameObject* object = it->second->object.Get();
        if (!object) continue;
        // Starting from the live value lets components without a curve keep it: a track with only
        // a y curve leaves x and z alone.
        glm::vec4 value = ReadProperty(track, *object, it->second->defaultValue);
        for (int c = 0; c < 4; ++c)
            if (track.curves[c]) value[c] = track.curves[c]->Evaluate(t);
        WriteProperty(track, *object, value);
    }
}

// Queues events after from, up to and including to. Excluding from stops an event on the border of
// two ticks firing twice; inclusiveStart admits an event at 0 when a state has just begun.
void Animator::CollectEvents(float from, float to, bool inclusiveStart) {
    if (!m_stateDef || !m_stateDef->clip) return;
    const AnimationClip& clip = *m_stateDef->clip;
    if (clip.events().empty()) return;
    auto passed = [&](float t) { return (t > from || (inclusiveStart && t >= from)) && t <= to; };
    const float length = clip.length();
    // A finished non-looping clip has from equal to to, so its last event does not repeat. Zero
    // length must stay out of the division below.
    if (!clip.loop() || length <= 0.0f) {
        for (const AnimationEvent& e : clip.events())
            if (passed(e.time)) m_pendingEvents.push_back(e);
        return;
    }
    // Events repeat once per loop, shifted by the length. From 0.9 to 1.1 at length 1 spans cycles
    // 0 and 1, and an event at 0 fires once, at 1.0.
    const int first = static_cast<int>(std::floor(from / length));
    const int last = static_cast<int>(std::floor(to / length));
    // A long step replays at most five loops: from 0 to 20.5 at length 1 covers cycles 16 to 20.
    for (int cycle = std::max(first, last - 4); cycle <= last; ++cycle)
        for (const AnimationEvent& e : clip.events())
            if (passed(e.time + static_cast<float>(cycle) * length)) m_pendingEvents.push_back(e);
}

void Animator::Tick(float dt) {
    if (!m_controller || m_controller->states().empty()) return;
    if (!m_bound) Bind();
    if (!m_stateDef) EnterState(m_controller->defaultState(), 0.0f, true);
    if (!m_stateDef) return;

    if (const AnimatorTransition* t = FindTransition()) TakeTransition(*t);

    const float from = m_time;
    const bool inclusive = m_fireStartEvents;
    m_fireStartEvents = false;
    m_time += dt * m_speed * m_stateDef->speed;
    if (m_stateDef->clip && !m_stateDef->clip->loop()) m_time = std::min(m_time, m_stateDef->clip->length());
    ApplyPose();
    CollectEvents(from, m_time, inclusive);

    // A state that just reached its exit time moves on within the same frame.
    if (const AnimatorTransition* t = FindTransition()) {
        // The new state starts at time 0 with no share of this frame's dt. Its start events are
        // queued here, so the flag is cleared to keep the next Tick from queuing them again.
        TakeTransition(*t);
        ApplyPose();
        CollectEvents(0.0f, 0.0f, true);
        m_fireStartEvents = false;
    }

    // Emptying the queue before handlers run means one that calls Tick cannot disturb this loop.
    auto events = std::exchange(m_pendingEvents, {});
    for (const AnimationEvent& e : events) Dispatch(e);
}

void Animator::Dispatch(const AnimationEvent& e) {
    // The functions are copied out first because a handler may itself call AddEventHandler and
    // change m_handlers.
    std::vector<std::function<void(const AnimationEvent&)>> calls;
    auto [begin, end] = m_handlers.equal_range(e.function);
    for (auto it = begin; it != end;) {
        if (it->second.owned && !it->second.owner) {
            it = m_handlers.erase(it);
            continue;
        }
        calls.push_back(it->second.fn);
        ++it;
    }
    bool handled = !calls.empty();
    for (auto& call : calls) call(e);
    // Receivers may add components while handling: gather them first.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : gameObject().components())
        if (!component->isDestroying() && dynamic_cast<AnimationEventReceiver*>(component.get()))
            receivers.emplace_back(component.get());
    // An earlier receiver may have destroyed a later one, so each reference is checked again. The
    // call stands left of || so that it runs even when the event is already handled.
    for (const Ref<Component>& ref : receivers)
        if (Component* c = ref.Get())
            handled = dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e) || handled;
    if (!handled)
        Log::Warning("Animator on '" + gameObject().name() + "': animation event '" + e.function +
                     "' has no handler");
}

}  // namespace engine
