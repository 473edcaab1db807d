// The main panel: the start button follows the opponent search, start hands
// over to the match, the labels, and the three notification rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "match/ClassicLevel.h"
#include "match_ui/BannerUI.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MoneyBonusPanel.h"
#include "screens/MainPanel.h"
#include "support/BonusCourse.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameDatas;
using namespace Vantor::Scene::MainScene::UI;

class MainPanelScene : public menutest::MainScene {
  protected:
    // Returns to the menu with a search of `searchSeconds`, as a result popup does.
    void ReturnToMenu(float searchSeconds) {
        ApplicationManager::config().game.searchDelayRnd = {searchSeconds, searchSeconds};
        ui->OpenPanel<MainPanel>();
        ui->SetCurrentPanelAsRoot();
        panel->Init();
    }
    bool LevelStarted() const {
        Vantor::Level* level = CurrentLevel();
        return level && level->m_actualCornbag.Get() != nullptr;
    }
};

TEST_F(MainPanelScene, StartWorksOnlyOnceTheOpponentIsFound) {
    ReturnToMenu(2.0f);
    game.Frames(3);  // the new level is in and searching
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_FALSE(panel->enemyFound());
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    EXPECT_FALSE(panel->m_tapText->gameObject().activeSelf());

    // Neither a tap nor a direct call starts the match before the reveal.
    EXPECT_TRUE(Tap(MainPanel::kStartButtonName));
    panel->OnClickStartGame();
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(LevelStarted());
    EXPECT_TRUE(moneyBar->Visible());

    game.Seconds(2.2);
    EXPECT_TRUE(panel->enemyFound());
    EXPECT_TRUE(panel->m_startBtn->isInteractable());
    EXPECT_TRUE(panel->m_tapText->gameObject().activeSelf());

    ASSERT_TRUE(Tap(MainPanel::kStartButtonName));
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    EXPECT_FALSE(moneyBar->Visible());
    EXPECT_TRUE(LevelStarted());
    EXPECT_FALSE(panel->enemyFound()) << "a second start must not start again";
}

// A distance-scored match has an opponent too: coming back to the menu after a
// revealed opponent, START waits for the new search (a tap in between would be
// lost and leave the player on the menu).
TEST_F(MainPanelScene, ADistanceScoredMatchAlsoWaitsForItsOpponent) {
    ReturnToMenu(0.0f);
    game.Seconds(0.5);
    ASSERT_TRUE(panel->m_startBtn->isInteractable()) << "the first opponent is revealed";

    const auto& levels = ApplicationManager::assets().levels();
    std::int32_t distance = 0;
    while (static_cast<std::size_t>(distance) < levels.size() &&
           levels[static_cast<std::size_t>(distance)].levelType() != Vantor::LevelType::DistanceScoreLevel)
        ++distance;
    ASSERT_LT(static_cast<std::size_t>(distance), levels.size()) << "no distance-scored match is shipped";
    ApplicationManager::datas().levelProgression(distance);
    ReturnToMenu(2.0f);
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    game.Frames(3);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->levelType(), Vantor::LevelType::DistanceScoreLevel);
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    game.Seconds(2.2);
    EXPECT_TRUE(panel->enemyFound());
    ASSERT_TRUE(Tap(MainPanel::kStartButtonName));
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    EXPECT_TRUE(LevelStarted());
}

TEST_F(MainPanelScene, AMoneyBonusLevelStartsOnItsOwnOneFrameAfterInitUnderItsOwnDisplay) {
    bonustest::PushBonusCourse(1);  // the next level the menu loads
    engine::LogCapture log;
    ReturnToMenu(0.0f);
    EXPECT_EQ(ui->currentPanel(), panel);
    game.Frames(1);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<MoneyBonusPanel>());
    EXPECT_FALSE(moneyBar->Visible());
    EXPECT_FALSE(ui->GetPanel<GamePanel>()->gameObject().activeSelf()) << "not the match display";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "not available yet"));
    game.Frames(3);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->levelType(), Vantor::LevelType::MoneyBonusLevel);
    EXPECT_TRUE(LevelStarted()) << "without the start button";
    EXPECT_EQ(dynamic_cast<Vantor::ClassicLevel*>(CurrentLevel()), nullptr) << "no opponent search";
    EXPECT_FALSE(panel->enemyFound());
    EXPECT_TRUE(ui->GetPanel<MoneyBonusPanel>()->m_banner.Get()->isShowing());
}

