/*
 * Checks when the application says a rewarded video can be watched and when it raises its
 * availability event. The parameterised test writes the ad state to a content folder and to
 * services.json, boots the game on them, lets simulated time pass and compares the flag, the
 * announcements and the log with its row of the table. The second test flips the mediation's ready
 * flag while the game runs. Both subscribe before Boot(), since the first check falls at start-up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ApplicationManager.h"
#include "services/KVMediation.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using coretest::GameHarness;
using Vantor::ApplicationManager;

namespace {

struct Case {
    const char* name;
    bool adsEnabled, reachable, adNetwork, rewardedReady;
    bool available;
    const char* log;  // the diagnostic line, or null
};

class RewardedAvailability : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(RewardedAvailability, FollowsTheAdStateAndAnnouncesOnlyChanges) {
    const Case& c = GetParam();
    testsupport::ScratchFolder folder;
    const auto content =
        coretest::ContentWith(folder.path() / "content", "/application/enableAds", c.adsEnabled);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the harness is built on the folder.
    std::ofstream(folder.path() / "services.json") << nlohmann::json{
        {"networkReachable", c.reachable},
        {"adNetworkInitialized", c.adNetwork},
        {"rewardedReady", c.rewardedReady}}.dump();
    std::vector<bool> announced;
    auto token = ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
        [&](bool available) { announced.push_back(available); });
    engine::LogCapture logs;

    GameHarness game(folder.path(), {}, content);
    game.Boot();
    game.Seconds(4.0);  // the first check at creation, then a poll every 1.5 s
    EXPECT_EQ(ApplicationManager::canWatchRewardedVideo(), c.available);
    if (c.available) {
        EXPECT_EQ(announced, std::vector<bool>{true});  // once, not on every poll
    } else {
        EXPECT_TRUE(announced.empty());  // a first "unavailable" is no news
    }
    // A null line leaves the log unchecked; it does not demand an empty log.
    if (c.log) {
        EXPECT_TRUE(logs.Has(engine::LogLevel::Debug, c.log));
    }
}

// The first row has everything on and the others switch off one condition at a time.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedAvailability,
                         ::testing::Values(Case{"Ready", true, true, true, true, true, nullptr},
                                           Case{"AdsOff", false, true, true, true, false,
                                                "Hello here is the lady that stops the ads 404"},
                                           Case{"Offline", true, false, true, true, false,
                                                "Hello here is the lady that stops the ads 410"},
                                           Case{"SdkDown", true, true, false, true, false,
                                                "Hello here is the lady that stops the ads 415"},
                                           Case{"NoVideo", true, true, true, false, false, nullptr}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RewardedAvailabilityChanges, LossAndReturnOfTheVideoAreAnnounced) {
    testsupport::ScratchFolder folder;
    GameHarness game(folder.path());
    std::vector<bool> announced;
    auto token = ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
        [&](bool available) { announced.push_back(available); });
    game.Boot();
    // Two seconds exceed the 1.5 s poll interval, so at least one poll falls in each wait.
    game.Seconds(2.0);
    Kelvo::KVMediation::SetRewardedReady(false);
    game.Seconds(2.0);
    Kelvo::KVMediation::SetRewardedReady(true);
    game.Seconds(2.0);
    EXPECT_EQ(announced, (std::vector<bool>{true, false, true}));
}
