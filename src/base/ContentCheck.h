#pragma once
// The start-up check of what the game's code takes for granted in its
// authored content, run once by the ApplicationManager after the configuration,
// the catalogue and the level lists are loaded:
//   - one difficulty row per LevelDifficulty (8), each of 4 non-negative
//     throw weights with a positive sum;
//   - the distance-score arrays (scoreDistanceArray, scoreArray) of one length;
//   - at least one bag and one board (item 0 is every player's starter);
//   - at least 2 characters and 2 throw effects (the first match's opponent
//     uses item 1 of each);
//   - a non-empty level list for each gameplay type;
//   - at least 2 federations and 2 nations to draw tournament opponents from;
//   - each mission reward list at least as long as its goal ladder.
// A violation is logged as an error and repaired with a safe fallback, so the
// game plays on: rows are filled from the previous good row (or 25/25/25/25)
// and extra rows dropped, the longer distance-score array is cut to the
// shorter's length, missing items and opponents are added at the end of
// their lists, an empty level list takes a copy of the other one (or one
// backyard level when both are empty), a goal ladder is cut to its rewards.
// Never throws. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

namespace Vantor {

class GameAssets;
class GameConfig;

class ContentCheck {
  public:
    static constexpr std::size_t kDifficultyCount = 8;
    static constexpr std::size_t kMinCharacters = 2;
    static constexpr std::size_t kMinEffects = 2;
    static constexpr std::size_t kMinFederations = 2;
    static constexpr std::size_t kMinNations = 2;

    // Checks and repairs the content; returns one line per problem found
    // (empty when everything held), each also logged as an error.
    static std::vector<std::string> Run(GameConfig& config, GameAssets& assets);
};

}  // namespace Vantor
