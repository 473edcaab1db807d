/*
 * Writes config texts to a scratch folder, loads them with GameConfig::LoadFromFile and checks the
 * fields and the log. The tests separate three outcomes: an unusable file makes the load return
 * false, a bad field is logged and keeps its default while the load succeeds, and arrays with
 * length rules are repaired. Missing difficulty rows are themselves an error, so texts that test
 * something else carry eight good rows to keep that message out of the log. Tests that go through
 * a table use a new GameConfig for each row, so no value carries over.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/GameConfig.h"
#include "engine/core/Log.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using services_tests::ScratchFolder;
using services_tests::WriteText;
using Vantor::GameConfig;

// Eight valid rows, the number the loader wants, so they cause no repair. The first chance counts
// from 1 to 8, which lets a check tell which row it has read.
constexpr const char* kEightRows = R"([
    {"throwChance": [1, 0, 0, 0]}, {"throwChance": [2, 0, 0, 0]}, {"throwChance": [3, 0, 0, 0]},
    {"throwChance": [4, 0, 0, 0]}, {"throwChance": [5, 0, 0, 0]}, {"throwChance": [6, 0, 0, 0]},
    {"throwChance": [7, 0, 0, 0]}, {"throwChance": [8, 0, 0, 0]}])";

class GameConfigLoadTest : public ::testing::Test {
  protected:
    bool Load(const std::string& text) {
        WriteText(folder.path() / "config.json", text);
        return config.LoadFromFile(folder.path() / "config.json");
    }
    // Wraps extra fields of the "game" section around the good rows. An empty argument must add no
    // comma, because a trailing one would make the JSON invalid.
    static std::string WithRows(const std::string& gameFields) {
        return R"({"game": {"DifficultyDatasArray": )" + std::string(kEightRows) +
               (gameFields.empty() ? "" : ", " + gameFields) + "}}";
    }

    ScratchFolder folder;
    GameConfig config;
};

TEST_F(GameConfigLoadTest, ReadsNestedFieldsByName) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({
        "application": {"version": "2.3", "targetFrameRate": 30, "enableAds": true},
        "game": {"searchDelayRnd": {"x": 1.5, "y": 3.5}, "nationsZoomOffsets": [{"x": 1, "y": -2}],
                 "nationsZoomLvls": [1, 1.5], "softCurrencyGain": 50, "tournamentCoolDown": 3600,
                 "vipDailyMoneyBonus": 5000000000, "gameWonMissionGoalArray": [1, 3, 5],
                 "CrossPromo": "0", "DifficultyDatasArray": )" +
                     std::string(kEightRows) + "}}"));
    // Also shows that every key in the text is known, as an unknown one would leave a warning.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(config.application.version, "2.3");
    EXPECT_EQ(config.application.targetFrameRate, 30);
    EXPECT_TRUE(config.application.enableAds);
    EXPECT_FLOAT_EQ(config.game.searchDelayRnd.x, 1.5f);
    EXPECT_FLOAT_EQ(config.game.searchDelayRnd.y, 3.5f);
    ASSERT_EQ(config.game.nationsZoomOffsets.size(), 1u);
    EXPECT_FLOAT_EQ(config.game.nationsZoomOffsets[0].y, -2.0f);
    EXPECT_EQ(config.game.nationsZoomLvls, (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(config.game.softCurrencyGain, 50);
    EXPECT_EQ(config.game.tournamentCoolDown, 3600u);
    // Larger than 4294967295, the 32-bit unsigned maximum, so this fails if the value is narrowed
    // on the way.
    EXPECT_EQ(config.game.vipDailyMoneyBonus, 5000000000u);
    EXPECT_EQ(config.game.gameWonMissionGoalArray, (std::vector<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(config.game.CrossPromo, "0");
    // Index 7 is the last of the eight rows, whose first chance is 8.
    EXPECT_EQ(config.game.DifficultyDatasArray[7].throwChance, (std::vector<std::int32_t>{8, 0, 0, 0}));
    // Absent fields keep their defaults.
    EXPECT_EQ(config.application.splashScreenDuration, 0);
    EXPECT_EQ(config.game.firstBuyPrice, 100);
    EXPECT_FLOAT_EQ(config.game.baseWorldRankIncrementValue, 0.16f);
}

TEST_F(GameConfigLoadTest, WrongTypeIsLoggedByNameAndKeepsTheDefault) {
    // Near misses as well as plainly wrong types: 2.5 is not whole, 4294967296 is 2^32 and too
    // large for 32 bits, -1 does not suit an unsigned field, and a vector without y is incomplete.
    // Numbers are not taken as booleans or strings, nor the other way round.
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"letWinCount", "\"3\""},
        {"letWinCount", "2.5"},
        {"letWinCount", "4294967296"},
        {"tournamentCoolDown", "-1"},
        {"fadeTransitionDuration", "true"},
        {"searchDelayRnd", "[1, 2]"},
        {"searchDelayRnd", R"({"x": 1})"},
        {"nationsZoomLvls", "[1, \"2\"]"},
        {"gameWonMissionGoalArray", "5"},
        {"showCrossPromo", "1"},
        {"CrossPromo", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        GameConfig fresh;
        const GameConfig defaults;
        WriteText(folder.path() / "config.json", WithRows(std::string("\"") + c.field + "\": " + c.value));
        LogCapture log;
        // A wrong field does not fail the load; it shows only in the log.
        EXPECT_TRUE(fresh.LoadFromFile(folder.path() / "config.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("game.") + c.field));
        // All the fields are checked after every case, not just the one named, so a bad value that
        // spills into another field is noticed too.
        EXPECT_EQ(fresh.game.letWinCount, defaults.game.letWinCount);
        EXPECT_EQ(fresh.game.tournamentCoolDown, defaults.game.tournamentCoolDown);
        EXPECT_EQ(fresh.game.fadeTransitionDuration, defaults.game.fadeTransitionDuration);
        EXPECT_EQ(fresh.game.searchDelayRnd, defaults.game.searchDelayRnd);
        // One bad element rejects the whole array: [1, "2"] does not leave a list with just the 1.
        EXPECT_TRUE(fresh.game.nationsZoomLvls.empty());
        EXPECT_TRUE(fresh.game.gameWonMissionGoalArray.empty());
        EXPECT_FALSE(fresh.game.showCrossPromo);
        EXPECT_TRUE(fresh.game.CrossPromo.empty());
    }
}

TEST_F(GameConfigLoadTest, UnknownFieldsAndBadSectionsAreReported) {
    LogCapture log;
    // The section "application" is a number, yet "game" is still read. The misspelt
    // softCurrencyGian draws a warning and is not matched to the real field, which stays 0.
    EXPECT_TRUE(Load(R"({"application": 5, "game": {"DifficultyDatasArray": )" + std::string(kEightRows) +
                     R"(, "softCurrencyGian": 50}, "extra": 1})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"application\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "game.softCurrencyGian"));
    EXPECT_EQ(config.game.softCurrencyGain, 0);
}

TEST_F(GameConfigLoadTest, UnusableFileIsLoggedAndReturnsFalse) {
    // The last two texts are valid JSON, but their top level is not an object, which counts as
    // unusable as well.
    for (const char* text : {"", "{", "[1, 2]", "null"}) {
        SCOPED_TRACE(text);
        GameConfig fresh;
        WriteText(folder.path() / "config.json", text);
        LogCapture log;
        EXPECT_FALSE(fresh.LoadFromFile(folder.path() / "config.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "config.json"));
        // The defaults survive a failed load, so the object still holds usable values.
        EXPECT_EQ(fresh.application.targetFrameRate, 60);
    }
    LogCapture log;
    // This file is never written, so it covers a failure to open rather than to parse.
    EXPECT_FALSE(config.LoadFromFile(folder.path() / "missing.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
}

TEST_F(GameConfigLoadTest, DifficultyRowsAreRepairedToEightValidRows) {
    using Rows = std::vector<std::vector<std::int32_t>>;
    // Equal chances for all four outcomes, used when no good row exists to copy from.
    const Rows even(8, {25, 25, 25, 25});
    const struct {
        const char* name;
        const char* rows;  // JSON value, or nullptr for an absent field
        Rows expected;
    } cases[] = {
        {"absent", nullptr, even},
        {"empty", "[]", even},
        {"short: padded with the last good row",
         R"([{"throwChance": [1, 2, 3, 4]}, {"throwChance": [4, 3, 2, 1]}])",
         Rows{{1, 2, 3, 4},
              {4, 3, 2, 1},
              {4, 3, 2, 1},
              {4, 3, 2, 1},
              {4, 3, 2, 1},
              {4, 3, 2, 1},
              {4, 3, 2, 1},
              {4, 3, 2, 1}}},
        {"bad rows replaced", R"([{"throwChance": [0, 0, 0, 0]}, {"throwChance": [5, 5, 5, 5]},
                                  {"throwChance": [1, -1, 1, 1]}, {"throwChance": [1, 2, 3]},
                                  {"throwChance": [9, 9, 9, 9]}, {"throwChance": [6, 6, 6, 6]},
                                  {"throwChance": [7, 7, 7, 7]}, {"throwChance": [8, 8, 8, 8]},
                                  {"throwChance": [1, 1, 1, 1]}])",
         Rows{{25, 25, 25, 25},
              {5, 5, 5, 5},
              {5, 5, 5, 5},
              {5, 5, 5, 5},
              {9, 9, 9, 9},
              {6, 6, 6, 6},
              {7, 7, 7, 7},
              {8, 8, 8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfig fresh;
        // A null pointer leaves the key out altogether, giving an empty "game" object, which is
        // different from an empty array.
        const std::string field = c.rows ? std::string(R"("DifficultyDatasArray": )") + c.rows : "";
        WriteText(folder.path() / "config.json", "{\"game\": {" + field + "}}");
        LogCapture log;
        EXPECT_TRUE(fresh.LoadFromFile(folder.path() / "config.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "DifficultyDatasArray"));
        Rows got;
        for (const auto& row : fresh.game.DifficultyDatasArray) got.push_back(row.throwChance);
        // A bad row takes the last good row before it. In the last case row 0 is all zeros with
        // nothing before it and becomes the even row; row 2 has a negative chance and row 3 only
        // three entries, so both copy the fives of row 1. The ninth row is dropped.
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(GameConfigLoadTest, DistanceScoresGoIndexForIndexAndTheLongerArrayIsCut) {
    using Floats = std::vector<float>;
    using Ints = std::vector<std::int32_t>;
    const GameConfig defaults;
    // The arrays are paired by index, so the shorter one sets the length: three distances with two
    // scores lose the 0.9. In the last row only the distances are given, as an empty array, and
    // the default scores are cut down to nothing with them.
    const struct {
        const char* name;
        const char* fields;  // inside "game"
        Floats distances;
        Ints scores;
        bool repaired;
    } cases[] = {
        {"absent: the defaults", "", defaults.game.scoreDistanceArray, defaults.game.scoreArray, false},
        {"equal lengths kept", R"("scoreDistanceArray": [0.1, 0.4], "scoreArray": [7, 2])",
         Floats{0.1f, 0.4f}, Ints{7, 2}, false},
        {"more distances", R"("scoreDistanceArray": [0.1, 0.4, 0.9], "scoreArray": [7, 2])",
         Floats{0.1f, 0.4f}, Ints{7, 2}, true},
        {"more scores", R"("scoreDistanceArray": [0.1], "scoreArray": [7, 2, 1])", Floats{0.1f}, Ints{7},
         true},
        {"no distances", R"("scoreDistanceArray": [])", Floats{}, Ints{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfig fresh;
        WriteText(folder.path() / "config.json", WithRows(c.fields));
        LogCapture log;
        EXPECT_TRUE(fresh.LoadFromFile(folder.path() / "config.json"));
        EXPECT_EQ(fresh.game.scoreDistanceArray, c.distances);
        EXPECT_EQ(fresh.game.scoreArray, c.scores);
        // Checked in both directions: a repair must be logged, and arrays of equal length must not
        // cause the message.
        EXPECT_EQ(log.Contains(LogLevel::Error, "scoreDistanceArray has"), c.repaired) << log.Diagnostics();
    }
}

}  // namespace
}  // namespace content_tests
