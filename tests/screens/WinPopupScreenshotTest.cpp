// The win and lose popups drawn offscreen over the real main scene, written
// to /tmp for a look, with their main colours checked where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match_ui/GamePanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/LosePopup.h"
#include "screens/MainSceneManager.h"
#include "screens/RatingPopup.h"
#include "screens/WinPopup.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;

using testsupport::Rgb;

class ResultsScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        MainSceneScreenshot::SetUp();
        if (HasFatalFailure()) return;
        Vantor::ApplicationManager::datas().playerName("Ana Sofía");
        ui->OpenPanel<GamePanel>();
    }
    // Draws a frame and keeps the picture; also written to /tmp/<name>.png.
    // The colour at a point of an object's rectangle (0..1 from its bottom-left; the
    // centre by default).
};

TEST_F(ResultsScreenshot, WinPopup) {
    Vantor::GameManager::Instance()->LoadLevel(3);  // the block's last gauge step: the completed look
    game.Frames(3);
    WinPopup* popup = ui->OpenPopup<WinPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({3, 1, 0, 1}, {1, 0, 3, 0});
    game.Seconds(3.5);
    Shoot("cornhole_win_popup");

    const Rgb ribbon = At(*popup->m_topClassicContainer->FindChild("TitleRibbon"));
    EXPECT_GT(ribbon.r, 200);  // gold
    EXPECT_GT(ribbon.g, 150);
    EXPECT_LT(ribbon.b, 120);
    const Rgb collect = At(popup->m_VIPCollectBtn->gameObject(), {0.9f, 0.6f});  // beside the label
    EXPECT_GT(collect.g, collect.r + 40);                                        // the green main action
    const Rgb chip = At(*popup->m_playerScoreTexts[1]->gameObject().parent());
    EXPECT_GT(chip.b, chip.r + 60);  // the player's blue
}

TEST_F(ResultsScreenshot, LosePopup) {
    Vantor::ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    LosePopup* popup = ui->OpenPopup<LosePopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({0, 1, 0, 1}, {3, 1, 1, 0});
    game.Seconds(2.0);
    Shoot("cornhole_lose_popup");

    const Rgb retry = At(popup->m_RV_RetryBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(retry.g, retry.r + 40);
    const Rgb chip = At(*popup->m_enemyScoreTexts[1]->gameObject().parent());
    // The opponent's team colour: purple against the starting red bag.
    const glm::vec4 team = Vantor::BagTemplates::OpponentBagColor();
    EXPECT_NEAR(chip.r, team.r * 255.0f, 12.0f);
    EXPECT_NEAR(chip.g, team.g * 255.0f, 12.0f);
    EXPECT_NEAR(chip.b, team.b * 255.0f, 12.0f);
    EXPECT_TRUE(popup->m_noThanksBtn->gameObject().activeInHierarchy());
}

TEST_F(ResultsScreenshot, RatingPopup) {
    RatingPopup* popup = ui->OpenPopup<RatingPopup>();
    ASSERT_NE(popup, nullptr);
    popup->StarPressed(4);
    game.Seconds(2.0);
    Shoot("cornhole_rating_popup");

    const Rgb lit = At(popup->m_stars[3]->gameObject());
    EXPECT_GT(lit.r, 200);  // gold
    EXPECT_LT(lit.b, 120);
    const Rgb unlit = At(popup->m_stars[4]->gameObject());
    EXPECT_GT(unlit.b, 180);  // the pale empty star
    const Rgb rate = At(popup->m_yesRateButton->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(rate.g, rate.r + 40);
}

}  // namespace
