// The social revenue reporter: aggregation up to the minimum value, the event
// frequency and the "aggregated" parameters, exact sums at the boundary, the
// stored aggregate across runs and what a bad stored value does.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "services/KVImpressions.h"
#include "services/KVRemoteConfig.h"
#include "services/KVSocial.h"
#include "services/KVSocialRevenueReporter.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using Kelvo::AdInfo;
using Kelvo::KVImpressions;
using Kelvo::KVSocial;
using Kelvo::KVSocialRevenueReporter;
using Kelvo::SocialEvent;

// Preferences key under which the reporter keeps its unsent remainder. The tests read it back as
// decimal text, so "0.001" is compared exactly rather than as a rounded float.
constexpr const char* kStored = "FBStoredRevenue";

// Only the revenue varies between impressions. The network, unit and placement given here must
// stay the same as the values in kReal, which the purchases are compared with.
AdInfo Impression(double revenue) {
    return AdInfo{revenue, "NetA", "unit-7", "RewardedAd"};
}

// Filters the recorded social events by name, because purchases are not the only thing the
// recorder may hold. Each call builds a new copy, so comparing the size before and after a report
// shows whether that report sent something.
std::vector<SocialEvent> Purchases() {
    std::vector<SocialEvent> out;
    for (const SocialEvent& event : KVSocial::Recorded())
        if (event.name == "purchase") out.push_back(event);
    return out;
}

using Parameters = std::vector<std::pair<std::string, std::string>>;
// Compared with the event's parameters as a whole vector, so the order of the pairs matters as
// well as their text.
const Parameters kReal = {
    {"adRevenueNetwork", "NetA"}, {"adRevenueUnit", "unit-7"}, {"adRevenuePlacement", "RewardedAd"}};
const Parameters kAggregated = {{"adRevenueNetwork", "aggregated"},
                                {"adRevenueUnit", "aggregated"},
                                {"adRevenuePlacement", "aggregated"}};

// One expected event. `realParameters` chooses between kReal and kAggregated for the comparison.
struct Purchase {
    int afterImpression;  // 1-based index of the impression that sent it
    double amount;
    bool realParameters;
};

// One scenario: `remote` holds the values given to Start over the defaults, `revenues` is reported
// in order, and `purchases` lists what must come out of it. The label becomes part of the test's
// name, so it has to be unique and made of characters that are valid in an identifier.
struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> remote;
    std::vector<double> revenues;
    std::vector<Purchase> purchases;
    const char* stored;  // "FBStoredRevenue" after the last impression
};

// ServicesTest is already a googletest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class RevenueReporter : public ServicesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RevenueReporter, SendsAggregatedPurchasesAndStoresTheRest) {
    const Case& c = GetParam();
    Start({}, c.remote);
    Kelvo::KVRemoteConfig::NotifyInitialized();

    std::vector<int> sentAfter;
    for (std::size_t i = 0; i < c.revenues.size(); ++i) {
        // Counting before and after each report ties an event to the impression that caused it.
        // The stored index is 1-based to match `afterImpression`.
        const std::size_t before = Purchases().size();
        ASSERT_TRUE(KVImpressions::Report(Impression(c.revenues[i])));
        if (Purchases().size() != before) sentAfter.push_back(static_cast<int>(i + 1));
    }
    const auto purchases = Purchases();
    ASSERT_EQ(purchases.size(), c.purchases.size());
    for (std::size_t i = 0; i < purchases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sentAfter[i], c.purchases[i].afterImpression);
        // The amount is a double and gets a tolerant comparison, while the remainder below is
        // compared as exact text.
        EXPECT_DOUBLE_EQ(purchases[i].amount, c.purchases[i].amount);
        EXPECT_EQ(purchases[i].currency, "USD");
        EXPECT_EQ(purchases[i].parameters, c.purchases[i].realParameters ? kReal : kAggregated);
    }
    EXPECT_EQ(prefs.GetString(kStored), c.stored);
    // Stored on every impression, and saved: the file holds the same text.
    const engine::Preferences reopened(prefs.file());
    EXPECT_EQ(reopened.GetString(kStored), c.stored);
}

