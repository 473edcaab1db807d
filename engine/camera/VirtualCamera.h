#pragma once
// A candidate view for the camera brain (CameraBrain.h).
//
// A virtual camera does not draw: it proposes a pose (its transform's world
// position and rotation, plus its own lens: the field of view a perspective
// camera takes and the orthographic size an orthographic one takes) and a
// priority. Among the
// live virtual cameras (component enabled, object active in the hierarchy)
// the brain shows the one with the highest priority; on equal priorities the
// most recently enabled one wins.
//
// Optional targets move the camera's own transform once per frame, before the
// brain reads it:
//   follow   position = follow's world position + followOffset (world axes)
//   lookAt   rotation looks from the camera toward lookAt's world position +
//            lookAtOffset, with world up
// Damping values are time constants in seconds (0 = rigid): each frame the
// camera closes 1 − e^(−dt / damping) of the remaining distance or angle. The
// first update after the camera is enabled (or after SnapToTargets) is rigid.
// Without targets the transform is left to whoever moves it.
// Main thread only.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera : public Component {
  public:
    int priority = 10;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the vertical extent, metres

    Ref<GameObject> follow;
    glm::vec3 followOffset{0.0f};
    float followDamping = 0.0f;

    Ref<GameObject> lookAt;
    glm::vec3 lookAtOffset{0.0f};
    float lookAtDamping = 0.0f;

    // The camera's pose as of its last update (or its transform now, if it
    // was never updated).
    CameraPose State() const;

    // Moves the transform toward its targets for a frame of `deltaTime`
    // seconds; runs at most once per frame however often it is called.
    void UpdateState(float deltaTime);
    // The next update places the camera on its targets at once.
    void SnapToTargets() { m_hasState = false; }

    // Live virtual cameras (enabled and active), in the order they became live.
    static const std::vector<VirtualCamera*>& liveCameras();
    // Position of this camera in the enabling order (higher = more recent).
    std::uint64_t activationOrder() const { return m_activationOrder; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool m_hasState = false;
    std::uint64_t m_lastUpdateFrame = ~std::uint64_t{0};
    std::uint64_t m_activationOrder = 0;
};

}  // namespace engine
