// The impression-value trackers: the threshold crossing rule, the event
// names, the once-per-installation threshold-0 events and the attribution
// switch.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "services/KVAttribution.h"
#include "services/KVAttributionLtvTracker.h"
#include "services/KVImpressions.h"
#include "services/KVRemoteConfig.h"
#include "services/KVSocial.h"
#include "services/KVSocialLtvTracker.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using Kelvo::AdInfo;
using Kelvo::KVAttribution;
using Kelvo::KVImpressions;
using Kelvo::KVSocial;
using Kelvo::KVSocialLtvTracker;

// Preference keys that mark the threshold-0 event as dealt with. Their presence is what counts:
// tests that want threshold 0 out of the way store 0.0 under them before Start.
constexpr const char* kFirstSocial = "kv_fb_impression_event0";
constexpr const char* kFirstAttribution = "kv_adjust_impression_event0";

// The ad details are fixed because these tests vary revenue alone.
AdInfo Impression(double revenue) {
    return AdInfo{revenue, "NetA", "unit-7", "RewardedAd"};
}

// The social record list can hold other kinds of entry, so it is filtered by name before the order
// of events is compared.
std::vector<std::string> AppEvents() {
    std::vector<std::string> out;
    for (const auto& event : KVSocial::Recorded())
        if (event.name == "appEvent") out.push_back(event.event);
    return out;
}

std::vector<std::string> Tokens() {
    std::vector<std::string> out;
    for (const auto& event : KVAttribution::Recorded()) out.push_back(event.token);
    return out;
}

// Eight attribution records with tokens, as authored.
Kelvo::ServicesSettings WithTokens() {
    Kelvo::ServicesSettings settings;
    // A token spells its threshold in hundredths: tok010 belongs to 0.1 and tok200 to 2.0.
    // Threshold 0 must stay first, since LtvFirstRun removes it by erasing the first element.
    settings.attributionLtvThresholds = {{0.0f, "tok000"}, {0.1f, "tok010"}, {0.2f, "tok020"},
                                         {0.3f, "tok030"}, {0.4f, "tok040"}, {0.5f, "tok050"},
                                         {1.0f, "tok100"}, {2.0f, "tok200"}};
    return settings;
}

TEST(LtvEventName, FollowsTheThresholdText) {
    // The decimal point becomes an underscore and a whole number keeps one decimal, so 10 gives
    // 10_0. The text is the short form of the float: 0.05 gives 0_05, not the longer digits of its
    // binary value.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "ad_revenue_0_0_usd"},   {0.01f, "ad_revenue_0_01_usd"}, {0.05f, "ad_revenue_0_05_usd"},
        {0.1f, "ad_revenue_0_1_usd"},   {1.5f, "ad_revenue_1_5_usd"},   {10.0f, "ad_revenue_10_0_usd"},
        {50.0f, "ad_revenue_50_0_usd"},
    };
    for (const auto& [threshold, name] : cases) EXPECT_EQ(KVSocialLtvTracker::EventName(threshold), name);
}

// V before the impressions (stored by an earlier run), then the impressions;
// the social events they send, in order.
struct Crossing {
    // Becomes part of the test's name, where the framework accepts just letters, digits and
    // underscores.
    const char* label;
    // Kept as text, the way the running total is stored. nullptr leaves the key out, so the total
    // starts at 0.
    const char* storedValue;
    std::vector<double> revenues;
    std::vector<std::string> events;
};

class LtvCrossing : public ServicesTest, public ::testing::WithParamInterface<Crossing> {};

// Preferences have to be filled before Start, because the stored total is picked up there. The
// marker for threshold 0 keeps that event out of the expected lists.
TEST_P(LtvCrossing, SendsEachThresholdTheImpressionCarriedTheValueAcross) {
    const Crossing& c = GetParam();
    prefs.SetFloat(kFirstSocial, 0.0f);  // threshold 0 already sent in an earlier run
    if (c.storedValue) prefs.SetString(KVImpressions::kCumulativeValueKey, c.storedValue);
    Start();
    for (double revenue : c.revenues) ASSERT_TRUE(KVImpressions::Report(Impression(revenue)));
    EXPECT_EQ(AppEvents(), c.events);
}

