// The player-name rule: what typed text becomes on the card and in the save,
// and the configured length cap it reads.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "base/GameConfig.h"
#include "base/PlayerName.h"
#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "support/TestFolders.h"

namespace {

using Vantor::PlayerName;

// Feeds typed text to PlayerName::Clean and compares the result with a finished name, a character
// count and a UTF-8 check. Each row of the table becomes one parameterised test whose name
// TestName builds from the description. Rows that leave out the cap, the last field, run with 12.
// Two plain tests follow: one sets cleaning during an edit beside cleaning after it, the other
// writes small configuration files to see which caps are taken and which give way to 12.
struct Case {
    const char* what;
    std::string typed;
    std::string name;  // the finished name
    int characters;    // its user-perceived characters
    int cap = 12;
};

// Readable spellings of the emoji used below.
const std::string kFamily =
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👩‍👩‍👧
// A flag is two regional indicator code points, so these eight bytes count as one character, and a
// cut between the pair would leave half a flag.
const std::string kFrance = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                  // 🇫🇷
const std::string kGermany = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";                 // 🇩🇪
// Base emoji plus skin-tone modifier: two code points that count as one character.
const std::string kThumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // 👍🏽 (with a skin tone)
const std::string kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";          // ❤️ (with its variation selector)

// "flag pair" -> "FlagPair": a test name from the case's description.
std::string TestName(const char* what) {
    // GoogleTest wants unique parameter names made of letters and digits, so the rest is dropped:
    // "C0, DEL, C1 and separators" gives "C0DELC1AndSeparators". Two descriptions that differ just
    // in punctuation or spacing would clash.
    std::string name;
    bool upper = true;
    for (const char* c = what; *c; ++c) {
        // The cast matters because isalnum and toupper are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            // A run of separators sets the flag again and again but still yields a single capital.
            upper = true;
        }
    }
    return name;
}

class PlayerNameRule : public ::testing::TestWithParam<Case> {};

TEST_P(PlayerNameRule, CleansCapitalisesAndCaps) {
    const Case& c = GetParam();
    const std::string name = PlayerName::Clean(c.typed, c.cap);
    EXPECT_EQ(name, c.name);
    // Counts what the player sees, not bytes: the family emoji followed by " JO" is 21 bytes but 4
    // characters.
    EXPECT_EQ(PlayerName::CharacterCount(name), c.characters);
    EXPECT_TRUE(Vantor::SaveFile::IsValidUtf8(name));
    // Cleaning a clean name changes nothing: the card, the field and the save agree.
    EXPECT_EQ(PlayerName::Clean(name, c.cap), name);
}

