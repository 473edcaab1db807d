/*
 * Turns a designed lens and aspect ratio into the lens and viewport for the current screen.
 * CameraFit does the arithmetic without touching a camera; ACameraResizer polls the screen size in
 * LateUpdate, asks for a fit and hands it to the derived class through ApplyViewport and
 * ApplyLens. Each fit starts from TargetLens, not from the lens last applied, so repeated fits do
 * not compound.
 */
#include "util/CameraResizers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/window/Screen.h"

namespace Vantor {

bool CameraFit::Approximately(float a, float b) {
    // The second bound covers two zeros: with a strict comparison the relative bound alone would
    // test 0 < 0 and call them different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8.0f);
}

CameraFit CameraFit::Largest(float targetLens, float currentRatio, float targetRatio, Mode mode) {
    CameraFit fit;
    fit.lens = targetLens;
    fit.resized = true;
    const float r = targetRatio / currentRatio;
    // A 1 : 1 screen with a 9 : 16 target gives r = 0.5625: Zoom takes size 5 to 2.8125, Crop
    // shows a column 0.5625 wide starting at x = 0.21875.
    if (mode == Mode::Zoom) fit.lens = r * targetLens;
    if (mode == Mode::Crop) fit.viewport = {(1.0f - r) / 2.0f, 0.0f, r, 1.0f};  // pillar box
    return fit;
}

CameraFit CameraFit::Narrow(float targetLens, float currentRatio, float targetRatio, Mode mode) {
    CameraFit fit;
    fit.lens = targetLens;
    fit.resized = true;
    const float r = currentRatio / targetRatio;
    // A 9 : 20 screen with a 9 : 16 target gives r = 0.8: Zoom takes size 5 to 6.25, Crop shows a
    // band 0.8 high starting at y = 0.1.
    if (mode == Mode::Zoom) fit.lens = targetLens / r;
    if (mode == Mode::Crop) fit.viewport = {0.0f, (1.0f - r) / 2.0f, 1.0f, r};  // letter box
    return fit;
}

CameraFit CameraFit::Compute(float targetLens, glm::vec2 targetAspectRatio, glm::ivec2 screen, Mode largest,
                             Mode narrow) {
    CameraFit fit;
    fit.lens = targetLens;
    // The early returns carry the designed lens and the full viewport, so applying them undoes an
    // earlier zoom or crop.
    if (screen.y == 0 || targetAspectRatio.y == 0.0f) return fit;
    const float target = targetAspectRatio.x / targetAspectRatio.y;
    const float current = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    // A target with no width (or a negative one) has nothing to keep in view.
    if (!(target > 0.0f) || !(current > 0.0f) || Approximately(target, current)) return fit;
    return target < current ? Largest(targetLens, current, target, largest)
                            : Narrow(targetLens, current, target, narrow);
}

CameraFit::Mode CameraFit::From(CameraResizeMode mode) {
    switch (mode) {
        case CameraResizeMode::Crop:
            return Mode::Crop;
        case CameraResizeMode::Zoom:
            return Mode::Zoom;
        case CameraResizeMode::None:
            break;
    }
    return Mode::None;
}

CameraFit::Mode CameraFit::From(VirtualCameraResizeMode mode) {
    return mode == VirtualCameraResizeMode::Zoom ? Mode::Zoom : Mode::None;
}

// ---- shared fitter ----

void ACameraResizer::Apply(const CameraFit& fit) {
    m_viewport = fit.viewport;
    ApplyViewport(fit.viewport);
    ApplyLens(fit.lens);
}

// Leaves m_screenSize alone, so on a living component the defaults last until the screen size
// changes, inAnimation is set or the lens is changed.
void ACameraResizer::DefaultSize() {
    CameraFit fit;
    fit.lens = TargetLens();
    Apply(fit);
}

void ACameraResizer::LargestResize(float currentRatio, float targetRatio) {
    Apply(CameraFit::Largest(TargetLens(), currentRatio, targetRatio, LargestMode()));
}

void ACameraResizer::NarrowResize(float currentRatio, float targetRatio) {
    Apply(CameraFit::Narrow(TargetLens(), currentRatio, targetRatio, NarrowMode()));
}

void ACameraResizer::OnScreenSizeChanged() {
    m_lensChanged = false;
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    if (screen.y == 0) return;
    // Stored before the ratio test, so a screen of exactly the target ratio is
    // not fitted again every frame.
    m_screenSize = screen;
    Apply(CameraFit::Compute(TargetLens(), targetAspectRatio, screen, LargestMode(), NarrowMode()));
}

void ACameraResizer::LateUpdate() {
    if (engine::Screen::width() != m_screenSize.x || engine::Screen::height() != m_screenSize.y ||
        inAnimation || m_lensChanged)
        OnScreenSizeChanged();
}

}  // namespace Vantor
