// The statistics page drawn offscreen over the real main scene at phone size,
// written to /tmp for a look: one finished ladder (all done), one row full
// with its claim, the others on their way; the main colours are checked where
// they belong.
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "screens/StatsGauge.h"
#include "screens/StatsPanel.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "ui/PushButton.h"

namespace {

using testsupport::Rgb;
using Vantor::ApplicationManager;
using Vantor::Scene::MainScene::UI::StatsPanel;
using Kind = Vantor::GameDatas::MissionKind;

class StatsScreenshot : public testsupport::MainSceneScreenshot {};

TEST_F(StatsScreenshot, PageWithAFinishedLadderAndAFullRow) {
    Vantor::GameDatas& datas = ApplicationManager::datas();
    datas.playerName("Ana Sofía");
    datas.playerRank(7);
    datas.gameWonCount(4);
    datas.gameLostCount(2);
    datas.throwCount(1234);
    datas.cornholeCount(12);
    datas.totalScore(60);
    datas.tournamentDoneCount(0);
    // Every throw mission cleared, its items owned.
    const auto& throwRewards = ApplicationManager::assets().throwCountMissionUnlockableContentArray;
    for (std::size_t i = 0; i < throwRewards.size(); ++i) {
        Vantor::GameManager::Instance()->UnlockContent(*throwRewards[i]);
        datas.ClearMission(Kind::ThrowCount, static_cast<std::int32_t>(i));
    }

    auto* page = ui->OpenPanel<StatsPanel>();
    ASSERT_NE(page, nullptr);
    game.Seconds(0.6);
    Shoot("cornhole_stats");

    const Rgb done = At(*page->m_throwStat.Get()->m_allDoneGO.Get()->FindChild("Disc"));
    EXPECT_GT(done.g, done.r + 40) << "the green tick of the finished ladder";
    const Rgb claim = At(page->m_cornholeStat.Get()->m_RVbtn.Get()->gameObject(), {0.06f, 0.6f});
    EXPECT_GT(claim.g, claim.r + 40) << "the green claim of the full row";
    const Rgb lock = At(*page->m_scoreStat.Get()->m_lockGO.Get(), {0.1f, 0.5f});
    EXPECT_NEAR(lock.r, lock.b, 30) << "the grey lock of a goal ahead";
    const Rgb card = At(page->m_nameText.Get()->gameObject(), {0.98f, 0.1f});
    EXPECT_GT(card.r, 230) << "the white player card";
}

}  // namespace
