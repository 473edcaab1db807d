#pragma once
// Camera fitters: keep a designed aspect ratio visible on any screen shape.
//
// A fitter is designed for a target ratio (width : height) and a lens (field
// of view). When the screen is wider than the target the "largest" mode
// applies, when it is narrower (taller) the "narrow" mode:
//   Zoom  scales the lens by the ratio of the ratios: a taller screen widens
//         the field of view so the designed width stays in view;
//   Crop  keeps the lens and shows the target ratio in a centred part of the
//         screen (pillar box or letter box), given as a viewport;
//   None  leaves the camera alone.
// The fit runs when the fitter is created, whenever the screen size changes,
// every frame while inAnimation, and after SetFOV; the camera gets its
// designed lens back when the fitter is destroyed.
//
// The engine's cameras draw full-window (the 3D view is letterboxed to the
// reference ratio by the window itself), so a Crop viewport is computed and
// kept in viewport() for whoever draws through it; Zoom acts on the camera.
// Main thread only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace Vantor {

// The fit of one lens value for one screen: the lens value and the viewport
// (x, y, width, height in fractions of the screen).
struct CameraFit {
    enum class Mode { None, Crop, Zoom };
    float lens = 0.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // False when the screen already has the target ratio (nothing to do) or no height.
    bool resized = false;

    static CameraFit Compute(float targetLens, glm::vec2 targetAspectRatio, glm::ivec2 screen, Mode largest,
                             Mode narrow);
    // The ratios agree within max(1e-6 × the larger magnitude, 8 × the smallest positive float).
    static bool Approximately(float a, float b);
};

class ACameraResizer : public engine::Component {
  public:
    glm::ivec2 screenSize() const { return m_screenSize; }
    int ScreenWidth() const { return m_screenSize.x; }
    int ScreenHeight() const { return m_screenSize.y; }
    const glm::vec4& viewport() const { return m_viewport; }

    bool inAnimation = false;
    glm::vec2 targetAspectRatio{9.0f, 16.0f};

    // Fits the camera to the current screen.
    void OnScreenSizeChanged();
    void LateUpdate() override;

  protected:
    virtual float TargetLens() const = 0;
    virtual void ApplyLens(float lens) = 0;
    virtual CameraFit::Mode LargestMode() const = 0;
    virtual CameraFit::Mode NarrowMode() const = 0;
    void RestoreLens() { ApplyLens(TargetLens()); }

    bool m_lensChanged = false;

  private:
    glm::ivec2 m_screenSize{0};
    glm::vec4 m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

// A fitter whose lens is a camera's field of view: the designed one is
// targetFieldOfView, changed by SetFOV (fitted again at the next frame) and
// given back to the camera when the fitter is destroyed.
class AFieldOfViewResizer : public ACameraResizer {
  public:
    float targetFieldOfView = 60.0f;

    void SetFOV(float fieldOfView) {
        targetFieldOfView = fieldOfView;
        m_lensChanged = true;
    }
    float GetFOV() const { return targetFieldOfView; }

    void OnDestroy() override { RestoreLens(); }

  protected:
    float TargetLens() const override { return targetFieldOfView; }
};

// Fits the field of view of an engine camera on the same object.
class Camera3DResizer : public AFieldOfViewResizer {
  public:
    enum class ResizeMode { None = 0, Crop = 1, Zoom = 2 };

    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    // Found on the same object on creation, which also takes its field of view as the target.
    engine::Ref<engine::Camera> camera;

    void Awake() override;

  protected:
    void ApplyLens(float lens) override;
    CameraFit::Mode LargestMode() const override;
    CameraFit::Mode NarrowMode() const override;
};

// Fits the lens of a virtual camera on the same object; virtual cameras only zoom.
class VCamera3DResizer : public AFieldOfViewResizer {
  public:
    enum class ResizeMode { None = 0, Zoom = 1 };

    VCamera3DResizer() { targetAspectRatio = {1242.0f, 2208.0f}; }

    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::Zoom;
    // Found on the same object on creation, which also takes its field of view as the target.
    engine::Ref<engine::VirtualCamera> camera;

    void Awake() override;
    // The first fit waits for the first frame.
    void Start() override { OnScreenSizeChanged(); }

  protected:
    void ApplyLens(float lens) override;
    CameraFit::Mode LargestMode() const override;
    CameraFit::Mode NarrowMode() const override;
};

}  // namespace Vantor