// With the defaults (minimum 0.01, frequency 1), 0.004 + 0.007 = 0.011 sends 0.01 and leaves
// 0.001. An impression sends at most one event, so 0.05 leaves 0.04, and the following 0.0 still
// sends another and leaves 0.03. Ten times 0.01 must reach 0.1 exactly, which a running sum of
// doubles misses by a hair. With frequency 3 the third impression sends from 0.06 and leaves 0.05;
// the fourth only adds, giving 0.07. The amount sent is minimum * multiplier + incrementer /
// 100000: 0.01 * 2 + 0.005 = 0.025, yet only the minimum leaves the aggregate, so "0" remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueReporter,
    ::testing::Values(
        Case{"BelowTheMinimumNothingIsSent", {}, {0.004}, {}, "0.004"},
        Case{"TheMinimumIsReachedExactlyAndTheRestStays", {}, {0.004, 0.007}, {{2, 0.01, true}}, "0.001"},
        Case{"OneEventPerImpressionEvenAboveTwiceTheMinimum",
             {},
             {0.05, 0.0},
             {{1, 0.01, true}, {2, 0.01, true}},
             "0.03"},
        Case{"TenPenniesMakeTheTenCentMinimum",
             {{"FBRevenueMinValue", "0.1"}},
             std::vector<double>(10, 0.01),
             {{10, 0.1, true}},
             "0"},
        Case{"FrequencyThreeSendsOnTheThirdWithAggregatedParameters",
             {{"FBRevenueEventFrequency", "3"}},
             {0.02, 0.02, 0.02, 0.02},
             {{3, 0.01, false}},
             "0.07"},
        Case{"MultiplierAndIncrementerChangeTheAmountAndHideTheSource",
             {{"FBRevenueAmountMultiplier", "2"}, {"FBRevenueAmountIncrementer", "500"}},
             {0.01},
             {{1, 0.025, false}},
             "0"},
        Case{"ValuesThatRoundToTheDefaultsKeepTheSource",
             {{"FBRevenueAmountMultiplier", "1.2"}, {"FBRevenueAmountIncrementer", "0.4"}},
             {0.01},
             {{1, 0.012004, true}},
             "0"},
        Case{"ARemoteMinimumOfZeroKeepsTheDefault", {{"FBRevenueMinValue", "0"}}, {0.004}, {}, "0.004"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.label); });

// These are the values the reporter works with when neither the settings nor the remote values
// name its keys. The other tests in this file that start without remote values rely on the minimum
// of 0.01 and the frequency of 1.
TEST_F(ServicesTest, RevenueReporterDefaultsWhenNothingIsRegistered) {
    Start();  // built-in settings: no authored remote defaults at all
    Kelvo::KVRemoteConfig::NotifyInitialized();
    EXPECT_EQ(Kelvo::KVRemoteConfig::GetIntValue("FBRevenueEventFrequency"), 1);
    EXPECT_DOUBLE_EQ(Kelvo::KVRemoteConfig::GetDoubleValue("FBRevenueAmountMultiplier"), 1.0);
    EXPECT_DOUBLE_EQ(Kelvo::KVRemoteConfig::GetDoubleValue("FBRevenueAmountIncrementer"), 0.0);
    EXPECT_DOUBLE_EQ(Kelvo::KVRemoteConfig::GetDoubleValue("FBRevenueMinValue"), 0.01);
    EXPECT_EQ(prefs.GetString(kStored), "0") << "created at \"0\"";
    EXPECT_TRUE(KVSocial::IsInitialized());
    EXPECT_EQ(KVSocial::ActivationCount(), 1) << "the layer's own social start activates the app";
}

TEST_F(ServicesTest, RevenueReporterKeepsTheAuthoredDefaults) {
    Kelvo::ServicesSettings settings;
    // An authored default must win over the reporter's own 0.01. The first 0.03 would already send
    // under 0.01 but stays below 0.05; the second makes 0.06, which sends 0.05 and leaves 0.01.
    settings.remoteDefaults = {{"FBRevenueMinValue", 0.05}};
    Start(settings);
    Kelvo::KVRemoteConfig::NotifyInitialized();
    KVImpressions::Report(Impression(0.03));
    EXPECT_TRUE(Purchases().empty());
    KVImpressions::Report(Impression(0.03));
    ASSERT_EQ(Purchases().size(), 1u);
    EXPECT_DOUBLE_EQ(Purchases()[0].amount, 0.05);
    EXPECT_EQ(prefs.GetString(kStored), "0.01");
}

