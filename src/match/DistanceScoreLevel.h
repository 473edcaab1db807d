#pragma once
// A classic match scored by distance: the player and the opponent throw as in
// ClassicLevel, but a resting bag is worth points by how close it lies to the
// hole's centre (m_holeCenter, a node at the middle of the hole's opening
// that follows the board's anchor, so also the big board), from the
// configuration's scoreDistanceArray (metres) and scoreArray (points), index
// for index: the first distance the bag is closer than gives its points.
// Scores of 10 and more count as holes for the match display's banner.
//
// The seam: in its creation hook, before any bag exists, the level sets its
// bag scoring (Level::m_bagScoring), which every bag it creates (both sides)
// takes as its Cornbag::scoreOfRest. The bags still decide their zone as in
// a classic match; what they report through OnCornBagScoreAction (which the
// level's MatchScore records and the display shows) is then ScoreOfRest:
//   - a bag resting on the board (zones "Score1", "Score2", "Score0"):
//     GetScoreByDistance of where it rests;
//   - a bag in the hole ("Score3"): the score at the hole's centre (the top
//     score), wherever it lies in the box under the hole;
//   - a bag on the floor or in no zone: 0.
// A bag knocked to another place on the board reports its new value.
// Main thread only.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "match/ClassicLevel.h"

namespace Vantor {

class DistanceScoreLevel : public ClassicLevel {
  public:
    // The middle of the hole's opening; set by Level::Instantiate.
    engine::Ref<engine::GameObject> m_holeCenter;

    // scores[i] for the first i with distance < distances[i] (the arrays
    // walked in parallel up to the shorter one's end); 0 when there is none.
    static std::int32_t ScoreForDistance(float distance, const std::vector<float>& distances,
                                         const std::vector<std::int32_t>& scores);
    // The points of a bag at `pos` (world) by its distance to m_holeCenter,
    // with the configuration's arrays (0 without a hole centre).
    std::int32_t GetScoreByDistance(glm::vec3 pos) const;
    // The value a bag resting in `zone` at `pos` reports (see above).
    std::int32_t ScoreOfRest(std::int32_t zone, glm::vec3 pos) const;

    // Sets the bag scoring, then the classic creation hook (which creates the
    // opponent's bags).
    void OnCreated() override;
};

}  // namespace Vantor
