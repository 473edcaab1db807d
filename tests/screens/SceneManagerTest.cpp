// The main scene's manager: how the scene starts, when the main menu opens,
// the rewarded-video requests (availability, one answer per request, the
// reward bookkeeping) and the back action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/LeaveMatchPopup.h"
#include "screens/KVRewardedAdScreen.h"
#include "services/KVAttribution.h"
#include "services/KVMediation.h"
#include "services/KelvoSDK.h"
#include "support/MainSceneFixture.h"

namespace {

using AdsManagement::RewardedVideoEvent;
using Vantor::ApplicationManager;
using Vantor::Scene::MainScene::MainSceneManager;
using namespace Vantor::Scene::MainScene::UI;

// Matches on the token alone and searches everything recorded so far, so a test that cares when an
// event was sent has to empty the record first.
bool Tracked(const std::string& token) {
    const auto& sent = Kelvo::KVAttribution::Recorded();
    return std::ranges::any_of(sent, [&](const Kelvo::AttributionEvent& e) { return e.token == token; });
}

TEST(SceneManagerStart, StartedDirectlyLoadsTheInitSceneAndBuildsNothingElse) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game(folder.path());
    // Scene 1 is entered without scene 0 having run. The manager answers by loading scene 0, which
    // then leads back to scene 1.
    game.Boot(0, /*firstScene=*/1);
    engine::Runtime& runtime = game.runtime();
    EXPECT_NE(runtime.FindRoot("MainSceneManager"), nullptr);
    // Has to be checked before the frames below, because the scene that comes up after them is a
    // complete one with its menu ready.
    for (const char* absent : {"UICanvas", "GameManager", "Main Camera", "FXManager"})
        EXPECT_EQ(runtime.FindRoot(absent), nullptr) << absent;

    game.Frames(1);
    // One frame is enough to reach scene 0; the five that follow cover its way back to scene 1.
    EXPECT_EQ(runtime.activeScene(), 0);
    game.Frames(5);
    ASSERT_EQ(runtime.activeScene(), 1);
    // Asked for again after the reload, since the manager object found at the start belonged to
    // the first load. The cast gives null if another kind of scene manager is current.
    auto* manager = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isMenuReady());
}

using SceneManager = menutest::MainScene;

TEST_F(SceneManager, MenuOpensInTheStartStepWhenTheRemoteValuesAreIn) {
    // The test runs no frame before these checks, so the menu must already be open when the
    // fixture hands over.
    EXPECT_TRUE(manager->isMenuReady());
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_EQ(ui->rootPanel(), panel);
    // The menu is both current and root with nothing behind it, so a back action here has no panel
    // to return to.
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
    EXPECT_TRUE(moneyBar->Visible());
    // The next level loads behind the menu and its opponent is revealed.
    game.Seconds(3.0);
    // Three seconds cover the level load and the opponent's reveal. The start button must be
    // usable by then, which the match test further down relies on.
    EXPECT_NE(CurrentLevel(), nullptr);
    EXPECT_TRUE(panel->enemyFound());
    EXPECT_TRUE(panel->m_startBtn->isInteractable());
}

TEST_F(SceneManager, MenuWaitsForTheRemoteValuesAndOpensInTheFrameTheyArrive) {
    Vantor::GameConfig& config = ApplicationManager::config();
    // Cleared before the load, because the new scene decides at its start whether the values are
    // in; cleared later, the menu could already be open.
    config.isInitialized = false;
    runtime().LoadScene(1);
    game.Frames(3);
    auto* later = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(later, nullptr);
    // Shows that the load made a new manager. The fixture's own pointers still name the earlier
    // scene, so the checks below go through later.
    ASSERT_NE(later, manager);
    ASSERT_NE(later->UI(), nullptr);
    EXPECT_FALSE(later->isMenuReady());
    EXPECT_EQ(later->UI()->currentPanel(), nullptr);
    EXPECT_EQ(CurrentLevel(), nullptr);

    // The flag is set before the event is raised, so a listener that reads it sees true. No frame
    // runs between the call and the checks, so the menu must open inside Invoke itself.
    config.isInitialized = true;
    config.onInitialized.Invoke();
    EXPECT_TRUE(later->isMenuReady());
    EXPECT_NE(later->UI()->GetPanel<MainPanel>(), nullptr);
    EXPECT_EQ(later->UI()->currentPanel(), later->UI()->GetPanel<MainPanel>());
}