std::vector<std::string> AllDefaultEvents() {
    std::vector<std::string> names;
    for (float t : Kelvo::ServicesSettings{}.socialLtvThresholds)
        names.push_back(KVSocialLtvTracker::EventName(t));
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LtvCrossing,
    ::testing::Values(
        Crossing{"OneImpressionAcrossThree",
                 "0.08",
                 {0.13},
                 {"ad_revenue_0_09_usd", "ad_revenue_0_1_usd", "ad_revenue_0_2_usd"}},
        Crossing{"LandingExactlyOnAThreshold", nullptr, {0.01}, {"ad_revenue_0_01_usd"}},
        Crossing{"StartingOnAThresholdDoesNotRepeatIt", "0.01", {0.01}, {}},
        Crossing{"TenPenniesReachTenCents", "0.09", std::vector<double>(10, 0.001), {"ad_revenue_0_1_usd"}},
        Crossing{"ZeroRevenueCrossesNothing", "0.0999", {0.0}, {}},
        Crossing{"OneBigImpressionSendsEveryThresholdInOrder", nullptr, {60.0}, AllDefaultEvents()}),
    [](const ::testing::TestParamInfo<Crossing>& param) { return std::string(param.param.label); });

TEST_F(ServicesTest, LtvValueThatIsNotANumberStartsAtZero) {
    prefs.SetFloat(kFirstSocial, 0.0f);
    // "NaN" is text that common number parsers accept, yet it must count as unusable: a NaN total
    // would compare false with each threshold and stop the events for good. The total restarts at
    // 0 and the next impression stores 0.01 over the bad text.
    prefs.SetString(KVImpressions::kCumulativeValueKey, "NaN");
    // Opened before Start because the stored total is read, and the warning logged, during Start.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    KVImpressions::Report(Impression(0.01));
    EXPECT_EQ(AppEvents(), std::vector<std::string>{"ad_revenue_0_01_usd"});
    EXPECT_EQ(prefs.GetString(KVImpressions::kCumulativeValueKey), "0.01");
}

// Threshold 0 is sent by the first run of the installation only; the
// attribution one only while the switch is on, and only if a record of
// threshold 0 exists.
struct FirstRun {
    const char* label;
    const char* switchOnRun1;  // "Adjust_LTV_Threshold" of each run
    const char* switchOnRun2;
    // False removes the threshold-0 record from the first run alone; the second run uses the full
    // table.
    bool zeroRecordRun1;
    std::vector<std::string> tokensRun1;
    std::vector<std::string> tokensRun2;
};

class LtvFirstRun : public ServicesTest, public ::testing::WithParamInterface<FirstRun> {};

// Plays two launches against one preferences file. The attribution marker depends on the record,
// not on the switch: with the switch off the event is not sent but the marker is still written, so
// switching on later sends nothing. Without a record no marker is written, and the next run that
// has one sends tok000.
TEST_P(LtvFirstRun, ThresholdZeroIsSentOncePerInstallation) {
    const FirstRun& c = GetParam();
    Kelvo::ServicesSettings settings = WithTokens();
    if (!c.zeroRecordRun1) settings.attributionLtvThresholds.erase(settings.attributionLtvThresholds.begin());
    Start(settings, {{"Adjust_LTV_Threshold", c.switchOnRun1}});
    EXPECT_EQ(AppEvents(), std::vector<std::string>{"ad_revenue_0_0_usd"});
    EXPECT_TRUE(prefs.HasKey(kFirstSocial));
    EXPECT_EQ(prefs.HasKey(kFirstAttribution), c.zeroRecordRun1);
    EXPECT_EQ(Tokens(), c.tokensRun1);
    Kelvo::KelvoSDK::Shutdown();

    // A fresh object reads back what the first run saved, as a new launch would. It is handed to
    // Initialize directly, in place of the fixture's own preferences.
    engine::Preferences nextRun(prefs.file());
    Kelvo::KelvoSDK::Initialize(WithTokens(), data.path(), nextRun,
                                {{"Adjust_LTV_Threshold", c.switchOnRun2}});
    // Being empty here also shows that the first run's recorded events do not carry over into the
    // second.
    EXPECT_TRUE(AppEvents().empty()) << "the social threshold 0 was sent by the first run";
    EXPECT_EQ(Tokens(), c.tokensRun2);
    // Shut down while nextRun, a local of this test, still exists.
    Kelvo::KelvoSDK::Shutdown();
}

// In the middle case the switch is off in run 1 and on in run 2, and both token lists stay empty:
// the one chance was used up.
INSTANTIATE_TEST_SUITE_P(
    Cases, LtvFirstRun,
    ::testing::Values(FirstRun{"SwitchOn", "1", "1", true, {"tok000"}, {}},
                      FirstRun{"SwitchOffThenOnNeverSendsIt", "0", "1", true, {}, {}},
                      FirstRun{"NoZeroRecordLeavesItForALaterRun", "1", "1", false, {}, {"tok000"}}),
    [](const ::testing::TestParamInfo<FirstRun>& param) { return std::string(param.param.label); });

