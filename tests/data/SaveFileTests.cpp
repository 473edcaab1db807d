// The file codec: exact layout, length prefix boundaries, and rejection of
// every kind of damaged input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "support/SaveTestSupport.h"

namespace Vantor {
namespace {

// Hand-written bytes are checked against what SaveFile::Encode writes, and whole, cut and altered
// files are fed to SaveFile::Decode. A file is the 22 bytes of kPrefix, a length in 7-bit groups
// with the lowest group first, the text, and one closing 0x0B byte. The rejection cases start from
// a valid file or from kPrefix, so each damages a chosen part of that layout.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The 22 bytes before the length prefix: header record (root 1, header -1,
// version 1.0) and string record (object id 1).
const std::string kPrefix = Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00});

// Key order and spacing count, because the text is compared byte for byte. The times and counters
// run from 101 to 125, with rateboxShown negative, so two of them swapped would change the text.
// An empty list is written as [].
constexpr const char* kGoldenJson =
    R"({"lastApplicationLaunchTime":101,"consecutiveDaysLaunches":102,"lastApplicationQuitTime":103,)"
    R"("firstApplicationLaunchTime":104,"sessionCount":105,"lifetimeCollect":106,"rateboxShown":-107,)"
    R"("softCurrency":108,"hardCurrency":109,"playerName":"Ann","playRank":110,"gameWonCount":111,)"
    R"("gameLostCount":112,"throwCount":113,"cornholeCount":114,"totalScore":115,"tournamentDoneCount":116,)"
    R"("lastDailyGiftDate":117,"lastDailyVIPGiftDate":118,"lastWeeklyVIPGiftDate":119,)"
    R"("weeklyVIPGiftProgression":1,"gameWonMissionClearArray":[true],"throwCountMissionClearArray":[true,false],)"
    R"("cornholeCountMissionClearArray":[false,true,false],"totalScoreMissionClearArray":[],)"
    R"("tournamentDoneCountMissionClearArray":[false],"contentUnlockedCountMissionClearArray":[true,true],)"
    R"("selectedFederation":2,"federationDefeated":[1,2],"nationsDefeated":[0],)"
    R"("tournamentUSACooldownRemainingTime":120,"tournamentInternationalCooldownRemainingTime":121,)"
    R"("tournamentModeIsInternational":true,"tournamentIsUnlocked":false,"tournamentInternationalIsUnlocked":true,)"
    R"("lastRndOpponentFederationIndex":1,"lastRndOpponentNationIndex":0,"selectedBag":2,"unlockedBags":[0,2],)"
    R"("selectedBoard":1,"unlockedBoards":[0,1],"selectedCharacter":3,"unlockedCharacters":[0,3,1],)"
    R"("selectedFx":0,"unlockedFxs":[0],"levelProgression":122,"postGameLevelDoneCount":123,)"
    R"("totalLevelDoneCount":124,"totalRewardWatchedCount":125,"haveCompleteTutorial":true,)"
    R"("gotTwitterReward":false,"gotInstagramReward":true})";

TEST(SaveFile, GoldenBytesOfAKnownRecord) {
    const std::string json = Testing::DistinctRecord().ToJson();
    EXPECT_EQ(json, kGoldenJson);

    const std::string file = SaveFile::Encode(json);
    // A fatal check, since the substr and back calls below need a file of the full 1458 bytes.
    ASSERT_EQ(file.size(), 22u + 2u + 1433u + 1u);
    EXPECT_EQ(file.substr(0, 22), kPrefix);
    // The low seven bits come first: 0x19 with the continuation bit 0x80 gives 0x99, then 0x0B
    // ends the number, as 11 * 128 + 25 = 1433. This 0x0B is part of the length; the one checked
    // at the end of the file is the end record.
    EXPECT_EQ(file.substr(22, 2), Bytes({0x99, 0x0B}));  // 1433 = 0x0B << 7 | 0x19
    EXPECT_EQ(file.substr(24, 1433), kGoldenJson);
    EXPECT_EQ(file.back(), '\x0B');

    SaveFile::DecodeResult decoded = SaveFile::Decode(file);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.text, kGoldenJson);
}

