// The distance-scored match: the points of a distance to the hole's centre,
// and, on the real game headless, the value a resting bag reports (and the
// match score records) by where it rests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"
#include "match/BoardBuilder.h"
#include "match/Cornbag.h"
#include "match/DistanceScoreLevel.h"
#include "match/EnemyCornbagScript.h"
#include "match/PlayerCornbagScript.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::DistanceScoreLevel;

namespace {

TEST(DistanceScore, TheFirstDistanceABagIsCloserThanGivesItsScore) {
    const std::vector<float> distances{0.08f, 0.2f, 0.35f, 0.55f};
    const std::vector<std::int32_t> scores{10, 5, 3, 1};
    const struct {
        float distance;
        std::vector<float> distances;
        std::vector<std::int32_t> scores;
        std::int32_t expected;
    } cases[] = {
        {0.0f, distances, scores, 10},
        {0.079f, distances, scores, 10},
        {0.08f, distances, scores, 5},  // "closer than": the bound belongs to the next ring
        {0.19f, distances, scores, 5},
        {0.2f, distances, scores, 3},
        {0.5f, distances, scores, 1},
        {0.55f, distances, scores, 0},
        {3.0f, distances, scores, 0},
        {0.5f, {0.08f, 0.2f, 0.35f, 0.55f}, {10, 5, 3}, 0},  // walked up to the shorter array's end
        {0.3f, {0.08f, 0.2f}, {10, 5, 3, 1}, 0},
        {0.1f, {0.08f, 0.2f}, {10, 5, 3, 1}, 5},
        {0.0f, {}, {}, 0},
        {0.1f, {0.3f, 0.2f}, {2, 7}, 2},  // the first match, not the tightest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " over " + std::to_string(c.distances.size()) + "/" +
                     std::to_string(c.scores.size()));
        EXPECT_EQ(DistanceScoreLevel::ScoreForDistance(c.distance, c.distances, c.scores), c.expected);
    }
}

// A distance-scored match loaded from a template in the booted game.
class DistanceMatch : public ::testing::Test {
  public:
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;
    DistanceScoreLevel* level = nullptr;

    void SetUp() override {
        game.Boot();
        game.ClearStage();
        manager = Vantor::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        auto& settings = ApplicationManager::config().game;
        settings.scoreDistanceArray = {0.08f, 0.2f, 0.35f, 0.55f, 1.1f};
        settings.scoreArray = {10, 5, 3, 2, 1};
        Vantor::LevelTemplate match = ApplicationManager::assets().levels().front();
        match.m_levelType = Vantor::LevelType::DistanceScoreLevel;
        manager->LoadLevel(match, false);
        game.Frames(2);
        level = manager->CurrentLevel<DistanceScoreLevel>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->m_holeCenter.Get(), nullptr);
    }
    glm::vec3 HoleCenter() const { return level->m_holeCenter.Get()->transform().position(); }
    // A point on the board's top, `along` metres from the hole's centre down
    // the slope (towards the thrower), `across` metres to the side, `lift`
    // above the face.
    glm::vec3 OnBoard(float along, float across, float lift) const {
        const Vantor::BoardDimensions size;
        const glm::quat tilt = glm::angleAxis(-size.slopeRadians(), glm::vec3(1, 0, 0));
        return HoleCenter() + tilt * glm::vec3(across, lift, -along);
    }
};

TEST_F(DistanceMatch, TheHoleCentreStandsAtTheBoardsHole) {
    level->StartGame();
    game.Frames(2);
    engine::GameObject* board = level->m_currentBoard.Get();
    ASSERT_NE(board, nullptr);
    const Vantor::BoardDimensions size;
    EXPECT_LT(glm::distance(HoleCenter(), board->transform().position() + size.holeTop()), 1e-4f);
    struct Case {
        glm::vec3 offset;
        std::int32_t expected;
    };
    for (const Case& c : {Case{{0, 0, 0}, 10}, Case{{0.15f, 0, 0}, 5}, Case{{0, 0, -0.3f}, 3},
                          Case{{0, 0, -0.5f}, 2}, Case{{0, 0, -0.9f}, 1}, Case{{0, 0, -2.0f}, 0}})
        EXPECT_EQ(level->GetScoreByDistance(HoleCenter() + c.offset), c.expected)
            << c.offset.x << "," << c.offset.z;
}

struct RestCase {
    const char* name;
    enum class Where { OnBoard, InHole, OnFloor } where;
    float along;   // on the board: metres down the slope from the hole's centre
    float across;  // and to the side
    std::int32_t expected;
};

class DistanceRest : public DistanceMatch, public ::testing::WithParamInterface<RestCase> {};

