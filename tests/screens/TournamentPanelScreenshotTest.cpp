// The tournament page drawn offscreen over the real main scene: the national
// map with an opponent drawn, the world map zoomed on a nation, the roulette
// half-way (the world tab still locked) and a running cool-down, written to /tmp for a look, with the main
// colours checked where they belong.
#include <gtest/gtest.h>

#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Text.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/FederationTerritory.h"
#include "screens/TournamentPanel.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;

constexpr std::int64_t kNow = 1'800'000'000;

class TournamentPageScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        MainSceneScreenshot::SetUp();
        if (HasFatalFailure()) return;
        auto& d = Vantor::ApplicationManager::datas();
        d.tournamentIsUnlocked(true);
        d.tournamentInternationalIsUnlocked(true);
        d.tournamentModeIsInternational(false);
        d.playerRank(30);
        d.federationDefeated({0, 5, 9});
        d.nationsDefeated({1, 13});
        d.lastRndOpponentFederationIndex(4);
        d.lastRndOpponentNationIndex(14);
        d.tournamentUSACooldownRemainingTime(0);
        d.tournamentInternationalCooldownRemainingTime(0);
    }
    TournamentPanel* Open() {
        TournamentPanel* page = ui->OpenPanel<TournamentPanel>();
        game.Seconds(2.5);
        return page;
    }

    engine::ScopedWallClock clock{kNow};
};

TEST_F(TournamentPageScreenshot, NationalMapWithAnOpponentDrawn) {
    TournamentPanel* page = Open();
    ASSERT_NE(page, nullptr);
    Shoot("cornhole_tournament_national");
    const Rgb play = At(page->m_playBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(play.g, play.r + 40);  // the green main action
    // The sea in a corner of the map, land in its middle.
    const Rgb sea = At(*page->m_mapContainers[0], {0.04f, 0.04f});
    EXPECT_GT(sea.b, 200);
    EXPECT_GT(sea.b, sea.r + 60);
    const Rgb land = At(*page->m_mapContainers[0], {0.5f, 0.5f});
    EXPECT_GT(land.g, land.b + 30);
}

TEST_F(TournamentPageScreenshot, WorldMapZoomedOnTheDrawnNation) {
    Vantor::ApplicationManager::datas().tournamentModeIsInternational(true);
    TournamentPanel* page = Open();
    ASSERT_NE(page, nullptr);
    game.Seconds(1.0);
    Shoot("cornhole_tournament_world");
    ASSERT_TRUE(page->isInternational());
    const Rgb play = At(page->m_playBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(play.g, play.r + 40);
}

TEST_F(TournamentPageScreenshot, RouletteHalfWayWithTheWorldTabLocked) {
    auto& d = Vantor::ApplicationManager::datas();
    d.lastRndOpponentFederationIndex(-1);
    d.tournamentInternationalIsUnlocked(false);
    d.playerRank(10);
    TournamentPanel* page = ui->OpenPanel<TournamentPanel>();
    ASSERT_NE(page, nullptr);
    game.Seconds(1.2);
    ASSERT_TRUE(page->isRolling());
    Shoot("cornhole_tournament_roulette");
    EXPECT_FALSE(page->m_playBtn->gameObject().activeInHierarchy());
    // The dark lock over the world tab.
    const Rgb veil = At(*page->m_lockWorldTournamentBlackVeilGO, {0.1f, 0.5f});
    EXPECT_LT(veil.r + veil.g + veil.b, 200);
}

TEST_F(TournamentPageScreenshot, CooldownRunning) {
    auto& d = Vantor::ApplicationManager::datas();
    d.lastRndOpponentFederationIndex(-1);
    d.tournamentUSACooldownRemainingTime(static_cast<std::uint32_t>(kNow + 5 * 3600 + 42 * 60 + 7));
    TournamentPanel* page = Open();
    ASSERT_NE(page, nullptr);
    Shoot("cornhole_tournament_cooldown");
    ASSERT_TRUE(page->m_RV_skipCooldownBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(page->m_RV_skipCooldownBtn->m_texts.at(0)->text(), "05:42:07");
    const Rgb skip = At(page->m_RV_skipCooldownBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(skip.b, skip.r + 60);  // the blue video offer
}

}  // namespace
