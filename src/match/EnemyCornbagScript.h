#pragma once
// The opponent's bag: a Cornbag thrown by the match logic instead of by touch.
// The classic match picks a ThrowType for each opponent throw; ThrowCornbag
// turns it into a random throw drawn from a fixed range per type, in the units
// of the player's swipe (pixels of the 1242 × 2688 reference screen), and
// throws with a swipe duration of 0 (the full forward force in both control
// variants).
//
// The ranges differ between the standard board and the big board (the
// configuration's cohortBoardSize ≠ 0), which stands farther away and is
// larger. On both boards a Bad throw is either shorter or longer than every
// other type, so it misses the board; a VeryGood throw on the big board always
// goes at least 50 pixels to one side. The throws are not clamped to the
// player's swipe range.
//
// Draws use engine::Random in a fixed order per type (see ThrowRanges), so the
// same seed gives the same throws. Main thread only.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "match/Cornbag.h"
#include "match/ThrowType.h"

namespace engine {
class CapsuleCollider;
}  // namespace engine

namespace Vantor {

class EnemyCornbagScript : public Cornbag {
  public:
    // One random draw of a throw measure, in reference pixels.
    struct Draw {
        enum class Kind : std::uint8_t {
            Uniform,  // a real number in [low, high], both ends included
            Integer,  // a whole number in [low, high)
            Exact,    // always low; nothing is drawn
        };
        Kind kind = Kind::Exact;
        float low = 0.0f;
        float high = 0.0f;
    };
    // One measure of a throw: one draw, or (split) a coin 0 or 1 drawn first
    // that picks `draw` (0) or `otherDraw` (1).
    struct Measure {
        Draw draw;
        bool split = false;
        Draw otherDraw;
    };
    // The ranges of one throw type: x sideways, y forward. Drawn in the order
    // x (its coin first when split), then y (its coin first when split).
    struct ThrowRanges {
        Measure x;
        Measure y;
    };

    // The ranges of a type on the board variant (cohortBoardSize: 0 standard,
    // any other value the big board).
    static ThrowRanges Ranges(ThrowType throwType, std::int32_t cohortBoardSize);
    // Draws one throw of a type from engine::Random: (sideways, forward) in
    // reference pixels.
    static glm::vec2 DrawThrowPixels(ThrowType throwType, std::int32_t cohortBoardSize);
    // The configuration's board variant (0 when the application is not running).
    static std::int32_t BoardSizeCohort();

    // ---- fields, after those of Cornbag ----
    engine::Ref<engine::CapsuleCollider> capsuleCollider;  // taken from the bag's object when created

    // Throws this bag once on the configured board variant: draws the throw,
    // calls ThrowWithInput((x ÷ 1242, y ÷ 2688), 0), then disables this
    // component (the bag still lands and scores).
    void ThrowCornbag(ThrowType throwType);
    // The same on a given board variant (balance tools that run without the
    // application's configuration).
    void ThrowCornbag(ThrowType throwType, std::int32_t cohortBoardSize);

    void Awake() override;
};

}  // namespace Vantor
