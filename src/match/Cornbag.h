#pragma once
// One physical bag: it receives its throw from a swipe (PlayerCornbagScript)
// or a scripted throw (the opponent's bag), flies as a rigid body, reacts to
// its first impact, notices when it has come to rest inside a tagged trigger
// volume, decides the zone it lies in and announces throws, landings and
// scores through three static events shared by every bag.
//
// Scoring geometry: trigger volumes tagged "Score0".."Score3" ("Score3" is the
// hole) and "Ground" (the floor around the play area). Bags carry the tag
// "Cornbag", which is how they recognise each other on contact.
//
// Holding and release: until its throw the bag's rigid body is kinematic, so a
// bag handed out at the spawn point stays in the hand; ThrowWithInput makes it
// dynamic and applies the throw as a force acting for exactly one physics step
// (velocity change = force × fixed step ÷ mass).
//
// Physics notices and the landing timeout run on a relay component that the
// bag adds to its own object when it is created, so disabling the bag's
// component (as both throwers do once they have thrown) only stops its frame
// hooks: the bag keeps landing and scoring. Deactivating or destroying the
// bag's object stops everything.
//
// Every throw ends: a bag that has not reported a landing `m_landingTimeout`
// seconds after its throw (it never slowed down inside a trigger and never
// reached "Ground") reports it then, with the zone it lies in at that moment.
//
// What a resting bag reports: by default its zone value (the table below). A
// level that scores otherwise sets `scoreOfRest` on the bags it creates (see
// Level::m_bagScoring): the zone stays what the zone walk decides (`score`,
// the hole's haptic and counter, the re-evaluation rules), and the value the
// bag reports through OnCornBagScoreAction is scoreOfRest(zone, position).
// With it set, a bag knocked but still in the same zone reports again when
// its value there changed (a distance-scored bag moved on the board); the
// floor still reports scoreOfRest(kScoreNone, position).
//
// Seams to presentation that other objects provide: the running level's bag
// camera and the effects manager's landing effects are reached through the
// static request events below (ThrowCameraAction, StopCameraAction,
// PlayBagFxAction); with no subscriber they do nothing.
//
// Main thread only.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/window/Letterbox.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Vantor {

// The throw factors of a bag template, in newtons per unit of the swipe
// measures described at Cornbag::ThrowForce.
struct CornbagForceFactors {
    float x = 0.0f;     // m_throwForceX: sideways
    float y = 0.0f;     // m_throwForceY: upward (swipe-control variant only)
    float z = 0.0f;     // m_throwForceZ: forward
    float zMul = 0.0f;  // m_throwForceZMul: forward per swipe length (classic variant only)
};

class Cornbag : public engine::Component {
  public:
    // Reference screen of every throw direction (the canvas's 1242 × 2688):
    // x ÷ width, y ÷ height.
    static constexpr float kReferenceWidth = static_cast<float>(engine::kReferenceWidth);
    static constexpr float kReferenceHeight = static_cast<float>(engine::kReferenceHeight);
    // A bag slower than this (m/s) inside a trigger is at rest.
    static constexpr float kRestSpeed = 0.1f;
    // Radius (m) of the sphere searched for zone volumes around a resting bag.
    static constexpr float kZoneSearchRadius = 0.1f;
    // Landing effects are spawned this far (m) above the bag.
    static constexpr float kFxHeight = 0.2f;
    static constexpr const char* kTag = "Cornbag";

    // Zone values of a resting bag (0 = no zone or the floor).
    static constexpr std::int32_t kScoreNone = 0;
    static constexpr std::int32_t kScoreHole = 3;
    static constexpr std::int32_t kScoreZeroZone = 4;  // "Score0": 0 points, told apart from a miss

    // The value a bag resting in `zone` (a zone value above) at `position`
    // (world) reports. Empty: the zone value itself.
    using RestScoring = std::function<std::int32_t(std::int32_t zone, glm::vec3 position)>;

    // ---- template and level fields, in declaration order ----
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Rigidbody> m_rb;  // taken from the bag's object when the bag is created
    float m_throwForceX = 0.0f;
    float m_throwForceY = 0.0f;
    float m_throwForceZ = 0.0f;
    float m_throwForceZMul = 0.0f;
    bool m_hasHitGround = false;  // the first contact after the throw has happened
    bool m_scored = false;        // the resting bag has been evaluated (cleared when another bag hits it)
    bool m_throwed = false;       // the throw force has been applied
    bool m_landed = false;        // the first rest has been reported
    bool isTriggered = false;     // a money hole has paid for this bag
    std::int32_t idCornbag = 0;   // index within its owner's set, set by the level
    const UnlockableContentScriptable* landingFx = nullptr;  // FX item spawned where it lands
    std::int32_t score = 0;                                  // zone value of the resting bag
    // Seconds after the throw at which a bag that has reported no landing reports one.
    float m_landingTimeout = 8.0f;
    // Set by the level that creates the bag when it scores otherwise than by zone.
    RestScoring scoreOfRest;

