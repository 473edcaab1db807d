// The level lists: the shipped content/levels.json, the list the gameplay
// type selects, and how faulty entries are reported and survived.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "engine/core/Log.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using services_tests::ScratchFolder;
using services_tests::WriteText;
using namespace Vantor;

const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

TEST(ShippedLevels, LoadCleanlyWithVariedEnvironmentsAndValidAtmospheres) {
    GameAssets assets;
    // The capture must be in place before the load. A true result alone does not show a clean
    // file, since a file with broken entries also loads with true; the empty diagnostics do.
    LogCapture log;
    ASSERT_TRUE(assets.LoadLevelsFromFile(kContent / "levels.json"));
    EXPECT_EQ(log.Diagnostics(), "");

    // An ASSERT, because front() further down has undefined behaviour on an empty vector.
    ASSERT_GE(assets.classicLevels.size(), 10u);
    EXPECT_FALSE(assets.alternativeLevels.empty());
    std::set<EnvironmentKind> environments;
    int classicMatches = 0;
    for (const auto* list : {&assets.classicLevels, &assets.alternativeLevels}) {
        for (const LevelTemplate& level : *list) {
            SCOPED_TRACE(level.name);
            EXPECT_FALSE(level.name.empty());
            EXPECT_NE(level.m_levelType, LevelType::TournamentLevel) << "tournaments have their own template";
            EXPECT_LT(level.m_fogRange.x, level.m_fogRange.y);
            EXPECT_GE(level.m_fogRange.x, 8.0f) << "fog must not swallow the board";
            // Distant objects fade towards the fog colour, so a colour other than the horizon's
            // would make them stand out against the sky.
            EXPECT_EQ(level.fogColor(), level.m_skyBoxMaterial.horizonColor);
            if (level.m_levelType == LevelType::MoneyBonusLevel) {
                EXPECT_FALSE(level.money.empty()) << "a bonus course needs money on it";
            } else {
                EXPECT_TRUE(level.money.empty());
            }
        }
    }
    // This pass leaves out the alternative list, so an environment found only there does not count
    // towards the five. Bonus courses count for the environments but not for the matches.
    for (const LevelTemplate& level : assets.classicLevels) {
        environments.insert(level.environment);
        if (level.m_levelType == LevelType::ClassicLevel) ++classicMatches;
    }
    EXPECT_EQ(environments.size(), 5u) << "every environment is played in the classic list";
    EXPECT_GE(classicMatches, 10);
    EXPECT_EQ(assets.classicLevels.front().m_levelType, LevelType::ClassicLevel)
        << "the first level is a match";
}

// Money bonus courses come about every fifth level: the fifth of each block of
// five in the classic list and at least the first block's fifth in the other;
// the first four levels are matches. Over both lists there are at least four
// bonus courses in different environments, one on the three-holes board, and
// a distance-scored match.
TEST(ShippedLevels, PlaceBonusCoursesAboutEveryFifthLevel) {
    GameAssets assets;
    ASSERT_TRUE(assets.LoadLevelsFromFile(kContent / "levels.json"));
    // Answers false past the end of the list. A short list therefore fails an expectation instead
    // of being read out of bounds, and a caller may ask about i + 1 on the last level.
    auto isBonus = [](const std::vector<LevelTemplate>& list, std::size_t i) {
        return i < list.size() && list[i].m_levelType == LevelType::MoneyBonusLevel;
    };
    // Indices count from zero: 0 to 3 are the first four levels, 4 is the fifth, and 9 is the
    // fifth of the second block.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(assets.classicLevels[i].m_levelType, LevelType::ClassicLevel) << "classic " << i;
    EXPECT_TRUE(isBonus(assets.classicLevels, 4));
    EXPECT_TRUE(isBonus(assets.classicLevels, 9));
    EXPECT_TRUE(isBonus(assets.alternativeLevels, 4));
    for (const auto* list : {&assets.classicLevels, &assets.alternativeLevels})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (isBonus(*list, i)) {
                EXPECT_FALSE(isBonus(*list, i + 1)) << "two bonus courses in a row at " << i;
            }

    std::set<std::string> courses;
    std::set<EnvironmentKind> environments;
    int threeHoles = 0, distance = 0;
    for (const auto* list : {&assets.classicLevels, &assets.alternativeLevels}) {
        for (const LevelTemplate& level : *list) {
            // Counted before the continue below, which skips every level that is not a bonus
            // course and so would skip the distance matches too.
            if (level.m_levelType == LevelType::DistanceScoreLevel) ++distance;
            if (level.m_levelType != LevelType::MoneyBonusLevel) continue;
            // The sets hold distinct values: two courses with the same name count once, as do two
            // courses in the same environment.
            courses.insert(level.name);
            environments.insert(level.environment);
            if (level.board == BoardKind::ThreeHoles) ++threeHoles;
        }
    }
    EXPECT_GE(courses.size(), 4u);
    EXPECT_GE(environments.size(), 4u);
    EXPECT_GE(threeHoles, 1);
    EXPECT_GE(distance, 1);
    EXPECT_EQ(assets.tournamentLevel.m_levelType, LevelType::TournamentLevel);
    EXPECT_EQ(assets.tournamentLevel.environment, EnvironmentKind::Stadium);
}

