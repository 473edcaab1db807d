#pragma once
// An animation written in code: keyframe curves on properties of an object
// and its descendants, plus marked times (animation events) that call a named
// method through the Animator.
//
// Tracks address objects by a path of child names from the animated object
// ("Panel/Title"; empty for the object itself). A track animates up to four
// components of one property (x, y, z, w); components without a curve keep
// whatever value they have. Built-in properties are the local position, local
// scale, local rotation as Euler angles (radians, applied about z, then x,
// then y) and the active flag (a value above 0.5 is active); custom tracks
// write anything through a function (a UI colour, an alpha, a rect).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class GameObject;

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEuler, Active, Custom };

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Custom;
    // Custom tracks: a name that tells properties apart (two clips animating
    // the same property use the same path and name).
    std::string name;
    std::array<std::optional<AnimationCurve>, 4> curves;
    std::function<void(GameObject&, const glm::vec4&)> write;  // custom tracks
    std::function<glm::vec4(GameObject&)> read;  // custom tracks: the value before animating (optional)

    // Identifies the animated property: path plus property (or custom name).
    std::string key() const;
};

// A marked time of a clip: the Animator calls the handler named `function`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

class AnimationClip {
  public:
    using Points3 = std::vector<std::pair<float, glm::vec3>>;
    using Interpolation = AnimationCurve::Interpolation;

    // A length of 0 means "up to the last key or event".
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    AnimationClip& LocalPosition(std::string path, const Points3& keys,
                                 Interpolation mode = Interpolation::Linear);
    AnimationClip& LocalScale(std::string path, const Points3& keys,
                              Interpolation mode = Interpolation::Linear);
    AnimationClip& LocalEuler(std::string path, const Points3& keys,
                              Interpolation mode = Interpolation::Linear);
    AnimationClip& Active(std::string path, const std::vector<std::pair<float, bool>>& keys);
    // One component (0 = x ... 3 = w) of a built-in property.
    AnimationClip& Component(std::string path, AnimatedProperty property, int component,
                             AnimationCurve curve);
    // A custom property of `components` values (1..4) written by `write`.
    AnimationClip& Custom(std::string path, std::string name, int components,
                          const std::vector<std::pair<float, glm::vec4>>& keys,
                          std::function<void(GameObject&, const glm::vec4&)> write,
                          std::function<glm::vec4(GameObject&)> read = {},
                          Interpolation mode = Interpolation::Linear);
    AnimationClip& AddTrack(AnimationTrack track);
    AnimationClip& AddEvent(float time, std::string function, int intParameter = 0);
    AnimationClip& AddEvent(AnimationEvent event);

    const std::string& name() const { return m_name; }
    float length() const;
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    const std::vector<AnimationTrack>& tracks() const { return m_tracks; }
    const std::vector<AnimationEvent>& events() const { return m_events; }

  private:
    AnimationClip& Vector3Track(std::string path, AnimatedProperty property, const Points3& keys,
                                Interpolation mode);

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<AnimationTrack> m_tracks;
    std::vector<AnimationEvent> m_events;
};

}  // namespace engine