    // ---- static events shared by every bag ----
    // A bag received its throw force.
    static inline engine::Event<> OnCornbagThrowed;
    // A thrown bag first came to rest, or entered a "Ground" volume: the bag,
    // whether it is the player's, and the pause (s) before the next bag.
    static inline engine::Event<Cornbag*, bool, float> OnCornbagLanded;
    // A thrown bag's zone value was decided: player index (0 the player, 1 the
    // opponent), the bag's idCornbag, the value, the bag's world position.
    static inline engine::Event<std::int32_t, std::int32_t, std::int32_t, glm::vec3> OnCornBagScoreAction;

    // ---- requests to the level's bag camera and the effects manager ----
    // The running level forwards these to its bagCamera (Throw(), Stop(bag));
    // the effects manager spawns the item's model at the position with the
    // rotation of its dust particles.
    static inline engine::Event<> ThrowCameraAction;
    static inline engine::Event<Cornbag*> StopCameraAction;
    static inline engine::Event<const UnlockableContentScriptable*, glm::vec3> PlayBagFxAction;

    // The throw force (N, world axes: x sideways, y up, z forward) of a swipe
    // direction in reference-screen fractions and a swipe duration (s):
    //   x = sx × FX × 1242 in both variants;
    //   classic (controlType 0): y = 0, z = FZ × (1 ÷ max(t, 1) + sy × FZM × 1.2);
    //   swipe control (other):   y = sy × FY × 2688,
    //                            z = (sy × 2688 × 1.2 + 1) × FZ ÷ d,
    //                            d = 1 + min(t − 0.5, 0.5) when t ≥ 0.5, else 1.
    static glm::vec3 ThrowForce(glm::vec2 swipeDirection, float timeInterval, std::int32_t controlType,
                                const CornbagForceFactors& factors);
    // The pause before the next bag: 0.8 s with the fast opponent pace, else 2.0 s.
    static float LandingDelay();
    // The configuration's control variant (0 classic when the application is not running).
    static std::int32_t ControlType();

    CornbagForceFactors forceFactors() const {
        return {m_throwForceX, m_throwForceY, m_throwForceZ, m_throwForceZMul};
    }
    void SetForceFactors(const CornbagForceFactors& factors);

    // Throws the bag once: the bag camera's throw request, the force of
    // ThrowForce for the configured control variant applied for one physics
    // step, OnCornbagThrowed, m_throwed, then the slide sound (after stopping
    // the current sound; only while the sound preference is on). Whose bag it
    // is comes from the bag itself (isPlayer()). Always returns true.
    bool ThrowWithInput(glm::vec2 swipeDirection, float timeInterval);

    // True for the player's bag (PlayerCornbagScript); decides the player index
    // (0 or 1) of the events and the player-only haptics and counters.
    virtual bool isPlayer() const { return false; }
    std::int32_t playerIndex() const { return isPlayer() ? 0 : 1; }

    // Takes the rigid body of the object and adds the relay that carries the
    // physics notices and the landing timeout. A derived bag that overrides it
    // calls this one first.
    void Awake() override;

  protected:
    // The contact handlers, called by the relay after each physics step.
    virtual void HandleTriggerEnter(engine::Collider& other);
    virtual void HandleTriggerStay(engine::Collider& other);
    virtual void HandleCollisionEnter(const engine::Collision& collision);

  private:
    friend class CornbagRelay;

    // The rest check of a bag inside any trigger volume.
    void CheckRest();
    // Searches the zone volumes around the bag and reports the first zone whose
    // value differs from `score`; reports 0 when the bag is still in no zone.
    void EvaluateZone();
    void ReportLanding();
    // Raises OnCornBagScoreAction with the value of a rest in `zone` here.
    void ReportScore(std::int32_t zone, glm::vec3 position);
    std::int32_t ValueOf(std::int32_t zone, glm::vec3 position) const;
    void OnLandingTimeout();
    void PlayLandingFx();

    engine::Ref<engine::Component> m_relay;
    bool m_landingReported = false;    // OnCornbagLanded raised at least once for this bag
    std::int32_t m_reportedValue = 0;  // the value of the last OnCornBagScoreAction
};

}  // namespace Vantor
