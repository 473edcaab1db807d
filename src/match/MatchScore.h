#pragma once
// The score of the match being played, owned by its level: the current zone
// value of every bag of both sides, the totals, and the winner. Each report
// of a bag replaces its earlier value, so a bag knocked into another zone
// counts once, at its new value; a retry starts from an empty score. The
// match display shows these values, the opponent's let-the-player-win rule
// reads the lead, and the level declares the result from the winner.
//
// Sides: 0 = the player, 1 = the opponent. Bags are numbered from 0 per side.
// Plain data, main thread only.
#include <array>
#include <cstdint>
#include <vector>

namespace Vantor {

// Where a bag came to rest, as its zone value.
enum class ScoreZone : std::int32_t {
    Miss = 0,           // no zone, or the floor
    Board = 1,          // "Score1"
    Band = 2,           // "Score2"
    Hole = 3,           // "Score3", through the hole
    ZeroPointZone = 4,  // "Score0": counts nothing, but is not a miss
};

// The points of a reported value: the zero-point zone and anything negative
// count 0, every other value counts itself (1, 2 and 3 on the board; a
// distance-scored level reports its points directly).
constexpr std::int32_t PointsOf(std::int32_t value) {
    return value == static_cast<std::int32_t>(ScoreZone::ZeroPointZone) || value < 0 ? 0 : value;
}

class MatchScore {
  public:
    static constexpr std::int32_t kSides = 2;

    // A new attempt with `bagsPerSide` bags on each side, none scored yet.
    void Reset(std::int32_t bagsPerSide);
    // Records the latest value of a bag; it replaces the bag's earlier one.
    // False (and nothing changes) for a side or bag outside the match.
    bool Record(std::int32_t side, std::int32_t bag, std::int32_t value);

    std::int32_t bagsPerSide() const { return m_bagsPerSide; }
    bool IsScored(std::int32_t side, std::int32_t bag) const;
    // The bag's current value (0 when not scored yet or outside the match).
    std::int32_t Value(std::int32_t side, std::int32_t bag) const;
    // The points of each bag of a side, in bag order (0 for unscored bags).
    std::vector<std::int32_t> Points(std::int32_t side) const;
    // The sum of the points of the side's bags (0 for a side outside the match).
    std::int32_t Total(std::int32_t side) const;
    // The player's total minus the opponent's.
    std::int32_t Lead() const { return Total(0) - Total(1); }
    // The player wins unless the opponent's total is strictly higher: a tie is the player's.
    bool PlayerWins() const { return Total(1) <= Total(0); }

  private:
    struct Bag {
        bool scored = false;
        std::int32_t value = 0;
    };
    bool Inside(std::int32_t side, std::int32_t bag) const;
    const Bag* Find(std::int32_t side, std::int32_t bag) const;

    std::int32_t m_bagsPerSide = 0;
    std::array<std::vector<Bag>, kSides> m_bags;
};

}  // namespace Vantor
