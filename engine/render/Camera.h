#pragma once
// A camera: the view from its GameObject's transform (looking along the
// transform's forward, +z, with +y up). The renderer draws the scene from
// Camera::main(), the enabled camera tagged "MainCamera" (or else the first
// enabled camera).
//
// Lens: perspective by default, with a vertical field of view in degrees; an
// orthographic camera shows a box instead, orthographicSize metres from the
// centre to the top edge of the view (half its vertical extent; the width
// follows the view's aspect). Clip planes in metres, along the view axis.
//
// rect is the part of the window the camera draws into, as fractions of the
// window (x, y of the bottom-left corner, width, height; origin bottom-left),
// by default the whole window. The 3D scene never draws outside the game's
// letterboxed view (Letterbox.h, the UI's rectangle), so the pixels a camera
// covers are its rect within that view (CameraMath.h: CameraViewRect). A rect
// with no area, or outside the window, draws nothing.
// Main thread only.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;

    bool orthographic = false;
    float orthographicSize = 5.0f;

    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The camera the scene is drawn from, or null when none is enabled.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
