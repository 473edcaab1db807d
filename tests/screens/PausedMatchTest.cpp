// Backing out of a match pauses it behind "LEAVE MATCH?": time stands still,
// the player's swipes do nothing, RESUME goes on exactly where it was, and
// LEAVE returns to the menu with no result.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "base/ButtonNames.h"
#include "engine/core/Time.h"
#include "match/ClassicLevel.h"
#include "match/EnemyCornbagScript.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/GamePanel.h"
#include "match_ui/LeaveMatchPopup.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ApplicationManager;
namespace ButtonNames = Vantor::ButtonNames;
using namespace Vantor::Scene::MainScene::UI;

// Where every bag of both sides is, and the score.
struct MatchState {
    std::vector<glm::vec3> bags;
    std::int32_t playerTotal = 0, opponentTotal = 0;
    friend bool operator==(const MatchState&, const MatchState&) = default;
};

class PausedMatch : public menutest::MainScene {
  protected:
    // Starts the menu's match with a scripted player swiping for it.
    void StartMatch() {
        game.Seconds(3.0);
        ASSERT_TRUE(panel->enemyFound());
        Vantor::ScriptedSwiper::CreateMidSkill();
        ASSERT_TRUE(Tap(ButtonNames::kStartGame));
        ASSERT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    }
    MatchState State() const {
        MatchState state;
        auto* level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
        if (!level) return state;
        for (const auto& bag : level->m_playerCornbagArray)
            if (bag.Get()) state.bags.push_back(bag->transform().position());
        for (const auto& bag : level->m_enemyCornbagArray)
            if (bag.Get()) state.bags.push_back(bag->transform().position());
        state.playerTotal = level->matchScore.Total(0);
        state.opponentTotal = level->matchScore.Total(1);
        return state;
    }
    LeaveMatchPopup* popup() const { return ui->GetPopup<LeaveMatchPopup>(); }
};

// The same seed played twice: once straight through, once with a long pause in
// the middle. At the same match time both are in the same state.
class PausedAndStraight : public PausedMatch {
  public:
    void TestBody() override {}
    // Plays the menu's first match to `matchSeconds` of game time, pausing for
    // five seconds of real time after nine when `pause`.
    MatchState Play(bool pause, double matchSeconds) {
        StartMatch();
        const double start = engine::Time::timeAsDouble();
        if (pause) {
            game.Seconds(9.0);
            Back();
            EXPECT_TRUE(popup()->gameObject().activeSelf());
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            const MatchState before = State();
            EXPECT_FALSE(before.bags.empty());
            game.Seconds(5.0);
            EXPECT_EQ(State(), before) << "nothing moves behind the pause";
            EXPECT_TRUE(Tap(ButtonNames::kResumeMatch));
            EXPECT_FALSE(popup()->gameObject().activeSelf());
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
            EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
        }
        while (engine::Time::timeAsDouble() - start < matchSeconds - 1e-9) game.Frames(1);
        return State();
    }
};

TEST(PausedMatchReplay, ResumingGoesOnExactlyWhereTheMatchWas) {
    MatchState paused, straight;
    {
        PausedAndStraight run;
        run.SetUp();
        paused = run.Play(true, 15.0);
        run.TearDown();
    }
    {
        PausedAndStraight run;
        run.SetUp();
        straight = run.Play(false, 15.0);
        run.TearDown();
    }
    ASSERT_FALSE(paused.bags.empty());
    EXPECT_EQ(paused, straight);
}

TEST_F(PausedMatch, SwipesDoNothingWhilePaused) {
    StartMatch();
    game.Seconds(0.5);
    auto* level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
    ASSERT_NE(level, nullptr);
    // No scripted swipes here: this test swipes by hand.
    for (engine::GameObject* root : runtime().roots())
        if (auto* swiper = root->GetComponentInChildren<Vantor::ScriptedSwiper>()) swiper->SetEnabled(false);
    Back();
    ASSERT_TRUE(popup()->gameObject().activeSelf());
    const std::uint64_t throws = ApplicationManager::datas().throwCount();
    engine::Input::InjectFingerDown(1, {207.0f, 60.0f});
    game.Frames(2);
    engine::Input::InjectFingerMove(1, {207.0f, 300.0f});
    game.Frames(2);
    engine::Input::InjectFingerUp(1, {207.0f, 300.0f});
    game.Frames(3);
    EXPECT_EQ(ApplicationManager::datas().throwCount(), throws);
    for (const auto& bag : level->m_playerCornbagArray) {
        if (bag.Get()) {
            EXPECT_FALSE(bag->m_throwed);
        }
    }
}

TEST_F(PausedMatch, LeavingReturnsToTheMenuWithNoResult) {
    StartMatch();
    game.Seconds(6.0);
    const auto& datas = ApplicationManager::datas();
    const auto progression = datas.levelProgression();
    const auto won = datas.gameWonCount();
    const auto lost = datas.gameLostCount();
    const auto done = datas.totalLevelDoneCount();
    const auto coins = datas.softCurrency();
    const std::int32_t levelIndex = Vantor::GameManager::Instance()->CurrentLevelIndex();

    Back();
    ASSERT_TRUE(Tap(ButtonNames::kLeaveMatch));
    game.Frames(3);
    EXPECT_FALSE(popup()->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_EQ(datas.levelProgression(), progression);
    EXPECT_EQ(datas.gameWonCount(), won);
    EXPECT_EQ(datas.gameLostCount(), lost);
    EXPECT_EQ(datas.totalLevelDoneCount(), done);
    EXPECT_EQ(datas.softCurrency(), coins);
    EXPECT_EQ(Vantor::GameManager::Instance()->CurrentLevelIndex(), levelIndex)
        << "the level is offered again";
    // The menu works as after any match: a new opponent, then START.
    game.Seconds(3.0);
    EXPECT_TRUE(panel->enemyFound());
}

TEST_F(PausedMatch, LosingTheForegroundPausesTheMatch) {
    StartMatch();
    game.Seconds(2.0);
    runtime().SetApplicationPaused(true);
    runtime().SetApplicationPaused(false);
    game.Frames(2);
    EXPECT_TRUE(popup()->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(PausedMatch, OnTheMenuBackStillAsksToQuit) {
    Back();
    EXPECT_FALSE(popup()->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
