/*
 * Keeps one shared list of enabled cameras, which OnEnable appends to and OnDisable erases from,
 * and picks the scene's camera from it anew at each call of main(). The list holds plain pointers
 * and owns nothing, so a camera must be disabled before it is destroyed.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    const auto& cameras = EnabledCameras();
    auto tagged =
        std::ranges::find_if(cameras, [](Camera* c) { return c->gameObject().CompareTag("MainCamera"); });
    if (tagged != cameras.end()) return *tagged;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

}  // namespace engine
