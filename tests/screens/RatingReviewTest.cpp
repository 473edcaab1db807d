// The in-app review request: its switch, its log lines, what it records and
// how the game manager reaches it.
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "flow/GameManager.h"
#include "screens/AppReview.h"
#include "screens/InAppReview.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace {

using engine::LogLevel;
using Vantor::ApplicationManager;
using Vantor::InAppReview;

// Boots the game, adds an AppReview component and steps game time to follow a request from
// RequestReview() to the review listed in InAppReview::Recorded(). The appReview switch in the
// config decides whether a request begins at all. One test comes in through the game manager's
// callback instead, and the last uses the tickets without a game. The record outlives a test, so
// it is cleared before and after.
struct ReviewGame : ::testing::Test {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    AppReview* review = nullptr;

    void SetUp() override {
        InAppReview::ClearRecorded();
        game.Boot();
        review = engine::GameObject::Create("AppReview")->AddComponent<AppReview>();
        game.Frames(1);
    }
    void TearDown() override { InAppReview::ClearRecorded(); }
};

TEST_F(ReviewGame, SwitchedOffAsksNothingAndLogsNothing) {
    // Set after the boot, so the switch has to be read when the request is made.
    ApplicationManager::config().game.appReview = 0;
    engine::LogCapture log;
    review->RequestReview();
    // Longer than the one-second wait, so a launch that was merely late would be caught.
    game.Seconds(2.0);
    EXPECT_TRUE(InAppReview::Recorded().empty());
    EXPECT_FALSE(log.Contains(LogLevel::Debug, "app review request"));
    EXPECT_FALSE(review->isRequesting());
}

TEST_F(ReviewGame, ARequestLaunchesOneReviewAfterASecond) {
    ApplicationManager::config().game.appReview = 1;
    engine::LogCapture log;
    review->RequestReview();
    EXPECT_TRUE(log.Has(LogLevel::Debug, "app review request !!!!"));
    EXPECT_TRUE(review->isRequesting());
    game.Seconds(0.9);
    EXPECT_TRUE(InAppReview::Recorded().empty());
    // 0.9 s was too early; 0.9 + 0.3 = 1.2 s is past the wait.
    game.Seconds(0.3);
    ASSERT_EQ(InAppReview::Recorded().size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Debug, "app review request VALIDATE !!!!"));
    EXPECT_FALSE(review->isRequesting());
    EXPECT_EQ(log.Diagnostics(), "");
}

TEST_F(ReviewGame, TheGameManagerReachesTheReview) {
    ApplicationManager::config().game.appReview = 1;
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The callback may be unset, so it is checked before the call.
    ASSERT_TRUE(manager->appReview);
    manager->appReview();
    game.Seconds(1.5);
    EXPECT_EQ(InAppReview::Recorded().size(), 1u);
}

TEST(InAppReviewTickets, ATicketLaunchesOnce) {
    InAppReview::ClearRecorded();
    auto first = InAppReview::RequestReviewFlow();
    auto second = InAppReview::RequestReviewFlow();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->flow, second->flow);
    std::string error;
    // Launched in reverse order: a ticket does not depend on the ones issued before it.
    EXPECT_TRUE(InAppReview::LaunchReviewFlow(*second, &error));
    EXPECT_FALSE(InAppReview::LaunchReviewFlow(*second, &error));
    EXPECT_NE(error.find("already launched"), std::string::npos);
    EXPECT_FALSE(InAppReview::LaunchReviewFlow(Vantor::ReviewInfo{999}, &error));
    EXPECT_TRUE(InAppReview::LaunchReviewFlow(*first, &error));
    // Of four launches, the repeated one and the one with the unknown number 999 fail and leave no
    // record; the rest are listed in launch order.
    ASSERT_EQ(InAppReview::Recorded().size(), 2u);
    EXPECT_EQ(InAppReview::Recorded()[0].flow, second->flow);
    InAppReview::ClearRecorded();
}

}  // namespace
