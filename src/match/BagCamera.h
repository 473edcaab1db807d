#pragma once
// The match camera's behaviour around the current bag: rigidly behind the
// bag while it waits to be thrown, following it smoothly while it flies, and
// stopping where it is at the bag's first contact with something that is not
// a bag. Placed on the object the camera (or its virtual camera) is on; moves
// that object's transform in LateUpdate. Main thread only.
//
// Offsets are in world axes from the target; damping rates are per second
// (the follow closes rate × frame time of the remaining gap each frame).
//
// Lens: a bag is framed by the camera's default framing (the m_... offsets
// below, with the lens in fieldOfView, 0 for the lens the camera was created
// with), or, for the player's own bags when playerFraming is set, by that
// framing: a match gives the player a longer lens on the board while aiming
// and a wider one on the whole scene while the opponent throws. The lens is
// written to the VirtualCamera on the same object (if any) whenever the
// camera places itself for a bag.
#include <cstdint>
#include <optional>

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

// Where the camera stands around one bag: offsets from the bag while it waits
// and while it flies (world axes, metres) and the lens, a vertical field of
// view in degrees (0: the lens the camera was created with).
struct BagFraming {
    glm::vec3 waitPosOffset{0.0f, 0.6f, -1.1f};
    glm::vec3 waitLookAtOffset{0.0f, -0.2f, 2.5f};
    glm::vec3 throwPosOffset{0.0f, 0.9f, -2.2f};
    glm::vec3 throwLookAtOffset{0.0f, -0.3f, 1.5f};
    float fieldOfView = 0.0f;
    // False: the camera holds the waiting view while the bag flies.
    bool followsThrow = true;
};

// A camera pose for a bag waiting at a point: eye, rotation, lens.
struct BagCameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
};

class BagCamera : public engine::Component {
  public:
    BagCameraState m_bagCameraState = BagCameraState::Wait;
    glm::vec3 m_waitCameraPosOffset{0.0f, 0.6f, -1.1f};
    glm::vec3 m_waitCameralookAtOffSet{0.0f, -0.2f, 2.5f};
    glm::vec3 m_throwCameraPosOffset{0.0f, 0.9f, -2.2f};
    glm::vec3 m_throwCameralookAtOffSet{0.0f, -0.3f, 1.5f};
    float fieldOfView = 0.0f;  // the default framing's lens; 0: as created
    bool followsThrow = true;  // the default framing follows a thrown bag
    // The player's bags' own framing; unset: they take the default one.
    std::optional<BagFraming> playerFraming;
    float m_moveDamp = 2.5f;
    float m_rotateDamp = 3.0f;
    glm::vec3 m_initialPos{0.0f};
    glm::quat m_initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    float m_initialFieldOfView = 0.0f;  // the virtual camera's lens when created (0 without one)
    engine::Ref<Cornbag> m_targetCornbag;
    engine::Ref<engine::GameObject> m_targetPos;

    void SetTarget(Cornbag* cornbag);
    void SetTarget(engine::GameObject* pos);
    void Throw();
    // Stops only for the bag being followed.
    void Stop(Cornbag* cornbag);
    // Places the camera at once as it waits behind the target bag.
    void ReplaceCamera();
    // Back to the pose and lens it was created with; no target bag.
    void ResetCamera();
    // The framing a bag gets (the player's own when set and the bag is the player's).
    BagFraming FramingFor(bool playerBag) const;
    // The pose the camera takes for a bag waiting at `bagPosition`, without moving.
    BagCameraPose WaitPose(const glm::vec3& bagPosition, bool playerBag) const;
    // Stands at once where it waits for a bag at `bagPosition` (no target
    // bag): the view before the first bag of a match is handed out.
    void PlaceFor(const glm::vec3& bagPosition, bool playerBag);

    void Awake() override;
    void LateUpdate() override;

  private:
    void PlaceBehind(const glm::vec3& bagPosition, bool playerBag);
    void ApplyLens(float lens);
};

}  // namespace Vantor
