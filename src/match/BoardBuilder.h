#pragma once
// The target board and the play area's physics, built from primitives.
//
// A board is built under a node standing on the ground under the middle of
// the board (+z toward the raised back edge). Its parts, all children of the
// board's root object "Board":
//   "BoardTop"   the sloped top (regulation 0.61 × 1.22 m, front edge 0.08 m
//                and back edge 0.305 m above the ground) in the equipped
//                item's colour, with a real hole (collider of convex wedges)
//                and a gold rim round the hole;
//   the frame    side rails flush with the top, a front apron and a back
//                panel, which close the box under the top, and a dark catch
//                floor inside it, so a bag through the hole comes to rest in
//                there, clear of the "Ground" volume;
//   triggers     "Score1" a thin volume lying on the top (with the Bands
//                layout the top is split front to back into "Score0",
//                "Score1" and "Score2"), "Score3" filling the chamber under
//                the hole, and thin "Ground" skirts against the outside of
//                the front and the rails, so a bag left leaning on the board
//                from outside counts as on the ground. Each trigger's object
//                carries its zone's tag. Every zone keeps more than 0.1 m (the
//                reach of a resting bag's zone query) from the places a bag
//                can rest in another zone: on the top, in the chamber, on the
//                ground against the board.
// Every size follows the scale of the nodes above, so the big board variant
// (ApplyBoardSizeCohort) scales the whole board, colliders included.
//
// The three-holes board (money bonus courses) has the same size and frame,
// its top pierced by three holes in a row down its middle, front to back,
// each ringed in green and gold. It has no catch floor: a bag through a hole
// drops to the ground under the top. Each hole has a trigger just under its
// opening that a bag dropping through passes; the course makes it a money
// hole. A "Score1" volume lies on the top, so a bag resting there reports its
// landing as on the standard board.
//
// The play area holds a solid floor at y = 0 and the "Ground" trigger, a wide
// slab whose top lies just above the floor: every bag that comes down off the
// board, beside it or anywhere else touches it, while a bag on the board or in
// the box under the hole never does.
// Main thread only; objects are created in the current Runtime.
#include <cstdint>

#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "base/LevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/mesh/Shapes.h"

namespace Vantor {

// Sizes of the board in metres, before any scale.
struct BoardDimensions {
    engine::shapes::HoleLayout top{};  // 0.61 × 1.22, hole 0.152 m, 0.229 m from the back edge
    float topThickness = 0.02f;
    float frontHeight = 0.08f;  // top surface at the front edge
    float backHeight = 0.305f;  // top surface at the back edge
    float railWidth = 0.03f;
    float floorHeight = 0.05f;  // top of the catch floor inside the box, above the "Ground" volume

    float slopeRadians() const;
    // Horizontal distance from the middle to the front (or back) edge.
    float halfDepth() const;
    // Height of the top surface above the ground at a horizontal offset z from the middle.
    float surfaceHeightAt(float z) const;
    // Where the middle of the hole's opening is, in the board's frame.
    glm::vec3 holeTop() const;
};

// Zone tags, as the bags read them.
inline constexpr const char* kScore0Tag = "Score0";
inline constexpr const char* kScore1Tag = "Score1";
inline constexpr const char* kScore2Tag = "Score2";
inline constexpr const char* kScore3Tag = "Score3";
inline constexpr const char* kGroundTag = "Ground";

// The board's colour when no item is equipped.
inline constexpr glm::vec4 kDefaultBoardColor{200.0f / 255.0f, 145.0f / 255.0f, 90.0f / 255.0f, 1.0f};

// Builds a board under `parent`, coloured by the item (its colour; the frame
// a darker shade of it), with the given zones. Returns the board's root.
engine::GameObject* BuildBoard(engine::GameObject& parent, const UnlockableContentScriptable* item,
                               BoardZoneLayout zones = BoardZoneLayout::Standard,
                               const BoardDimensions& size = {});
engine::GameObject* BuildBoard(engine::GameObject& parent, const glm::vec4& color,
                               BoardZoneLayout zones = BoardZoneLayout::Standard,
                               const BoardDimensions& size = {});

// The board variant of the remote "BoardSize" switch: with 1 the node above
// `boardMeshParent` moves to local z 9.5 (x and y unchanged) and its local
// scale is multiplied by 1.25 on all axes (again at every call, as the level
// asks once per start); any other value leaves it as it is. A boardMeshParent
// without a parent is logged and left alone.
void ApplyBoardSizeCohort(engine::GameObject& boardMeshParent, std::int32_t cohortBoardSize);

// The level's board step: builds the equipped board under `boardMeshParent`
// and applies the board size switch. Returns the board's root.
engine::GameObject* InstantiateBoard(engine::GameObject& boardMeshParent,
                                     const UnlockableContentScriptable* item, BoardZoneLayout zones,
                                     std::int32_t cohortBoardSize);

struct PlayArea {
    engine::Ref<engine::GameObject> root;    // "PlayArea"
    engine::Ref<engine::GameObject> floor;   // the solid floor, top at y = 0
    engine::Ref<engine::GameObject> ground;  // the "Ground" trigger
};

// Size of the play area across (x) and along (z) the lane, centred on the lane.
inline constexpr float kPlayAreaWidth = 240.0f;
inline constexpr float kPlayAreaLength = 240.0f;
// The "Ground" volume's top, above the floor (a resting bag sinks into it by this much).
inline constexpr float kGroundTriggerTop = 0.035f;

// Where the floor runs behind the thrower's line (z = 0).
inline constexpr float kPlayAreaBehindThrower = 20.0f;
// The highest point above the ground (m) that money may be placed at: well
// above the arc of any throw.
inline constexpr float kLaneCeiling = 5.0f;

PlayArea BuildPlayArea(engine::GameObject* parent);

// The part of the play area where a course's money may stand, in the level's
// frame (the thrower at the origin): across the floor, from the thrower's line
// to the far end of the floor, from the ground up to kLaneCeiling. Bounds
// included; a point with a non-finite coordinate is outside.
struct LaneBounds {
    glm::vec3 min;
    glm::vec3 max;
    bool Contains(const glm::vec3& point) const;
};
LaneBounds MoneyLaneBounds();

// The three-holes board and the parts of each hole, front to back.
struct ThreeHolesBoard {
    static constexpr int kHoles = 3;
    engine::Ref<engine::GameObject> root;  // "Board"
    // The trigger under each hole's opening (a box collider, untagged).
    engine::Ref<engine::GameObject> holeTriggers[kHoles];
    // The ring round each hole, on the top: the part a money hole pulses.
    engine::Ref<engine::GameObject> holeRings[kHoles];
};
// Where the holes' centres lie along the top, from its middle (m, + towards
// the raised back edge), front to back.
inline constexpr float kThreeHolesAlong[ThreeHolesBoard::kHoles] = {-0.30f, 0.04f, 0.381f};

ThreeHolesBoard BuildThreeHolesBoard(engine::GameObject& parent, const glm::vec4& color,
                                     const BoardDimensions& size = {});

}  // namespace Vantor
