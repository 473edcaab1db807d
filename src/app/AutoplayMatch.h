#pragma once
// Whole classic matches played headless by a ScriptedSwiper against the real
// opponent: the bookkeeping of a match's per-bag scores, one match driven
// through the game manager, and the win rate of a swiper by difficulty.
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "match/ClassicLevel.h"
#include "match/ScriptedSwiper.h"

namespace Vantor::App {

class HeadlessGameSession;

// The latest zone value reported for each bag of each side, as the match
// display keeps its per-bag scores; a side's total is the plain sum of the
// points of its bags' final values (1, 2 and 3 count, 0 and the zero-point
// zone 4 count nothing), and the player wins unless the opponent's total is
// strictly higher. Listens to Cornbag::OnCornBagScoreAction while it lives.
class MatchTally {
  public:
    MatchTally();
    void Clear() { m_values.clear(); }
    // The points of one zone value.
    static std::int32_t Points(std::int32_t value);
    // The final value of a bag, or nullopt when none was reported.
    std::optional<std::int32_t> value(std::int32_t player, std::int32_t bag) const;
    std::int32_t total(std::int32_t player) const;
    bool playerWins() const { return total(1) <= total(0); }

  private:
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> m_values;
    engine::Subscription m_token;
};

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
// throws the player's bags; the result follows MatchTally's rule.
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

// `matches` whole classic matches of a swiper (aim and spread) against each
// difficulty, in a game session of its own without the screens (the result is
// MatchTally's, the match display's rule). The opponent's let-the-player-win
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