// The tests share one cycle: Ask places a request, Watch ends the ad it opened, and answers holds
// what came back in between.
class SceneManagerVideos : public menutest::MainScene {
  protected:
    // Asks for a video and records every answer.
    bool Ask(const std::string& location = "RV_Test") {
        return manager->ShowRewardedVideo([this](RewardedVideoEvent e) { answers.push_back(e); }, location);
    }
    // Lets the ad run its countdown (or not) and closes it.
    void Watch(bool toTheEnd) {
        // The ad screen is not there at the moment of the request; two frames let it appear. A
        // failed ASSERT in here leaves only this helper, and the calling test goes on.
        game.Frames(2);
        ASSERT_NE(Kelvo::KVRewardedAdScreen::current(), nullptr);
        if (toTheEnd) {
            // The wait is read from the ad itself, with 0.2 s on top so that the countdown is
            // surely over when the close button is tapped.
            game.Seconds(Kelvo::KVRewardedAdScreen::current()->countdownSeconds() + 0.2);
            ASSERT_TRUE(Tap("AdCloseButton"));
        } else {
            ASSERT_TRUE(Tap("AdSkipButton"));
        }
        // Gives the closing ad time to deliver its result before the caller looks at answers.
        game.Frames(2);
    }

    std::vector<RewardedVideoEvent> answers;
};

TEST_F(SceneManagerVideos, WithoutAVideoToWatchNothingIsShownAndNothingAnswers) {
    // Each case takes away a single condition and leaves the other three in place, so each one
    // alone must be enough to refuse the request.
    const struct {
        const char* name;
        std::function<void()> cut;
    } cases[] = {
        {"no network", [] { Kelvo::KVMediation::SetNetworkReachable(false); }},
        {"ad network not started", [] { Kelvo::KVMediation::SetAdNetworkInitialized(false); }},
        {"no video ready", [] { Kelvo::KVMediation::SetRewardedReady(false); }},
        {"ads off", [] { ApplicationManager::config().application.enableAds = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.cut();
        EXPECT_FALSE(Ask());
        EXPECT_FALSE(manager->hasPendingRewardedVideo());
        // A refusal is told by the return value only. The extra second would catch an ad or an
        // answer that came late.
        game.Seconds(1.0);
        EXPECT_EQ(Kelvo::KVRewardedAdScreen::current(), nullptr);
        EXPECT_FALSE(ui->processingPopup()->gameObject().activeSelf());
        EXPECT_TRUE(answers.empty());
        // All four conditions are put back, whichever was cut. Otherwise the next case would be
        // refused for the previous reason and prove nothing.
        Kelvo::KVMediation::SetNetworkReachable(true);
        Kelvo::KVMediation::SetAdNetworkInitialized(true);
        Kelvo::KVMediation::SetRewardedReady(true);
        ApplicationManager::config().application.enableAds = true;
    }
}

TEST_F(SceneManagerVideos, EachRequestAnswersOnceAndOnlyARewardCounts) {
    // counted is the running total, not the gain of one case: 0 after the skip, 1 and 2 after the
    // two watched ads, and still 2 after the last skip.
    const struct {
        bool toTheEnd;
        RewardedVideoEvent answer;
        std::int32_t counted;
    } cases[] = {
        {false, RewardedVideoEvent::Failed, 0},
        {true, RewardedVideoEvent::Rewarded, 1},
        {true, RewardedVideoEvent::Rewarded, 2},
        {false, RewardedVideoEvent::Failed, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toTheEnd ? "watched" : "skipped");
        answers.clear();
        ASSERT_TRUE(Ask());
        EXPECT_TRUE(manager->hasPendingRewardedVideo());
        EXPECT_FALSE(ui->processingPopup()->gameObject().activeSelf())
            << "the wait overlay closes once asked";
        Watch(c.toTheEnd);
        EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{c.answer});
        EXPECT_FALSE(manager->hasPendingRewardedVideo());
        EXPECT_EQ(ApplicationManager::datas().totalRewardWatchedCount(), c.counted);
        // Time for a second answer to the same request to show up, if there were one.
        game.Seconds(1.0);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(SceneManagerVideos, TheFifthVideoSendsItsAttributionEventAfterTheReward) {
    // With four already counted, this reward makes 4 + 1 = 5, the key of the milestone token read
    // below.
    ApplicationManager::datas().totalRewardWatchedCount(4);
    const std::string token = Kelvo::KelvoSDK::Settings().rewardedVideoMilestoneTokens.at(5);
    Kelvo::KVAttribution::ClearRecorded();
    // Starts as true so that the check below also fails if the callback never runs.
    bool sentBeforeTheReward = true;
    ASSERT_TRUE(manager->ShowRewardedVideo(
        [&](RewardedVideoEvent e) {
            answers.push_back(e);
            // Sampled inside the callback: the player's reward comes first, and the event is
            // recorded only after the callback has returned.
            sentBeforeTheReward = Tracked(token);
        },
        "RV_Test"));
    Watch(true);
    EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Rewarded});
    EXPECT_FALSE(sentBeforeTheReward);
    EXPECT_TRUE(Tracked(token));
    EXPECT_EQ(ApplicationManager::datas().totalRewardWatchedCount(), 5);
    EXPECT_TRUE(ApplicationManager::datas().dirty());
}

TEST_F(SceneManagerVideos, ASecondRequestWhileOneIsPendingIsRefusedAndNeverAnswered) {
    ASSERT_TRUE(Ask("first"));
    std::vector<RewardedVideoEvent> second;
    // The refused callback is dropped, not queued. The ad that opens still belongs to the first
    // request, so it alone is answered and counted.
    EXPECT_FALSE(manager->ShowRewardedVideo([&](RewardedVideoEvent e) { second.push_back(e); }, "second"));
    Watch(true);
    EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Rewarded});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(ApplicationManager::datas().totalRewardWatchedCount(), 1);
}

