#pragma once
// The player's bag: a Cornbag that reads the touch screen itself while its
// object is active, this component is enabled, the game manager allows input
// and time runs (a paused match reads no touches). One swipe (finger down, finger up of the first touch)
// becomes a throw direction in reference-screen fractions and a duration; swipes that are too short or too
// slow are rejected and change nothing. After a throw the bag turns input off, disables this component (so it
// reads no more touches; it still lands and scores, see Cornbag.h) and never listens again.
//
// Two control variants, chosen by the configuration's cohortControlType:
// classic (0) measures the swipe in pixels of the 1242 × 2688 reference screen
// (window pixels divided by the letterboxed view's scale, so the same fraction
// of the view gives the same throw in any window), swipe control (any other
// value) as a fraction of the actual screen size. Touch positions are window
// pixels with y up (engine/input/Input.h): only a swipe that goes up the screen
// throws; a flat or downward one is rejected like a short one.
//
// While a finger is down on the bag's turn (input allowed, time running) the
// swipe under way can be read (isSwipeHeld, CurrentPreview): what the swipe
// would do if the finger lifted now. The bag's model (a child of the bag's
// object, never its physics body) lifts and leans a little with the finger,
// eased, and eases back to rest after a rejected swipe; a throw puts it back
// at rest exactly before the force is applied. A rejected swipe raises
// OnSwipeRejected with its reason and where the finger lifted.
//
// When created it builds the model of the equipped bag item under
// m_meshParent (when that is set) and takes the first animator found among
// the bag's children. Main thread only.
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "match/Cornbag.h"

namespace engine {
class CapsuleCollider;
class GameObject;
}  // namespace engine

namespace Vantor {

class PlayerCornbagScript : public Cornbag {
  public:
    // ---- swipe rules ----
    struct SwipeRules {
        float scale;        // applied to the raw pixel distances
        float minForward;   // scaled forward length below which a swipe is too short
        float maxDuration;  // seconds; longer swipes are too slow
        float sideRange;    // |sideways| clamp, after scaling (and ÷ width for swipe control)
        float forwardMin;   // forward clamp, low end
        float forwardMax;   // forward clamp, high end
    };
    // Classic: reference-screen pixels. Swipe control: fractions of the screen.
    static constexpr SwipeRules kClassicRules{0.8f, 250.0f, 1.5f, 400.0f, 350.0f, 800.0f};
    static constexpr SwipeRules kSwipeControlRules{
        0.6f, 250.0f / 2688.0f, 1.5f, 400.0f / 1242.0f, 350.0f / 2688.0f, 800.0f / 2688.0f};

    // Reference-screen pixels per window pixel on a screen of `screenSize`
    // window pixels: the inverse of the letterboxed view's scale (1 for an
    // empty screen).
    static float ReferencePixelsPerWindowPixel(glm::vec2 screenSize);

    // What a swipe comes to: a throw, or the reason it is rejected.
    enum class SwipeVerdict { Throw, TooShort, TooSlow, NotUpward };
    struct SwipeJudgement {
        SwipeVerdict verdict = SwipeVerdict::NotUpward;
        glm::vec2 direction{0.0f};  // the throw direction; zero unless verdict is Throw
    };
    // The verdict on a swipe from `start` to `end` (window pixels) that lasted
    // `duration` seconds on a screen of `screenSize` pixels. The reasons are
    // checked in this order: not upward, too short, too slow.
    static SwipeJudgement JudgeSwipe(glm::vec2 start, glm::vec2 end, float duration, std::int32_t controlType,
                                     glm::vec2 screenSize);

    // The throw direction (reference-screen fractions) of a swipe from `start`
    // to `end` (window pixels) that lasted `duration` seconds on a screen of
    // `screenSize` pixels, or nullopt when the swipe is rejected.
    static std::optional<glm::vec2> EvaluateSwipe(glm::vec2 start, glm::vec2 end, float duration,
                                                  std::int32_t controlType, glm::vec2 screenSize);