// Several rows pin the order of the steps. Eleven letters and a sharp s are 12 characters as typed
// and 13 in upper case, so the cut leaves one S. In "abcdefghijk lmn" the twelfth character is the
// space, which is trimmed after the cut and leaves 11. Literals such as "\x9F" "e" are split
// because a hex escape would otherwise take in the following letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameRule,
    ::testing::Values(
        Case{"quote", "o\"neil 'jr'", "O\"NEIL 'JR'", 11}, Case{"backslash", "a\\b\\\\c", "A\\B\\\\C", 6},
        Case{"emoji joined by zero-width joiners", kFamily + " jo", kFamily + " JO", 4},
        Case{"flag pair", kFrance + " r\xC3\xA9mi", kFrance + " R\xC3\x89MI", 6},
        Case{"accent", "\xC3\xA9lodie", "\xC3\x89LODIE", 6},
        Case{"combining accent counts with its letter", "e\xCC\x81lodie", "E\xCC\x81LODIE", 6},
        Case{"sharp s",
             "stra\xC3\x9F"
             "e",
             "STRASSE", 7},
        Case{"cyrillic", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", 4},
        Case{"greek", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91",
             5},
        Case{"emoji with a variation selector", kHeart + " max", kHeart + " MAX", 5},
        Case{"C0, DEL, C1 and separators", "jo\x01\x7F\xC2\x85hn\xE2\x80\xA8\xE2\x80\xA9", "JOHN", 4},
        Case{"tabs and line ends", "\tjo\nhn\r\n", "JOHN", 4},
        Case{"inner space kept, outer trimmed", "  sam  lee  ", "SAM  LEE", 8},
        Case{"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80sam\xE3\x80\x80", "SAM", 3},
        Case{"longer than the cap", "abcdefghijklmnop", "ABCDEFGHIJKL", 12},
        Case{"joined emoji as the twelfth character stays whole", "abcdefghijk" + kFamily,
             "ABCDEFGHIJK" + kFamily, 12},
        Case{"joined emoji past the cap goes whole", "abcdefghijkl" + kFamily, "ABCDEFGHIJKL", 12},
        Case{"flag pairs are never split", "abcdefghijk" + kFrance + kGermany, "ABCDEFGHIJK" + kFrance, 12},
        Case{"skin-toned emoji under a small cap", kThumb + kThumb + kThumb + kThumb,
             kThumb + kThumb + kThumb, 3, 3},
        Case{"space left at the cut is trimmed", "abcdefghijk lmn", "ABCDEFGHIJK", 11},
        Case{"upper case comes before the cap", "abcdefghijk\xC3\x9F", "ABCDEFGHIJKS", 12},
        Case{"stray bytes dropped", "jo\xFF\xFEhn", "JOHN", 4},
        Case{"replacement characters dropped", "jo\xEF\xBF\xBDhn", "JOHN", 4},
        Case{"cut sequence dropped", "jo\xE2\x82", "JO", 2},
        Case{"overlong form dropped", "\xC0\xAFx", "X", 1},
        Case{"encoded surrogate dropped",
             "\xED\xA0\x80"
             "a",
             "A", 1},
        Case{"past U+10FFFF dropped",
             "\xF4\x90\x80\x80"
             "b",
             "B", 1},
        Case{"empty", "", "", 0}, Case{"spaces only", "   \t ", "", 0},
        Case{"controls only", "\n\x01\x7F", "", 0},
        Case{"invisible marks only", "\xE2\x80\x8D\xE2\x80\x8B\xEF\xB8\x8F", "", 0},
        Case{"invalid bytes only", "\xFF\xC3", "", 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return TestName(param.param.what); });

// Only a trailing space depends on the editing state. Leading spaces go in both modes, so a field
// with nothing but spaces shows as empty.
TEST(PlayerNameTyping, KeepsTheSpaceBeforeTheNextWordUntilTheEditEnds) {
    const struct {
        const char* typed;
        const char* shown;  // while typing
        const char* name;   // once the edit ends
    } cases[] = {
        {"jo ", "JO ", "JO"},
        {"  jo", "JO", "JO"},
        {"   ", "", ""},
        {"abcdefghijkl m", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},  // the cap holds while typing too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The fourth row is the same in both modes: twelve letters fill the cap, so the space and
        // the m after them never get in.
        EXPECT_EQ(PlayerName::Clean(c.typed, 12, PlayerName::Editing::InProgress), c.shown);
        EXPECT_EQ(PlayerName::Clean(c.typed, 12), c.name);
    }
}

TEST(PlayerNameCap, ComesFromTheConfigurationAndIsAtLeastOne) {
    const struct {
        // Raw JSON text pasted into the file, so the quoted row puts a string where a number
        // belongs.
        const char* value;
        int expected;
        bool logged;
    } cases[] = {
        {"20", 20, false}, {"1", 1, false}, {"0", 12, true}, {"-4", 12, true}, {"\"long\"", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        testsupport::ScratchFolder folder;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFromFile opens it.
        std::ofstream(folder.path() / "config.json")
            << "{\"game\": {\"playerNameMaxLength\": " << c.value << "}}";
        engine::LogCapture log;
        Vantor::GameConfig config;
        // A bad cap does not make the load fail: 0, -4 and a string each log an error and leave
        // 12, while the load still returns true.
        EXPECT_TRUE(config.LoadFromFile(folder.path() / "config.json"));
        EXPECT_EQ(config.game.playerNameMaxLength, c.expected);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "playerNameMaxLength"), c.logged)
            << log.Diagnostics();
    }
    // Ties the shipped file to the constant in code; changing one without the other fails here.
    Vantor::GameConfig authored;
    ASSERT_TRUE(authored.LoadFromFile(std::string(CORNHOLE_CONTENT_DIR) + "/game_config.json"));
    EXPECT_EQ(authored.game.playerNameMaxLength, PlayerName::kDefaultMaxCharacters);
}

}  // namespace