TEST_F(MainPanelScene, LevelAndRankLabels) {
    const struct {
        std::int32_t levelsWon;
        std::int32_t lowerRankTournament;
        const char* level;
        const char* rank;
        std::int32_t international;
    } cases[] = {
        {0, 0, "LEVEL 1", "RANK 8", 19},
        {9, 0, "LEVEL 10", "RANK 8", 19},
        {3, 1, "LEVEL 4", "RANK 5", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ApplicationManager::datas().totalLevelDoneCount(c.levelsWon);
        ApplicationManager::config().game.lowerRankTournament = c.lowerRankTournament;
        ReturnToMenu(0.0f);
        EXPECT_EQ(panel->m_levelText->text(), c.level);
        EXPECT_EQ(panel->m_tournamentBtn->text(), c.rank);
        EXPECT_EQ(ApplicationManager::config().game.rankToUnlockInternationalTournament, c.international);
        EXPECT_FALSE(panel->m_tournamentBtn->isInteractable()) << "locked until the rank is reached";
        game.Frames(3);
    }
}

TEST_F(MainPanelScene, ScreensThatComeLaterOnlySayTheyAreNotAvailable) {
    for (const char* name : {"StatsButton", "SettingsButton"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        ASSERT_TRUE(Tap(name));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "is not available yet"));
        EXPECT_EQ(ui->currentPanel(), panel);
    }
}

// ---- notification rules ----------------------------------------------------

constexpr auto kBag = Vantor::UnlockableContentType::BAG;
constexpr auto kBoard = Vantor::UnlockableContentType::BOARD;
constexpr auto kCharacter = Vantor::UnlockableContentType::CHARACTER;
constexpr auto kFx = Vantor::UnlockableContentType::FX;

struct Saved {
    std::uint64_t coins = 0;
    bool national = false, international = false;
    std::int64_t nationalLeft = 0, internationalLeft = 0;  // seconds of cool-down left
    std::uint64_t throws = 0, cornholes = 0, score = 0, wins = 0;
    bool throwsAllCleared = false;
    std::size_t ownedBags = 3;
    // Every Shop item of these kinds owned: the shop has nothing left to draw there.
    std::vector<Vantor::UnlockableContentType> drawnOut = {};
};

class NotificationRules : public menutest::MainScene {
  protected:
    void Apply(const Saved& s) {
        GameDatas& d = ApplicationManager::datas();
        auto& g = ApplicationManager::config().game;
        g.classicBuyPrice = 500;
        g.firstBuyPrice = 100;
        g.throwCountMissionGoalArray = {10, 50};
        g.cornholeCountMissionGoalArray = {5, 20};
        g.totalScoreMissionGoalArray = {100, 400};
        g.gameWonMissionGoalArray = {3, 10};
        d.throwCountMissionClearArray({s.throwsAllCleared, s.throwsAllCleared});
        d.cornholeCountMissionClearArray({false, false});
        d.totalScoreMissionClearArray({false, false});
        d.gameWonMissionClearArray({false, false});
        d.softCurrency(s.coins);
        d.throwCount(s.throws);
        d.cornholeCount(s.cornholes);
        d.totalScore(s.score);
        d.gameWonCount(s.wins);
        d.tournamentIsUnlocked(s.national);
        d.tournamentInternationalIsUnlocked(s.international);
        const auto now = static_cast<std::int64_t>(ApplicationManager::utcTime());
        d.tournamentUSACooldownRemainingTime(static_cast<std::uint32_t>(now + s.nationalLeft));
        d.tournamentInternationalCooldownRemainingTime(static_cast<std::uint32_t>(now + s.internationalLeft));
        std::vector<std::int32_t> bags;
        for (std::size_t i = 0; i < s.ownedBags; ++i) bags.push_back(static_cast<std::int32_t>(i));
        d.unlockedBags(bags);
        d.unlockedBoards({0, 1});
        d.unlockedCharacters({0, 1});
        d.unlockedFxs({0, 1});
        for (Vantor::UnlockableContentType type : s.drawnOut) {
            std::vector<std::int32_t> owned;
            const auto& catalogue = ApplicationManager::assets().Catalogue(type);
            for (std::size_t i = 0; i < catalogue.size(); ++i)
                if (catalogue[i].claimType == Vantor::ClaimType::Shop) owned.push_back(static_cast<std::int32_t>(i));
            Vantor::GameManager::Instance()->GetUnlockableContentSaveArray(type) = owned;
        }
    }
};

