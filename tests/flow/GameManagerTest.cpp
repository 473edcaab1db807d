// The item half of the game manager on a small authored catalogue, inside
// the real application booted headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "flow/GameManager.h"
#include "services/AttributionTokens.h"
#include "services/KVAttribution.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::ClaimType;
using Vantor::GameManager;
using Kind = Vantor::UnlockableContentType;

namespace {

// The authored content with its bag catalogue replaced by six bags of the
// given claim types and no items given from the first start.
std::filesystem::path ContentWithBags(const std::filesystem::path& into) {
    // Works on a scratch copy, so the authored folder is never written to. No overwrite option is
    // given, so the copy fails if the target already holds these files; each fixture therefore
    // passes a fresh folder.
    std::filesystem::copy(CORNHOLE_CONTENT_DIR, into, std::filesystem::copy_options::recursive);
    std::ifstream in(into / "catalogue.json");
    nlohmann::json catalogue = nlohmann::json::parse(in);
    nlohmann::json bags = nlohmann::json::array();
    // The order fixes the indexes the tests rely on: Shop bags sit at 0, 1, 3 and 5, the RV bag at
    // 2 and the Tournament bag at 4.
    for (const char* claim : {"Shop", "Shop", "RV", "Shop", "Tournament", "Shop"})
        bags.push_back({{"name", std::string("Bag ") + claim},
                        {"icon", "bag"},
                        {"claimType", claim},
                        {"contentToLoad", "bag_plain"},
                        {"color", "#FFFFFF"}});
    catalogue["unlockableBagScriptableArray"] = bags;
    // With entries left here, some bags could be owned from the start and the counts the tests
    // expect would shift.
    catalogue["onVIPBoughtUnlockableContentScriptableArray"] = nlohmann::json::array();
    // References to the bags that no longer exist go too.
    auto gone = [](const nlohmann::json& ref) {
        // Valid indexes are now 0 to 5, so a reference to bag 5 stays and one to bag 6 goes. A
        // missing index reads as 0 and is kept; a missing type reads as empty and never matches.
        return ref.value("type", "") == "BAG" && ref.value("index", 0) >= 6;
    };
    for (auto& [key, value] : catalogue.items()) {
        // The new bag list is skipped because it holds items, not references. In the other arrays,
        // entries without a type are items or plain values and stay as they are.
        if (key.ends_with("Array") && key != "unlockableBagScriptableArray") {
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& entry : value)
                if (!entry.contains("type") || !gone(entry)) kept.push_back(entry);
            value = kept;
        }
        // Here the reference sits inside each opponent, so only that field is erased. The opponent
        // itself stays, which leaves the positions in the list unchanged.
        if (key == "federationInfos" || key == "nationInfos")
            for (auto& opponent : value)
                if (opponent.contains("unlockableContent") && gone(opponent["unlockableContent"]))
                    opponent.erase("unlockableContent");
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the harness gets the path.
    std::ofstream(into / "catalogue.json") << catalogue.dump(2);
    return into;
}

// Boots a new application for each test on its own save folder and its own six-bag catalogue.
// Member order matters: game is built from both folders, so they are declared first, and they are
// destroyed only after it.
struct GameManagerTest : ::testing::Test {
    testsupport::ScratchFolder folder;
    testsupport::ScratchFolder content;
    coretest::GameHarness game{folder.path(), {}, ContentWithBags(content.path() / "content")};
    GameManager* manager = nullptr;

    void SetUp() override {
        game.Boot();
        manager = GameManager::Instance();  // the main scene's
        // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
        // without checking it again.
        ASSERT_NE(manager, nullptr);
    }
    // Dereferences without a check, so the index must be one of the six bags, 0 to 5.
    const Vantor::UnlockableContentScriptable& Bag(int index) const {
        return *manager->GetUnlockableContent(Kind::BAG, index);
    }
};

}  // namespace

TEST_F(GameManagerTest, ShopDrawsPickOnlyLockedShopItemsEachEqually) {
    EXPECT_EQ(manager->RandomUnlockableContentRemainingCount(Kind::BAG), 3);  // bags 1, 3 and 5
    std::map<std::int32_t, int> seen;
    // Reseeding before each draw makes the run repeatable: the same 300 seeds give the same tally.
    // Three eligible bags share 300 draws, and the bound of 70 leaves room for chance around the
    // mean.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        engine::Random::InitState(seed);
        const Vantor::RandomUnlockableContent drawn = manager->SelectRandomUnlockableContent(Kind::BAG, 0);
        ASSERT_NE(drawn.content, nullptr);
        EXPECT_EQ(drawn.content, &Bag(drawn.index));
        ++seen[drawn.index];
    }
    EXPECT_EQ(seen.size(), 3u);
    for (std::int32_t index : {1, 3, 5}) EXPECT_GT(seen[index], 70) << index;  // about 100 each
    EXPECT_EQ(manager->SelectRandomUnlockableContent(Kind::BAG, 1).index, 1);  // only the first eligible one

    // Selecting alone must not change ownership. The count drops from 3 to 2 here, which also
    // shows that the 300 draws above left every bag locked.
    const auto drawn = manager->UnlockRandomUnlockableContent(Kind::BAG, 0);
    EXPECT_TRUE(manager->IsContentUnlocked(*drawn.content));
    EXPECT_EQ(manager->RandomUnlockableContentRemainingCount(Kind::BAG), 2);
}

