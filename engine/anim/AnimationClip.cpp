/*
 * Builds clips as lists of tracks and time-ordered events. The typed helpers split vector keys
 * into one curve per component and hand the finished track to AddTrack, while Active goes through
 * Component, which can write into a track already there. The building methods return the clip
 * itself, so calls can be chained. Nothing is played here; the clip only stores the data and works
 * out its length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

// The suffix keeps properties of one object apart: path "Panel" gives "Panel#scale" for its scale
// and "Panel#custom:tint" for a custom track named "tint".
std::string AnimationTrack::key() const {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            return path + "#position";
        case AnimatedProperty::LocalScale:
            return path + "#scale";
        case AnimatedProperty::LocalEuler:
            return path + "#rotation";
        case AnimatedProperty::Active:
            return path + "#active";
        case AnimatedProperty::Custom:
            break;
    }
    return path + "#custom:" + name;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(length), m_loop(loop) {}

// Fills curves 0 to 2 and leaves the fourth without a value, so w is not animated. Each call
// appends a new track, even if one for the same path and property exists.
AnimationClip& AnimationClip::Vector3Track(std::string path, AnimatedProperty property, const Points3& keys,
                                           Interpolation mode) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    for (int c = 0; c < 3; ++c) {
        std::vector<std::pair<float, float>> points;
        for (const auto& [t, v] : keys) points.emplace_back(t, v[c]);
        track.curves[c] = AnimationCurve::FromPoints(points, mode);
    }
    return AddTrack(std::move(track));
}

AnimationClip& AnimationClip::LocalPosition(std::string path, const Points3& keys, Interpolation mode) {
    return Vector3Track(std::move(path), AnimatedProperty::LocalPosition, keys, mode);
}
AnimationClip& AnimationClip::LocalScale(std::string path, const Points3& keys, Interpolation mode) {
    return Vector3Track(std::move(path), AnimatedProperty::LocalScale, keys, mode);
}
AnimationClip& AnimationClip::LocalEuler(std::string path, const Points3& keys, Interpolation mode) {
    return Vector3Track(std::move(path), AnimatedProperty::LocalEuler, keys, mode);
}

// Steps hold each flag until the next key. With straight lines, going from on at 0 s to off at 1 s
// would cross the 0.5 threshold halfway. A second call for the same path replaces the first curve.
AnimationClip& AnimationClip::Active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    std::vector<std::pair<float, float>> points;
    for (const auto& [t, on] : keys) points.emplace_back(t, on ? 1.0f : 0.0f);
    return Component(std::move(path), AnimatedProperty::Active, 0,
                     AnimationCurve::FromPoints(points, Interpolation::Step));
}

AnimationClip& AnimationClip::Component(std::string path, AnimatedProperty property, int component,
                                        AnimationCurve curve) {
    // Keeps the index inside the four curves: 7 becomes 3 and -1 becomes 0.
    const int c = std::clamp(component, 0, 3);
    // Components of one property share a track.
    for (AnimationTrack& track : m_tracks) {
        // Setting x and then y of a position fills one track, and setting x twice keeps the later
        // curve. Custom tracks are left out because path and property alone don't tell them apart;
        // their name does.
        if (track.path == path && track.property == property && property != AnimatedProperty::Custom) {
            track.curves[c] = std::move(curve);
            return *this;
        }
    }
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.curves[c] = std::move(curve);
    return AddTrack(std::move(track));
}

AnimationClip& AnimationClip::Custom(std::string path, std::string name, int components,
                                     const std::vector<std::pair<float, glm::vec4>>& keys,
                                     std::function<void(GameObject&, const glm::vec4&)> write,
                                     std::function<glm::vec4(GameObject&)> read, Interpolation mode) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = AnimatedProperty::Custom;
    track.name = std::move(name);
    track.write = std::move(write);
    track.read = std::move(read);
    // The clamp keeps c valid for both the vec4 and the curve array: 0 components still gives one
    // curve, and 6 gives four.
    for (int c = 0; c < std::clamp(components, 1, 4); ++c) {
        std::vector<std::pair<float, float>> points;
        for (const auto& [t, v] : keys) points.emplace_back(t, v[c]);
        track.curves[c] = AnimationCurve::FromPoints(points, mode);
    }
    return AddTrack(std::move(track));
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    m_tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, int intParameter) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.intParameter = intParameter;
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places the event after those at the same time, so events sharing a time keep the
    // order in which they were added.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
    return *this;
}

// A positive length wins even if keys run past it. Otherwise the end is worked out on every call,
// so later additions count: a last key at 0.8 and an event at 1.2 give 1.2, and an empty clip
// gives 0.
float AnimationClip::length() const {
    if (m_length > 0.0f) return m_length;
    float end = 0.0f;
    for (const AnimationTrack& track : m_tracks)
        for (const auto& curve : track.curves)
            if (curve) end = std::max(end, curve->endTime());
    for (const AnimationEvent& e : m_events) end = std::max(end, e.time);
    return end;
}

}  // namespace engine
