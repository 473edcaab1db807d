// The start-up content check on the shipped content and on a table of broken
// contents: each fault is one logged error and a repair the game can play with.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/ContentCheck.h"
#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace Vantor;

// Runs ContentCheck::Run on the shipped content and on copies damaged in one known way each. For a
// damaged copy it expects one returned problem, one logged error, a repair in place and a second
// run that finds nothing. Another test checks that pointers to catalogue items still lead to the
// right item after the check has added one. The last test boots the game without a levels file to
// show that the check is part of start-up.
const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

// A fresh, complete set of the shipped content. The tests damage it freely, since the files on
// disk are not touched.
struct Content {
    GameConfig config;
    std::unique_ptr<GameAssets> assets = std::make_unique<GameAssets>();
    Content() {
        // Lives only as long as the constructor, so messages from these loads are not in the
        // capture a test opens afterwards.
        LogCapture quiet;
        config.LoadFromFile(kContent / "game_config.json");
        assets->LoadFromFile(kContent / "catalogue.json");
        assets->LoadLevelsFromFile(kContent / "levels.json");
    }
};

// Tells whether an opponent's throw can be drawn from each row: the right number of rows, four
// weights in each, none negative and a sum above zero. {0, 0, 0, 1} passes, {0, 0, 0, 0} does not.
bool PlayableDifficulties(const GameConfig& config) {
    const auto& rows = config.game.DifficultyDatasArray;
    if (rows.size() != ContentCheck::kDifficultyCount) return false;
    for (const auto& row : rows) {
        if (row.throwChance.size() != 4) return false;
        int sum = 0;
        for (int w : row.throwChance) {
            // The sum alone would not do: {-10, 20, 0, 0} adds up to 10 and would pass.
            if (w < 0) return false;
            sum += w;
        }
        if (sum <= 0) return false;
    }
    return true;
}

