/*
 * Exercises the rewarded-video flow: ShowRewarded files a request, and a later Update delivers its
 * result to the caller's callback and raises the closed notice. With no presenter installed the
 * settings decide the result; with one, the request waits until the presenter completes it.
 * Results are never delivered inside ShowRewarded or Complete in these tests, which is why they
 * check before and after Update. One request can be pending at a time.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/KVMediation.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using Kelvo::AdInfo;
using Kelvo::KVMediation;
using Kelvo::RewardedRequest;

// Counts the reports of one ShowRewarded call.
struct Reports {
    // A vector rather than a flag, so a second report or a missing one shows up as a wrong length.
    std::vector<bool> results;
    // The callback holds a pointer to this object, so the Reports must stay in place until its
    // request has been reported.
    std::function<void(bool)> Callback() {
        return [this](bool rewarded) { results.push_back(rewarded); };
    }
};

class MediationTest : public ServicesTest {
  protected:
    // Subscribes before a test calls Start. The notices still arrive afterwards, also over the
    // repeated Starts of the first test, so a start must leave subscribers in place.
    void SetUp() override {
        closed = KVMediation::Callbacks::OnRewardedAdClosed.Subscribe(
            [this](const AdInfo& info) { closedPlacements.push_back(info.Placement); });
    }

    engine::Subscription closed;
    std::vector<std::string> closedPlacements;
};

// A failed or unready request goes the same way as a rewarded one: it counts as showing until
// Update, reports once and raises the closed notice. Only the boolean differs.
TEST_F(MediationTest, WithoutPresenterTheSettingsDecideAndTheReportComesOnTheNextUpdate) {
    const struct {
        const char* name;
        bool ready;
        const char* result;
        bool expected;
    } cases[] = {
        {"ready, reward", true, "reward", true},
        {"ready, fail", true, "fail", false},
        {"not ready", false, "reward", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closedPlacements.clear();
        Kelvo::ServicesSettings settings;
        settings.rewardedReady = c.ready;
        settings.rewardedResult = c.result;
        Start(settings);
        EXPECT_EQ(KVMediation::IsRewardedReady(), c.ready);
        EXPECT_EQ(KVMediation::IsInterstitialReady(), c.ready);

        Reports reports;
        KVMediation::ShowRewarded(reports.Callback(), "RewardedAd");
        EXPECT_TRUE(reports.results.empty()) << "reported inside ShowRewarded";
        EXPECT_TRUE(KVMediation::IsShowingRewarded());

        // The second Update shows that the report is not repeated.
        KVMediation::Update();
        KVMediation::Update();
        EXPECT_EQ(reports.results, std::vector<bool>{c.expected});
        EXPECT_EQ(closedPlacements, std::vector<std::string>{"RewardedAd"});
        EXPECT_FALSE(KVMediation::IsShowingRewarded());
    }
}

TEST_F(MediationTest, SecondRequestWhilePendingFailsAloneOnTheNextUpdate) {
    Start();
    Reports first, second;
    KVMediation::ShowRewarded(first.Callback(), "RewardedAd");
    // Refused because the first is still pending, but the refusal also waits for Update. It leaves
    // the first request alone and raises no closed notice, so just RewardedAd appears in the list.
    KVMediation::ShowRewarded(second.Callback(), "Other");
    EXPECT_TRUE(second.results.empty());

    KVMediation::Update();
    EXPECT_EQ(second.results, std::vector<bool>{false});
    EXPECT_EQ(first.results, std::vector<bool>{true});
    EXPECT_EQ(closedPlacements, std::vector<std::string>{"RewardedAd"});
}

TEST_F(MediationTest, PresenterCompletesLaterAndTheReportIsDeliveredOnce) {
    Start();
    std::shared_ptr<RewardedRequest> shown;
    int presented = 0;
    // The presenter receives shared ownership of the request and may keep it over many frames.
    // Update hands a request over once: presented stays at 1 while the answer is outstanding.
    KVMediation::SetPresenter([&](const std::shared_ptr<RewardedRequest>& request) {
        ++presented;
        shown = request;
    });

    Reports reports;
    KVMediation::ShowRewarded(reports.Callback(), "RewardedAd");
    KVMediation::Update();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->placement(), "RewardedAd");
    KVMediation::Update();  // the placeholder is still on screen
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(reports.results.empty());

    // Complete stores the answer and Update delivers it. The later true is dropped, so the caller
    // sees a single false.
    shown->Complete(false);
    shown->Complete(true);  // only the first answer counts
    EXPECT_TRUE(reports.results.empty()) << "reported outside Update";
    KVMediation::Update();
    KVMediation::Update();
    EXPECT_EQ(reports.results, std::vector<bool>{false});
    EXPECT_EQ(closedPlacements.size(), 1u);
}

TEST_F(MediationTest, PresenterIsSkippedWhenNotReady) {
    Start();
    // Changes readiness after Start, over the value from the settings. An unready request never
    // reaches the presenter and fails on the next Update.
    KVMediation::SetRewardedReady(false);
    int presented = 0;
    KVMediation::SetPresenter([&](const std::shared_ptr<RewardedRequest>&) { ++presented; });
    Reports reports;
    KVMediation::ShowRewarded(reports.Callback(), "RewardedAd");
    KVMediation::Update();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(reports.results, std::vector<bool>{false});
}

// The callback runs inside Update and files a new request. The finished one must have left the
// pending slot by then, or the new one would be refused as a second request. The new one must also
// wait for the following Update, so the results arrive one Update apart.
TEST_F(MediationTest, CallbackMayAskForTheNextVideo) {
    Start();
    Reports second;
    std::vector<bool> first;
    KVMediation::ShowRewarded(
        [&](bool rewarded) {
            first.push_back(rewarded);
            KVMediation::ShowRewarded(second.Callback(), "Again");
        },
        "RewardedAd");
    KVMediation::Update();
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_TRUE(second.results.empty());
    KVMediation::Update();
    EXPECT_EQ(second.results, std::vector<bool>{true});
    EXPECT_EQ(closedPlacements, (std::vector<std::string>{"RewardedAd", "Again"}));
}

TEST_F(MediationTest, AdStateComesFromTheSettings) {
    Kelvo::ServicesSettings settings;
    settings.adNetworkInitialized = false;
    settings.networkReachable = false;
    Start(settings);
    EXPECT_FALSE(KVMediation::IsAdNetworkInitialized());
    EXPECT_FALSE(KVMediation::IsNetworkReachable());
    // Readiness is a setting of its own: it stays true although the network is set as unreachable.
    EXPECT_TRUE(KVMediation::IsRewardedReady());
}

}  // namespace
}  // namespace services_tests
