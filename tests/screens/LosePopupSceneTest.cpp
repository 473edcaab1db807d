// The lose popup in the real main scene: when no-thanks appears, that its
// press is taken once and blocks everything else at once, that a video
// result after the popup was left changes nothing, and the video retry that
// replays the same level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/Level.h"
#include "match_ui/GamePanel.h"
#include "screens/LosePopup.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "support/WinPopupScene.h"

namespace {

using AdsManagement::RewardedVideoEvent;
using Vantor::ApplicationManager;
using Vantor::GameManager;
using namespace Vantor::Scene::MainScene::UI;

class LoseScene : public resultstest::ResultsScene {
  protected:
    // A lost match on the level loaded behind the menu: the match display up, then the lose popup.
    LosePopup* Lose() {
        ui->OpenPanel<GamePanel>();
        LosePopup* popup = ui->OpenPopup<LosePopup>();
        if (popup != nullptr) popup->Init({0, 1, 0, 0}, {3, 1, 1, 0});
        return popup;
    }
    // Video requests answered by the test: each request keeps its callback.
    void RecordVideoRequests(LosePopup& popup) {
        popup.m_showRewardedVideo = [this](std::function<void(RewardedVideoEvent)> callback,
                                           const std::string& placement) {
            placements.push_back(placement);
            callbacks.push_back(std::move(callback));
            return true;
        };
    }
    bool NoThanksShown() { return Button("NoThanksButton") != nullptr; }

    std::vector<std::string> placements;
    std::vector<std::function<void(RewardedVideoEvent)>> callbacks;
};

TEST_F(LoseScene, NoThanksAppearsAfterItsDelay) {
    for (const float delay : {0.0f, 2.0f}) {
        SCOPED_TRACE(delay);
        ApplicationManager::config().game.loseItBtnDelay = delay;
        LosePopup* popup = Lose();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(NoThanksShown());
        game.Seconds(1.5 + delay - 0.1);
        EXPECT_FALSE(NoThanksShown());
        game.Seconds(0.2);
        EXPECT_TRUE(NoThanksShown());
        popup->Close();
        game.Seconds(1.5);
    }
}

TEST_F(LoseScene, NoThanksBlocksEveryFurtherClickAtOnce) {
    ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    ApplicationManager::datas().lastRndOpponentFederationIndex(3);
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    RecordVideoRequests(*popup);
    int closes = 0;
    engine::Subscription closed = popup->onClosed.Subscribe([&] { ++closes; });
    game.Seconds(1.6);

    ASSERT_TRUE(Tap("NoThanksButton"));
    EXPECT_TRUE(popup->isLeaving());
    EXPECT_FALSE(popup->CanClick());
    EXPECT_EQ(ApplicationManager::datas().lastRndOpponentFederationIndex(), -1);
    Tap("RetryButton");
    popup->OnClickRVRetry();
    Tap("NoThanksButton");
    popup->OnClickNoThanks();
    EXPECT_TRUE(placements.empty());                // no video was asked for
    EXPECT_TRUE(popup->gameObject().activeSelf());  // still the 0.4 s before leaving

    game.Seconds(0.45);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(closes, 1);
    game.Seconds(1.5);
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    EXPECT_EQ(ui->rootPanel(), ui->currentPanel());
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
}

TEST_F(LoseScene, AVideoResultAfterThePopupWasLeftChangesNothing) {
    ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    RecordVideoRequests(*popup);
    game.Seconds(1.6);
    ASSERT_TRUE(Tap("RetryButton"));
    ASSERT_EQ(placements, (std::vector<std::string>{"RV_LosePopUp_Retry"}));
    EXPECT_TRUE(popup->isVideoPending());
    EXPECT_FALSE(popup->CanClick());
    Tap("RetryButton");  // blocked while the video runs
    EXPECT_EQ(placements.size(), 1u);

    // The player leaves before the video reports.
    popup->OnClickNoThanks();
    game.Seconds(2.0);
    ASSERT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    const Vantor::Level* level = GameManager::Instance()->CurrentLevel();

    callbacks[0](RewardedVideoEvent::Rewarded);
    callbacks[0](RewardedVideoEvent::Rewarded);
    game.Seconds(2.0);
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), level);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->m_retry);
}

TEST_F(LoseScene, AFailedVideoLetsThePlayerTryAgain) {
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    RecordVideoRequests(*popup);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap("RetryButton"));
    callbacks[0](RewardedVideoEvent::Failed);
    EXPECT_TRUE(popup->CanClick());
    EXPECT_FALSE(popup->isVideoPending());
    callbacks[0](RewardedVideoEvent::Rewarded);  // a second result of the same request
    EXPECT_TRUE(popup->gameObject().activeSelf());
    ASSERT_TRUE(Tap("RetryButton"));
    EXPECT_EQ(placements.size(), 2u);
}

// The whole retry through the game's own rewarded video: the placeholder ad
// runs its countdown, its close pays, and the same level is played again
// straight from the match display, with the money bar hidden.
TEST_F(LoseScene, AWatchedVideoReplaysTheSameLevel) {
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    const std::int32_t index = GameManager::Instance()->CurrentLevelIndex();
    game.Seconds(0.5);
    ASSERT_TRUE(Tap("RetryButton"));
    game.Seconds(0.2);
    EXPECT_TRUE(popup->isVideoPending());
    game.Seconds(6.0);  // the ad's countdown
    engine::GameObject* close = nullptr;
    for (engine::GameObject* root : game.runtime().roots())
        if ((close = resultstest::FindShown(root, "AdCloseButton"))) break;
    ASSERT_NE(close, nullptr);
    engine::EventSystem::Tap(engine::RectTransform::Of(*close).screenCenter());
    game.Seconds(2.0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_NE(dynamic_cast<GamePanel*>(ui->currentPanel()), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentLevelIndex(), index);
    auto* money = ui->GetTopCanvas<Vantor::MoneyTopCanvas>();
    ASSERT_NE(money, nullptr);
    EXPECT_FALSE(money->Visible());
}

}  // namespace
