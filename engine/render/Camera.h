#pragma once
// A perspective camera: the view from its GameObject's transform (looking
// along the transform's forward, +z, with +y up). The renderer draws the scene
// from Camera::main(), the enabled camera tagged "MainCamera" (or else the
// first enabled camera). Units: degrees for the vertical field of view, metres
// for the clip planes.
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;

    // The camera the scene is drawn from, or null when none is enabled.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
