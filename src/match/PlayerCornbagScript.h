#pragma once
// The player's bag: a Cornbag that reads the touch screen itself while its
// object is active, this component is enabled, the game manager allows input
// and time runs (a paused match reads no touches). One swipe (finger down, finger up of the first touch) becomes a throw
// direction in reference-screen fractions and a duration; swipes that are too
// short or too slow are rejected and change nothing. After a throw the bag
// turns input off, disables this component (so it reads no more touches; it
// still lands and scores, see Cornbag.h) and never listens again.
//
// Two control variants, chosen by the configuration's cohortControlType:
// classic (0) measures the swipe in pixels of the 1242 × 2688 reference screen
// (window pixels divided by the letterboxed view's scale, so the same fraction
// of the view gives the same throw in any window), swipe control (any other
// value) as a fraction of the actual screen size. Touch positions are window
// pixels with y up (engine/input/Input.h): only a swipe that goes up the screen
// throws; a flat or downward one is rejected like a short one.
//
// When created it builds the model of the equipped bag item under
// m_meshParent (when that is set) and takes the first animator found among
// the bag's children. Main thread only.
#include <optional>

#include <glm/vec2.hpp>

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

    // The throw direction (reference-screen fractions) of a swipe from `start`
    // to `end` (window pixels) that lasted `duration` seconds on a screen of
    // `screenSize` pixels, or nullopt when the swipe is rejected.
    static std::optional<glm::vec2> EvaluateSwipe(glm::vec2 start, glm::vec2 end, float duration,
                                                  std::int32_t controlType, glm::vec2 screenSize);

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

    void Awake() override;
    void Update() override;
};

}  // namespace Vantor