TEST(ContentCheck, TheShippedContentHoldsEverything) {
    Content content;
    LogCapture log;
    EXPECT_TRUE(ContentCheck::Run(content.config, *content.assets).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// One way to damage the content and what must come of it. breakIt changes a fresh Content before
// the check, and repaired looks at the same object after it.
struct Broken {
    const char* what;
    std::function<void(Content&)> breakIt;
    const char* fragment;  // in the one problem reported
    std::function<bool(const Content&)> repaired;
};

// Each case must cause exactly one problem, so the damage must not upset a second rule of the
// check on the way.
TEST(ContentCheck, EachBrokenContentIsReportedAndRepaired) {
    const Broken cases[] = {
        {"seven difficulties", [](Content& c) { c.config.game.DifficultyDatasArray.pop_back(); },
         "8) expected",
         [](const Content& c) {
             const auto& rows = c.config.game.DifficultyDatasArray;
             // The missing eighth row takes the weights of the seventh. The shape is tested first,
             // so rows[7] is read only when eight rows exist.
             return PlayableDifficulties(c.config) && rows[7].throwChance == rows[6].throwChance;
         }},
        {"nine difficulties",
         [](Content& c) {
             c.config.game.DifficultyDatasArray.push_back({{1, 1, 1, 1}});
         },
         "extra rows dropped", [](const Content& c) { return PlayableDifficulties(c.config); }},
        {"no difficulties", [](Content& c) { c.config.game.DifficultyDatasArray.clear(); }, "0 rows",
         [](const Content& c) {
             // With no row left to copy, each one gets four equal weights; row 3 is looked at as a
             // sample.
             return PlayableDifficulties(c.config) && c.config.game.DifficultyDatasArray[3].throwChance ==
                                                          std::vector<std::int32_t>{25, 25, 25, 25};
         }},
        {"a row of zeros",
         [](Content& c) {
             c.config.game.DifficultyDatasArray[2] = {{0, 0, 0, 0}};
         },
         "row 2",
         [](const Content& c) {
             const auto& rows = c.config.game.DifficultyDatasArray;
             // A bad row in the middle takes the weights of the row before it, here row 1.
             return PlayableDifficulties(c.config) && rows[2].throwChance == rows[1].throwChance;
         }},
        {"a row of three weights",
         [](Content& c) {
             c.config.game.DifficultyDatasArray[0] = {{10, 10, 10}};
         },
         "row 0",
         [](const Content& c) {
             // Row 0 has no row before it to copy, so it falls back to equal weights.
             return c.config.game.DifficultyDatasArray[0].throwChance ==
                    std::vector<std::int32_t>{25, 25, 25, 25};
         }},
        {"a distance without a score", [](Content& c) { c.config.game.scoreDistanceArray.push_back(2.0f); },
         "both cut to",
         [](const Content& c) {
             const auto& game = c.config.game;
             // The added 2.0 has no score to go with it. Both arrays end at the same length, and
             // the last distance must be one that was there before.
             return game.scoreDistanceArray.size() == game.scoreArray.size() &&
                    game.scoreDistanceArray.back() != 2.0f;
         }},
        {"scores without distances", [](Content& c) { c.config.game.scoreDistanceArray.resize(2); },
         "both cut to 2",
         [](const Content& c) {
             // Here the distances are the shorter side: two are left, so the scores are cut to
             // their first two, 10 and 5.
             return c.config.game.scoreArray == std::vector<std::int32_t>{10, 5} &&
                    c.config.game.scoreDistanceArray.size() == 2;
         }},
        {"one character", [](Content& c) { c.assets->unlockableCharacterScriptableArray.resize(1); },
         "2 characters",
         [](const Content& c) { return c.assets->unlockableCharacterScriptableArray.size() == 2; }},
        {"no effects", [](Content& c) { c.assets->unlockableFxScriptableArray.clear(); }, "2 effects",
         [](const Content& c) {
             const auto& fx = c.assets->unlockableFxScriptableArray;
             // Both effects are made by the check, since the list was emptied: the first must
             // carry the right content type, and the second must be claimed by RV.
             return fx.size() == 2 && fx[0].contentType == UnlockableContentType::FX &&
                    fx[1].claimType == ClaimType::RV;
         }},
        {"no bags", [](Content& c) { c.assets->unlockableBagScriptableArray.clear(); }, "1 bags",
         [](const Content& c) { return c.assets->unlockableBagScriptableArray.size() == 1; }},
        {"no boards", [](Content& c) { c.assets->unlockableBoardScriptableArray.clear(); }, "1 boards",
         [](const Content& c) { return c.assets->unlockableBoardScriptableArray.size() == 1; }},
        {"no classic levels", [](Content& c) { c.assets->classicLevels.clear(); }, "classicLevels is empty",
         [](const Content& c) {
             // An empty list is filled from the other one, so the sizes and the first names agree.
             return c.assets->classicLevels.size() == c.assets->alternativeLevels.size() &&
                    c.assets->classicLevels[0].name == c.assets->alternativeLevels[0].name;
         }},
        {"no alternative levels", [](Content& c) { c.assets->alternativeLevels.clear(); },
         "alternativeLevels is empty",
         [](const Content& c) {
             return c.assets->alternativeLevels.size() == c.assets->classicLevels.size();
         }},
        {"no levels at all",
         [](Content& c) {
             c.assets->classicLevels.clear();
             c.assets->alternativeLevels.clear();
         },
         "both level lists are empty",
         [](const Content& c) {
             // With nothing to copy from, each list gets one level made by the check.
             return c.assets->classicLevels.size() == 1 && c.assets->alternativeLevels.size() == 1 &&
                    c.assets->classicLevels[0].m_levelType == LevelType::ClassicLevel;
         }},
        {"one federation", [](Content& c) { c.assets->federationInfos.resize(1); }, "2 federations",
         [](const Content& c) {
             // The federation added by the check must have a name, not just fill the slot.
             return c.assets->federationInfos.size() == 2 && !c.assets->federationInfos[1].name.empty();
         }},
        {"no nations", [](Content& c) { c.assets->nationInfos.clear(); }, "2 nations",
         [](const Content& c) { return c.assets->nationInfos.size() == 2; }},
    };
    for (const Broken& c : cases) {
        // Built anew for each case, so the damage and repairs of one do not reach the next.
        Content content;
        c.breakIt(content);
        LogCapture log;
        const auto problems = ContentCheck::Run(content.config, *content.assets);
        // Fatal, because problems[0] is read next. A failure here also ends the loop, and the
        // remaining cases do not run.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << c.what << ": " << problems[0];
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << c.what;
        // Looks at the content itself, since a reported problem does not prove that anything was
        // mended.
        EXPECT_TRUE(c.repaired(content)) << c.what;
        // Repaired content passes a second check.
        LogCapture again;
        EXPECT_TRUE(ContentCheck::Run(content.config, *content.assets).empty()) << c.what;
    }
}

TEST(ContentCheck, AddedItemsKeepEveryListPointingAtTheRightItem) {
    // One character only, referred to from a list and as a federation's prize:
    // the check adds a second character, the catalogue grows (and moves), and
    // every reference must follow it.
    Content content;
    GameAssets& assets = *content.assets;
    UnlockableContentScriptable only;
    only.name = "Solo";
    only.contentType = UnlockableContentType::CHARACTER;
    assets.unlockableCharacterScriptableArray = {only};
    // Taken after the assignment above, so that it points at the element inside the catalogue and
    // not at the local copy.
    auto* solo = &assets.unlockableCharacterScriptableArray[0];
    for (auto* list :
         {&assets.onWeeklyVIPUnlockableContentScriptableArray, &assets.gameWonMissionUnlockableContentArray,
          &assets.onVIPBoughtUnlockableContentScriptableArray}) {
        std::erase_if(*list,
                      [](const auto* item) { return item->contentType == UnlockableContentType::CHARACTER; });
    }
    for (auto& f : assets.federationInfos)
        if (f.unlockableContent && f.unlockableContent->contentType == UnlockableContentType::CHARACTER)
            f.unlockableContent = nullptr;
    // Added at the end, so that back() finds this entry again after the check.
    assets.gameWonMissionUnlockableContentArray.push_back(solo);
    // The win ladder keeps one goal per reward left, so the missing character is the one problem.
    content.config.game.gameWonMissionGoalArray.resize(assets.gameWonMissionUnlockableContentArray.size());
    assets.federationInfos[0].unlockableContent = solo;
    // Kept as names, because an entry may lead to the same item at a new address after the check.
    std::vector<std::string> weeklyBefore;
    for (const auto* item : assets.onWeeklyVIPUnlockableContentScriptableArray)
        weeklyBefore.push_back(item->name);

    LogCapture log;
    // The return value is the list of problems; the one expected is the missing second character.
    ASSERT_EQ(ContentCheck::Run(content.config, assets).size(), 1u);
    ASSERT_EQ(assets.unlockableCharacterScriptableArray.size(), 2u);
    // The address is taken again because growing the array can move its items. From here on, solo
    // may point at freed memory and must not be read.
    const auto* moved = &assets.unlockableCharacterScriptableArray[0];
    EXPECT_EQ(assets.gameWonMissionUnlockableContentArray.back(), moved);
    EXPECT_EQ(assets.federationInfos[0].unlockableContent, moved);
    // Shows that the first place still holds the original character, so the added one went in
    // after it.
    EXPECT_EQ(moved->name, "Solo");
    std::vector<std::string> weeklyAfter;
    for (const auto* item : assets.onWeeklyVIPUnlockableContentScriptableArray)
        weeklyAfter.push_back(item->name);
    // Same names in the same order: the weekly list lost nothing and no entry slipped to another
    // item.
    EXPECT_EQ(weeklyAfter, weeklyBefore);
}

TEST(ContentCheck, RunsAtStartUpSoTheGamePlaysOnWithoutALevelsFile) {
    // Two separate folders: one for the data the game writes, one for the content it reads.
    testsupport::ScratchFolder data, content;
    // Works on a full copy, so that removing the levels file does not touch the shipped content.
    std::filesystem::copy(kContent, content.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(content.path() / "levels.json");

    // Opened before Boot, because the error is logged while the game starts.
    LogCapture log;
    coretest::GameHarness game(data.path(), {}, content.path());
    game.Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ContentCheck - both level lists are empty"));
    const GameAssets& assets = ApplicationManager::assets();
    // Fatal, since the next line reads the first level.
    ASSERT_EQ(assets.levels().size(), 1u);
    // The level made by the check is set in the backyard.
    EXPECT_EQ(assets.levels()[0].environment, EnvironmentKind::Backyard);
    EXPECT_EQ(game.runtime().activeScene(), 1) << "the main scene is up";
    game.Quit();
}

}  // namespace
}  // namespace content_tests
