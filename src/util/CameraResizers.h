#pragma once
// Camera fitters: keep a designed aspect ratio visible on any screen shape.
//
// A fitter is designed for a target ratio (width : height) and a lens: a field
// of view (the 3D fitters) or an orthographic size (the 2D fitters, half the
// vertical extent in metres). When the screen is wider than the target the
// "largest" mode applies, when it is narrower (taller) the "narrow" mode:
//   Zoom  scales the lens by the ratio of the ratios, so the designed width
//         stays in view: a taller screen widens the lens, a wider one narrows it;
//   Crop  keeps the lens and shows the target ratio in a centred part of the
//         screen (pillar box or letter box): the camera's rect;
//   None  leaves the camera alone.
// The fit runs when the fitter is created (VCamera3DResizer: on its first
// frame), whenever the screen size changes, every frame while inAnimation,
// and after SetFOV / SetOrtographicSize. When the fitter is destroyed the
// camera gets its designed lens back, and an engine camera its whole rect.
//
// The four fitters share one algorithm (CameraFit) and one driver
// (ACameraResizer); they differ in the lens (AFieldOfViewResizer,
// AOrthographicSizeResizer) and the camera (TCameraResizer over an engine
// camera, which takes the crop in its rect, or a virtual camera, which only
// zooms). The screen is Screen's size, the window's drawable pixels; an engine
// camera's rect is a fraction of that window (engine/render/Camera.h).
// Main thread only.
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Vantor {

// Modes of the engine-camera fitters, and of the virtual-camera ones.
enum class CameraResizeMode { None = 0, Crop = 1, Zoom = 2 };
enum class VirtualCameraResizeMode { None = 0, Zoom = 1 };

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
    // A screen wider than the target (current > target): r = target ÷ current.
    static CameraFit Largest(float targetLens, float currentRatio, float targetRatio, Mode mode);
    // A screen narrower than the target (current < target): r = current ÷ target.
    static CameraFit Narrow(float targetLens, float currentRatio, float targetRatio, Mode mode);
    // The ratios agree within max(1e-6 × the larger magnitude, 8 × the smallest positive float).
    static bool Approximately(float a, float b);

    static Mode From(CameraResizeMode mode);
    static Mode From(VirtualCameraResizeMode mode);
};

class ACameraResizer : public engine::Component {
  public:
    glm::ivec2 screenSize() const { return m_screenSize; }
    int ScreenWidth() const { return m_screenSize.x; }
    int ScreenHeight() const { return m_screenSize.y; }
    // The viewport of the last fit (the full screen unless a Crop applied).
    const glm::vec4& viewport() const { return m_viewport; }

    bool inAnimation = false;
    glm::vec2 targetAspectRatio{9.0f, 16.0f};

    // Fits the camera to the current screen.
    void OnScreenSizeChanged();
    // The designed lens and the full viewport.
    void DefaultSize();
    // The two halves of the fit, for a screen wider / narrower than the target.
    void LargestResize(float currentRatio, float targetRatio);
    void NarrowResize(float currentRatio, float targetRatio);

    void LateUpdate() override;
    void OnDestroy() override { DefaultSize(); }

  protected:
    virtual float TargetLens() const = 0;
    virtual void ApplyLens(float lens) = 0;
    // Engine cameras take the viewport as their rect; virtual cameras have none.
    virtual void ApplyViewport(const glm::vec4&) {}
    virtual CameraFit::Mode LargestMode() const = 0;
    virtual CameraFit::Mode NarrowMode() const = 0;

    bool m_lensChanged = false;

  private:
    void Apply(const CameraFit& fit);

    glm::ivec2 m_screenSize{0};
    glm::vec4 m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

// A fitter whose lens is a field of view (degrees): the designed one is
// targetFieldOfView, changed by SetFOV (fitted again at the next frame).
class AFieldOfViewResizer : public ACameraResizer {
  public:
    float targetFieldOfView = 60.0f;

