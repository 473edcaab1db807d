#pragma once
// Plays an AnimatorController on its GameObject and the object's descendants.
//
// Every frame at FrameStage::AfterUpdate (game time, or real time with
// SetUnscaledTime) an enabled Animator on an active object checks its
// transitions, advances the current state's clip, writes the animated
// properties and then calls the handlers of the animation events it passed
// (an event at time 0 fires when its state is entered; events of a looping
// clip fire on every loop; a non-looping clip stops on its last frame).
//
// Animation events reach, by name, the handlers added with AddEventHandler,
// then every component of the same object that implements
// AnimationEventReceiver. An event nobody handles logs a warning.
//
// The values the animated properties had when the Animator first bound them
// (its first frame, or the first Play / Rebind, after it was made or given a
// new controller) are its default pose, so a template may finish building its
// hierarchy after adding the Animator: Rebind() restores
// them, resets the parameters and restarts the default state. Entering a
// state writes the default value of every property the new clip does not
// animate. Re-enabling the object restarts the default state with default
// parameters. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

// Components that want every animation event of their object's Animator.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // True when the event was handled.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

    // Parameters; an unknown name logs a warning and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to a state (from its start by default), whatever the transitions say.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Default pose, default parameters, default state from its start.
    void Rebind();

    // Handlers for animation events called `function` (several may share a
    // name). With an owner, the handler is dropped once the owner is destroyed.
    void AddEventHandler(std::string function, std::function<void()> handler, Object* owner = nullptr);
    void AddEventHandler(std::string function, std::function<void(const AnimationEvent&)> handler,
                         Object* owner = nullptr);

    void SetUnscaledTime(bool unscaled) { m_unscaled = unscaled; }
    void SetSpeed(float speed) { m_speed = speed; }
    float speed() const { return m_speed; }

    const std::string& currentState() const { return m_state; }
    bool IsInState(std::string_view name) const { return m_state == name; }
    // Seconds into the current state's clip / as a fraction of the clip length
    // (beyond 1 for looping clips after the first loop).
    float stateTime() const { return m_time; }
    float normalizedTime() const;

    // Advances by dt seconds now (the frame stage calls this).
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Binding {
        Ref<GameObject> object;
        const AnimationTrack* track = nullptr;  // the track that defined the default (any clip)
        glm::vec4 defaultValue{0.0f};
        bool hasDefault = false;
    };
    struct Handler {
        std::function<void(const AnimationEvent&)> fn;
        Ref<Object> owner;
        bool owned = false;
    };

    void Bind();
    void ResetParameters();
    void EnterState(const std::string& name, float time, bool fireStartEvents);
    const AnimatorTransition* FindTransition() const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransition(const AnimatorTransition& t);
    void ApplyPose();
    void WriteDefaults(const AnimationClip* except);
    void CollectEvents(float from, float to, bool inclusiveStart);
    void Dispatch(const AnimationEvent& e);
    float* FindParameter(std::string_view name, AnimatorParameterType type);
    const float* FindParameter(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::map<std::string, float, std::less<>> m_parameters;
    std::map<std::string, Binding, std::less<>> m_bindings;  // by track key
    std::unordered_map<const AnimationTrack*, Binding*> m_trackBindings;
    std::multimap<std::string, Handler, std::less<>> m_handlers;
    std::vector<AnimationEvent> m_pendingEvents;
    std::string m_state;
    const AnimatorState* m_stateDef = nullptr;
    float m_time = 0.0f;
    bool m_fireStartEvents = false;
    bool m_bound = false;
    bool m_enabledOnce = false;
    bool m_unscaled = false;
    float m_speed = 1.0f;
    Subscription m_tick;
};

}  // namespace engine