TEST_F(GameManagerTest, RewardedVideoItemsCountAsUnlockedOnlyThroughTheirClaimType) {
    // Nobody has unlocked bag 2. It passes only when the caller asks with RV, the bag's own claim
    // type; asking with Shop or with the item itself goes by ownership and answers false.
    EXPECT_TRUE(manager->IsContentUnlocked(Kind::BAG, 2, ClaimType::RV));
    EXPECT_FALSE(manager->IsContentUnlocked(Kind::BAG, 2, ClaimType::Shop));
    EXPECT_FALSE(manager->IsContentUnlocked(Bag(2)));
    EXPECT_TRUE(manager->IsContentUnlocked(Bag(0)));  // the starter
}

TEST_F(GameManagerTest, UnlockingAnswersWhetherTheItemIsNewAndRefusesUnknownItems) {
    // The record of events is shared state, so whatever earlier activity left in it is dropped.
    // The dirty flag is lowered for the same reason: when it is up afterwards, the unlock raised
    // it.
    Kelvo::KVAttribution::ClearRecorded();
    ApplicationManager::datas().dirty(false);
    EXPECT_TRUE(manager->UnlockContent(Kind::CHARACTER, 1));
    EXPECT_TRUE(ApplicationManager::datas().dirty());
    EXPECT_FALSE(manager->UnlockContent(Kind::CHARACTER, 1));
    const auto& events = Kelvo::KVAttribution::Recorded();
    // Two unlock calls were made but only the first was new, so exactly one event is expected.
    // Filtering by token keeps other recorded events out of the count.
    EXPECT_EQ(std::ranges::count_if(
                  events,
                  [](const auto& e) { return e.token == Kelvo::AttributionTokens::UnlockCharacterToken(); }),
              1);

    struct Case {
        Kind kind;
        std::int32_t index;
    };
    // The bad indexes lie directly on either side of the valid range 0 to 5; the last case pairs
    // an ordinary index with a kind cast from a plain number.
    for (const Case& c : {Case{Kind::BAG, -1}, Case{Kind::BAG, 6}, Case{static_cast<Kind>(9), 1}}) {
        engine::LogCapture logs;
        // This has to be a copy. A reference would be compared with itself below and could never
        // show a change.
        const auto before = manager->GetUnlockableContentSaveArray(c.kind);
        EXPECT_FALSE(manager->UnlockContent(c.kind, c.index)) << c.index;
        EXPECT_EQ(manager->GetUnlockableContentSaveArray(c.kind), before);
        EXPECT_TRUE(!logs.Texts(engine::LogLevel::Error).empty());
    }
}

