/*
 * Reduces the live virtual cameras to one pose per step and writes it to this object's transform
 * and Camera. ManualUpdate runs the whole step: it moves the cameras, asks ChooseLive for the
 * winner, takes timing from BlendFor when the winner changes, and hands the result to Apply. Apply
 * keeps that pose in m_output, which feeds back into later steps as the start of a blend that
 * interrupts another. The step is driven by a frame-stage subscription held between OnEnable and
 * OnDisable.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

// Cut gives full weight even at fraction 0. EaseInOut falls out of the switch to a smoothstep
// curve, flat at both ends: fraction 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float CameraBlendDefinition::Weight(float fraction) const {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    switch (style) {
        case Style::Cut:
            return 1.0f;
        case Style::Linear:
            return t;
        case Style::EaseInOut:
            break;
    }
    return t * t * (3.0f - 2.0f * t);
}

void CameraBrain::OnEnable() {
    // The callback captures this, so the subscription must not outlive the component. The time
    // source is read on each call, so ignoreTimeScale can change in mid-blend.
    m_stage = Runtime::Current().stage(FrameStage::AfterLateUpdate).Subscribe([this] {
        ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
}

void CameraBrain::OnDisable() {
    // Blend state is left as it is, so a brain enabled again resumes a half-done blend if the same
    // camera is still chosen.
    m_stage.Reset();
}

float CameraBrain::blendWeight() const {
    if (!m_blending) return 1.0f;
    // The divisor is positive because m_blending is set only for a blend that is not a cut, and
    // m_blend is a private copy of it.
    return m_blend.Weight(m_blendElapsed / m_blend.time);
}

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::liveCameras()) {
        if (camera->isDestroying() || camera->gameObject().isDestroying()) continue;
        // Activation numbers differ between cameras, so the choice does not depend on the order of
        // the list.
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
            best = camera;
    }
    return best;
}

const CameraBlendDefinition& CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    auto matches = [](const std::string& pattern, const VirtualCamera* camera, bool exact) {
        if (pattern.empty() || pattern == "*") return !exact;
        return camera && camera->gameObject().name() == pattern;
    };
    // Exact pairs first, then entries with one wildcard, then "any to any".
    for (int wildcards = 0; wildcards <= 2; ++wildcards) {
        // For A to B, an entry (A, B) beats (A, *) even when listed later. Between (A, *) and (*,
        // B), both in the one-wildcard pass, list order decides.
        for (const CustomCameraBlend& entry : customBlends) {
            const bool fromWild = entry.from.empty() || entry.from == "*";
            const bool toWild = entry.to.empty() || entry.to == "*";
            if ((fromWild ? 1 : 0) + (toWild ? 1 : 0) != wildcards) continue;
            if (matches(entry.from, from, !fromWild) && matches(entry.to, to, !toWild)) return entry.blend;
        }
    }
    return defaultBlend;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    // Cameras that are not shown move too, so one that takes over is already tracking its targets.
    for (VirtualCamera* camera : VirtualCamera::liveCameras()) camera->UpdateState(deltaTime);

    VirtualCamera* live = ChooseLive();
    VirtualCamera* previous = m_active.Get();
    // The reference can yield null while its id is still set. Then live and previous are both
    // null, yet the loss of the camera must still be announced.
    const bool changed = live != previous || (!live && !m_active.id().isNull());
    if (live != previous) {
        if (!live) {
            m_blending = false;
        } else if (!previous || !m_hasOutput) {
            m_blending = false;  // nothing to blend from
        } else {
            const CameraBlendDefinition& blend = BlendFor(previous, live);
            if (blend.isCut()) {
                m_blending = false;
            } else {
                // Must be read before m_blending is set below, or each new blend would look like
                // an interruption.
                const bool interrupting = m_blending;
                m_blending = true;
                m_blend = blend;
                // The frame's time is not added in the step that starts a blend, so its first pose
                // has fraction 0 and still shows the old view.
                m_blendElapsed = 0.0f;
                if (interrupting || !previous->isActiveAndEnabled()) {
                    m_blendFromCamera.Reset();
                    m_blendFromPose = m_output;
                } else {
                    m_blendFromCamera = previous;
                    m_blendFromPose = previous->State();
                }
            }
        }
    } else if (m_blending) {
        // A negative frame time counts as zero, so a blend cannot run backwards.
        m_blendElapsed += std::max(deltaTime, 0.0f);
        // A tenth of a millisecond of slack: frame times summed in floats
        // would otherwise leave an invisible last frame of blend.
        if (m_blendElapsed + 1e-4f >= m_blend.time) m_blending = false;
    }
    m_active = live;
    // m_active is already updated, so listeners see the new camera, but outputPose() still holds
    // the previous step's pose.
    if (changed) onCameraActivated.Invoke(live, previous);
    if (!live) return;

    CameraPose pose = live->State();
    if (m_blending) {
        VirtualCamera* from = m_blendFromCamera.Get();
        if (from && from->isActiveAndEnabled())
            m_blendFromPose = from->State();
        else
            m_blendFromCamera.Reset();  // gone: blend on from its last pose
        pose = Interpolate(m_blendFromPose, pose, blendWeight());
    }
    Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
    m_output = pose;
    m_hasOutput = true;
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    // The Camera is optional: without one the brain still moves its transform.
    if (Camera* camera = gameObject().GetComponent<Camera>()) {
        camera->fieldOfView = pose.fieldOfView;
        camera->orthographicSize = pose.orthographicSize;
    }
}

}  // namespace engine