// The player's first bag, handed out by the level, released where the case
// puts it: what it reports when it rests is its distance score, recorded by
// the match score (the bag still knows its zone).
TEST_P(DistanceRest, ABagReportsTheScoreOfWhereItRests) {
    const RestCase& c = GetParam();
    level->StartGame();
    Vantor::Cornbag* bag = nullptr;
    for (int i = 0; i < 3 * 60 && !bag; ++i) {
        game.Frames(1);
        if (manager->canInput) bag = level->m_actualCornbag.Get();
    }
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->scoreOfRest) << "the level's bags score by distance";
    for (const auto& enemy : level->m_enemyCornbagArray) EXPECT_TRUE(enemy.Get()->scoreOfRest);

    std::vector<std::int32_t> reported;
    glm::vec3 restedAt{0.0f};
    auto token = Vantor::Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t player, std::int32_t, std::int32_t value, glm::vec3 where) {
            if (player != 0) return;
            reported.push_back(value);
            restedAt = where;
        });
    const Vantor::BoardDimensions size;
    const glm::quat tilt = glm::angleAxis(-size.slopeRadians(), glm::vec3(1, 0, 0));
    glm::vec3 start{};
    glm::quat turn = tilt;
    switch (c.where) {
        case RestCase::Where::OnBoard:
            start = OnBoard(c.along, c.across, 0.05f);
            break;
        case RestCase::Where::InHole:
            start = HoleCenter() + glm::vec3(0.0f, 0.3f, 0.0f);
            turn = glm::quat(1, 0, 0, 0);
            break;
        case RestCase::Where::OnFloor:
            start = HoleCenter() + glm::vec3(1.2f, 0.4f, 0.0f);
            break;
    }
    bag->m_rb->Teleport(start, turn);
    bag->SetForceFactors({});
    bag->ThrowWithInput({0.0f, 0.0f}, 0.0f);
    for (int i = 0; i < 4 * 60 && !bag->m_landed; ++i) game.Frames(1);
    game.Frames(3);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), c.expected);
    if (c.where == RestCase::Where::OnBoard) {
        EXPECT_EQ(reported.back(), level->GetScoreByDistance(restedAt)) << "its distance where it rests";
    }
    EXPECT_EQ(level->matchScore.Value(0, bag->idCornbag), c.expected);
    const std::int32_t zone = c.where == RestCase::Where::OnBoard  ? 1
                              : c.where == RestCase::Where::InHole ? Vantor::Cornbag::kScoreHole
                                                                   : 0;
    EXPECT_EQ(bag->score, zone) << "the bag's zone";
}

INSTANTIATE_TEST_SUITE_P(
    Rests, DistanceRest,
    ::testing::Values(RestCase{"BesideTheHole", RestCase::Where::OnBoard, 0.0f, 0.15f, 5},
                      RestCase{"MidBoard", RestCase::Where::OnBoard, 0.45f, 0.0f, 2},
                      RestCase{"FrontOfTheBoard", RestCase::Where::OnBoard, 0.85f, 0.0f, 1},
                      RestCase{"InTheHole", RestCase::Where::InHole, 0.0f, 0.0f, 10},
                      RestCase{"OnTheFloor", RestCase::Where::OnFloor, 0.0f, 0.0f, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A bag knocked along the board by another one reports its new distance score.
TEST_F(DistanceMatch, AKnockedBagReportsItsNewDistance) {
    level->StartGame();
    game.Frames(2);
    Vantor::PlayerCornbagScript* bag = level->m_playerCornbagArray[0].Get();
    bag->gameObject().SetActive(true);
    std::vector<std::int32_t> reported;
    auto token = Vantor::Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t player, std::int32_t index, std::int32_t value, glm::vec3) {
            if (player == 0 && index == 0) reported.push_back(value);
        });
    const Vantor::BoardDimensions size;
    const glm::quat tilt = glm::angleAxis(-size.slopeRadians(), glm::vec3(1, 0, 0));
    bag->m_rb->Teleport(OnBoard(0.85f, 0.0f, 0.05f), tilt);
    bag->SetForceFactors({});
    bag->ThrowWithInput({0.0f, 0.0f}, 0.0f);
    for (int i = 0; i < 4 * 60 && !bag->m_landed; ++i) game.Frames(1);
    game.Frames(3);
    ASSERT_EQ(reported, std::vector<std::int32_t>{1});

    // Moved up the board (as a knock leaves it), it rests again in the same zone.
    bag->m_scored = false;
    bag->m_rb->Teleport(OnBoard(0.3f, 0.0f, 0.05f), tilt);
    game.Seconds(1.5);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported.back(), 3);
    EXPECT_EQ(level->matchScore.Value(0, 0), 3);
}

}  // namespace
