#pragma once
// Drives the real camera from the virtual cameras (VirtualCamera.h).
//
// Put a CameraBrain on the object that holds the engine::Camera. Every frame
// at FrameStage::AfterLateUpdate (after every LateUpdate, before drawing) it
//   1. updates every live virtual camera (follow / look-at targets),
//   2. picks the live one with the highest priority (ties: most recently
//      enabled),
//   3. when that choice changes, starts a blend from what the camera shows
//      now to the new camera: over the matching custom blend if one is set for
//      the pair, else over defaultBlend; a blend of 0 s (or style Cut) cuts,
//   4. writes the (blended) pose to its own transform's world position and
//      rotation and to the Camera's fieldOfView and orthographicSize (both
//      lens values, so a camera switched between perspective and
//      orthographic keeps the virtual camera's lens).
// The first camera to go live, or one going live after none was, is cut to.
// With no live virtual camera the camera stays where it is.
//
// A blend starts from the outgoing camera and follows it while it stays live
// (both ends may move); if the outgoing camera goes away, or a new change
// interrupts a blend, the blend starts from the pose shown at that moment.
// Blend time runs on the scaled frame time unless ignoreTimeScale is set.
// Main thread only.
#include <string>
#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, Linear };
    Style style = Style::EaseInOut;
    float time = 2.0f;  // seconds

    bool isCut() const { return style == Style::Cut || time <= 0.0f; }
    // The blend weight (0 = from, 1 = to) at a fraction 0..1 of the time.
    float Weight(float fraction) const;
};

// A blend for one pair of cameras, named by their objects' names; an empty
// name (or "*") matches any camera. The first matching entry wins, with exact
// pairs checked before wildcards.
struct CustomCameraBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

class CameraBrain : public Component {
  public:
    CameraBlendDefinition defaultBlend;
    std::vector<CustomCameraBlend> customBlends;
    bool ignoreTimeScale = false;

    // The camera shown (or blended to), or null when none is live.
    VirtualCamera* activeVirtualCamera() const { return m_active.Get(); }
    bool isBlending() const { return m_blending; }
    // The weight of the incoming camera in the current blend (1 when not blending).
    float blendWeight() const;
    // The pose written at the last update.
    const CameraPose& outputPose() const { return m_output; }

    // (incoming, outgoing), either may be null: raised when the live camera changes.
    Event<VirtualCamera*, VirtualCamera*> onCameraActivated;

    // One brain step with the given frame time (the frame stage calls it with
    // the frame's time; tests and custom loops may call it directly).
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    const CameraBlendDefinition& BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
    static VirtualCamera* ChooseLive();
    void Apply(const CameraPose& pose);

    Subscription m_stage;
    Ref<VirtualCamera> m_active;
    bool m_hasOutput = false;
    CameraPose m_output;

    bool m_blending = false;
    CameraBlendDefinition m_blend;
    float m_blendElapsed = 0.0f;
    Ref<VirtualCamera> m_blendFromCamera;  // followed while live
    CameraPose m_blendFromPose;            // its last pose, or a frozen start
};

}  // namespace engine
