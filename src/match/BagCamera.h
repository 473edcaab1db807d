#pragma once
// The match camera's behaviour around the current bag: rigidly behind the
// bag while it waits to be thrown, following it smoothly while it flies, and
// stopping where it is at the bag's first contact with something that is not
// a bag. Placed on the object the camera (or its virtual camera) is on; moves
// that object's transform in LateUpdate. Main thread only.
//
// Offsets are in world axes from the target; damping rates are per second
// (the follow closes rate × frame time of the remaining gap each frame).
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class Cornbag;

enum class BagCameraState : std::int32_t { Wait = 0, Throw = 1, Stop = 2 };

class BagCamera : public engine::Component {
  public:
    BagCameraState m_bagCameraState = BagCameraState::Wait;
    glm::vec3 m_waitCameraPosOffset{0.0f, 0.6f, -1.1f};
    glm::vec3 m_waitCameralookAtOffSet{0.0f, -0.2f, 2.5f};
    glm::vec3 m_throwCameraPosOffset{0.0f, 0.9f, -2.2f};
    glm::vec3 m_throwCameralookAtOffSet{0.0f, -0.3f, 1.5f};
    float m_moveDamp = 2.5f;
    float m_rotateDamp = 3.0f;
    glm::vec3 m_initialPos{0.0f};
    glm::quat m_initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<Cornbag> m_targetCornbag;
    engine::Ref<engine::GameObject> m_targetPos;

    void SetTarget(Cornbag* cornbag);
    void SetTarget(engine::GameObject* pos);
    void Throw();
    // Stops only for the bag being followed.
    void Stop(Cornbag* cornbag);
    // Places the camera at once as it waits behind the target bag.
    void ReplaceCamera();
    // Back to the pose it was created with; no target bag.
    void ResetCamera();

    void Awake() override;
    void LateUpdate() override;

  private:
    void PlaceBehind(const glm::vec3& bagPosition);
};

}  // namespace Vantor
