// The saved record keeps the player's progress through what could take it
// away, on the real game booted headless:
//   - owned and equipped items survive a run on a catalogue that is missing,
//     damaged or shortened, and come back with the good content;
//   - any saved level progression and post-game count gives a level that can
//     be started (the level choice itself is total over every value);
//   - every counter and balance of the record at its type's limit goes through
//     matches without wrapping, and play goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "base/ButtonNames.h"
#include "base/UtcClock.h"
#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/core/GameObject.h"
#include "flow/GameManager.h"
#include "match_ui/GamePanel.h"
#include "scenes/MainSceneUIManager.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using Vantor::ApplicationManager;
using Vantor::GameManager;
using Vantor::SavedDatas;
using Kind = Vantor::UnlockableContentType;

constexpr Kind kKinds[] = {Kind::BAG, Kind::BOARD, Kind::CHARACTER, Kind::FX};

template <typename T>
constexpr T Max = std::numeric_limits<T>::max();
template <typename T>
constexpr T Min = std::numeric_limits<T>::min();

void WriteSave(const fs::path& folder, const SavedDatas& record) {
    fs::create_directories(folder);
    std::ofstream out(folder / SavedDatas::FILENAME, std::ios::binary | std::ios::trunc);
    out << Vantor::SaveFile::Encode(record.ToJson());
}

std::optional<SavedDatas> ReadSave(const fs::path& folder) {
    std::ifstream in(folder / SavedDatas::FILENAME, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Vantor::SaveFile::DecodeResult file = Vantor::SaveFile::Decode(bytes);
    if (!file) return std::nullopt;
    Vantor::SavedDatasReadResult read = SavedDatas::FromJson(file.text);
    if (!read) return std::nullopt;
    return read.record;
}

const std::vector<std::int32_t>& Unlocked(const SavedDatas& r, Kind kind) {
    static const std::vector<std::int32_t> kNone;
    const SavedDatas::IndexList* list = kind == Kind::BAG         ? &r.unlockedBags
                                        : kind == Kind::BOARD     ? &r.unlockedBoards
                                        : kind == Kind::CHARACTER ? &r.unlockedCharacters
                                                                  : &r.unlockedFxs;
    return *list ? **list : kNone;
}

std::int32_t Equipped(const SavedDatas& r, Kind kind) {
    return kind == Kind::BAG         ? r.selectedBag
           : kind == Kind::BOARD     ? r.selectedBoard
           : kind == Kind::CHARACTER ? r.selectedCharacter
                                     : r.selectedFx;
}

// The start button, once the opponent is found, is what a tap would press.
bool StartTappable(coretest::GameHarness& game) {
    for (int second = 0; second < 20; ++second) {
        if (Vantor::App::AutoplayDriver::FindTappable(Vantor::ButtonNames::kStartGame)) return true;
        game.Seconds(1.0);
    }
    return false;
}

// Taps START and tells whether the match began: the match display is the
// current panel and the level is in play.
bool StartMatch(coretest::GameHarness& game) {
    if (!StartTappable(game)) return false;
    if (!testsupport::TapShown(game.runtime(), Vantor::ButtonNames::kStartGame)) return false;
    game.Frames(3);
    auto* ui = coretest::MainSceneUINow();
    if (ui == nullptr) return false;
    return ui->currentPanel() == ui->GetPanel<Vantor::Scene::MainScene::UI::GamePanel>() &&
           ApplicationManager::config().game.isGamePlayState;
}

// ---- owned items and a catalogue that fails -----------------------------------

struct ContentCase {
    const char* name;
    // Spoils the copy of the content folder's catalogue.
    void (*spoil)(const fs::path& catalogue);
};

class ItemsSurviveContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ItemsSurviveContent, OwnedAndEquippedItemsComeBackWithTheContent) {
    testsupport::ScratchFolder folder;
    testsupport::ScratchFolder contents;
    const fs::path good = CORNHOLE_CONTENT_DIR;
    const fs::path spoiled = contents.path() / "content";
    fs::copy(good, spoiled, fs::copy_options::recursive);
    GetParam().spoil(spoiled / "catalogue.json");

