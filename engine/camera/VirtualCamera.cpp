/*
 * Keeps the list of enabled virtual cameras and pulls each one toward its targets. The transform
 * itself holds the position and rotation between frames, so damping continues from wherever it
 * stands and State simply reads it.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<VirtualCamera*>& Live() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

// Starts at 1, so an order of 0 marks a camera that was never enabled.
std::uint64_t g_nextActivation = 1;

// With damping 0.5 s, a 0.5 s step closes 1 - e^-1, about 63%, of the gap. Two 0.25 s steps leave
// the same remainder, so smoothing toward a still target does not depend on frame rate.
float FollowFactor(float damping, float deltaTime) {
    if (damping <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-std::max(deltaTime, 0.0f) / damping);
}

}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::liveCameras() {
    return Live();
}

void VirtualCamera::OnEnable() {
    m_activationOrder = g_nextActivation++;
    m_hasState = false;
    Live().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Live(), this);
}

CameraPose VirtualCamera::State() const {
    return CameraPose{transform().position(), transform().rotation(), fieldOfView, orthographicSize};
}

void VirtualCamera::UpdateState(float deltaTime) {
    const std::uint64_t frame = Time::frameCount();
    // Later calls in the same frame are dropped whatever their deltaTime, so a SnapToTargets made
    // after the update shows next frame.
    if (frame == m_lastUpdateFrame) return;
    m_lastUpdateFrame = frame;

    Transform& own = transform();
    if (GameObject* target = follow.Get()) {
        const glm::vec3 desired = target->transform().position() + followOffset;
        const float k = m_hasState ? FollowFactor(followDamping, deltaTime) : 1.0f;
        own.SetPosition(glm::mix(own.position(), desired, k));
    }
    if (GameObject* target = lookAt.Get()) {
        const glm::vec3 point = target->transform().position() + lookAtOffset;
        // Uses the position just set by the follow step, so follow has to run first or the aim
        // would lag behind the move.
        const glm::quat desired = LookRotation(point - own.position());
        const float k = m_hasState ? FollowFactor(lookAtDamping, deltaTime) : 1.0f;
        own.SetRotation(glm::normalize(glm::slerp(own.rotation(), desired, k)));
    }
    m_hasState = true;
}

}  // namespace engine