// Compares addresses, not contents: levels() has to return the member list itself, and a copy with
// equal levels would fail. The lists are filled by hand, so no file is involved.
TEST(LevelList, FollowsTheGameplayType) {
    GameAssets assets;
    assets.classicLevels = {DefaultTemplate(EnvironmentKind::Backyard)};
    assets.alternativeLevels = {DefaultTemplate(EnvironmentKind::Beach),
                                DefaultTemplate(EnvironmentKind::Park)};
    struct Case {
        std::int32_t gameplayType;
        const std::vector<LevelTemplate>* expected;
    };
    // Only 0 selects the classic list. The values 2 and -1 show that any other number tried here,
    // even a negative one, falls to the alternative list just as 1 does.
    const Case cases[] = {{0, &assets.classicLevels},
                          {1, &assets.alternativeLevels},
                          {2, &assets.alternativeLevels},
                          {-1, &assets.alternativeLevels}};
    for (const Case& c : cases) {
        GameConfig config;
        config.game.cohortGameplayType = c.gameplayType;
        EXPECT_EQ(&assets.levels(config), c.expected) << c.gameplayType;
    }
    EXPECT_EQ(&assets.levels(), &assets.classicLevels) << "no application running: classic";
}

// Sends JSON text through a real file, so the tests cover reading as well as parsing. GoogleTest
// builds a new fixture for each test, but within one test every Load overwrites the same
// levels.json and fills the same assets, so a later load also shows what becomes of the earlier
// result.
class LevelsFile : public ::testing::Test {
  protected:
    // The result speaks for the file as a whole: it stays true when single entries are faulty and
    // is false when the text cannot be used at all.
    bool Load(const std::string& text) {
        WriteText(folder.path() / "levels.json", text);
        return assets.LoadLevelsFromFile(folder.path() / "levels.json");
    }
    // A file holding one classic level entry.
    bool LoadEntry(const nlohmann::json& entry) {
        // The outer braces hold a string and a value, which nlohmann::json turns into an object
        // with one key. The array is spelled out with array() because a lone value in braces may
        // otherwise be taken as that value and not as a list of one.
        return Load(nlohmann::json{{"classicLevels", nlohmann::json::array({entry})}}.dump());
    }
    ScratchFolder folder;
    GameAssets assets;
};