TEST_F(ServicesTest, LtvThresholdZeroWithoutConsentIsNotWrittenButCounts) {
    // Set before Start, because the threshold-0 events go out during Start. Without consent they
    // still appear in the recorded lists, but no line reaches the files.
    consentAccepted = false;
    Start(WithTokens(), {{"Adjust_LTV_Threshold", "1"}});
    EXPECT_EQ(AppEvents(), std::vector<std::string>{"ad_revenue_0_0_usd"});
    EXPECT_EQ(Tokens(), std::vector<std::string>{"tok000"});
    EXPECT_TRUE(ReadLines(data.path() / "social.jsonl").empty());
    EXPECT_TRUE(ReadLines(data.path() / "attribution.jsonl").empty());
}

// The attribution tracker sends while the remote switch is on.
struct SwitchCase {
    const char* label;
    const char* switchValue;  // nullptr: the registered default (off)
    std::vector<std::string> tokens;
};

class LtvAttributionSwitch : public ServicesTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LtvAttributionSwitch, TokensFollowTheSwitch) {
    const SwitchCase& c = GetParam();
    // Marks threshold 0 as done, so the tokens seen come from the impression: 0.08 + 0.13 = 0.21
    // crosses 0.1 and 0.2.
    prefs.SetFloat(kFirstAttribution, 0.0f);
    prefs.SetString(KVImpressions::kCumulativeValueKey, "0.08");
    Kelvo::ServicesSettings settings = WithTokens();
    settings.remoteDefaults = {{"Adjust_LTV_Threshold", 0.0}};
    std::vector<std::pair<std::string, std::string>> remote;
    if (c.switchValue) remote.emplace_back("Adjust_LTV_Threshold", c.switchValue);
    Start(settings, remote);
    KVImpressions::Report(Impression(0.13));
    EXPECT_EQ(Tokens(), c.tokens);
    const auto lines = ReadLines(data.path() / "attribution.jsonl");
    // One line for each token, so with the switch off nothing is written either.
    EXPECT_EQ(lines.size(), c.tokens.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, LtvAttributionSwitch,
                         ::testing::Values(SwitchCase{"OffByDefault", nullptr, {}},
                                           SwitchCase{"Off", "0", {}},
                                           SwitchCase{"On", "1", {"tok010", "tok020"}}),
                         [](const ::testing::TestParamInfo<SwitchCase>& param) {
                             return std::string(param.param.label);
                         });

// The total grows even while the switch is off. The first impression takes it to 0.15 and the
// crossing of 0.1 is lost, not postponed. The second takes it to 0.25, so 0.2 is the one threshold
// between the two totals and tok020 is sent alone.
TEST_F(ServicesTest, LtvSwitchIsReadAtEachImpression) {
    prefs.SetFloat(kFirstAttribution, 0.0f);
    Start(WithTokens(), {});
    Kelvo::KVRemoteConfig::OverrideDefaultValue("Adjust_LTV_Threshold", 0.0);
    KVImpressions::Report(Impression(0.15));  // across 0.1, switch off
    Kelvo::KVRemoteConfig::OverrideDefaultValue("Adjust_LTV_Threshold", 1.0);
    KVImpressions::Report(Impression(0.1));  // across 0.2, switch on
    EXPECT_EQ(Tokens(), std::vector<std::string>{"tok020"});
}

TEST_F(ServicesTest, LtvUnauthoredTokenIsRefusedWithAWarning) {
    prefs.SetFloat(kFirstAttribution, 0.0f);
    Start({}, {{"Adjust_LTV_Threshold", "1"}});  // built-in records: empty tokens
    engine::LogCapture log;
    // From 0 to 0.1 crosses one built-in record above 0. Its token is refused, so the single
    // warning is the only trace.
    KVImpressions::Report(Impression(0.1));
    EXPECT_TRUE(Tokens().empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

// The authored table: eight thresholds, each with its own valid token.
TEST(LtvAuthored, EightThresholdsWithDistinctTokens) {
    // An empty user folder keeps overrides out, so the content folder's own values are tested.
    ScratchFolder noUserFiles;
    const auto settings = Kelvo::ServicesSettings::Load(CORNHOLE_CONTENT_DIR, noUserFiles.path());
    std::vector<float> thresholds;
    std::vector<std::string> tokens;
    for (const auto& event : settings.attributionLtvThresholds) {
        thresholds.push_back(event.LtvThreshold);
        EXPECT_TRUE(Kelvo::ServicesSettings::IsValidToken(event.AdjustToken)) << event.AdjustToken;
        // Counted before the token is added, so it is compared with the earlier ones and not with
        // itself.
        EXPECT_EQ(std::count(tokens.begin(), tokens.end(), event.AdjustToken), 0) << event.AdjustToken;
        tokens.push_back(event.AdjustToken);
    }
    EXPECT_EQ(thresholds, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f}));
    // Both revenues must be above 0, since an impression worth 0 crosses no threshold.
    EXPECT_GT(settings.rewardedImpressionRevenue, 0.0);
    EXPECT_GT(settings.crosspromoImpressionRevenue, 0.0);
}

}  // namespace
}  // namespace services_tests