TEST(SaveFile, LengthPrefixAtGroupBoundaries) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Each group holds 7 bits, so the prefix grows at powers of 128: 127 fits one byte, 128 needs
    // two, 16384 (2^14) three and 2097152 (2^21) four.
    const std::vector<Case> cases = {
        {0, Bytes({0x00})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})},
        {2097152, Bytes({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const std::string file = SaveFile::Encode(text);
        EXPECT_EQ(file.substr(0, 22), kPrefix);
        EXPECT_EQ(file.substr(22, c.prefix.size()), c.prefix);
        EXPECT_EQ(file.size(), 22 + c.prefix.size() + c.length + 1);
        SaveFile::DecodeResult decoded = SaveFile::Decode(file);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(SaveFile, AcceptsRedundantLengthGroupsAndAnyWellFormedUtf8) {
    // Length zero spelled in two groups, where Encode writes the single byte 0x00. The reader
    // takes the longer spelling too.
    const std::string redundantZero = kPrefix + Bytes({0x80, 0x00, 0x0B});
    EXPECT_TRUE(SaveFile::Decode(redundantZero));

    const std::vector<std::string> texts = {
        "",
        "\xC3\xA9",          // U+00E9
        "\xE2\x82\xAC",      // U+20AC
        "\xED\x9F\xBF",      // U+D7FF, last before the surrogates
        "\xEE\x80\x80",      // U+E000, first after them
        "\xF0\x9F\x98\x80",  // U+1F600
        "\xF4\x8F\xBF\xBF",  // U+10FFFF
        std::string("a\0b", 3),
    };
    for (const std::string& text : texts) {
        SaveFile::DecodeResult decoded = SaveFile::Decode(SaveFile::Encode(text));
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(SaveFile, EveryTruncationIsRejected) {
    const std::string file = SaveFile::Encode(kGoldenJson);
    // The bound leaves out the full length, which is the valid file. The cuts run from an empty
    // file to one that lacks only its end record, passing through the header, the length and the
    // text.
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(SaveFile::Decode(file.substr(0, length))) << "prefix of " << length << " bytes";
}

TEST(SaveFile, DamagedFilesAreRejected) {
    const std::string valid = SaveFile::Encode("{}");  // prefix, 0x02, "{}", 0x0B
    // Changes one byte in a copy, so cases don't affect each other. In the prefix, offset 0 is the
    // header record type, 1 the root id, 5 the header id, 9 and 13 the versions, 17 the string
    // record type and 18 the object id, each number four bytes with the low byte first.
    auto patched = [&](std::size_t offset, int value) {
        std::string out = valid;
        out[offset] = static_cast<char>(value);
        return out;
    };
    auto withText = [&](const std::string& text) { return SaveFile::Encode(text); };
    // Bypasses Encode so that the length can disagree with the bytes after it. The caller must
    // include the end record in rest.
    auto withLength = [&](const std::string& length, const std::string& rest) {
        return kPrefix + length + rest;
    };

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The fifth length byte is shifted by 28 bits, so 0x08 gives 2^31, one more than INT32_MAX,
    // which 0x07 after four 0xFF bytes gives. With "{}" and its end record, length 4 wants a byte
    // more than the three present, while length 1 leaves "}" where the end record belongs. The
    // extra zero byte is added as a char, because a "\0" literal would append nothing.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"wrong header record type", patched(0, 0x01)},
        {"root id 2", patched(1, 0x02)},
        {"header id 0", patched(5, 0x00)},
        {"major version 2", patched(9, 0x02)},
        {"minor version 1", patched(13, 0x01)},
        {"high byte of minor version", patched(16, 0x01)},
        {"wrong string record type", patched(17, 0x07)},
        {"object id 2", patched(18, 0x02)},
        {"length prefix of 6 bytes", withLength(Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), "\x0B")},
        {"length 2^31", withLength(Bytes({0x80, 0x80, 0x80, 0x80, 0x08}), "\x0B")},
        {"length 2^35 - 1", withLength(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "\x0B")},
        {"length INT32_MAX past the end", withLength(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "{}\x0B")},
        {"length one past the end", withLength(Bytes({0x04}), "{}\x0B")},
        {"length one short", withLength(Bytes({0x01}), "{}\x0B")},
        {"wrong end record", patched(valid.size() - 1, 0x0C)},
        {"byte after the end record", valid + '\0'},
        {"second end record", valid + '\x0B'},
        {"lone continuation byte", withText("a\x80")},
        {"overlong slash", withText("\xC0\xAF")},
        {"overlong 3-byte form", withText("\xE0\x80\xAF")},
        {"overlong 4-byte form", withText("\xF0\x80\x80\xAF")},
        {"surrogate", withText("\xED\xA0\x80")},
        {"above U+10FFFF", withText("\xF4\x90\x80\x80")},
        {"lead byte F5", withText("\xF5\x80\x80\x80")},
        {"sequence cut by the end of text", withText("\xE2\x82")},
        {"continuation missing mid-text", withText("\xE2\x82x")},
    };
    for (const Case& c : cases) {
        SaveFile::DecodeResult decoded = SaveFile::Decode(c.bytes);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_FALSE(decoded.error.empty()) << c.name;
        // A refused file must give a reason and no partial text, even when the damage comes after
        // the text.
        EXPECT_TRUE(decoded.text.empty()) << c.name;
    }
}

}  // namespace
}  // namespace Vantor