    // First run on the good catalogue: the last item of every kind owned and equipped.
    std::vector<std::int32_t> last;
    {
        coretest::GameHarness game(folder.path());
        game.Boot();
        GameManager* manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        for (Kind kind : kKinds) {
            const auto index = static_cast<std::int32_t>(manager->GetUnlockableContentArray(kind).size()) - 1;
            ASSERT_GE(index, 2) << "the authored catalogue is longer than the fallback";
            manager->UnlockContent(kind, index);
            manager->SetCurrentUnlockableContent(kind, index);
            last.push_back(index);
        }
        ApplicationManager::datas().SaveDatas();
    }

    // A run on the spoiled catalogue: the items it lacks stay saved, the
    // first item stands in for the equipped ones, play ignores the rest.
    {
        coretest::GameHarness game(folder.path(), {}, spoiled);
        game.Boot();
        GameManager* manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            const Kind kind = kKinds[k];
            const auto& catalogue = manager->GetUnlockableContentArray(kind);
            ASSERT_LE(catalogue.size(), static_cast<std::size_t>(last[k])) << "the item is unknown today";
            EXPECT_EQ(manager->GetCurrentUnlockableContent(kind), &catalogue.front());
            EXPECT_EQ(manager->CurrentUnlockableContentIndex(kind), 0);
        }
        EXPECT_GE(ApplicationManager::datas().contentUnlockedCount(), -4);
        EXPECT_LE(ApplicationManager::datas().contentUnlockedCount(),
                  static_cast<std::int32_t>(manager->GetUnlockableContentArray(Kind::BAG).size() +
                                            manager->GetUnlockableContentArray(Kind::BOARD).size() +
                                            manager->GetUnlockableContentArray(Kind::CHARACTER).size() +
                                            manager->GetUnlockableContentArray(Kind::FX).size()) -
                      4)
            << "only items of today's catalogue count as unlocked";
        EXPECT_TRUE(StartMatch(game)) << "the spoiled content still plays";
        ApplicationManager::datas().dirty(true);
        ApplicationManager::datas().SaveDatas();
    }
    const std::optional<SavedDatas> between = ReadSave(folder.path());
    ASSERT_TRUE(between.has_value());
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        EXPECT_NE(std::ranges::find(Unlocked(*between, kKinds[k]), last[k]),
                  Unlocked(*between, kKinds[k]).end())
            << "kind " << k << " still owns its item in the file";
        EXPECT_EQ(Equipped(*between, kKinds[k]), last[k]) << "kind " << k;
    }

    // The good catalogue again: everything is back, owned and equipped.
    {
        coretest::GameHarness game(folder.path());
        game.Boot();
        GameManager* manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            const Vantor::UnlockableContentScriptable* item =
                manager->GetUnlockableContent(kKinds[k], last[k]);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(manager->IsContentUnlocked(*item)) << item->name;
            EXPECT_EQ(manager->GetCurrentUnlockableContent(kKinds[k]), item) << item->name;
        }
    }
}

