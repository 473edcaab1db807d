// Ad revenue in the running game: a rewarded video watched to the end on the
// real ad screen is a paid impression, which the revenue modules turn into a
// purchase and, when the installation's impression value crosses a
// threshold, into the value events of both journals. A skipped video earns
// nothing.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "screens/KVRewardedAdScreen.h"
#include "services/KVAttribution.h"
#include "services/KVImpressions.h"
#include "services/KVSocial.h"
#include "services/KelvoSDK.h"
#include "support/MainSceneFixture.h"
#include "support/ServicesFixture.h"

namespace {

using AdsManagement::RewardedVideoEvent;

// Lines of a journal whose "name" (social) or "token" (attribution) member is `value`.
std::vector<nlohmann::json> LinesWith(const std::filesystem::path& file, const char* member,
                                      const std::string& value) {
    std::vector<nlohmann::json> out;
    for (const auto& line : services_tests::ReadLines(file)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded() && parsed.value(member, std::string{}) == value) out.push_back(parsed);
    }
    return out;
}

class RevenueScene : public menutest::MainScene {
  public:
    RevenueScene() : MainScene({{"Adjust_LTV_Threshold", "1"}}) {}
    void SetUp() override {
        // An earlier run left the installation's impression value at 0.09 USD.
        game.prefs().SetString(Kelvo::KVImpressions::kCumulativeValueKey, "0.09");
        MainScene::SetUp();
    }

    void Watch(bool toTheEnd) {
        ASSERT_TRUE(
            manager->ShowRewardedVideo([this](RewardedVideoEvent e) { answers.push_back(e); }, "RV_Test"));
        game.Frames(2);
        ASSERT_NE(Kelvo::KVRewardedAdScreen::current(), nullptr);
        if (toTheEnd) {
            game.Seconds(Kelvo::KVRewardedAdScreen::current()->countdownSeconds() + 0.2);
            ASSERT_TRUE(Tap(Kelvo::KVRewardedAdScreen::kCloseButtonName));
        } else {
            ASSERT_TRUE(Tap(Kelvo::KVRewardedAdScreen::kSkipButtonName));
        }
        game.Frames(2);
    }
    std::filesystem::path Social() const { return folder.path() / "social.jsonl"; }
    std::filesystem::path Attribution() const { return folder.path() / "attribution.jsonl"; }
    std::string TokenOf(float threshold) const {
        for (const auto& event : Kelvo::KelvoSDK::Settings().attributionLtvThresholds)
            if (event.LtvThreshold == threshold) return event.AdjustToken;
        return {};
    }

    std::vector<RewardedVideoEvent> answers;
};

TEST_F(RevenueScene, TheFirstRunSendsThresholdZeroToBothJournals) {
    EXPECT_EQ(LinesWith(Social(), "event", "ad_revenue_0_0_usd").size(), 1u);
    EXPECT_EQ(LinesWith(Attribution(), "token", TokenOf(0.0f)).size(), 1u);
}

TEST_F(RevenueScene, AVideoWatchedToTheEndIsAPaidImpression) {
    const double revenue = Kelvo::KelvoSDK::Settings().rewardedImpressionRevenue;
    ASSERT_GT(revenue, 0.01) << "one video is worth a purchase and carries 0.09 past 0.1";
    ASSERT_LT(revenue, 0.11) << "and stops short of 0.2";

    Watch(false);
    EXPECT_EQ(answers, std::vector<RewardedVideoEvent>{RewardedVideoEvent::Failed});
    EXPECT_TRUE(LinesWith(Social(), "name", "purchase").empty()) << "a skipped video earns nothing";
    EXPECT_EQ(Kelvo::KVImpressions::cumulativeValue(), Kelvo::ToNanoDollars(0.09));

    Watch(true);
    EXPECT_EQ(answers.back(), RewardedVideoEvent::Rewarded);
    const auto purchases = LinesWith(Social(), "name", "purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["amount"], 0.01);
    EXPECT_EQ(purchases[0]["currency"], "USD");
    EXPECT_EQ(purchases[0]["parameters"],
              nlohmann::json({{"adRevenueNetwork", Kelvo::KelvoSDK::Settings().adNetworkName},
                              {"adRevenueUnit", Kelvo::KelvoSDK::Settings().rewardedAdUnit},
                              {"adRevenuePlacement", "RewardedAd"}}));

    EXPECT_EQ(LinesWith(Social(), "event", "ad_revenue_0_1_usd").size(), 1u);
    EXPECT_TRUE(LinesWith(Social(), "event", "ad_revenue_0_2_usd").empty());
    const std::string token = TokenOf(0.1f);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(LinesWith(Attribution(), "token", token).size(), 1u);
    const auto& recorded = Kelvo::KVAttribution::Recorded();
    EXPECT_EQ(
        std::count_if(recorded.begin(), recorded.end(), [&](const auto& e) { return e.token == token; }), 1);

    // The value and the unreported rest are stored for the next run.
    EXPECT_EQ(game.prefs().GetString(Kelvo::KVImpressions::kCumulativeValueKey),
              Kelvo::DecimalText(Kelvo::ToNanoDollars(0.09 + revenue)));
    EXPECT_EQ(game.prefs().GetString("FBStoredRevenue"),
              Kelvo::DecimalText(Kelvo::ToNanoDollars(revenue) - Kelvo::ToNanoDollars(0.01)));
}

}  // namespace
