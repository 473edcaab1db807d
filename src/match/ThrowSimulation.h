#pragma once
// A headless balance tool for the throws: for a board variant and an opponent
// throw type, throws real opponent bags (EnemyCornbagScript from the opponent
// bag template) down a real level world and counts the final zone value of
// each bag (0 no zone or the floor, 1-3 the zones, 4 the zero-point zone);
// the same for the player's bags swiped through the input path.
//
// The opponent's throws run in their own engine::Runtime (physics, the null
// renderer, fixed frame time) seeded with engine::Random::InitState(seed), so
// the same seed and count give the same table; those functions must be called
// with no Runtime current (they create and end their own). The player's
// swipes need the game itself and run in the current one (see
// SimulatePlayerSwipes). Several lanes, each a complete level world with its
// own board, stand side by side and throw at the same time, one bag in flight
// per lane; a lane throws its next bag once the last one has rested.
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "match/ScriptedSwiper.h"
#include "match/ThrowType.h"

namespace Vantor {

// How many throws ended with each zone value 0..4.
struct ZoneTally {
    std::array<std::int32_t, 5> counts{};
    std::int32_t throws() const;
    // counts[value] ÷ throws (0 when nothing was thrown).
    double share(std::int32_t value) const;
    // The share of throws that scored at least 1 point (values 1, 2 and 3).
    double scoringShare() const;
};

struct ThrowSimulationOptions {
    std::uint64_t seed = 1;
    std::int32_t throwsPerType = 1000;
    std::int32_t lanes = 4;  // level worlds thrown at together
};

// The tallies of one board variant, indexed by ThrowType.
using BoardTallies = std::array<ZoneTally, kThrowTypes.size()>;

struct ThrowSimulationResult {
    BoardTallies standard;  // cohortBoardSize 0
    BoardTallies big;       // cohortBoardSize 1
};

// Throws `throws` bags of one type on one board variant.
ZoneTally SimulateOpponentThrows(std::int32_t cohortBoardSize, ThrowType throwType, std::int32_t throws,
                                 std::uint64_t seed, std::int32_t lanes = 4);

// Throws one opponent bag per entry of `pixels` ((sideways, forward) in
// reference pixels, thrown as the opponent throws: duration 0) and returns the
// final zone value of each, in order.
std::vector<std::int32_t> SimulateFixedThrows(std::int32_t cohortBoardSize,
                                              const std::vector<glm::vec2>& pixels, std::int32_t lanes = 4);

// Every type on both board variants; each (board, type) pair starts again
// from the options' seed.
ThrowSimulationResult SimulateAllOpponentThrows(const ThrowSimulationOptions& options);

// The player's side: `swipes` player bags thrown by a ScriptedSwiper through
// the input path (finger events, the bag's own touch reading, the game
// manager's input switch) with the classic control variant on the standard
// board, each swipe drawn from `aim` and `spread`. Unlike the functions above
// it runs inside the game that is current (the application and the main
// scene's game manager up, engine::Input attached): the lanes are built far
// from the level's place and removed at the end, the random source is seeded
// with `seed`, and the configuration's control variant is restored. One bag
// is swiped at a time while the earlier ones fly and settle on their lanes.
ZoneTally SimulatePlayerSwipes(const SwipeAim& aim, const SwipeSpread& spread, std::int32_t swipes,
                               std::uint64_t seed, std::int32_t lanes = 16);

}  // namespace Vantor