    void SetFOV(float fieldOfView) {
        targetFieldOfView = fieldOfView;
        m_lensChanged = true;
    }
    float GetFOV() const { return targetFieldOfView; }

  protected:
    template <class CameraType>
    static float& LensOf(CameraType& camera) {
        return camera.fieldOfView;
    }
    void TakeLens(float lens) { targetFieldOfView = lens; }
    float TargetLens() const override { return targetFieldOfView; }
};

// A fitter whose lens is an orthographic size (half the vertical extent,
// metres): the designed one is targetOrthographicSize, changed by
// SetOrtographicSize (fitted again at the next frame).
class AOrthographicSizeResizer : public ACameraResizer {
  public:
    float targetOrthographicSize = 5.0f;

    void SetOrtographicSize(float size) {
        targetOrthographicSize = size;
        m_lensChanged = true;
    }
    float GetOrtographicSize() const { return targetOrthographicSize; }

  protected:
    template <class CameraType>
    static float& LensOf(CameraType& camera) {
        return camera.orthographicSize;
    }
    void TakeLens(float lens) { targetOrthographicSize = lens; }
    float TargetLens() const override { return targetOrthographicSize; }
};

// A fitter of one kind of camera (engine::Camera or engine::VirtualCamera)
// with one kind of lens (LensBase) and one set of modes (Mode).
template <class LensBase, class CameraType, class Mode>
class TCameraResizer : public LensBase {
  public:
    using ResizeMode = Mode;

    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    // Found on the same object when the fitter is set up, which also takes
    // its current lens as the target.
    engine::Ref<CameraType> camera;

    // Finds the camera and fits at once.
    void Awake() override {
        FindCamera();
        this->OnScreenSizeChanged();
    }

  protected:
    void FindCamera() {
        if (camera) return;
        camera = this->gameObject().template GetComponent<CameraType>();
        if (CameraType* found = camera.Get()) this->TakeLens(LensBase::LensOf(*found));
    }
    void ApplyLens(float lens) override {
        if (CameraType* c = camera.Get()) LensBase::LensOf(*c) = lens;
    }
    void ApplyViewport(const glm::vec4& viewport) override {
        if constexpr (std::is_same_v<CameraType, engine::Camera>) {
            if (engine::Camera* c = camera.Get()) c->rect = viewport;
        }
    }
    CameraFit::Mode LargestMode() const override { return CameraFit::From(largestResizeMode); }
    CameraFit::Mode NarrowMode() const override { return CameraFit::From(narrowResizeMode); }
};

// Fits the field of view of an engine camera on the same object.
// Defaults: 60°, 9 : 16, None / None.
class Camera3DResizer : public TCameraResizer<AFieldOfViewResizer, engine::Camera, CameraResizeMode> {};

// Fits the orthographic size of an engine camera on the same object.
// Defaults: size 5, 9 : 16, None / None.
class Camera2DResizer : public TCameraResizer<AOrthographicSizeResizer, engine::Camera, CameraResizeMode> {};

// Fits the field of view of a virtual camera on the same object; its first
// fit waits for its first frame. Defaults: 60°, 1242 : 2208, largest None,
// narrow Zoom.
class VCamera3DResizer
    : public TCameraResizer<AFieldOfViewResizer, engine::VirtualCamera, VirtualCameraResizeMode> {
  public:
    VCamera3DResizer() {
        targetAspectRatio = {1242.0f, 2208.0f};
        narrowResizeMode = ResizeMode::Zoom;
    }
    void Awake() override { FindCamera(); }
    void Start() override { OnScreenSizeChanged(); }
};

// Fits the orthographic size of a virtual camera on the same object.
// Defaults: size 5, 16 : 9, None / None.
class VCamera2DResizer
    : public TCameraResizer<AOrthographicSizeResizer, engine::VirtualCamera, VirtualCameraResizeMode> {
  public:
    VCamera2DResizer() { targetAspectRatio = {16.0f, 9.0f}; }
};

}  // namespace Vantor
