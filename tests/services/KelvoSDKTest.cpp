/*
 * Checks how the services layer starts and where its settings come from. Settings are built in
 * steps, from built-in values through the content folder's files to the user's file, and a later
 * step replaces just the keys it holds. Start then makes the result visible through
 * AttributionTokens. The remaining tests feed ApplyJson directly and separate three outcomes:
 * unusable text, a bad value under a known key, and an unknown key.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/AttributionTokens.h"
#include "services/KelvoSDK.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvo::AttributionTokens;
using Kelvo::KelvoSDK;
using Kelvo::ServicesSettings;

using KelvoSDKTest = ServicesTest;

// The marker is already on disk while the first session is running, so a session that ends without
// Shutdown still counts as the first. The second Start finds it and answers false.
TEST_F(KelvoSDKTest, FirstConnectionOnlyInTheInstallationsFirstSession) {
    Start();
    EXPECT_TRUE(KelvoSDK::IsFirstConnection());

    engine::Preferences reopened(prefs.file());  // the marker was saved, not only set
    EXPECT_TRUE(reopened.HasKey(KelvoSDK::kFirstSessionDoneKey));

    KelvoSDK::Shutdown();
    Start();
    EXPECT_FALSE(KelvoSDK::IsFirstConnection());
}

TEST_F(KelvoSDKTest, UserServicesFileOverridesOnlyTheKeysItHolds) {
    ScratchFolder content;
    WriteText(content.path() / "services.json",
              R"({"Level1": 7, "Level1Token": "aaaaa1", "PT1Token": "bbbbb2", "rewardedReady": true,
                  "levelMilestoneTokens": {"4": "ccccc3", "9": "ddddd4"}})");
    WriteText(content.path() / "remote_defaults.json", R"({"ThreeBags": 0, "FBRevenueMinValue": 0.01})");
    WriteText(data.path() / "services.json",
              R"({"Level1": 8, "rewardedReady": false, "levelMilestoneTokens": {"9": "eeeee5"}})");

    // Content is read first and the user's folder second. Level1 goes from 7 to 8, while
    // Level1Token stays because the user's file does not name it. The milestone map is merged
    // entry by entry: 9 is replaced, 4 survives, and 5, which neither file holds, has no token.
    const auto settings = ServicesSettings::Load(content.path(), data.path());
    Start(settings);
    EXPECT_EQ(AttributionTokens::Level1(), 8);
    EXPECT_EQ(AttributionTokens::Level1Token(), "aaaaa1");
    EXPECT_EQ(AttributionTokens::PT1Token(), "bbbbb2");
    EXPECT_EQ(AttributionTokens::LevelMilestoneToken(4), "ccccc3");
    EXPECT_EQ(AttributionTokens::LevelMilestoneToken(9), "eeeee5");
    EXPECT_EQ(AttributionTokens::LevelMilestoneToken(5), std::nullopt);
    EXPECT_FALSE(settings.rewardedReady);
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("FBRevenueMinValue"), 0.01);
}

// Each case holds one bad value, yet the whole set of fields is checked, so a refused entry may
// not disturb its neighbours. ApplyJson still returns true, because the text itself was a usable
// object; the error log has to name the key.
TEST(ServicesSettings, BadValuesAreLoggedAndTheEarlierValueKept) {
    const struct {
        const char* json;
        const char* logged;
    } cases[] = {
        {R"({"PT1Token": "Short"})", "PT1Token"},
        {R"({"PT1Token": "abc-12"})", "PT1Token"},
        {R"({"PT1": "15"})", "PT1"},
        {R"({"storePageLink": "http://example.com"})", "storePageLink"},
        {R"({"rewardedResult": "maybe"})", "rewardedResult"},
        {R"({"rewardedReady": 1})", "rewardedReady"},
        {R"({"rewardedVideoMilestoneTokens": {"five": "abcdef"}})", "rewardedVideoMilestoneTokens"},
        {R"({"rewardedVideoMilestoneTokens": {"5": "ABCDEF"}})", "rewardedVideoMilestoneTokens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ServicesSettings settings;
        // A value unlike the built-in one shows that a bad token keeps what was there before
        // instead of falling back to the default.
        settings.PT1Token = "keep01";
        LogCapture log;
        EXPECT_TRUE(settings.ApplyJson(c.json, "test"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(settings.PT1Token, "keep01");
        EXPECT_EQ(settings.PT1, 15);
        EXPECT_TRUE(settings.storePageLink.empty());
        EXPECT_EQ(settings.rewardedResult, "reward");
        EXPECT_TRUE(settings.rewardedReady);
        EXPECT_TRUE(settings.rewardedVideoMilestoneTokens.empty());
    }
}

TEST(ServicesSettings, UnusableTextChangesNothing) {
    // "[1]" is valid JSON but not an object, and "{" does not parse. Both return false with one
    // error each, unlike a bad value inside a usable object.
    ServicesSettings settings;
    LogCapture log;
    EXPECT_FALSE(settings.ApplyJson("[1]", "test"));
    EXPECT_FALSE(settings.ApplyJson("{", "test"));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST(ServicesSettings, UnknownKeyIsAWarning) {
    ServicesSettings settings;
    LogCapture log;
    // A misspelt key is reported as a warning, not an error, and the setting it resembles keeps
    // its built-in true.
    settings.ApplyJson(R"({"rewardedRedy": false})", "test");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "rewardedRedy"));
    EXPECT_TRUE(settings.rewardedReady);
}

}  // namespace
}  // namespace services_tests