TEST_F(NotificationRules, TournamentIsAvailableWhenAnUnlockedOneHasNoCooldownLeft) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"nothing unlocked", {.nationalLeft = -10, .internationalLeft = -10}, false},
        {"national, cool-down over", {.national = true, .nationalLeft = -1}, true},
        {"national, ends right now", {.national = true, .nationalLeft = 0}, true},
        {"national, cooling down", {.national = true, .nationalLeft = 60}, false},
        {"national cooling, international ready",
         {.national = true, .international = true, .nationalLeft = 60, .internationalLeft = -5},
         true},
        {"both cooling",
         {.national = true, .international = true, .nationalLeft = 60, .internationalLeft = 60},
         false},
        {"international only, locked", {.internationalLeft = -5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::HasTournamentAvailable(), c.expected);
    }
}

TEST_F(NotificationRules, StatsGiftWhenAMissionGoalIsReached) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"no goal reached", {.throws = 9, .cornholes = 4, .score = 99, .wins = 2}, false},
        {"throws reach the first goal", {.throws = 10}, true},
        {"cornholes reach the first goal", {.cornholes = 5}, true},
        {"score reaches the first goal", {.score = 150}, true},
        {"wins reach the first goal", {.wins = 3}, true},
        {"every throw mission cleared", {.throws = 1000, .throwsAllCleared = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::HasGiftAvailableInStats(), c.expected);
    }
}

TEST_F(NotificationRules, ShopDrawWhenTheMoneyCoversAPriceThatStillBuysSomething) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"poor", {.coins = 99}, false},
        {"first price but every kind has two items", {.coins = 300}, false},
        {"first price and only one bag owned", {.coins = 100, .ownedBags = 1}, true},
        {"classic price with items left to draw", {.coins = 500}, true},
        {"only throw effects left, and they count", {.coins = 500, .drawnOut = {kBag, kBoard, kCharacter}}, true},
        {"rich but the shop is drawn out", {.coins = 100000, .drawnOut = {kBag, kBoard, kCharacter, kFx}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::CanDrawInShop(), c.expected);
    }
}

TEST_F(NotificationRules, DotsFollowTheRulesWhenTheMenuShows) {
    Apply({.coins = 500, .national = true, .nationalLeft = -1, .wins = 3});
    ui->OpenPanel<MainPanel>();  // hides and shows the menu again
    EXPECT_TRUE(panel->m_shopNotificationGO->activeSelf());
    EXPECT_TRUE(panel->m_statsNotificationGO->activeSelf());
    EXPECT_TRUE(panel->m_tournamentNotificationGO->activeSelf());
    Apply({});
    ui->OpenPanel<MainPanel>();
    EXPECT_FALSE(panel->m_shopNotificationGO->activeSelf());
    EXPECT_FALSE(panel->m_statsNotificationGO->activeSelf());
    EXPECT_FALSE(panel->m_tournamentNotificationGO->activeSelf());
}

}  // namespace
