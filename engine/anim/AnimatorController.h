#pragma once
// The state machine an Animator runs: named parameters, states playing clips,
// and transitions between states on conditions. Built once in code (by a
// template builder) and shared by every Animator that uses it.
// Clips must not change once an Animator has bound them (Animators keep
// pointers to their tracks).
//
// Transitions are instant. A transition fires when all its conditions hold
// and, if it has an exit time, once the state has played that fraction of its
// clip (1 = the end; looping clips can exceed 1). Transitions from any state
// are checked first, then the current state's, in the order added. Triggers
// stay set until a transition that tests them fires (or ResetTrigger).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;

    // A trigger or bool that is set / a bool that is clear.
    static AnimatorCondition If(std::string parameter) { return {std::move(parameter), Mode::If, 0.0f}; }
    static AnimatorCondition IfNot(std::string parameter) {
        return {std::move(parameter), Mode::IfNot, 0.0f};
    }
    static AnimatorCondition Greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
    static AnimatorCondition Less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
    static AnimatorCondition Equals(std::string p, float v) { return {std::move(p), Mode::Equals, v}; }
    static AnimatorCondition NotEqual(std::string p, float v) { return {std::move(p), Mode::NotEqual, v}; }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;     // normalised time of the current state
    bool canTransitionToSelf = false;  // any-state transitions into the state already playing
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state animates nothing
    float speed = 1.0f;
};

class AnimatorController {
  public:
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // The first state added is the default state unless SetDefaultState names another.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f);
    AnimatorController& SetDefaultState(std::string name);
    AnimatorController& AddTransition(std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions,
                                      std::optional<float> exitTime = std::nullopt);
    AnimatorController& AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions,
                                              bool canTransitionToSelf = false);

    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    const std::string& defaultState() const { return m_default; }
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

  private:
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_default;
};

}  // namespace engine
