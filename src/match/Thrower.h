#pragma once
// The player's throwing arm: a forearm in a sleeve and a hand holding the
// equipped bag at the bottom centre of the screen, on the player's turn only.
//
// The arm lives in view space: its rig is a child of the main camera, moved
// along the view for the camera's field of view (further away through a
// narrower lens), so the held bag keeps its place and size on the screen
// whatever the match camera's framing. The rig is built the first time the
// player's bag waits with a camera there, and destroyed with the thrower.
//
// What it follows, each frame, from its level (the first Level up the
// thrower's parents) and its current bag (Level::m_actualCornbag):
// - the player's bag is out (its object active, not thrown): the arm rises
//   with a copy of the bag in the hand and holds it, with a light idle sway;
//   the bag's own model is hidden meanwhile (its body stays where it was
//   handed out, which is where the throw starts from);
// - the finger drags: the hand follows the held model's lift, shift, lean
//   and roll (PlayerCornbagScript's drag feedback, read from the model's
//   local pose, which rests at the bag's origin);
// - the bag is thrown: the arm swings forward and up, the hand's copy goes
//   and the bag's model shows again, starting from the hand and gliding onto
//   its flying body within kReleaseBlend seconds (the body is never moved);
// - then, and on the opponent's turn or without a bag, the arm lowers out of
//   view and is deactivated, until the next bag of the player's.
//
// Nothing is allocated per frame; with the arm lowered a frame only reads the
// current bag. Main thread only.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class Level;
class PlayerCornbagScript;
struct UnlockableContentScriptable;

class Thrower : public engine::Component {
  public:
    enum class ArmState { Lowered, Raising, Holding, Swinging, Lowering };

    // Seconds of each move.
    static constexpr float kRaiseTime = 0.35f;
    static constexpr float kSwingTime = 0.22f;
    static constexpr float kLowerTime = 0.35f;
    static constexpr float kReleaseBlend = 0.2f;
    // The vertical field of view (degrees) the rig is laid out for; through
    // another one the rig moves along the view so that the held bag's
    // distance grows by tan(20°) ÷ tan(fov / 2).
    static constexpr float kDesignFieldOfView = 40.0f;

    ArmState state() const { return m_state; }
    // The rig under the camera (null until a camera was found) and the copy
    // of the bag in the hand (null before the first bag was held).
    engine::GameObject* rig() const { return m_rig.Get(); }
    engine::GameObject* heldBag() const { return m_heldBag.Get(); }
    // The bag the arm holds or last threw (null when none).
    PlayerCornbagScript* bag() const { return m_bag.Get(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // Where the arm stands, as a shift of the rig's arm (m, camera axes) and a
    // pitch of the arm about its elbow (radians, positive tips the hand forward).
    struct Pose {
        glm::vec3 offset{0.0f};
        float pitch = 0.0f;
    };

    void BuildRig(engine::GameObject& camera);
    // The player's bag that waits in the hand now, or null.
    PlayerCornbagScript* WaitingBag() const;
    void Start(ArmState state, const Pose& to, float duration);
    void Step(float dt);
    void Raise(PlayerCornbagScript& bag);
    void Release();
    // The hand's copy of the bag, rebuilt when the equipped bag changed, and
    // the sleeve in the equipped character's colour.
    void Dress();
    void ApplyPose(float dt);
    void GlideReleasedModel();
    void ShowModel(PlayerCornbagScript& bag, bool shown);

    ArmState m_state = ArmState::Lowered;
    engine::Ref<Level> m_level;
    engine::Ref<PlayerCornbagScript> m_bag;
    engine::Ref<engine::GameObject> m_camera;  // the camera the rig hangs under
    engine::Ref<engine::GameObject> m_rig;     // scaled for the field of view
    engine::Ref<engine::GameObject> m_arm;     // the elbow: the swing turns it
    engine::Ref<engine::GameObject> m_hand;    // the wrist: the drag tilts it
    engine::Ref<engine::GameObject> m_heldBag;
    engine::Ref<engine::GameObject> m_sleeve;
    const UnlockableContentScriptable* m_heldItem = nullptr;
    bool m_dressed = false;

    Pose m_from, m_to, m_pose;
    float m_elapsed = 0.0f, m_duration = 0.0f;
    // The drag feedback the hand shows: eased, and faded out once thrown.
    glm::vec3 m_dragOffset{0.0f};
    glm::quat m_dragTilt{1.0f, 0.0f, 0.0f, 0.0f};
    // The release: the model's start in world space and the time since.
    glm::vec3 m_releasePosition{0.0f};
    glm::quat m_releaseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_releaseOffset{0.0f};  // hand minus body at the release
    float m_sinceRelease = -1.0f;     // < 0: no glide under way
};

}  // namespace Vantor
