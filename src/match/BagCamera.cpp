/*
 * Moves its own transform each LateUpdate, either around a target bag or towards a plain target
 * object; a bag wins if both are set, and each SetTarget clears the other target. Setting a target
 * also returns the state to Wait, so Throw has to be called after SetTarget. Waiting snaps to the
 * pose WaitPose computes, while a throw eases towards the bag from wherever the camera stands.
 */
#include "match/BagCamera.h"

#include <algorithm>

#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/Cornbag.h"

namespace Vantor {

// ResetCamera restores these values and WaitPose falls back on the lens, so they must be read
// before anything places the camera.
void BagCamera::Awake() {
    m_initialPos = transform().position();
    m_initialRot = transform().rotation();
    if (const auto* camera = gameObject().GetComponent<engine::VirtualCamera>())
        m_initialFieldOfView = camera->fieldOfView;
}

BagFraming BagCamera::FramingFor(bool playerBag) const {
    // The player's framing replaces the default one whole: a zero lens in it means the initial
    // lens, not the fieldOfView member.
    if (playerBag && playerFraming) return *playerFraming;
    return {m_waitCameraPosOffset,
            m_waitCameralookAtOffSet,
            m_throwCameraPosOffset,
            m_throwCameralookAtOffSet,
            fieldOfView,
            followsThrow};
}

BagCameraPose BagCamera::WaitPose(const glm::vec3& bagPosition, bool playerBag) const {
    const BagFraming framing = FramingFor(playerBag);
    BagCameraPose pose;
    pose.position = bagPosition + framing.waitPosOffset;
    // The bag's position cancels out, so only the offsets set the view: by default (0, -0.2, 2.5)
    // - (0, 0.6, -1.1) = (0, -0.8, 3.6), slightly downwards.
    pose.rotation = engine::LookRotation(bagPosition + framing.waitLookAtOffset - pose.position);
    pose.fieldOfView = framing.fieldOfView > 0.0f ? framing.fieldOfView : m_initialFieldOfView;
    return pose;
}

void BagCamera::PlaceFor(const glm::vec3& bagPosition, bool playerBag) {
    // With a target left set, the next LateUpdate would move the camera off this pose.
    m_targetCornbag = nullptr;
    m_targetPos = nullptr;
    m_bagCameraState = BagCameraState::Wait;
    PlaceBehind(bagPosition, playerBag);
}

void BagCamera::ApplyLens(float lens) {
    if (lens <= 0.0f) return;
    if (auto* camera = gameObject().GetComponent<engine::VirtualCamera>()) camera->fieldOfView = lens;
}

void BagCamera::SetTarget(Cornbag* cornbag) {
    m_bagCameraState = BagCameraState::Wait;
    m_targetCornbag = cornbag;
    m_targetPos = nullptr;
}

void BagCamera::SetTarget(engine::GameObject* pos) {
    m_bagCameraState = BagCameraState::Wait;
    m_targetPos = pos;
    m_targetCornbag = nullptr;
}

void BagCamera::Throw() {
    m_bagCameraState = BagCameraState::Throw;
}

void BagCamera::Stop(Cornbag* cornbag) {
    // The null test matters: with no target set, a null argument would match it and switch the
    // state to Stop.
    if (!cornbag || m_targetCornbag.Get() != cornbag) return;
    m_bagCameraState = BagCameraState::Stop;
    m_targetCornbag = nullptr;
}

void BagCamera::ReplaceCamera() {
    if (Cornbag* bag = m_targetCornbag.Get()) PlaceBehind(bag->transform().position(), bag->isPlayer());
}

void BagCamera::ResetCamera() {
    transform().SetPosition(m_initialPos);
    transform().SetRotation(m_initialRot);
    ApplyLens(m_initialFieldOfView);
    m_targetCornbag = nullptr;
}

void BagCamera::PlaceBehind(const glm::vec3& bagPosition, bool playerBag) {
    const BagCameraPose pose = WaitPose(bagPosition, playerBag);
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    ApplyLens(pose.fieldOfView);
}

void BagCamera::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (Cornbag* bag = m_targetCornbag.Get()) {
        const glm::vec3 target = bag->transform().position();
        const BagFraming framing = FramingFor(bag->isPlayer());
        switch (m_bagCameraState) {
            case BagCameraState::Throw: {
                if (!framing.followsThrow) break;
                // At 2.5 per second a 0.02 s frame closes 5% of the gap; the clamp keeps frames
                // over 0.4 s from overshooting.
                const float k = std::clamp(m_moveDamp * dt, 0.0f, 1.0f);
                const glm::vec3 eye =
                    transform().position() + (target + framing.throwPosOffset - transform().position()) * k;
                transform().SetPosition(eye);
                // Aims from the eye just moved, not from last frame's position.
                const glm::quat wanted = engine::LookRotation(target + framing.throwLookAtOffset - eye);
                const float r = std::clamp(m_rotateDamp * dt, 0.0f, 1.0f);
                // Normalised linear blend, along the shorter way round.
                glm::quat from = transform().rotation();
                // A quaternion and its negative are the same rotation, so flipping the sign
                // changes only the blend's path.
                if (glm::dot(from, wanted) < 0.0f) from = -from;
                transform().SetRotation(glm::normalize(from * (1.0f - r) + wanted * r));
                break;
            }
            case BagCameraState::Wait:
                PlaceBehind(target, bag->isPlayer());
                break;
            case BagCameraState::Stop:
                break;
        }
        return;
    }
    if (engine::GameObject* node = m_targetPos.Get()) {
        // State, rotation and lens play no part here: only the position eases, using the default
        // waiting offset.
        const float k = std::clamp(m_moveDamp * dt, 0.0f, 1.0f);
        transform().SetPosition(
            transform().position() +
            (node->transform().position() + m_waitCameraPosOffset - transform().position()) * k);
    }
}

}  // namespace Vantor