const ContentCase kContentCases[] = {
    {"Missing", [](const fs::path& catalogue) { fs::remove(catalogue); }},
    {"Damaged", [](const fs::path& catalogue) { std::ofstream(catalogue) << R"({"unlockableBagScri)"; }},
    {"Shortened",
     [](const fs::path& catalogue) {
         // A content update that keeps only the first two items of each kind;
         // references to the others are skipped by the loader.
         nlohmann::json json = nlohmann::json::parse(std::ifstream(catalogue));
         for (const char* key : {"unlockableBagScriptableArray", "unlockableBoardScriptableArray",
                                 "unlockableCharacterScriptableArray", "unlockableFxScriptableArray"}) {
             nlohmann::json& items = json[key];
             items.erase(items.begin() + 2, items.end());
         }
         std::ofstream(catalogue) << json.dump(2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, ItemsSurviveContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- the saved level progression -------------------------------------------

TEST(LevelChoice, EverySavedValueNamesALevelOfTheList) {
    struct Case {
        std::int32_t progression, postGame;
        std::size_t count;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0, 16, 0},
        {5, 99, 16, 5},
        {15, 0, 16, 15},
        {16, 0, 16, 0},  // the list is done: replay from the start
        {16, 17, 16, 1},
        {Max<std::int32_t>, Max<std::int32_t>, 16, Max<std::int32_t> % 16},
        {Max<std::int32_t>, Min<std::int32_t>, 16, 0},
        {Max<std::int32_t>, -3, 16, 13},
        {-1, 7, 16, 0},
        {Min<std::int32_t>, Min<std::int32_t>, 16, 0},
        {3, 0, 1, 0},
        {0, 5, 1, 0},
        {4, 2, 0, 0},  // no level at all: the load says so
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::NextLevelIndex(c.progression, c.postGame, c.count), c.expected)
            << c.progression << " / " << c.postGame << " of " << c.count;
}

struct ProgressionCase {
    const char* name;
    std::int32_t progression, postGame, levelsWon;
};

class SavedProgression : public ::testing::TestWithParam<ProgressionCase> {};

TEST_P(SavedProgression, StartBecomesTappableAndAMatchBegins) {
    const ProgressionCase& c = GetParam();
    testsupport::ScratchFolder folder;
    SavedDatas record;
    record.levelProgression = c.progression;
    record.postGameLevelDoneCount = c.postGame;
    record.totalLevelDoneCount = c.levelsWon;
    WriteSave(folder.path(), record);

    coretest::GameHarness game(folder.path());
    game.Boot();
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const auto count = static_cast<std::int32_t>(ApplicationManager::assets().levels().size());
    EXPECT_GE(manager->CurrentLevelIndex(), 0);
    EXPECT_LT(manager->CurrentLevelIndex(), count);
    EXPECT_GE(ApplicationManager::datas().levelProgression(), 0);
    EXPECT_GE(ApplicationManager::datas().postGameLevelDoneCount(), 0);
    EXPECT_TRUE(StartMatch(game));
}

// The authored list has 16 levels; the indexes these give are classic matches with a START.
const ProgressionCase kProgressionCases[] = {
    {"Lowest", Min<std::int32_t>, 0, 0},
    {"MinusOne", -1, -1, 0},
    {"ListLength", 16, Min<std::int32_t>, 16},
    {"ListLengthNegativePostGame", 16, -3, 16},
    {"Highest", Max<std::int32_t>, Max<std::int32_t>, Max<std::int32_t>},
    {"HighestPastTheWins", Max<std::int32_t>, 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Values, SavedProgression, ::testing::ValuesIn(kProgressionCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- counters at their limits ------------------------------------------------

TEST(CountersAtTheirLimits, MatchesNeitherWrapNorStopPlay) {
    testsupport::ScratchFolder folder;
    SavedDatas record;
    record.sessionCount = Max<std::uint32_t>;
    record.consecutiveDaysLaunches = Max<std::uint32_t>;
    record.lastApplicationLaunchTime = Vantor::UtcClock::utcTime() - 86'400;  // yesterday: one more day
    record.lifetimeCollect = Max<std::uint32_t>;
    record.rateboxShown = Max<std::int32_t>;
    record.softCurrency = Max<std::uint64_t>;
    record.hardCurrency = Max<std::uint64_t>;
    record.playRank = Max<std::uint64_t>;
    record.gameWonCount = Max<std::uint64_t>;
    record.gameLostCount = Max<std::uint64_t>;
    record.throwCount = Max<std::uint64_t>;
    record.cornholeCount = Max<std::uint64_t>;
    record.totalScore = Max<std::uint64_t>;
    record.tournamentDoneCount = Max<std::uint64_t>;
    record.levelProgression = Max<std::int32_t>;
    record.postGameLevelDoneCount = Max<std::int32_t>;
    record.totalLevelDoneCount = Max<std::int32_t>;
    record.totalRewardWatchedCount = Max<std::int32_t>;
    WriteSave(folder.path(), record);

    coretest::GameHarness game(folder.path());
    game.Boot();
    // Every change of the balance: a gain never lowers it, a draw in the shop takes a price.
    std::uint64_t largestDrop = 0, spent = 0;
    bool gained = false;
    engine::Subscription coins =
        ApplicationManager::onCoinsChange.Subscribe([&](std::uint64_t before, std::uint64_t after) {
            if (after < before) {
                largestDrop = std::max(largestDrop, before - after);
                spent += before - after;
            }
            gained = gained || after > before || after == Max<std::uint64_t>;
        });
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->nbLevel = Max<std::int32_t>;

    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<Vantor::App::AutoplayDriver>();
    std::ostringstream out, err;
    driver->options.matches = 6;
    driver->out = &out;
    driver->err = &err;
    object->SetActive(true);
    for (int frame = 0; frame < 60 * 1800 && !driver->done(); ++frame) game.Frames(1);
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error() << "\n" << out.str();
    const Vantor::App::AutoplaySummary& summary = driver->summary();
    EXPECT_EQ(summary.matches, 6) << out.str();
    EXPECT_EQ(manager->nbLevel, Max<std::int32_t>);
    EXPECT_TRUE(StartTappable(game)) << "the menu offers the next match";

    game.Seconds(2.0);  // the save point after the last change
    const std::optional<SavedDatas> saved = ReadSave(folder.path());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->sessionCount, Max<std::uint32_t>);
    EXPECT_EQ(saved->consecutiveDaysLaunches, Max<std::uint32_t>);
    EXPECT_EQ(saved->lifetimeCollect, Max<std::uint32_t>);
    EXPECT_EQ(saved->rateboxShown, Max<std::int32_t>);
    EXPECT_EQ(saved->hardCurrency, Max<std::uint64_t>);
    EXPECT_EQ(saved->playRank, Max<std::uint64_t>);
    EXPECT_EQ(saved->gameWonCount, Max<std::uint64_t>);
    EXPECT_EQ(saved->gameLostCount, Max<std::uint64_t>);
    EXPECT_EQ(saved->throwCount, Max<std::uint64_t>);
    EXPECT_EQ(saved->cornholeCount, Max<std::uint64_t>);
    EXPECT_EQ(saved->totalScore, Max<std::uint64_t>);
    EXPECT_EQ(saved->tournamentDoneCount, Max<std::uint64_t>);
    EXPECT_EQ(saved->levelProgression, Max<std::int32_t>);
    EXPECT_EQ(saved->postGameLevelDoneCount, Max<std::int32_t>);
    EXPECT_EQ(saved->totalLevelDoneCount, Max<std::int32_t>);
    EXPECT_EQ(saved->totalRewardWatchedCount, Max<std::int32_t>);
    // Coins: only the shop's prices ever lowered the balance, so it is still
    // within what was spent of the top.
    EXPECT_LE(largestDrop, std::uint64_t{1'000'000}) << "a gain wrapped the balance";
    EXPECT_GE(saved->softCurrency, Max<std::uint64_t> - spent);
    EXPECT_EQ(saved->softCurrency, summary.softCurrency);
    // A classic win pays coins, and at the top of the balance the pay is kept at the top.
    const std::string lines = out.str();
    bool classicWin = false;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        classicWin = classicWin || (line.find(", won, ") != std::string::npos &&
                                    line.find("tournament") == std::string::npos);
    EXPECT_TRUE(classicWin) << "the run must pay a win\n" << lines;
    EXPECT_TRUE(gained) << lines;
}

}  // namespace
