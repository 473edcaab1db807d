/*
 * Collects parameters, states and transitions through chainable calls and finds them by name with
 * a linear search, where the first match wins. Lookups return pointers into the vectors, and an
 * Animator holds on to such a state pointer, so building has to be finished before one runs.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float value) {
    m_parameters.push_back({std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    // Copies the name before the next line moves it away.
    if (m_default.empty()) m_default = name;
    m_states.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    m_default = std::move(name);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      std::optional<float> exitTime) {
    // A transition needs something to wait for: without conditions it waits for the end.
    if (conditions.empty() && !exitTime) exitTime = 1.0f;
    // The final false has no effect here: Animator reads the flag only for transitions from any
    // state, so a transition from a state to itself can fire.
    m_transitions.push_back({std::move(from), std::move(to), std::move(conditions), exitTime, false});
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to,
                                                              std::vector<AnimatorCondition> conditions,
                                                              bool canTransitionToSelf) {
    // With no exit time, an empty condition list holds at every check.
    m_transitions.push_back({"", std::move(to), std::move(conditions), std::nullopt, canTransitionToSelf});
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : m_parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