    // What a swipe would do if the finger lifted at `end`: the verdict of
    // JudgeSwipe, the direction it would throw (the judged one for a throw;
    // for a rejected swipe the same measures unclamped forward, zero when not
    // upward), the power (the scaled forward length over the longest counted
    // one, 0..1: a throw lies between forwardMin ÷ forwardMax and 1, a swipe
    // too short below minForward ÷ forwardMax) and the aim (sideways over its
    // clamp, −1 left .. 1 right).
    struct SwipePreview {
        SwipeVerdict verdict = SwipeVerdict::NotUpward;
        glm::vec2 direction{0.0f};
        float power = 0.0f;
        float aim = 0.0f;
    };
    static SwipePreview PreviewSwipe(glm::vec2 start, glm::vec2 end, float duration, std::int32_t controlType,
                                     glm::vec2 screenSize);

    // A swipe on this bag was rejected: why, and where the finger lifted (window pixels).
    static inline engine::Event<SwipeVerdict, glm::vec2> OnSwipeRejected;

    // How far the held model follows the finger: at most this lift (m, up),
    // this sideways shift (m), this forward lean and this sideways roll
    // (radians), reached at kFollowLength reference pixels of drag; the pose
    // eases towards its goal at kFollowRate per second.
    static constexpr float kMaxLift = 0.04f;
    static constexpr float kMaxShift = 0.03f;
    static constexpr float kMaxLean = 0.26f;
    static constexpr float kMaxRoll = 0.17f;
    static constexpr float kFollowLength = 600.0f;
    static constexpr float kFollowRate = 14.0f;

    // ---- fields, after those of Cornbag, in declaration order ----
    engine::Ref<engine::GameObject> m_meshParent;  // node under which the bag model is built
    glm::vec2 m_startTouchPos{-1.0f, -1.0f};       // (-1, -1) until a swipe begins on this bag
    glm::vec2 m_endTouchPos{0.0f};
    glm::vec2 m_swipeDirection{0.0f};  // after a throw: the direction thrown
    float m_touchTimeStart = 0.0f;     // game time of the finger-down
    float m_touchTimeFinish = 0.0f;    // game time of the finger-up
    float m_timeInterval = 0.0f;       // finish − start
    engine::Ref<engine::CapsuleCollider> capsuleCollider;

    // Starts a swipe at a screen position (pixels): time and place, LightImpact.
    void SetupFirstTouch(glm::vec2 inputPos);
    // Ends a swipe at a screen position and throws when it qualifies: then the
    // saved throwCount grows by one, input is turned off, this component is
    // disabled and MediumImpact plays.
    void SetupLastTouch(glm::vec2 inputPos);

    bool isPlayer() const override { return true; }

    // A finger went down on this bag and has not lifted yet.
    bool isSwipeHeld() const { return m_swipeHeld; }
    // Where that finger is now (window pixels) and how long it has been down (s).
    glm::vec2 swipeCurrentPos() const { return m_currentTouchPos; }
    float swipeElapsed() const;
    // The preview of the swipe under way, on the current screen and control
    // variant; nullopt while no finger is down on this bag.
    std::optional<SwipePreview> CurrentPreview() const;
    // The model built under m_meshParent (null without one), and how far it
    // is from its rest pose now (0 at rest).
    engine::GameObject* model() const;
    float modelOffset() const;

    void Awake() override;
    void Update() override;

  private:
    // Eases the model towards the pose of the swipe under way (rest without one).
    void FollowFinger();
    // Puts the model back at its rest pose at once.
    void RestModel();

    bool m_swipeHeld = false;
    glm::vec2 m_currentTouchPos{0.0f};
    engine::Ref<engine::GameObject> m_model;
    glm::vec3 m_restPosition{0.0f};
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_followOffset{0.0f};  // current shift (x), lift (y)
    glm::vec2 m_followTilt{0.0f};    // current lean (x), roll (y), radians
};

}  // namespace Vantor
