// The base level's turn loop on the real application, headless: bags handed
// out one at a time, landings moving the loop on, the end-of-match wait and
// fade, the camera hand-over and a retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "flow/GameManager.h"
#include "match/BagCamera.h"
#include "match/Cornbag.h"
#include "match/Level.h"
#include "match/PlayerCornbagScript.h"
#include "services/KVAnalytics.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::Level;

namespace {

// Declaration order matters here. The scratch folder is built before the game, which takes its
// path, and the two subscriptions come last so that they are destroyed first, before the list
// their callbacks write to.
struct LevelTest : ::testing::Test {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;
    engine::CameraBrain* brain = nullptr;
    Level* level = nullptr;
    std::vector<std::string> heard;
    engine::Subscription finished, hidden;

    void SetUp() override {
        game.Boot();
        manager = Vantor::GameManager::Instance();   // the main scene's
        ASSERT_NE(engine::Camera::main(), nullptr);  // the main scene's
        brain = engine::Camera::main()->gameObject().GetComponent<engine::CameraBrain>();
        ASSERT_NE(brain, nullptr);
        // The base loop: a template of the base kind (matches with an opponent run the classic rules).
        Vantor::LevelTemplate solo = ApplicationManager::assets().levels().front();
        // The template is a copy, so changing its kind here leaves the application's level list as
        // it was.
        solo.m_levelType = Vantor::LevelType::BaseLevel;
        level = Level::Instantiate(solo);
        finished = Level::OnMatchFinished.Subscribe([this] { heard.push_back("finished"); });
        hidden = Level::HideHUDAction.Subscribe([this] { heard.push_back("hide"); });
    }
    Vantor::Cornbag* Current() const { return level->m_actualCornbag.Get(); }
    // Announces a landing by invoking the event directly, with no throw and no physics, so a test
    // decides which bag lands and when.
    void Land(Vantor::Cornbag* bag) { Vantor::Cornbag::OnCornbagLanded.Invoke(bag, true, 0.0f); }
    // Counts the bags that still exist and are switched on. The null check comes first because a
    // handle to a destroyed bag gives null.
    int ActiveBags() const {
        return static_cast<int>(std::ranges::count_if(level->m_playerCornbagArray, [](const auto& bag) {
            return bag.Get() && bag.Get()->gameObject().activeSelf();
        }));
    }
};

}  // namespace

TEST_F(LevelTest, StartingHandsOutTheFirstBagAtOnce) {
    // Drops what booting recorded, so the last event read below comes from StartGame.
    Kelvo::KVAnalytics::ClearRecorded();
    const int levelsBefore = manager->nbLevel;
    level->StartGame();
    EXPECT_TRUE(ApplicationManager::config().game.isGamePlayState);
    ASSERT_EQ(level->m_playerCornbagArray.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(level->m_playerCornbagArray[i].Get()->idCornbag, static_cast<int>(i));
    EXPECT_EQ(Current(), level->m_playerCornbagArray[0].Get());
    // All four bags exist from the start, but only the one in turn is active; the other three wait
    // switched off.
    EXPECT_EQ(ActiveBags(), 1);
    EXPECT_TRUE(manager->canInput);
    EXPECT_EQ(level->bagCamera.Get()->m_targetCornbag.Get(), Current());
    EXPECT_NE(level->m_currentBoard.Get(), nullptr);
    EXPECT_EQ(manager->nbLevel, levelsBefore + 1);
    const auto& events = Kelvo::KVAnalytics::Recorded();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().status, Kelvo::ProgressionStatus::Start);
    EXPECT_EQ(events.back().name, "0");
}

TEST_F(LevelTest, OnlyTheCurrentBagsLandingMovesTheLoopOnAndOnlyOnce) {
    level->StartGame();
    Vantor::Cornbag* first = Current();
    Land(level->m_playerCornbagArray[2].Get());  // not its turn
    EXPECT_EQ(Current(), first);
    // No frame runs between this landing and the check, so the next bag must be handed out within
    // the event call itself.
    Land(first);
    Vantor::Cornbag* second = Current();
    EXPECT_EQ(second, level->m_playerCornbagArray[1].Get());
    Land(first);  // a second report of the same bag hands out nothing
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(ActiveBags(), 2);  // landed bags stay in the scene
}

TEST_F(LevelTest, TheMatchEndsFiveSecondsAfterTheLastBagThenFades) {
    // Has to be set before StartGame; the match then has three bags instead of four.
    ApplicationManager::config().game.cohortThreeBags = 1;
    level->StartGame();
    ASSERT_EQ(level->m_playerCornbagArray.size(), 3u);
    // The current bag is read again on each pass, since every landing replaces it. After the third
    // there is none left.
    for (int i = 0; i < 3; ++i) Land(Current());
    EXPECT_EQ(Current(), nullptr);
    // Just short of the 5 s wait, so neither event may have been heard yet.
    game.Seconds(4.9);
    EXPECT_TRUE(heard.empty());
    // The clock now stands at 4.9 + 0.8 = 5.7 s, past the 5.5 s that the wait and the fade take
    // together.
    game.Seconds(0.2 + 0.6);  // the wait, then the 0.5 s fade to black
    EXPECT_EQ(heard, (std::vector<std::string>{"finished", "hide"}));
    // Two more seconds show that neither event is announced again.
    game.Seconds(2.0);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LevelTest, TheFadeCameraCoversTheOpeningThenHandsOverWithABlend) {
    level->StartGame();
    // With a blend time of 0 the switch to the fade camera is a cut, not a visible move.
    EXPECT_EQ(brain->defaultBlend.time, 0.0f);
    game.Seconds(0.55);  // the opening fade to black has completed
    EXPECT_EQ(level->m_vCamFade.Get()->priority, Level::kFadeCameraLive);
    // At 0.75 s the hand-over is done, so it falls between 0.55 s and here, and the 1.5 s blend is
    // in place for it.
    game.Seconds(0.2);
    EXPECT_EQ(level->m_vCamFade.Get()->priority, Level::kFadeCameraReleased);
    EXPECT_EQ(brain->defaultBlend.time, 1.5f);
}

TEST_F(LevelTest, RetryReplacesEveryBagAndKeepsTheBoard) {
    level->StartGame();
    Land(Current());
    // A copy of the handles, kept because Retry refills the level's own array. One frame later
    // each old handle must give null.
    const auto oldBags = level->m_playerCornbagArray;
    engine::GameObject* board = level->m_currentBoard.Get();
    level->Retry();
    game.Frames(1);
    for (const auto& bag : oldBags) EXPECT_EQ(bag.Get(), nullptr);
    ASSERT_EQ(level->m_playerCornbagArray.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(level->m_playerCornbagArray[i].Get()->idCornbag, static_cast<int>(i));
    EXPECT_EQ(Current(), level->m_playerCornbagArray[0].Get());
    EXPECT_EQ(level->m_currentBoard.Get(), board);
}
