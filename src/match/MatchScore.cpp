/*
 * Keeps the latest value of each bag per side for one attempt and derives points and totals from
 * them on demand. Reset sizes the tables and stores the bag count that later bounds checks rely
 * on, so the two must change together. Totals are recomputed at each call, so they follow a
 * corrected value at once.
 */
#include "match/MatchScore.h"

#include <algorithm>

namespace Vantor {

void MatchScore::Reset(std::int32_t bagsPerSide) {
    // A negative count becomes 0; cast to size_t it would ask for a huge table.
    m_bagsPerSide = std::max(bagsPerSide, 0);
    for (auto& side : m_bags) side.assign(static_cast<std::size_t>(m_bagsPerSide), Bag{});
}

bool MatchScore::Inside(std::int32_t side, std::int32_t bag) const {
    return side >= 0 && side < kSides && bag >= 0 && bag < m_bagsPerSide;
}

const MatchScore::Bag* MatchScore::Find(std::int32_t side, std::int32_t bag) const {
    return Inside(side, bag) ? &m_bags[static_cast<std::size_t>(side)][static_cast<std::size_t>(bag)]
                             : nullptr;
}

bool MatchScore::Record(std::int32_t side, std::int32_t bag, std::int32_t value) {
    if (!Inside(side, bag)) return false;
    // Replaces, never adds: recording 1 then 3 for one bag leaves 3.
    m_bags[static_cast<std::size_t>(side)][static_cast<std::size_t>(bag)] = Bag{true, value};
    return true;
}

bool MatchScore::IsScored(std::int32_t side, std::int32_t bag) const {
    const Bag* found = Find(side, bag);
    return found && found->scored;
}

std::int32_t MatchScore::Value(std::int32_t side, std::int32_t bag) const {
    const Bag* found = Find(side, bag);
    return found ? found->value : 0;
}

std::vector<std::int32_t> MatchScore::Points(std::int32_t side) const {
    std::vector<std::int32_t> points;
    if (side < 0 || side >= kSides) return points;
    // Bags not yet scored get an entry too, so index i stays bag i.
    for (const Bag& bag : m_bags[static_cast<std::size_t>(side)]) points.push_back(PointsOf(bag.value));
    return points;
}

std::int32_t MatchScore::Total(std::int32_t side) const {
    std::int32_t total = 0;
    for (std::int32_t points : Points(side)) total += points;
    return total;
}

}  // namespace Vantor
