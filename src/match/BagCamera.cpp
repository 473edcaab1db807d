#include "match/BagCamera.h"

#include <algorithm>

#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/Cornbag.h"

namespace Vantor {

void BagCamera::Awake() {
    m_initialPos = transform().position();
    m_initialRot = transform().rotation();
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
    if (!cornbag || m_targetCornbag.Get() != cornbag) return;
    m_bagCameraState = BagCameraState::Stop;
    m_targetCornbag = nullptr;
}

void BagCamera::ReplaceCamera() {
    if (Cornbag* bag = m_targetCornbag.Get()) PlaceBehind(bag->transform().position());
}

void BagCamera::ResetCamera() {
    transform().SetPosition(m_initialPos);
    transform().SetRotation(m_initialRot);
    m_targetCornbag = nullptr;
}

void BagCamera::PlaceBehind(const glm::vec3& bagPosition) {
    const glm::vec3 eye = bagPosition + m_waitCameraPosOffset;
    transform().SetPosition(eye);
    transform().SetRotation(engine::LookRotation(bagPosition + m_waitCameralookAtOffSet - eye));
}

void BagCamera::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (Cornbag* bag = m_targetCornbag.Get()) {
        const glm::vec3 target = bag->transform().position();
        switch (m_bagCameraState) {
            case BagCameraState::Throw: {
                const float k = std::clamp(m_moveDamp * dt, 0.0f, 1.0f);
                const glm::vec3 eye =
                    transform().position() + (target + m_throwCameraPosOffset - transform().position()) * k;
                transform().SetPosition(eye);
                const glm::quat wanted = engine::LookRotation(target + m_throwCameralookAtOffSet - eye);
                const float r = std::clamp(m_rotateDamp * dt, 0.0f, 1.0f);
                // Normalised linear blend, along the shorter way round.
                glm::quat from = transform().rotation();
                if (glm::dot(from, wanted) < 0.0f) from = -from;
                transform().SetRotation(glm::normalize(from * (1.0f - r) + wanted * r));
                break;
            }
            case BagCameraState::Wait:
                PlaceBehind(target);
                break;
            case BagCameraState::Stop:
                break;
        }
        return;
    }
    if (engine::GameObject* node = m_targetPos.Get()) {
        const float k = std::clamp(m_moveDamp * dt, 0.0f, 1.0f);
        transform().SetPosition(
            transform().position() +
            (node->transform().position() + m_waitCameraPosOffset - transform().position()) * k);
    }
}

}  // namespace Vantor
