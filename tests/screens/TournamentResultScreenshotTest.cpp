// The tournament results drawn offscreen over the real main scene: the win
// popup's tournament header (emblem of the beaten opponent, both rows, the
// next button) and the nested item popup it hands over to. Written to /tmp
// for a look, with their main colours checked where they belong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Random.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/TournamentLevel.h"
#include "match_ui/GamePanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/LosePopup.h"
#include "screens/WinPopup.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;
using Vantor::ApplicationManager;

class TournamentResultScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        MainSceneScreenshot::SetUp();
        if (HasFatalFailure()) return;
        auto& datas = ApplicationManager::datas();
        datas.playerName("Ana Sofía");
        datas.tournamentIsUnlocked(true);
        datas.tournamentModeIsInternational(false);
        datas.lastRndOpponentFederationIndex(0);
        Vantor::GameManager::Instance()->LoadLevel(ApplicationManager::assets().tournamentLevel, false);
        game.Frames(3);
        ASSERT_NE(Vantor::GameManager::Instance()->CurrentLevel<Vantor::TournamentLevel>(), nullptr);
        ui->OpenPanel<GamePanel>();
    }
    // The win popup of this match, its buttons in.
    void OpenWin() {
        popup = ui->OpenPopup<WinPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Init({3, 1, 0, 3}, {1, 0, 1, 0});
        game.Seconds(1.5);
    }

    WinPopup* popup = nullptr;
};

TEST_F(TournamentResultScreenshot, WinPopupTournamentHeader) {
    ASSERT_NO_FATAL_FAILURE(OpenWin());
    ASSERT_TRUE(popup->m_nextToItemUnlockBtn->gameObject().activeInHierarchy());
    image = gl.Shoot(game.runtime(), "cornhole_tournament_win");
    // The first federation's flag is green: its emblem shows green in its middle.
    const Rgb emblem = At(popup->m_tournamentFedImg->gameObject(), {0.3f, 0.6f});
    EXPECT_GT(emblem.g, emblem.r + 30);
    const Rgb next = At(popup->m_nextToItemUnlockBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(next.g, next.r + 40);  // the green main action
    EXPECT_EQ(popup->m_btnHintText->text(), "CLAIM YOUR PRIZE");
    EXPECT_EQ(popup->m_tournamentRewardText->text(), "STADIUM PRO  AND  RANK +3");
}

TEST_F(TournamentResultScreenshot, NestedItemClaim) {
    ASSERT_NO_FATAL_FAILURE(OpenWin());
    popup->OnClickTournamentNextBtn();
    game.Seconds(1.0);
    ItemUnlockPopup* unlock = popup->m_unlockPopUp.Get();
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(unlock->gameObject().activeInHierarchy());
    image = gl.Shoot(game.runtime(), "cornhole_tournament_item_claim");
    const Rgb claim = At(unlock->m_claimVIPBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(claim.g, claim.r + 40);
}

TEST_F(TournamentResultScreenshot, LosePopupTournamentHeader) {
    LosePopup* lose = ui->OpenPopup<LosePopup>();
    ASSERT_NE(lose, nullptr);
    lose->Init({0, 1, 0, 0}, {3, 1, 3, 1});
    game.Seconds(1.0);
    ASSERT_TRUE(lose->m_topTournamentContainer->activeInHierarchy());
    image = gl.Shoot(game.runtime(), "cornhole_tournament_lose");
    const Rgb emblem = At(lose->m_tournamentFedImg->gameObject(), {0.3f, 0.6f});
    EXPECT_GT(emblem.g, emblem.r + 30);
}

}  // namespace
