// Autoplay on the real menu of a fresh install: before its match it claims
// every gift that is due through the popups, then draws in the shop.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "flow/GameManager.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/DailyRewards.h"
#include "screens/DailyRewardsInterface.h"
#include "screens/MainPanel.h"
#include "screens/StatsPanel.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::UnlockableContentType;

// One match played by autoplay on the running game, at most ten minutes of
// game time; the caller checks that the driver is done and did not fail.
Vantor::App::AutoplayDriver* PlayOneMatch(coretest::GameHarness& game, std::ostringstream& out,
                                          std::ostringstream& err) {
    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<Vantor::App::AutoplayDriver>();
    driver->options.matches = 1;
    driver->out = &out;
    driver->err = &err;
    object->SetActive(true);
    for (int frame = 0; frame < 60 * 600 && !driver->done(); ++frame) game.Frames(1);
    return driver;
}

std::size_t Owned() {
    Vantor::GameDatas& datas = ApplicationManager::datas();
    return datas.unlockedBags().size() + datas.unlockedBoards().size() + datas.unlockedCharacters().size() +
           datas.unlockedFxs().size();
}

TEST(AutoplayMenuVisit, ClaimsEveryDueGiftAndBuysWhatItCanAfford) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    game.SetMenuGiftsDue(true);
    game.Boot();
    Vantor::GameDatas& datas = ApplicationManager::datas();
    const std::int32_t progression = datas.weeklyVipGiftProgression();
    const std::size_t ownedBefore = Owned();
    datas.softCurrency(1000);

    std::ostringstream out, err;
    Vantor::App::AutoplayDriver* driver = PlayOneMatch(game, out, err);
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error();

    EXPECT_EQ(datas.weeklyVipGiftProgression(), progression + 1) << "the weekly VIP item";
    EXPECT_FALSE(datas.hasDailyVipGiftAvailable()) << "the daily VIP money";
    EXPECT_FALSE(datas.hasDailyGiftAvailable()) << "the daily item behind the gift button";
    auto* ui = coretest::MainSceneUINow();
    ASSERT_NE(ui, nullptr);
    auto* calendar = ui->GetPopup<Vantor::Scene::MainScene::UI::DailyRewardsInterface>()->calendar();
    EXPECT_FALSE(calendar->IsRewardAvailable()) << "the reward calendar";

    // The weekly item, the calendar's day-1 item and the daily item are gifts;
    // the rest was bought or came with a mission (items unlocked), and the
    // summary says how many.
    const std::int32_t bought = driver->summary().itemsBought;
    const std::int32_t missions = driver->summary().missionsClaimed;
    EXPECT_GE(bought, 2) << "a thousand coins pay for two items at the full price";
    EXPECT_LT(datas.softCurrency(), 1000u + 200u + 500u);
    EXPECT_EQ(Owned(), ownedBefore + 3u + static_cast<std::size_t>(bought + missions));
    EXPECT_NE(Vantor::App::AutoplaySummaryJson(driver->summary())
                  .find("\"itemsBought\": " + std::to_string(bought)),
              std::string::npos);
}

TEST(AutoplayMenuVisit, EntersAnOpenTournamentAndPlaysItsMatch) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    game.Boot();
    Vantor::GameDatas& datas = ApplicationManager::datas();
    datas.playerRank(8);
    datas.tournamentIsUnlocked(true);
    // Back on the menu with the tournament open (its button follows the save at Init).
    auto* ui = coretest::MainSceneUINow();
    ASSERT_NE(ui, nullptr);
    ui->GetPanel<Vantor::Scene::MainScene::UI::MainPanel>()->Init();
    ASSERT_TRUE(Vantor::Scene::MainScene::UI::MainPanel::HasTournamentAvailable());

    std::ostringstream out, err;
    Vantor::App::AutoplayDriver* driver = PlayOneMatch(game, out, err);
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error();

    EXPECT_EQ(driver->summary().tournaments, 1) << out.str();
    EXPECT_NE(out.str().find(", tournament\n"), std::string::npos) << out.str();
    EXPECT_EQ(datas.tournamentDoneCount(), 1u);
    EXPECT_GT(static_cast<std::int64_t>(datas.tournamentUSACooldownRemainingTime()),
              static_cast<std::int64_t>(ApplicationManager::utcTime()))
        << "the national cool-down runs after the match";
    EXPECT_FALSE(Vantor::Scene::MainScene::UI::MainPanel::HasTournamentAvailable());
}