TEST_F(ServicesTest, RevenuePurchaseIsWrittenToTheSocialJournal) {
    // Fixes the wall clock before the services start, so the journal's "time" field can be
    // compared literally.
    engine::ScopedWallClock clock{1714564800};
    Start();
    KVImpressions::Report(Impression(0.004));
    KVImpressions::Report(Impression(0.007));
    std::vector<nlohmann::json> purchases;
    for (const auto& line : ReadLines(data.path() / "social.jsonl")) {
        // With exceptions turned off, a malformed line yields a discarded value, which the next
        // check reports together with the line itself.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        if (parsed["name"] == "purchase") purchases.push_back(parsed);
    }
    ASSERT_EQ(purchases.size(), 1u);
    // The whole object is compared, so an extra or missing field in the journal line fails the
    // test too. Here the parameters form a JSON object, unlike the ordered pairs of the recorded
    // event.
    EXPECT_EQ(purchases[0], nlohmann::json({{"time", "2024-05-01T12:00:00Z"},
                                            {"kind", "social"},
                                            {"name", "purchase"},
                                            {"amount", 0.01},
                                            {"currency", "USD"},
                                            {"parameters",
                                             {{"adRevenueNetwork", "NetA"},
                                              {"adRevenueUnit", "unit-7"},
                                              {"adRevenuePlacement", "RewardedAd"}}}}));
}

TEST_F(ServicesTest, RevenueWithoutConsentStaysInMemory) {
    // Set before Start, so the services start without consent. The purchase is still recorded in
    // memory, but the journal gets no line.
    consentAccepted = false;
    Start();
    KVImpressions::Report(Impression(0.02));
    EXPECT_EQ(Purchases().size(), 1u);
    EXPECT_TRUE(ReadLines(data.path() / "social.jsonl").empty());
}

// The aggregate of one run is the start of the next.
TEST_F(ServicesTest, RevenueAggregateCarriesOverToTheNextRun) {
    Start();
    KVImpressions::Report(Impression(0.004));
    EXPECT_TRUE(Purchases().empty());
    Kelvo::KelvoSDK::Shutdown();

    // A second Preferences object on the same file stands for a new process: what it knows can
    // only come from what the first run saved.
    engine::Preferences nextRun(prefs.file());
    Kelvo::KelvoSDK::Initialize({}, data.path(), nextRun);
    // The lifetime total is restored as well. Unlike the reporter's aggregate it is not reduced by
    // a purchase: after the 0.007 it stands at 0.011, while the aggregate is down to 0.001.
    EXPECT_EQ(KVImpressions::cumulativeValue(), Kelvo::ToNanoDollars(0.004));
    KVImpressions::Report(Impression(0.007));
    ASSERT_EQ(Purchases().size(), 1u);
    EXPECT_DOUBLE_EQ(Purchases()[0].amount, 0.01);
    EXPECT_EQ(nextRun.GetString(kStored), "0.001");
    EXPECT_EQ(KVImpressions::cumulativeValue(), Kelvo::ToNanoDollars(0.011));
    Kelvo::KelvoSDK::Shutdown();  // before `nextRun` goes
}

// A stored aggregate that is not a non-negative number starts from 0 with a
// warning; a usable one is kept.
struct StoredCase {
    const char* label;
    std::optional<std::string> text;  // nullopt: stored as a float instead
    bool usable;                      // an impression of 0.007 follows: with 0.004 kept it sends one purchase
};