TEST_F(LevelsFile, ReadsEveryFieldOfAnEntry) {
    LogCapture log;
    // The level type has to be MoneyBonusLevel here: on a match, both "board": "ThreeHoles" and
    // "money" draw a warning, and the check for an empty log would fail.
    ASSERT_TRUE(LoadEntry(nlohmann::json::parse(R"({
        "name": "Bonus", "levelType": "MoneyBonusLevel", "environment": "night", "variant": 7,
        "fogRange": {"x": 12, "y": 40}, "sky": {"top": "#102030", "horizon": "#405060"},
        "boardPosition": {"x": 0.5, "z": 9}, "spawnPosition": {"x": 0, "y": 1.2, "z": 0.4},
        "view": {"eye": {"x": 0, "y": 1.7, "z": -1}, "lookAt": {"x": 0, "y": 0, "z": 9}, "fieldOfView": 45},
        "boardZones": "Bands", "board": "ThreeHoles",
        "money": [{"kind": "BigCoin", "position": {"x": 1, "y": 1.5, "z": 5}, "value": 25}]})")));
    EXPECT_EQ(log.Diagnostics(), "");
    ASSERT_EQ(assets.classicLevels.size(), 1u);
    const LevelTemplate& level = assets.classicLevels[0];
    EXPECT_EQ(level.name, "Bonus");
    EXPECT_EQ(level.levelType(), LevelType::MoneyBonusLevel);
    EXPECT_EQ(level.environment, EnvironmentKind::Night);
    EXPECT_EQ(level.variant, 7);
    EXPECT_EQ(level.m_fogRange, glm::vec2(12.0f, 40.0f));
    // Green is the middle pair of #102030, so 0x20 = 32 gives 32/255, about 0.125. Blue is the
    // last pair of #405060, so 0x60 = 96 gives about 0.376. Picking different channels of the two
    // colours catches a swapped byte order, and the plain division shows that no gamma curve is
    // applied.
    EXPECT_NEAR(level.m_skyBoxMaterial.topColor.g, 0x20 / 255.0f, 1e-6f);
    EXPECT_NEAR(level.m_skyBoxMaterial.horizonColor.b, 0x60 / 255.0f, 1e-6f);
    EXPECT_EQ(level.boardPosition, glm::vec3(0.5f, 0.0f, 9.0f)) << "absent components keep the default";
    EXPECT_EQ(level.spawnPosition, glm::vec3(0.0f, 1.2f, 0.4f));
    EXPECT_EQ(level.view.eye, glm::vec3(0.0f, 1.7f, -1.0f));
    EXPECT_EQ(level.view.lookAt, glm::vec3(0.0f, 0.0f, 9.0f));
    EXPECT_FLOAT_EQ(level.view.fieldOfView, 45.0f);
    EXPECT_EQ(level.boardZones, BoardZoneLayout::Bands);
    EXPECT_EQ(level.board, BoardKind::ThreeHoles);
    ASSERT_EQ(level.money.size(), 1u);
    EXPECT_EQ(level.money[0].kind, MoneyPlacement::Kind::BigCoin);
    EXPECT_EQ(level.money[0].position, glm::vec3(1.0f, 1.5f, 5.0f));
    EXPECT_FLOAT_EQ(level.money[0].value, 25.0f);
}

// A broken entry: what is logged, and what the level holds afterwards.
struct Broken {
    const char* what;
    // JSON text of one list element, which LoadEntry wraps into a file. It must parse, but it need
    // not be an object.
    const char* entry;
    bool kept;             // the entry still gives a level
    LogLevel level;        // of the one diagnostic expected
    const char* fragment;  // found in it
    // A plain function pointer, so only lambdas without captures fit. It is called only for
    // entries that are kept.
    bool (*check)(const LevelTemplate&);
};

// For cases where the log and the number of levels already say enough. With it every row has a
// callable check, and the loop needs no test for null.
bool Anything(const LevelTemplate&) {
    return true;
}

// All cases load into the same assets one after another, so the expected size of 0 or 1 also
// proves that each load replaces the list instead of adding to it.
TEST_F(LevelsFile, BrokenEntriesAreReportedAndSurvived) {
    const LevelTemplate backyard = DefaultTemplate(EnvironmentKind::Backyard);
    // Static because the checks in the table cannot capture, yet may use variables of static
    // storage. They are assigned in separate statements so that they are set afresh whenever the
    // test body runs again.
    static glm::vec2 defaultFog;
    static SkyBoxMaterial defaultSky;
    defaultFog = backyard.m_fogRange;
    defaultSky = backyard.m_skyBoxMaterial;
    // In this table an entry is lost only when it is not an object or names no known environment.
    // Any other fault costs just the faulty part, and the level keeps its default there. Unusable
    // values are errors, while well-formed input that has no effect on the level is a warning.
    const Broken cases[] = {
        {"not an object", R"(42)", false, LogLevel::Error, "must be an object", Anything},
        {"no environment", R"({"name": "A"})", false, LogLevel::Error, "environment", Anything},
        {"unknown environment", R"({"environment": "moon"})", false, LogLevel::Error, "environment",
         Anything},
        {"fog backwards", R"({"environment": "backyard", "fogRange": {"x": 50, "y": 10}})", true,
         LogLevel::Error, "fogRange", [](const LevelTemplate& l) { return l.m_fogRange == defaultFog; }},
        {"fog not numbers", R"({"environment": "backyard", "fogRange": {"x": "near", "y": 10}})", true,
         LogLevel::Error, "fogRange", [](const LevelTemplate& l) { return l.m_fogRange == defaultFog; }},
        {"sky colour", R"({"environment": "backyard", "sky": {"top": "blue", "horizon": "#FFFFFF"}})", true,
         LogLevel::Error, "sky.top",
         [](const LevelTemplate& l) {
             // The two colours fall back separately: the unreadable top keeps its default while
             // the valid #FFFFFF beside it still becomes the horizon, 1.0 in each channel.
             return l.m_skyBoxMaterial.topColor == defaultSky.topColor &&
                    l.m_skyBoxMaterial.horizonColor == glm::vec3(1.0f);
         }},
        {"level type", R"({"environment": "backyard", "levelType": "Boss"})", true, LogLevel::Error,
         "levelType", [](const LevelTemplate& l) { return l.m_levelType == LevelType::ClassicLevel; }},
        {"zones", R"({"environment": "backyard", "boardZones": "Rings"})", true, LogLevel::Error,
         "boardZones", [](const LevelTemplate& l) { return l.boardZones == BoardZoneLayout::Standard; }},
        {"board kind", R"({"environment": "backyard", "levelType": "MoneyBonusLevel", "board": "Round"})",
         true, LogLevel::Error, "board must be one of Standard, ThreeHoles",
         [](const LevelTemplate& l) { return l.board == BoardKind::Standard; }},
        {"three holes on a match", R"({"environment": "backyard", "board": "ThreeHoles"})", true,
         LogLevel::Warning, "only used by MoneyBonusLevel",
         [](const LevelTemplate& l) { return l.board == BoardKind::Standard; }},
        {"board position", R"({"environment": "backyard", "boardPosition": {"z": "far"}})", true,
         LogLevel::Error, "boardPosition",
         [](const LevelTemplate& l) { return l.boardPosition.z == kStandardBoardZ; }},
        {"view looking at itself",
         R"({"environment": "backyard", "view": {"eye": {"x": 0, "y": 1, "z": 0}, "lookAt": {"x": 0, "y": 1, "z": 0}}})",
         true, LogLevel::Error, "view",
         [](const LevelTemplate& l) { return l.view.eye == ThrowerView{}.eye; }},
        {"money without value",
         R"({"environment": "backyard", "levelType": "MoneyBonusLevel", "money": [{"kind": "Coin", "position": {"x": 0}},
            {"kind": "Hole", "position": {"z": 9}, "value": 50}]})",
         true, LogLevel::Error, "money[0]",
         [](const LevelTemplate& l) {
             // The coin lacks a value and is dropped alone; the hole after it stays and moves to
             // index 0. The message names money[0], the position in the file, not in the resulting
             // list.
             return l.money.size() == 1 && l.money[0].kind == MoneyPlacement::Kind::Hole;
         }},
        {"money on a match",
         R"({"environment": "backyard", "money": [{"kind": "Coin", "position": {"x": 0}, "value": 1}]})",
         true, LogLevel::Warning, "only used by MoneyBonusLevel", Anything},
        {"negative variant", R"({"environment": "backyard", "variant": -3})", true, LogLevel::Error,
         "variant", [](const LevelTemplate& l) { return l.variant == 0; }},
        {"unknown key", R"({"environment": "backyard", "fog": 3})", true, LogLevel::Warning, "unknown key",
         Anything},
    };
    for (const Broken& c : cases) {
        // A new capture for each case, so that the count of one below does not include messages
        // from earlier rows.
        LogCapture log;
        ASSERT_TRUE(LoadEntry(nlohmann::json::parse(c.entry))) << c.what;
        EXPECT_EQ(assets.classicLevels.size(), c.kept ? 1u : 0u) << c.what;
        // Exactly one message: a fault must not set off follow-up complaints. An ASSERT, since
        // entries()[0] is read next.
        ASSERT_EQ(log.entries().size(), 1u) << c.what << ":\n" << log.Diagnostics();
        EXPECT_EQ(log.entries()[0].level, c.level) << c.what;
        EXPECT_NE(log.entries()[0].text.find(c.fragment), std::string::npos)
            << c.what << ": " << log.entries()[0].text;
        // The size check above does not stop the test, so the list can still be empty here even
        // when a level was expected.
        if (c.kept && !assets.classicLevels.empty()) {
            EXPECT_TRUE(c.check(assets.classicLevels[0])) << c.what;
        }
    }
}

