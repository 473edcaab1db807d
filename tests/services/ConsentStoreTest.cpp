// The stored privacy consent: how each stored form reads back, that an answer
// is saved at once, and that only an accepted answer lets the analytics and
// attribution files be written (the in-memory records are kept either way).
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVConsent.h"
#include "services/KVCrosspromo.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using Kelvo::KVConsent;

// At most one of the two stored forms is set in a row; with both empty the key is missing from the
// preferences.
struct StoredCase {
    const char* label;
    std::optional<int> intValue;           // stored as an integer
    std::optional<std::string> textValue;  // stored as text
    KVConsent::Answer expected;
    bool warns;
};

class ConsentLoad : public ::testing::TestWithParam<StoredCase> {};

// Writes the raw value under the consent key, bypassing Store, so that forms Store would not
// produce can be read back too.
TEST_P(ConsentLoad, ReadsTheStoredAnswer) {
    const StoredCase& c = GetParam();
    ScratchFolder folder;
    engine::Preferences prefs(folder.path() / "prefs.json");
    if (c.intValue) prefs.SetInt(KVConsent::kPrefKey, *c.intValue);
    if (c.textValue) prefs.SetString(KVConsent::kPrefKey, *c.textValue);
    engine::LogCapture log;
    KVConsent::Load(prefs);
    EXPECT_EQ(KVConsent::answer(), c.expected);
    // None and Declined both refuse tracking; they differ only in whether the question counts as
    // answered.
    EXPECT_EQ(KVConsent::AllowsTracking(), c.expected == KVConsent::Answer::Accepted);
    // A missing key is the normal first launch and stays silent, while an unreadable value gives
    // exactly one warning.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), c.warns ? 1u : 0u);
    // The answer is static and outlives the test, so it is cleared here lest the next case start
    // with it.
    KVConsent::Reset();
    EXPECT_FALSE(KVConsent::IsAnswered());
}

// Only 1 and 0 are answers. Other numbers, such as 7 or -1, and text read as None, so a damaged
// value never turns into a yes.
INSTANTIATE_TEST_SUITE_P(
    Stored, ConsentLoad,
    ::testing::Values(StoredCase{"Missing", std::nullopt, std::nullopt, KVConsent::Answer::None, false},
                      StoredCase{"Accepted", 1, std::nullopt, KVConsent::Answer::Accepted, false},
                      StoredCase{"Declined", 0, std::nullopt, KVConsent::Answer::Declined, false},
                      StoredCase{"OutOfRange", 7, std::nullopt, KVConsent::Answer::None, true},
                      StoredCase{"Negative", -1, std::nullopt, KVConsent::Answer::None, true},
                      StoredCase{"Text", std::nullopt, "yes", KVConsent::Answer::None, true}),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.label); });

// The first Preferences object is gone before the second opens the same file, so the answer can
// come back only from disk. Declined is tried too, because it must not read back as unanswered.
TEST(ConsentStore, AnswerIsSavedAtOnceAndReadOnTheNextLaunch) {
    for (const bool accepted : {true, false}) {
        ScratchFolder folder;
        {
            engine::Preferences prefs(folder.path() / "prefs.json");
            EXPECT_TRUE(KVConsent::Store(accepted, &prefs));
            EXPECT_EQ(KVConsent::AllowsTracking(), accepted);
        }
        // Forgets the answer in memory; otherwise the check after Load could pass on the value
        // left by Store.
        KVConsent::Reset();
        const engine::Preferences reopened(folder.path() / "prefs.json");
        KVConsent::Load(reopened);
        EXPECT_EQ(KVConsent::answer(), accepted ? KVConsent::Answer::Accepted : KVConsent::Answer::Declined);
        KVConsent::Reset();
    }
}

// The layer started on a folder whose preferences hold the given answer.
struct JournalCase {
    // The stored number goes into the preferences as it is; an empty one leaves the key out.
    const char* label;
    std::optional<int> stored;
    bool written;
};

class ConsentJournals : public ServicesTest, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(ConsentJournals, FilesAreWrittenOnlyAfterAnAcceptedAnswer) {
    const JournalCase& c = GetParam();
    // Cleared before Start, so that the value put into the preferences below is the one that
    // decides.
    consentAccepted = false;
    if (c.stored) prefs.SetInt(KVConsent::kPrefKey, *c.stored);
    Start();
    Kelvo::KVAnalytics::NewDesignEvent("Main menu reach", 0.0f);
    Kelvo::KVAnalytics::NewProgressionEvent(Kelvo::ProgressionStatus::Start, "0", -1);
    Kelvo::KVAttribution::trackEvent("k3x9p2");
    Kelvo::KVCrosspromo::Play();

    // Used as a factor: an accepted answer gives 3 × 1 analytics lines and one attribution line,
    // the other rows give none. Three lines stand against two recorded events, so one line has no
    // counterpart in Recorded().
    const std::size_t expected = c.written ? 1u : 0u;
    EXPECT_EQ(ReadLines(data.path() / "analytics.jsonl").size(), 3 * expected);
    EXPECT_EQ(ReadLines(data.path() / "attribution.jsonl").size(), expected);
    // The records of the tests and debug tools are kept regardless.
    EXPECT_EQ(Kelvo::KVAnalytics::Recorded().size(), 2u);
    EXPECT_EQ(Kelvo::KVAttribution::Recorded().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentJournals,
    ::testing::Values(JournalCase{"NoAnswer", std::nullopt, false}, JournalCase{"Declined", 0, false},
                      JournalCase{"Unreadable", 5, false}, JournalCase{"Accepted", 1, true}),
    [](const ::testing::TestParamInfo<JournalCase>& param) { return std::string(param.param.label); });

// The false result means that the answer was not saved, not that it was refused: tracking is
// allowed at once, and a single error is logged.
TEST(ConsentStore, WithoutAStoreTheAnswerHoldsForTheRunOnly) {
    engine::LogCapture log;
    EXPECT_FALSE(KVConsent::Store(true, nullptr));
    EXPECT_TRUE(KVConsent::AllowsTracking());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    KVConsent::Reset();
}

// Consent is looked at when an event is sent. "before" is not written later on, so the file holds
// one line after both events.
TEST_F(ServicesTest, ConsentGivenDuringTheRunStartsTheFiles) {
    consentAccepted = false;
    Start();
    Kelvo::KVAnalytics::NewDesignEvent("before", 0.0f);
    EXPECT_TRUE(KVConsent::Store(true, &prefs));
    Kelvo::KVAnalytics::NewDesignEvent("after", 0.0f);
    const auto lines = ReadLines(data.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // The quotes are part of the search, so the whole JSON string has to match.
    EXPECT_NE(lines[0].find("\"after\""), std::string::npos);

    Kelvo::KelvoSDK::Shutdown();
    EXPECT_FALSE(KVConsent::IsAnswered()) << "shutting the layer down forgets the answer";
}

}  // namespace
}  // namespace services_tests
