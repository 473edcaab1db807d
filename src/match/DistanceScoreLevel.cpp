/*
 * Turns a bag's resting place into points: OnCreated installs a callback that leads to
 * ScoreOfRest, which settles floor and hole by zone and scores other zones by distance to the
 * hole's centre.
 */
#include "match/DistanceScoreLevel.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "match/Cornbag.h"

namespace Vantor {

std::int32_t DistanceScoreLevel::ScoreForDistance(float distance, const std::vector<float>& distances,
                                                  const std::vector<std::int32_t>& scores) {
    const std::size_t count = std::min(distances.size(), scores.size());
    // The first match wins, so distances should ascend. The comparison is strict: with {0.1, 0.5}
    // and {10, 5}, 0.5 m gives 0.
    for (std::size_t i = 0; i < count; ++i)
        if (distance < distances[i]) return scores[i];
    return 0;
}

std::int32_t DistanceScoreLevel::GetScoreByDistance(glm::vec3 pos) const {
    const engine::GameObject* center = m_holeCenter.Get();
    if (!center) return 0;
    const GameConfig::GameSettings& settings = ApplicationManager::config().game;
    return ScoreForDistance(glm::distance(center->transform().position(), pos), settings.scoreDistanceArray,
                            settings.scoreArray);
}

std::int32_t DistanceScoreLevel::ScoreOfRest(std::int32_t zone, glm::vec3 pos) const {
    if (zone == Cornbag::kScoreNone) return 0;
    if (zone == Cornbag::kScoreHole) {
        const engine::GameObject* center = m_holeCenter.Get();
        // Measures the centre against itself, so distance 0 takes the first entry with a limit
        // above 0.
        return center ? GetScoreByDistance(center->transform().position()) : 0;
    }
    return GetScoreByDistance(pos);
}

void DistanceScoreLevel::OnCreated() {
    // The callback holds a Ref, not this, and yields 0 once the level is gone.
    engine::Ref<DistanceScoreLevel> self = this;
    m_bagScoring = [self](std::int32_t zone, glm::vec3 pos) {
        const DistanceScoreLevel* level = self.Get();
        return level ? level->ScoreOfRest(zone, pos) : 0;
    };
    ClassicLevel::OnCreated();
}

}  // namespace Vantor
