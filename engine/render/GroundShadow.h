#pragma once
// A soft rectangular shadow on the ground under an object that stands on it
// (a board, a crate): size across (x) and along (z) the object's own axes,
// shifted by `offset` (metres, the object's axes, so the shadow can lean
// away from the sun), its edges fading over `softness`. It lies at
// `groundHeight` and turns with the object's yaw. The renderer draws it with
// the blob shadows (SceneFrame::shadows). Main thread only.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class GroundShadow : public Component {
  public:
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    float softness = 0.15f;
    float opacity = 0.35f;
    float groundHeight = 0.0f;

    static const std::vector<GroundShadow*>& enabledShadows();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
