#pragma once
// Whole classic matches played headless by a ScriptedSwiper against the real
// opponent: one match driven through the game manager (its result is the
// level's own score), and the win rate of a swiper by difficulty.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match/ClassicLevel.h"
#include "match/ScriptedSwiper.h"

namespace Vantor::App {

class HeadlessGameSession;

struct MatchOutcome {
    bool finished = false;  // Level::OnMatchFinished was raised within the time limit
    std::int32_t playerTotal = 0;
    std::int32_t opponentTotal = 0;
    bool won = false;
    double seconds = 0.0;  // game time from StartGame to OnMatchFinished
};

// Loads level `levelIndex` of the level list through the game manager, sets
// the opponent's difficulty, starts it and runs frames until the match
// finishes (or `timeLimit` seconds of game time pass). The swiper on the scene
// throws the player's bags; the totals and the result are the level's score.
MatchOutcome PlayClassicMatch(HeadlessGameSession& session, std::int32_t levelIndex,
                              LevelDifficulty difficulty, double timeLimit = 300.0);

constexpr std::size_t kDifficulties = 8;
const char* DifficultyName(LevelDifficulty difficulty);

struct WinRates {
    std::int32_t matchesPerDifficulty = 0;
    std::array<double, kDifficulties> rate{};        // share of matches won, by difficulty
    std::array<double, kDifficulties> playerMean{};  // mean final totals, by difficulty
    std::array<double, kDifficulties> opponentMean{};
};

// Readies a booted session for scripted classic matches: the screens
// removed, the first matches the game lets the player win counted as done,
// and the indexes of the classic levels returned (empty when there is none).
std::vector<std::int32_t> PrepareClassicMatches(HeadlessGameSession& session);

// `matches` whole classic matches of a swiper (aim and spread) against each
// difficulty, in a game session of its own without the screens (the result is
// the one the level declares). The opponent's let-the-player-win
// rule is kept out of the measure: the saved count of won levels is set to the
// rule's threshold first, so every opponent throw is the weighted draw of its
// difficulty. The levels of the list that have an opponent are played in turn.
// Match j of every difficulty starts from the same seed (derived from `seed`
// and j) and the swiper draws that match's swipes first, so match j of every
// difficulty is played with the same swipes (the comparison between
// difficulties is not blurred by the player's luck). Matches that do not finish count as lost; `unfinished`
// (when given) receives how many there were.
WinRates SimulateWinRates(const SwipeAim& aim, const SwipeSpread& spread, std::int32_t matches,
                          std::uint64_t seed, std::int32_t* unfinished = nullptr);

}  // namespace Vantor::App