TEST_F(LevelsFile, AnUnusableFileLeavesTheListsEmpty) {
    // Three ways to be unusable: no text at all, valid JSON whose top level is an array, and an
    // object cut off in the middle.
    const char* files[] = {"", "[1, 2]", "{\"classicLevels\": "};
    for (const char* text : files) {
        // Filled before each load, so the list found empty afterwards shows that a failed load
        // clears old levels and does not merely add none.
        assets.classicLevels = {DefaultTemplate(EnvironmentKind::Park)};
        LogCapture log;
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_TRUE(assets.classicLevels.empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no levels loaded")) << text;
    }
    LogCapture log;
    EXPECT_FALSE(assets.LoadLevelsFromFile(folder.path() / "missing.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
}

TEST_F(LevelsFile, TheTournamentLevelIsAlwaysATournament) {
    LogCapture log;
    // The wrong level type is overruled and logged as an error, but the rest of the entry still
    // counts, as variant 3 shows.
    ASSERT_TRUE(Load(
        R"({"tournamentLevel": {"environment": "stadium", "levelType": "ClassicLevel", "variant": 3}})"));
    EXPECT_EQ(assets.tournamentLevel.m_levelType, LevelType::TournamentLevel);
    EXPECT_EQ(assets.tournamentLevel.variant, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tournamentLevel"));

    // An empty list is still a usable file, so this load succeeds, unlike the texts in the test
    // above.
    ASSERT_TRUE(Load(R"({"classicLevels": []})"));
    EXPECT_EQ(assets.tournamentLevel.m_levelType, LevelType::TournamentLevel)
        << "absent: the default stadium";
    EXPECT_EQ(assets.tournamentLevel.environment, EnvironmentKind::Stadium);
}

}  // namespace
}  // namespace content_tests