TEST_F(SceneManagerVideos, AResultForADroppedRequestPaysNothing) {
    // Dropped by hand, and dropped by the menu coming back (the screen that offered it was left).
    const std::function<void(SceneManagerVideos&)> drops[] = {
        [](SceneManagerVideos& t) { t.manager->CancelPendingRewardedVideo(); },
        [](SceneManagerVideos& t) {
            t.ui->OpenPanel<MainPanel>();
            t.ui->SetCurrentPanelAsRoot();
            t.panel->Init();
        },
    };
    for (const auto& drop : drops) {
        answers.clear();
        ASSERT_TRUE(Ask());
        // The ad is on screen before the request is dropped. Dropping forgets the request but
        // leaves the ad open, which is why Watch can still run it to its end.
        game.Frames(2);
        drop(*this);
        EXPECT_FALSE(manager->hasPendingRewardedVideo());
        // The ad earns a reward here, yet with no request left to receive it neither the callback
        // nor the total may change.
        Watch(true);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(ApplicationManager::datas().totalRewardWatchedCount(), 0);
        // A new request afterwards is answered as usual.
        ASSERT_TRUE(Ask());
        // Skipped rather than watched, so the total is still 0 when the next way of dropping is
        // tried.
        Watch(false);
        EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Failed});
    }
}

TEST_F(SceneManager, BackAtTheRootAsksBeforeQuittingAndAcceptingQuits) {
    auto* leave = ui->GetPopup<LeaveGamePopup>();
    ASSERT_NE(leave, nullptr);
    Back();
    EXPECT_TRUE(leave->gameObject().activeSelf());
    EXPECT_FALSE(runtime().quitRequested());
    ASSERT_TRUE(Tap("LeaveGameDeclineButton"));
    EXPECT_FALSE(leave->gameObject().activeSelf());
    EXPECT_EQ(ui->currentPanel(), panel);

    Back();
    ASSERT_TRUE(Tap("LeaveGameAcceptButton"));
    EXPECT_TRUE(runtime().quitRequested());
}

TEST_F(SceneManager, BackDuringAMatchPausesItInsteadOfShowingTheMenu) {
    game.Seconds(3.0);
    ASSERT_TRUE(panel->enemyFound());
    ASSERT_TRUE(Tap(MainPanel::kStartButtonName));
    // Which popup a back action opens depends on the current panel, so the match must really be
    // showing before Back is called.
    ASSERT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    Back();
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(ui->GetPopup<LeaveMatchPopup>()->gameObject().activeSelf());
    EXPECT_FALSE(ui->GetPopup<LeaveGamePopup>()->gameObject().activeSelf());
}

TEST_F(SceneManager, BackDuringTheAdClosesOnlyTheAd) {
    std::vector<RewardedVideoEvent> answers;
    ASSERT_TRUE(manager->ShowRewardedVideo([&](RewardedVideoEvent e) { answers.push_back(e); }, "RV_Test"));
    game.Frames(2);
    ASSERT_NE(Kelvo::KVRewardedAdScreen::current(), nullptr);
    Back();
    game.Frames(1);
    // The ad takes the back action as a skip and uses it up. If it also reached the scene, the
    // quit question would open over the root menu.
    EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Failed});
    EXPECT_FALSE(ui->GetPopup<LeaveGamePopup>()->gameObject().activeSelf());
    EXPECT_EQ(ui->currentPanel(), panel);
}

}  // namespace
