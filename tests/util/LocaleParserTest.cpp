/*
 * Tests the reader of locale texts, which are lists of "key":"text" members. The text is split
 * into quoted tokens, taken in pairs as key and text, up to a fixed number of tokens. Problems are
 * both logged and returned in the result's error, but their effect on the entries differs: an
 * unclosed text or too many tokens keep what was read before, while a repeated key empties the
 * dictionary. Reading from a file returns the dictionary alone, so there the log tells a failure
 * from an empty file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "support/TestFolders.h"
#include "util/LocaleParser.h"

namespace {

using Dictionary = LocaleParser::Dictionary;

struct LocaleCase {
    const char* name;
    std::string text;
    Dictionary entries;
    const char* errorFragment;  // "" when the text reads cleanly
};

class LocaleParseTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleParseTest, ReadsTheMembers) {
    const LocaleCase& c = GetParam();
    engine::LogCapture log;
    const LocaleParser::Result result = LocaleParser::ParseLocaleText(c.text);
    // Entries are compared in the failing cases too, since some errors keep the members already
    // read.
    EXPECT_EQ(result.entries, c.entries);
    if (std::string(c.errorFragment).empty()) {
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(log.Diagnostics(), "");
    } else {
        EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
        EXPECT_NE(log.Diagnostics().find(c.errorFragment), std::string::npos) << log.Diagnostics();
    }
}

// Separators count only outside quotes, so "k:1" is a whole key and a text may hold commas and
// line feeds. A last key without a text is dropped with no error, unlike a text that lacks its
// closing quote.
const LocaleCase kLocaleCases[] = {
    {"ThreeMembers",
     "\"a\":\"one\",\n\"b\":\"two\",\n\"c\":\"three\"",
     {{"a", "one"}, {"b", "two"}, {"c", "three"}},
     ""},
    {"OneMember", "\"title\":\"Cornhole\"", {{"title", "Cornhole"}}, ""},
    {"CrLfBetweenMembers", "\"a\":\"1\",\r\n\"b\":\"2\"", {{"a", "1"}, {"b", "2"}}, ""},
    {"TrailingCommaAfterTheLast", "\"a\":\"1\",\n", {{"a", "1"}}, ""},
    {"TextsHoldCommasColonsAndLineFeeds",
     "\"a\":\"x, y: z\nw\",\n\"k:1\":\"v\"",
     {{"a", "x, y: z\nw"}, {"k:1", "v"}},
     ""},
    {"EmptyText", "\"a\":\"\",\n\"b\":\"2\"", {{"a", ""}, {"b", "2"}}, ""},
    {"ByteOrderMarkBeforeTheFirstQuote", "\xEF\xBB\xBF\"a\":\"1\"", {{"a", "1"}}, ""},
    {"KeyWithoutTextIsLeftOut", "\"a\":\"1\",\n\"b\"", {{"a", "1"}}, ""},
    {"EmptyFile", "", {}, ""},
    {"UnclosedLastTextIsLeftOut", "\"a\":\"1\",\n\"b\":\"2", {{"a", "1"}}, "no closing quote"},
    {"RepeatedKeyAbortsTheRead", "\"a\":\"1\",\n\"b\":\"2\",\n\"a\":\"3\"", {}, "the key \"a\" occurs twice"},
};

INSTANTIATE_TEST_SUITE_P(Texts, LocaleParseTest, ::testing::ValuesIn(kLocaleCases),
                         [](const ::testing::TestParamInfo<LocaleCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Builds members k0, k1 and so on. The separator goes before each member but the first, so the
// result has no trailing comma and a tail must bring its own.
std::string Members(int count, const std::string& tail = "") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? ",\n" : "") + ("\"k" + std::to_string(i) + "\":\"v\"");
    return text + tail;
}

// 911 tokens at most: 455 members and the key of a 456th.
TEST(LocaleParserTest, StopsAfterTheTokenLimit) {
    struct Case {
        std::string text;
        std::size_t entries;
        bool limitHit;
    };
    // A member takes two tokens: 455 members make 910, and the lonely key makes 911, which still
    // fits. With 456 members there are 912, so the last text is cut off, its key has no pair, and
    // 455 entries remain.
    const Case cases[] = {
        {Members(455), 455, false},
        {Members(455, ",\n\"lonely\""), 455, false},  // exactly 911 tokens, the last a key
        {Members(456), 455, true},
        {Members(2000), 455, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const auto result = LocaleParser::ParseLocaleText(c.text);
        EXPECT_EQ(result.entries.size(), c.entries);
        EXPECT_EQ(log.Has(engine::LogLevel::Error, LocaleParser::kTooManyTokens), c.limitHit);
        EXPECT_EQ(result.ok(), !c.limitHit);
    }
}

TEST(LocaleParserTest, ReadsAFileAndReportsAMissingOne) {
    testsupport::ScratchFolder folder;
    const auto path = folder.path() / "en.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(path, "\"a\":\"1\",\n\"b\":\"2\""));
    EXPECT_EQ(LocaleParser::ParseLocaleFile(path), (Dictionary{{"a", "1"}, {"b", "2"}}));

    engine::LogCapture log;
    // A missing file gives an empty dictionary, as an empty one would; the logged error is what
    // sets them apart.
    EXPECT_TRUE(LocaleParser::ParseLocaleFile(folder.path() / "missing.txt").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read")) << log.Diagnostics();
}

}  // namespace
