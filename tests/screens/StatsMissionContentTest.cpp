// The mission content the statistics page reads: the shipped ladders pay a
// reward for every goal, and the start-up content check reports a reward list
// shorter than its ladder and cuts the ladder to it, for each of the six kinds.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ContentCheck.h"
#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "engine/core/Log.h"

namespace {

using namespace Vantor;

// The build supplies this folder as a macro, so the tests do not depend on the directory they are
// run from.
const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

// Ties a ladder of goals to the list of its rewards. The pointers to members name fields rather
// than objects, so one constant table serves the separate config and assets that each test loads.
struct Mission {
    // Also the start of the reward list's name in a report: throwCount is looked for as
    // throwCountMissionUnlockableContentArray.
    const char* name;
    std::vector<std::int32_t> GameConfig::GameSettings::*goals;
    GameAssets::ItemList GameAssets::*rewards;
};

const Mission kMissions[] = {
    {"throwCount", &GameConfig::GameSettings::throwCountMissionGoalArray,
     &GameAssets::throwCountMissionUnlockableContentArray},
    {"cornholeCount", &GameConfig::GameSettings::cornholeCountMissionGoalArray,
     &GameAssets::cornholeCountMissionUnlockableContentArray},
    {"totalScore", &GameConfig::GameSettings::totalScoreMissionGoalArray,
     &GameAssets::totalScoreMissionUnlockableContentArray},
    {"gameWon", &GameConfig::GameSettings::gameWonMissionGoalArray,
     &GameAssets::gameWonMissionUnlockableContentArray},
    {"tournamentDoneCount", &GameConfig::GameSettings::tournamentDoneCountMissionGoalArray,
     &GameAssets::tournamentDoneCountMissionUnlockableContentArray},
    {"contentUnlockedCount", &GameConfig::GameSettings::contentUnlockedCountMissionGoalArray,
     &GameAssets::contentUnlockedCountMissionUnlockableContentArray},
};

class MissionContent : public ::testing::TestWithParam<Mission> {
  protected:
    // Loads fresh content for each test, which matters because the content check shortens ladders
    // in place and one test removes a reward.
    void SetUp() override {
        // Captures the log only while loading; each test opens its own capture later, so these
        // lines are not in it.
        engine::LogCapture quiet;
        ASSERT_TRUE(config.LoadFromFile(kContent / "game_config.json"));
        ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
        assets.LoadLevelsFromFile(kContent / "levels.json");
    }
    GameConfig config;
    GameAssets assets;
};

TEST_P(MissionContent, TheShippedLadderHasARewardForEveryGoal) {
    const Mission& m = GetParam();
    EXPECT_FALSE((config.game.*m.goals).empty());
    // Spare rewards are allowed; only a goal without one is an error.
    EXPECT_GE((assets.*m.rewards).size(), (config.game.*m.goals).size());
    engine::LogCapture log;
    for (const std::string& problem : ContentCheck::Run(config, assets))
        EXPECT_EQ(problem.find("Mission"), std::string::npos) << problem;
}

TEST_P(MissionContent, AShortRewardListIsReportedAndItsLadderCut) {
    const Mission& m = GetParam();
    // References into the fixture's own objects: the removal below is what the check sees, and its
    // cut shows up in goals.
    GameAssets::ItemList& rewards = assets.*m.rewards;
    std::vector<std::int32_t>& goals = config.game.*m.goals;
    // At least two, so that one reward is left after the removal and the ladder is cut rather than
    // emptied.
    ASSERT_GE(rewards.size(), 2u);
    rewards.pop_back();
    const std::size_t kept = rewards.size();
    // Copied before the check runs, since the check changes goals itself. With five goals and five
    // rewards, four rewards remain and the first four goals must survive.
    const std::vector<std::int32_t> firstGoals(goals.begin(),
                                               goals.begin() + static_cast<std::ptrdiff_t>(kept));

    engine::LogCapture log;
    const std::vector<std::string> problems = ContentCheck::Run(config, assets);
    std::size_t reports = 0;
    for (const std::string& problem : problems)
        if (problem.find("Mission") != std::string::npos) {
            ++reports;
            EXPECT_NE(problem.find(std::string(m.name) + "MissionUnlockableContentArray"), std::string::npos)
                << problem;
        }
    // Exactly one report: the shortened kind is named once and no other ladder is mentioned.
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(m.name) + "MissionUnlockableContentArray"));
    EXPECT_EQ(goals, firstGoals) << "the goals that still pay a reward are kept, in order";

    // The other kinds are left alone.
    for (const Mission& other : kMissions)
        if (other.goals != m.goals) {
            // The pointers to members serve as the identity of a kind, so the shortened one is
            // passed over and the other five must still have a reward for every goal.
            EXPECT_GE((assets.*other.rewards).size(), (config.game.*other.goals).size()) << other.name;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MissionContent, ::testing::ValuesIn(kMissions),
                         [](const ::testing::TestParamInfo<Mission>& kind) {
                             return std::string(kind.param.name);
                         });

}  // namespace
