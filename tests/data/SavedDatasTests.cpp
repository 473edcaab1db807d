// The record's JSON form: round trips at the limits of every field type, the
// reading rules (order, unknown and missing keys) and strict value checks.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "support/SaveTestSupport.h"

namespace Vantor {
namespace {

// Records are turned into JSON and read back, either directly or, in RoundTrip, through the file
// codec as well: ToJson, Encode, Decode, FromJson. Results are compared as whole records, so a
// field that is lost or altered on the way shows up. A list can be absent or present but empty,
// and the tests keep the two apart.
SavedDatas RoundTrip(const SavedDatas& record) {
    SaveFile::DecodeResult decoded = SaveFile::Decode(SaveFile::Encode(record.ToJson()));
    // Non-fatal checks, because GoogleTest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_TRUE(decoded) << decoded.error;
    SavedDatasReadResult parsed = SavedDatas::FromJson(decoded.text);
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed.record;
}

TEST(SavedDatas, RoundTripsLimitValuesAndAnyName) {
    constexpr auto u32 = std::numeric_limits<std::uint32_t>::max();
    constexpr auto u64 = std::numeric_limits<std::uint64_t>::max();
    constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
    constexpr auto i32max = std::numeric_limits<std::int32_t>::max();

    SavedDatas r = Testing::DistinctRecord();
    r.lastApplicationLaunchTime = u32;
    r.tournamentInternationalCooldownRemainingTime = u32;
    r.softCurrency = u64;
    // One below the value above. Both would round to 2^64 as a double, so reading numbers through
    // floating point would fail here.
    r.hardCurrency = u64 - 1;
    r.totalScore = u64;
    r.rateboxShown = i32min;
    r.totalRewardWatchedCount = i32max;
    r.unlockedBags = {{i32min, -1, 0, i32max}};
    // Mixes characters that JSON must escape, control bytes, an embedded NUL and UTF-8 sequences
    // of two, three and four bytes.
    static constexpr char kName[] = "q\"b\\n\nt\tc\x01\x1F z\0e\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80/";
    r.playerName = std::string(kName, sizeof kName - 1);  // keeps the NUL
    EXPECT_EQ(RoundTrip(r), r);

    SavedDatas fresh;  // no lists at all
    EXPECT_EQ(RoundTrip(fresh), fresh);
}

TEST(SavedDatas, NameIsWrittenAsAnEscapedJsonString) {
    SavedDatas r;
    r.playerName = std::string("a\"b\\c\nd\te\x01\0\xC3\xA9", 13);
    EXPECT_NE(r.ToJson().find(R"("playerName":"a\"b\\c\nd\te\u0001\u0000)"
                              "\xC3\xA9\","),
              std::string::npos)
        << r.ToJson();

    // Bytes that are not UTF-8 cannot reach the file: they become U+FFFD.
    r.playerName = "x\xFFy";
    const std::string json = r.ToJson();
    EXPECT_TRUE(SaveFile::IsValidUtf8(json));
    SavedDatasReadResult parsed = SavedDatas::FromJson(json);
    ASSERT_TRUE(parsed) << parsed.error;
    // The one bad byte becomes the three bytes of U+FFFD, so such a name does not come back as it
    // was set.
    EXPECT_EQ(parsed.record.playerName, "x\xEF\xBF\xBDy");
}

TEST(SavedDatas, MissingListsAreLeftOut) {
    const std::string json = SavedDatas{}.ToJson();
    EXPECT_EQ(json.find("unlockedBags"), std::string::npos);
    // Part of a name is enough to cover every list whose key ends this way; the plain field
    // checked last is still written with its default, -1.
    EXPECT_EQ(json.find("MissionClearArray"), std::string::npos);
    EXPECT_EQ(json.find("Defeated"), std::string::npos);
    EXPECT_NE(json.find(R"("selectedFederation":-1,)"), std::string::npos);
}

TEST(SavedDatas, ReadsAnyKeyOrderSkipsUnknownKeysAndKeepsDefaults) {
    // The nested null and the 1.5 pass only because their keys are unknown; known integer fields
    // refuse such values.
    SavedDatasReadResult parsed = SavedDatas::FromJson(
        R"({"unlockedFxs":[],"future":{"deep":[1,[2,{"x":null}]]},"playerName":"Bo",)"
        R"("softCurrency":18446744073709551615,"selectedFederation":-2147483648,"extra":1.5,)"
        R"("sessionCount":4294967295,"sessionCount":7})");
    ASSERT_TRUE(parsed) << parsed.error;

    SavedDatas expected;
    // An empty list in the text gives a list that is present with no entries, unlike a missing
    // key.
    expected.unlockedFxs.emplace();
    expected.playerName = "Bo";
    expected.softCurrency = std::numeric_limits<std::uint64_t>::max();
    expected.selectedFederation = std::numeric_limits<std::int32_t>::min();
    expected.sessionCount = 7;  // the last of repeated keys wins
    EXPECT_EQ(parsed.record, expected);

    EXPECT_EQ(SavedDatas::FromJson(" {} ").record, SavedDatas{});
}

TEST(SavedDatas, RejectsWrongTypesAndOutOfRangeValues) {
    // Integers must be written as integers: 5.0 and 5e0 are refused although they equal 5. The
    // range cases sit one step outside the type, such as 4294967296 (2^32) for sessionCount and
    // 18446744073709551616 (2^64) for softCurrency.
    const std::vector<const char*> texts = {
        "",
        "{",
        R"({"softCurrency":1,})",
        "{}x",
        "{}/* note */",
        "[]",
        "1",
        R"("text")",
        "null",
        R"({"softCurrency":"5"})",
        R"({"softCurrency":5.0})",
        R"({"softCurrency":5e0})",
        R"({"softCurrency":-1})",
        R"({"softCurrency":18446744073709551616})",
        R"({"sessionCount":4294967296})",
        R"({"lastDailyGiftDate":-1})",
        R"({"rateboxShown":2147483648})",
        R"({"rateboxShown":-2147483649})",
        R"({"selectedBag":0.5})",
        R"({"selectedBag":true})",
        R"({"playerName":5})",
        R"({"playerName":null})",
        R"({"playerName":["A"]})",
        R"({"haveCompleteTutorial":1})",
        R"({"haveCompleteTutorial":"true"})",
        R"({"unlockedBags":null})",
        R"({"unlockedBags":{}})",
        R"({"unlockedBags":0})",
        R"({"unlockedBags":[0,1.5]})",
        R"({"unlockedBags":[true]})",
        R"({"unlockedBags":[2147483648]})",
        R"({"federationDefeated":[[0]]})",
        R"({"gameWonMissionClearArray":[0]})",
        R"({"gameWonMissionClearArray":[true,null]})",
        R"({"playerName":"\ud800"})",
    };
    for (const char* text : texts) {
        SavedDatasReadResult parsed = SavedDatas::FromJson(text);
        EXPECT_FALSE(parsed) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        // Reading is all or nothing: in [0,1.5] the first entry is fine, yet the record returned
        // still equals a default one.
        EXPECT_EQ(parsed.record, SavedDatas{}) << text;
    }
}

}  // namespace
}  // namespace Vantor