// The national cool-down runs, so the page's other tab, the world, is played;
// its cool-down then survives a restart of the game on the same saved file.
TEST(AutoplayMenuVisit, PlaysTheWorldTournamentWhenTheNationalOneCoolsDownAndTheCoolDownIsSaved) {
    testsupport::ScratchFolder folder;
    std::uint32_t worldCoolDownEnd = 0;
    {
        coretest::GameHarness game{folder.path()};
        game.Boot();
        Vantor::GameDatas& datas = ApplicationManager::datas();
        datas.playerRank(20);
        datas.tournamentIsUnlocked(true);
        datas.tournamentInternationalIsUnlocked(true);
        datas.tournamentModeIsInternational(false);
        datas.tournamentUSACooldownRemainingTime(ApplicationManager::utcTime() + 3600);
        auto* ui = coretest::MainSceneUINow();
        ASSERT_NE(ui, nullptr);
        ui->GetPanel<Vantor::Scene::MainScene::UI::MainPanel>()->Init();

        std::ostringstream out, err;
        Vantor::App::AutoplayDriver* driver = PlayOneMatch(game, out, err);
        ASSERT_TRUE(driver->done());
        ASSERT_FALSE(driver->failed()) << driver->error();
        EXPECT_EQ(driver->summary().tournaments, 1) << out.str();
        EXPECT_TRUE(datas.tournamentModeIsInternational()) << "the world tab was played";
        worldCoolDownEnd = datas.tournamentInternationalCooldownRemainingTime();
        EXPECT_GT(static_cast<std::int64_t>(worldCoolDownEnd),
                  static_cast<std::int64_t>(ApplicationManager::utcTime()));
        game.Seconds(2.0);  // the record is written
        game.Quit();
    }
    coretest::GameHarness again{folder.path()};
    again.Boot();
    EXPECT_EQ(ApplicationManager::datas().tournamentInternationalCooldownRemainingTime(), worldCoolDownEnd);
    EXPECT_FALSE(Vantor::Scene::MainScene::UI::MainPanel::HasTournamentAvailable()) << "both cool down";
}

// Statistics past their goals: before its match the visit opens the
// statistics page and claims every full row through the item popup.
TEST(AutoplayMenuVisit, ClaimsEveryMissionWhoseGoalIsReached) {
    using Vantor::Scene::MainScene::UI::StatsPanel;
    using Kind = Vantor::GameDatas::MissionKind;
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    game.Boot();
    Vantor::GameDatas& datas = ApplicationManager::datas();
    const auto& settings = ApplicationManager::config().game;
    datas.throwCount(static_cast<std::uint64_t>(settings.throwCountMissionGoalArray.back()));
    datas.gameWonCount(static_cast<std::uint64_t>(settings.gameWonMissionGoalArray.front()));
    ASSERT_TRUE(StatsPanel::AnyMissionClaimable());
    const std::size_t ownedBefore = Owned();

    std::ostringstream out, err;
    Vantor::App::AutoplayDriver* driver = PlayOneMatch(game, out, err);
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error();

    EXPECT_TRUE(StatsPanel::Progress(Kind::ThrowCount).allDone()) << "both throw missions";
    EXPECT_GE(StatsPanel::Progress(Kind::GameWon).index, 1) << "the first win mission";
    std::int32_t cleared = 0;
    for (std::size_t i = 0; i < StatsPanel::kRowCount; ++i)
        cleared += StatsPanel::Progress(static_cast<Kind>(i)).index;
    const std::int32_t claimed = driver->summary().missionsClaimed;
    EXPECT_EQ(claimed, cleared);
    EXPECT_GE(claimed, static_cast<std::int32_t>(settings.throwCountMissionGoalArray.size()) + 1);
    EXPECT_GE(Owned(), ownedBefore + static_cast<std::size_t>(claimed)) << "each mission gave its item";
    EXPECT_NE(Vantor::App::AutoplaySummaryJson(driver->summary())
                  .find("\"missionsClaimed\": " + std::to_string(claimed)),
              std::string::npos);
}

}  // namespace
