// The impression and threshold keys of the services table: good values
// land, bad ones are logged and the earlier value kept.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/KVImpressions.h"
#include "services/KVMediation.h"
#include "services/ServicesSettings.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using Kelvo::ServicesSettings;

// One JSON text and the settings expected after it. An empty vector here means that the built-in
// list must still be in place, so a case cannot express a list that was really set to empty.
struct Case {
    const char* label;
    const char* json;
    bool logsError;
    double rewardedRevenue;
    std::vector<float> socialThresholds;         // empty: the built-in ones
    std::vector<std::string> attributionTokens;  // empty: the built-in (empty) ones
};

class RevenueSettings : public ::testing::TestWithParam<Case> {};

// Every case starts from fresh settings, so the value kept after a bad entry is the built-in one,
// such as 0.0 for the rewarded revenue.
TEST_P(RevenueSettings, AppliesGoodValuesAndKeepsTheRest) {
    const Case& c = GetParam();
    ServicesSettings settings;
    engine::LogCapture log;
    // A bad value does not make the call fail: it still returns true, and the problem shows only
    // as one logged error.
    ASSERT_TRUE(settings.ApplyJson(c.json, "test"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), c.logsError ? 1u : 0u) << log.Diagnostics();
    EXPECT_DOUBLE_EQ(settings.rewardedImpressionRevenue, c.rewardedRevenue);
    EXPECT_EQ(settings.socialLtvThresholds,
              c.socialThresholds.empty() ? ServicesSettings{}.socialLtvThresholds : c.socialThresholds);
    std::vector<std::string> tokens;
    for (const auto& event : settings.attributionLtvThresholds) tokens.push_back(event.AdjustToken);
    // The built-in attribution list has eight records with empty tokens. Only the tokens are
    // compared, not the thresholds beside them.
    EXPECT_EQ(tokens, c.attributionTokens.empty() ? std::vector<std::string>(8, "") : c.attributionTokens);
}

// A list is taken or refused as a whole: in [0.5, -2] the valid 0.5 is dropped along with the
// negative entry. A number written as text is refused rather than converted. For attribution
// records, a threshold of 0 and an empty token are both valid, but a record without a threshold is
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueSettings,
    ::testing::Values(
        Case{"Revenue", R"({"rewardedImpressionRevenue": 0.02})", false, 0.02, {}, {}},
        Case{"NegativeRevenue", R"({"rewardedImpressionRevenue": -1})", true, 0.0, {}, {}},
        Case{"RevenueAsText", R"({"rewardedImpressionRevenue": "0.02"})", true, 0.0, {}, {}},
        Case{"SocialThresholds", R"({"socialLtvThresholds": [0.5, 2]})", false, 0.0, {0.5f, 2.0f}, {}},
        Case{"SocialThresholdNegative", R"({"socialLtvThresholds": [0.5, -2]})", true, 0.0, {}, {}},
        Case{"SocialThresholdsNotAnArray", R"({"socialLtvThresholds": 0.5})", true, 0.0, {}, {}},
        Case{"AttributionRecords",
             R"({"attributionLtvThresholds": [{"LtvThreshold": 0, "AdjustToken": "abc123"},
                                              {"LtvThreshold": 1, "AdjustToken": ""}]})",
             false,
             0.0,
             {},
             {"abc123", ""}},
        Case{"AttributionBadToken",
             R"({"attributionLtvThresholds": [{"LtvThreshold": 0, "AdjustToken": "ABC"}]})",
             true,
             0.0,
             {},
             {}},
        Case{"AttributionMissingThreshold",
             R"({"attributionLtvThresholds": [{"AdjustToken": "abc123"}]})",
             true,
             0.0,
             {},
             {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.label); });

// The mediation pays what the settings say, for a video watched to the end
// and for the cross-promotion card.
class RevenueMediation : public ServicesTest {
  protected:
    // The two revenues differ so that the total shows which source paid. The subscriptions are
    // made after Start and before any test body runs, so the lists hold what the test itself
    // caused.
    void SetUp() override {
        Kelvo::ServicesSettings settings;
        settings.rewardedImpressionRevenue = 0.015;
        settings.crosspromoImpressionRevenue = 0.002;
        settings.adNetworkName = "NetA";
        Start(settings);
        paid = Kelvo::KVImpressions::Callbacks::OnAdRevenuePaid.Subscribe(
            [this](const Kelvo::PaidImpression& impression) { impressions.push_back(impression); });
        closed = Kelvo::KVMediation::Callbacks::OnRewardedAdClosed.Subscribe(
            [this](const Kelvo::AdInfo& info) { closedRevenue.push_back(info.Revenue); });
    }
    std::vector<Kelvo::PaidImpression> impressions;
    std::vector<double> closedRevenue;
    // Declared after the two lists, so both subscriptions are destroyed before the vectors their
    // callbacks append to.
    engine::Subscription paid;
    engine::Subscription closed;
};

TEST_F(RevenueMediation, OnlyAVideoWatchedToTheEndIsPaid) {
    std::shared_ptr<Kelvo::RewardedRequest> shown;
    // Takes the place of an ad screen: it keeps the request so that the test can decide how the
    // video ends.
    Kelvo::KVMediation::SetPresenter([&](const std::shared_ptr<Kelvo::RewardedRequest>& r) { shown = r; });
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        Kelvo::KVMediation::ShowRewarded([](bool) {}, "RewardedAd");
        // Update runs once before the request is looked for, and again after Complete before the
        // results are checked.
        Kelvo::KVMediation::Update();
        ASSERT_NE(shown, nullptr);
        shown->Complete(watched);
        Kelvo::KVMediation::Update();
    }
    // The abandoned video reports no impression at all, yet the closed event is raised for both,
    // carrying 0.0 for the first and 0.015 for the second.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].ad.NetworkName, "NetA");
    EXPECT_EQ(impressions[0].ad.AdUnitIdentifier, "kelvo-local-rewarded");
    EXPECT_EQ(impressions[0].ad.Placement, "RewardedAd");
    EXPECT_EQ(impressions[0].revenue, Kelvo::ToNanoDollars(0.015));
    EXPECT_EQ(closedRevenue, (std::vector<double>{0.0, 0.015}));

    // The card needs no request or presenter; reporting it is enough to be paid.
    Kelvo::KVMediation::ReportCrosspromoImpression();
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[1].ad.Placement, "Crosspromo");
    EXPECT_EQ(impressions[1].ad.AdUnitIdentifier, "kelvo-local-crosspromo");
    // The total before this impression is the new total less its own revenue: 0.017 - 0.002 =
    // 0.015. The new total is also stored as decimal text.
    EXPECT_EQ(impressions[1].previousValue(), Kelvo::ToNanoDollars(0.015));
    EXPECT_EQ(impressions[1].cumulativeValue, Kelvo::ToNanoDollars(0.017));
    EXPECT_EQ(prefs.GetString(Kelvo::KVImpressions::kCumulativeValueKey), "0.017");
}

}  // namespace
}  // namespace services_tests
