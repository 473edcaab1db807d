/*
 * Checks where a remote value comes from and how its text is read. Three sources are layered, with
 * the command line over the user's remote_config.json over the defaults in the settings, and they
 * are combined at Start, so tests write the file first. A bad entry is logged and the layer below
 * it answers. The parsing helpers behind command-line values are tested separately at the end.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/KVRemoteConfig.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvo::KVRemoteConfig;

class RemoteConfigTest : public ServicesTest {
  protected:
    Kelvo::ServicesSettings SettingsWithDefault(const std::string& key, double value) {
        Kelvo::ServicesSettings settings;
        settings.remoteDefaults[key] = value;
        return settings;
    }
};

// A is in the defaults alone and gives 1, B is raised to 2 by the file, and C is in all three
// places, where the command line's 3 wins.
TEST_F(RemoteConfigTest, CommandLineBeatsUserFileBeatsDefault) {
    Kelvo::ServicesSettings settings;
    settings.remoteDefaults = {{"A", 1}, {"B", 1}, {"C", 1}};
    WriteText(data.path() / "remote_config.json", R"({"B": 2, "C": 2})");
    Start(settings, {{"C", "3"}});

    EXPECT_EQ(KVRemoteConfig::GetIntValue("A"), 1);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("B"), 2);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("C"), 3);
}

// Integers are rounded, not cut off: 2.6 gives 3 and 0.01 gives 0. A small fraction therefore has
// to be read with GetDoubleValue.
TEST_F(RemoteConfigTest, DecimalValuesKeepTheirFractionForDoublesAndRoundForInts) {
    Start(SettingsWithDefault("FBRevenueMinValue", 0.01), {{"Mult", "2.6"}});
    EXPECT_DOUBLE_EQ(KVRemoteConfig::GetDoubleValue("FBRevenueMinValue"), 0.01);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("FBRevenueMinValue"), 0);
    EXPECT_DOUBLE_EQ(KVRemoteConfig::GetDoubleValue("Mult"), 2.6);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("Mult"), 3);
}

TEST_F(RemoteConfigTest, BadCommandLineValuesAreLoggedAndIgnored) {
    // Several of these, such as 0x10, inf, 1e3 and a leading space, are accepted by strtod, so the
    // parser has to be stricter than that function. Each leaves the default 0 in place.
    for (const char* bad : {"", "abc", "1x", "0x10", "inf", "nan", "+1", "1e3", " 1"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        Start(SettingsWithDefault("ThreeBags", 0), {{"ThreeBags", bad}});
        EXPECT_EQ(KVRemoteConfig::GetIntValue("ThreeBags"), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "ThreeBags=")) << "no log for a bad value";
    }
}

TEST_F(RemoteConfigTest, CorruptUserFileIsLoggedAndIgnored) {
    // The first text does not parse; the other two are valid JSON but not objects. The whole file
    // is dropped with an error, whereas a single bad entry is just a warning.
    for (const char* text : {"{not json", "[1, 2]", "\"text\""}) {
        SCOPED_TRACE(text);
        WriteText(data.path() / "remote_config.json", text);
        LogCapture log;
        Start(SettingsWithDefault("BoardSize", 4), {});
        EXPECT_EQ(KVRemoteConfig::GetIntValue("BoardSize"), 4);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "remote_config.json"));
    }
}

TEST_F(RemoteConfigTest, NonNumberEntryOfUserFileIsSkippedAndOthersApply) {
    // No conversion takes place: the string "5" does not become 5, so A keeps its default 1, and
    // true is not taken as 1. C still applies, and needs no default to be known.
    WriteText(data.path() / "remote_config.json", R"({"A": "5", "B": true, "C": 7})");
    LogCapture log;
    Start(SettingsWithDefault("A", 1), {});
    EXPECT_EQ(KVRemoteConfig::GetIntValue("A"), 1);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("C"), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "value of A"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "value of B"));
}

// The integer and the double getter share the memory of keys already warned about, so two reads of
// the same key log one line.
TEST_F(RemoteConfigTest, UnknownKeyAnswersZeroAndWarnsOnce) {
    Start();
    LogCapture log;
    EXPECT_EQ(KVRemoteConfig::GetIntValue("Nope"), 0);
    EXPECT_EQ(KVRemoteConfig::GetDoubleValue("Nope"), 0.0);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// A changed default shows through only where nothing lies above it. GdprType becomes 1, while
// Other keeps the 5 from the user's file.
TEST_F(RemoteConfigTest, OverrideDefaultValueChangesTheDefaultButNotAnOverride) {
    WriteText(data.path() / "remote_config.json", R"({"Other": 5})");
    Start(SettingsWithDefault("GdprType", 0), {});
    KVRemoteConfig::OverrideDefaultValue("GdprType", 1);
    KVRemoteConfig::OverrideDefaultValue("Other", 1);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("GdprType"), 1);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("Other"), 5);
}

TEST_F(RemoteConfigTest, NotifyInitializedRaisesBothNoticesOncePerStart) {
    Start();
    int initialized = 0;
    int engineUpdated = 0;
    // Both handles are kept to the end of the test, since the subscriptions must outlast the
    // second Start below.
    auto a = KVRemoteConfig::Callbacks::OnInitialized.Subscribe([&](bool) { ++initialized; });
    auto b = KVRemoteConfig::Callbacks::OnEngineRemoteSettingsUpdated.Subscribe([&] { ++engineUpdated; });

    EXPECT_FALSE(KVRemoteConfig::IsInitialized());
    KVRemoteConfig::NotifyInitialized();
    // The repeated call must do nothing, so listeners run their start-up work once.
    KVRemoteConfig::NotifyInitialized();
    EXPECT_TRUE(KVRemoteConfig::IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(engineUpdated, 1);

    Start();  // a restarted layer notifies again
    // Start clears the initialized state but keeps the subscribers, so the count goes from 1 to 2.
    KVRemoteConfig::NotifyInitialized();
    EXPECT_EQ(initialized, 2);
}

TEST(RemoteConfigParsing, SplitAssignment) {
    using Result = std::optional<KVRemoteConfig::Assignment>;
    // The split is at the first equals sign, so "A=b=c" keeps "b=c" as its value. An empty value
    // passes here and is refused later by ParseNumber, but an empty key or a missing sign gives no
    // assignment.
    EXPECT_EQ(KVRemoteConfig::SplitAssignment("ThreeBags=1"), (Result{{"ThreeBags", "1"}}));
    EXPECT_EQ(KVRemoteConfig::SplitAssignment("A=b=c"), (Result{{"A", "b=c"}}));
    EXPECT_EQ(KVRemoteConfig::SplitAssignment("A="), (Result{{"A", ""}}));
    EXPECT_EQ(KVRemoteConfig::SplitAssignment("=1"), std::nullopt);
    EXPECT_EQ(KVRemoteConfig::SplitAssignment("ThreeBags"), std::nullopt);
}

// The whole text must be a number: an optional minus, digits and at most one decimal point. A
// trailing space, a second point, an exponent or a word gives no value at all, not the part read
// so far.
TEST(RemoteConfigParsing, ParseNumberAcceptsIntegerAndDecimalTextOnly) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"0", 0.0},
        {"10", 10.0},
        {"-3", -3.0},
        {"0.25", 0.25},
        {"-1.5", -1.5},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 ", std::nullopt},
        {"one", std::nullopt},
        {"1e5", std::nullopt},
        {"infinity", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KVRemoteConfig::ParseNumber(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace services_tests
