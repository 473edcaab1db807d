#pragma once
// A money bonus course for the scenario tests: its template (one coin) put
// into the level list the game reads, and the end of a course as the course
// itself ends it (its coins paid, the level reported as won, then
// OnBonusStageFinished), for a course that is not played by a MoneyBonusLevel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>

#include "base/GameAssets.h"
#include "base/LevelTemplate.h"
#include "core/ApplicationManager.h"
#include "flow/GameManager.h"
#include "match/CollectibleMoney.h"
#include "match/Level.h"
#include "match/MoneyBonusLevel.h"

namespace bonustest {

inline Vantor::LevelTemplate BonusCourse() {
    const auto course = Vantor::ReadLevelTemplate(
        nlohmann::json::parse(R"({"name": "Bonus", "levelType": "MoneyBonusLevel", "environment": "backyard",
            "money": [{"kind": "Coin", "position": {"x": 0, "y": 1.3, "z": 4}, "value": 5}]})"),
        "test");
    EXPECT_TRUE(course.has_value());
    return course.value_or(Vantor::LevelTemplate{});
}

// Puts the bonus course at `index` of the level list the game plays and makes
// it the next level the menu loads; returns `index`.
inline std::int32_t PushBonusCourse(std::int32_t index) {
    Vantor::GameAssets& assets = Vantor::ApplicationManager::assets();
    auto& levels = Vantor::ApplicationManager::config().game.cohortGameplayType != 0
                       ? assets.alternativeLevels
                       : assets.classicLevels;
    levels.insert(levels.begin() + index, BonusCourse());
    Vantor::ApplicationManager::datas().levelProgression(index);
    return index;
}

// Ends the current course as a MoneyBonusLevel ends it, unless it is one (it
// then ends itself): the coins of `paid` earned, its own end sequence
// cancelled, the level won, the stage's end announced. False when the
// current level is no bonus course.
inline bool EndCourseUnlessItEndsItself(const std::vector<float>& paid = {}) {
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    Vantor::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level || level->levelType() != Vantor::LevelType::MoneyBonusLevel) return false;
    if (dynamic_cast<Vantor::MoneyBonusLevel*>(level)) return true;
    for (float value : paid)
        Vantor::CollectibleMoney::OnMoneyEarned.Invoke(value, glm::vec3(0.0f, 0.5f, 6.0f));
    level->StopAllCoroutines();
    manager->LevelWon();
    Vantor::MoneyBonusLevel::OnBonusStageFinished.Invoke();
    return true;
}

}  // namespace bonustest