class RevenueStored : public ServicesTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(RevenueStored, BadValuesAreReplacedByZero) {
    const StoredCase& c = GetParam();
    if (c.text)
        prefs.SetString(kStored, *c.text);
    else
        prefs.SetFloat(kStored, 0.004f);
    // Created after the value is stored and before Start, so it captures the warnings of the start
    // that reads the value.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), c.usable ? 0u : 1u) << log.Diagnostics();
    // The replacement is written during the start itself, before any impression arrives.
    if (!c.usable) {
        EXPECT_EQ(prefs.GetString(kStored), "0");
    }
    KVImpressions::Report(Impression(0.007));
    EXPECT_EQ(Purchases().size(), c.usable ? 1u : 0u);
    // A kept 0.004 gives 0.011, which sends 0.01 and leaves 0.001. From zero, 0.007 stays under
    // the minimum and is stored whole.
    EXPECT_EQ(prefs.GetString(kStored), c.usable ? "0.001" : "0.007");
}

// "4E-03" is 0.004 in exponent form and must be accepted. The whole text has to be a number, so a
// trailing unit or a decimal comma is refused instead of being read up to the first odd character.
INSTANTIATE_TEST_SUITE_P(
    Values, RevenueStored,
    ::testing::Values(StoredCase{"Decimal", "0.004", true}, StoredCase{"Exponent", "4E-03", true},
                      StoredCase{"Words", "lots", false}, StoredCase{"NotANumber", "NaN", false},
                      StoredCase{"Infinite", "Infinity", false}, StoredCase{"Negative", "-0.5", false},
                      StoredCase{"Empty", "", false}, StoredCase{"TrailingText", "0.004usd", false},
                      StoredCase{"DecimalComma", "0,004", false},
                      StoredCase{"StoredAsAFloat", std::nullopt, false}),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.label); });

// A broken revenue figure is refused before it reaches any module.
TEST_F(ServicesTest, RevenueUnusableImpressionsAreIgnored) {
    Start();
    KVImpressions::Report(Impression(0.004));
    const std::size_t eventsBefore = KVSocial::Recorded().size();
    // 5000.0 is finite and positive but is refused like the others, so an implausibly large figure
    // counts as broken too. Each refusal returns false and logs exactly one warning.
    for (double revenue : {-0.01, std::nan(""), std::numeric_limits<double>::infinity(), 5000.0}) {
        SCOPED_TRACE(revenue);
        engine::LogCapture log;
        EXPECT_FALSE(KVImpressions::Report(Impression(revenue)));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    }
    // The comparison covers every social event, not just purchases; the lifetime total and the
    // stored aggregate must also stay at 0.004.
    EXPECT_EQ(KVSocial::Recorded().size(), eventsBefore);
    EXPECT_EQ(KVImpressions::cumulativeValue(), Kelvo::ToNanoDollars(0.004));
    EXPECT_EQ(prefs.GetString(kStored), "0.004");
    KVImpressions::Report(Impression(0.007));
    EXPECT_EQ(Purchases().size(), 1u) << "the counter did not count the refused ones either";
}

// The smallest case, 0.000000001, is one nano-dollar and must neither vanish nor turn into
// exponent form.
TEST(RevenueAmounts, DecimalTextAndParsingAreExact) {
    const struct {
        double dollars;
        const char* text;
    } cases[] = {
        {0.0, "0"},      {0.001, "0.001"}, {12.5, "12.5"}, {-0.25, "-0.25"}, {0.000000001, "0.000000001"},
        {1234.0, "1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Kelvo::NanoDollars amount = Kelvo::ToNanoDollars(c.dollars);
        EXPECT_EQ(Kelvo::DecimalText(amount), c.text);
        // Only non-negative amounts are parsed back; the negative case checks the formatting
        // alone.
        if (c.dollars >= 0.0) {
            EXPECT_EQ(Kelvo::ParseDollars(c.text), amount);
        }
    }
    EXPECT_EQ(Kelvo::DecimalText(Kelvo::ToNanoDollars(0.004) + Kelvo::ToNanoDollars(0.007) -
                                 Kelvo::ToNanoDollars(0.01)),
              "0.001");
    // "1e400" is beyond the range of a double, and a leading plus is not accepted; both give no
    // value rather than a substitute.
    EXPECT_EQ(Kelvo::ParseDollars("1e400"), std::nullopt);
    EXPECT_EQ(Kelvo::ParseDollars("+1"), std::nullopt);
}

}  // namespace
}  // namespace services_tests
