#pragma once
// The money of a bonus course: the coin, big coin and money hole objects built
// from primitives, and their placement from the course's template.
//
// Looks, made to read from the throwing line 8 to 10 m away (the camera at
// 1.6 m):
//   coin      a bright gold disc 0.28 m across standing upright, its face to
//             the thrower, with a lighter face and a darker emblem, rocking
//             gently; a soft shadow on the ground under it;
//   big coin  the same, 0.44 m across, sparkling;
//   hole      a target lying on the ground: a white disc 0.72 m across with a
//             green ring, a gold rim and a dark hole, and beside it (to its
//             right, never between the thrower and the board) a small sign on
//             a post, a gold coin on a green plate; the target and the sign
//             pulse.
// Triggers: a coin's is a sphere a little larger than the coin (0.17 m and
// 0.25 m radius), so a bag flying past its edge still collects it; a hole's
// is a box 0.6 × 0.3 × 0.6 m standing on the target, which a bag landing on
// the target falls through.
//
// Placement (PlaceCourseMoney): every placement of the template that lies
// inside the lane (MoneyLaneBounds, match/BoardBuilder.h) and pays more than 0
// is built under a "Money" node of the level's root, at its position in the
// level's frame. Any other is logged as one warning naming the course and the
// entry, and skipped.
// Main thread only; objects are created in the current Runtime.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "base/LevelTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class CollectibleMoney;
class CornholeMoney;

inline constexpr float kCoinRadius = 0.14f;
inline constexpr float kBigCoinRadius = 0.22f;
inline constexpr float kCoinTriggerRadius = 0.17f;
inline constexpr float kBigCoinTriggerRadius = 0.25f;

// A coin (or a big coin, a CollectibleMoneyBig) of `value` under `parent`, its
// centre at `localPosition`.
CollectibleMoney* BuildCoin(engine::GameObject& parent, const glm::vec3& localPosition, float value,
                            bool big = false);
// A money hole of `value` lying on the ground at `localPosition` under `parent`.
CornholeMoney* BuildMoneyHole(engine::GameObject& parent, const glm::vec3& localPosition, float value);
// Makes `trigger` (an object with a trigger collider, such as a hole of the
// three-holes board) a money hole of `value` that pulses `pulsing`, with a
// payout burst of its own.
CornholeMoney* MakeMoneyHole(engine::GameObject& trigger, float value, engine::GameObject* pulsing);

// Why a placement cannot be placed ("outside the lane ...", "value ... not
// above 0"), or nullopt when it can.
std::optional<std::string> PlacementFault(const MoneyPlacement& placement);

// What PlaceCourseMoney built, in the template's order.
struct PlacedMoney {
    std::vector<engine::Ref<CollectibleMoney>> coins;  // coins and big coins
    std::vector<engine::Ref<CornholeMoney>> holes;
    std::size_t count() const { return coins.size() + holes.size(); }
};

// Places the course's money under `levelRoot` (see above).
PlacedMoney PlaceCourseMoney(const LevelTemplate& course, engine::GameObject& levelRoot);

}  // namespace Vantor
