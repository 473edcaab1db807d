#include "util/CameraResizers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

namespace Vantor {

bool CameraFit::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8.0f);
}

CameraFit CameraFit::Compute(float targetLens, glm::vec2 targetAspectRatio, glm::ivec2 screen, Mode largest,
                             Mode narrow) {
    CameraFit fit;
    fit.lens = targetLens;
    if (screen.y == 0) return fit;
    const float target = targetAspectRatio.x / targetAspectRatio.y;
    const float current = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    if (Approximately(target, current)) return fit;
    fit.resized = true;
    if (target < current) {  // wider than designed
        const float r = target / current;
        if (largest == Mode::Zoom) fit.lens = r * targetLens;
        if (largest == Mode::Crop) fit.viewport = {(1.0f - r) / 2.0f, 0.0f, r, 1.0f};
    } else {  // narrower (taller) than designed
        const float r = current / target;
        if (narrow == Mode::Zoom) fit.lens = targetLens / r;
        if (narrow == Mode::Crop) fit.viewport = {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    }
    return fit;
}

// ---- shared fitter ----

void ACameraResizer::OnScreenSizeChanged() {
    m_lensChanged = false;
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    if (screen.y == 0) return;
    m_screenSize = screen;
    const CameraFit fit =
        CameraFit::Compute(TargetLens(), targetAspectRatio, screen, LargestMode(), NarrowMode());
    m_viewport = fit.viewport;
    ApplyLens(fit.lens);
}

void ACameraResizer::LateUpdate() {
    if (engine::Screen::width() != m_screenSize.x || engine::Screen::height() != m_screenSize.y ||
        inAnimation || m_lensChanged)
        OnScreenSizeChanged();
}

// ---- engine camera ----

void Camera3DResizer::Awake() {
    if (!camera) {
        camera = gameObject().GetComponent<engine::Camera>();
        if (camera) targetFieldOfView = camera->fieldOfView;
    }
    OnScreenSizeChanged();
}

void Camera3DResizer::ApplyLens(float lens) {
    if (engine::Camera* c = camera.Get()) c->fieldOfView = lens;
}

static CameraFit::Mode ToFit(Camera3DResizer::ResizeMode mode) {
    switch (mode) {
        case Camera3DResizer::ResizeMode::Crop:
            return CameraFit::Mode::Crop;
        case Camera3DResizer::ResizeMode::Zoom:
            return CameraFit::Mode::Zoom;
        case Camera3DResizer::ResizeMode::None:
            break;
    }
    return CameraFit::Mode::None;
}

CameraFit::Mode Camera3DResizer::LargestMode() const {
    return ToFit(largestResizeMode);
}
CameraFit::Mode Camera3DResizer::NarrowMode() const {
    return ToFit(narrowResizeMode);
}

// ---- virtual camera ----

void VCamera3DResizer::Awake() {
    if (!camera) {
        camera = gameObject().GetComponent<engine::VirtualCamera>();
        if (camera) targetFieldOfView = camera->fieldOfView;
    }
}

void VCamera3DResizer::ApplyLens(float lens) {
    if (engine::VirtualCamera* c = camera.Get()) c->fieldOfView = lens;
}

CameraFit::Mode VCamera3DResizer::LargestMode() const {
    return largestResizeMode == ResizeMode::Zoom ? CameraFit::Mode::Zoom : CameraFit::Mode::None;
}
CameraFit::Mode VCamera3DResizer::NarrowMode() const {
    return narrowResizeMode == ResizeMode::Zoom ? CameraFit::Mode::Zoom : CameraFit::Mode::None;
}

}  // namespace Vantor