TEST_F(GameManagerTest, NextItemsAndTheEndOfTheCatalogue) {
    // Only bag 0 is owned, so bag 1 comes next. Once everything is owned, the answer falls back to
    // bag 0 instead of null.
    EXPECT_EQ(manager->NextUnlockableContent(Kind::BAG), &Bag(1));
    manager->UnlockAllContent();
    EXPECT_EQ(manager->NextUnlockableContent(Kind::BAG), &Bag(0));
    // The full list shows that unlocking everything ignores claim types, as the RV bag 2 and the
    // Tournament bag 4 are in it, and that the already owned bag 0 is not added twice.
    EXPECT_EQ(manager->GetUnlockableContentSaveArray(Kind::BAG),
              (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(manager->HasRandomUnlockableContentRemaining());
    EXPECT_FALSE(manager->HasWeeklyVipUnlockableContentRemaining());

    engine::LogCapture logs;
    EXPECT_EQ(manager->SelectRandomUnlockableContent().content, nullptr);  // nothing left: no item, no hang
    EXPECT_EQ(manager->SelectRandomUnlockableContent(Kind::FX, 0).content, nullptr);
    EXPECT_TRUE(!logs.Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameManagerTest, DailyGiftDrawsTheOnlyKindWithSomethingLeft) {
    manager->UnlockAllContent();
    // The reference reaches the live saved list, so erasing 2 locks that board again. On a copy,
    // everything would stay owned and there would be nothing to draw.
    auto& boards = manager->GetUnlockableContentSaveArray(Kind::BOARD);
    std::erase(boards, 2);  // a Shop board
    // Several seeds are tried because the kind is left to the draw: whatever the seed, it has to
    // end at the one board still locked.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        const auto drawn = manager->SelectRandomUnlockableContent();
        ASSERT_NE(drawn.content, nullptr);
        EXPECT_EQ(drawn.content->contentType, Kind::BOARD);
        EXPECT_EQ(drawn.index, 2);
    }
}

TEST_F(GameManagerTest, EquippingStoresTheIndexAndAnnouncesIt) {
    std::vector<std::pair<Kind, std::int32_t>> heard;
    auto token = GameManager::EquipUnlockableContentAction.Subscribe(
        [&](Kind kind, std::int32_t index) { heard.emplace_back(kind, index); });
    // Subscribed before both calls, the listener must hear exactly one pair, so unlocking by
    // itself does not announce an equip.
    manager->UnlockContent(Kind::FX, 2);
    manager->SetCurrentUnlockableContent(Kind::FX, 2);
    EXPECT_EQ(ApplicationManager::datas().selectedFx(), 2);
    EXPECT_EQ(manager->GetCurrentUnlockableContent(Kind::FX), manager->GetUnlockableContent(Kind::FX, 2));
    EXPECT_EQ(heard, (std::vector<std::pair<Kind, std::int32_t>>{{Kind::FX, 2}}));
}

TEST_F(GameManagerTest, ThrowWeightSumsPerDifficulty) {
    // This refers to the live config, so the sum has to be taken before the weights are
    // overwritten below.
    const auto& weights = ApplicationManager::config().game.DifficultyDatasArray[2].throwChance;
    std::int32_t expected = 0;
    for (std::int32_t w : weights) expected += w;
    EXPECT_EQ(manager->GetValueToRand(2), expected);
    ApplicationManager::config().game.DifficultyDatasArray[2].throwChance = {1, 1, 1, 1};
    EXPECT_EQ(manager->GetValueToRand(2), expected);  // computed once

    engine::LogCapture logs;
    // Difficulties 8 and -1 are out of range and give a weight of 0, with an error in the log.
    EXPECT_EQ(manager->GetValueToRand(8), 0);
    EXPECT_EQ(manager->GetValueToRand(-1), 0);
    EXPECT_TRUE(!logs.Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameManagerTest, OneInstanceWhichIsClearedWithItsObject) {
    EXPECT_EQ(GameManager::Instance(), manager);
    auto* second = engine::GameObject::Create("Second");
    // A second manager does not replace the first: its object is already marked for destruction
    // when the call returns, with no frame run in between.
    second->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_TRUE(second->isDestroying());
    game.runtime().Destroy(&manager->gameObject());
    // A frame runs before the instance is read again. From here on manager must not be used, since
    // its object has been destroyed.
    game.Frames(1);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(GameManagerFirstStart, ItemsOfTheFirstStartAreOwned) {
    // The authored VIP list of the real catalogue, on a fresh installation.
    testsupport::ScratchFolder folder;
    // No content folder is passed, unlike in the fixture, whose catalogue has an empty VIP list.
    coretest::GameHarness real(folder.path());
    real.Boot();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(ApplicationManager::assets().onVIPBoughtUnlockableContentScriptableArray.empty());
    GameManager* fresh = GameManager::Instance();
    for (const auto* item : ApplicationManager::assets().onVIPBoughtUnlockableContentScriptableArray)
        EXPECT_TRUE(fresh->IsContentUnlocked(*item)) << item->name;
}

TEST_F(GameManagerTest, RandomUnlockPriceRisesOnceTwoItemsOfTheKindAreOwned) {
    auto& settings = ApplicationManager::config().game;
    settings.firstBuyPrice = 100;
    settings.classicBuyPrice = 500;
    // The number owned picks the price: none or one gives 100, two or more give 500. In the last
    // case 10000 coins would cover the 500, yet the answer is no because no Shop bag is left to
    // draw.
    const struct {
        std::vector<std::int32_t> owned;
        std::uint64_t coins;
        std::int32_t price;
        bool affordable;
    } cases[] = {
        {{}, 100, 100, true},           {{0}, 99, 100, false},       {{0, 1}, 499, 500, false},
        {{0, 1, 3}, 500, 500, true},    {{0, 1, 3, 5}, 10000, 500, false},  // every Shop bag owned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.owned));
        manager->GetUnlockableContentSaveArray(Kind::BAG) = c.owned;
        ApplicationManager::datas().softCurrency(c.coins);
        EXPECT_EQ(manager->RandomUnlockPrice(Kind::BAG), c.price);
        EXPECT_EQ(manager->CanAffordRandomUnlock(Kind::BAG), c.affordable);
    }
    settings.classicBuyPrice = -5;  // a bad remote value never pays the player
    // Two owned bags select the classic price, so the -5 is really used and comes back as 0.
    manager->GetUnlockableContentSaveArray(Kind::BAG) = {0, 1};
    EXPECT_EQ(manager->RandomUnlockPrice(Kind::BAG), 0);
}
