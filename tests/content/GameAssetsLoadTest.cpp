#include <string>

#include <gtest/gtest.h>

#include "base/GameAssets.h"
#include "engine/core/Log.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using services_tests::ScratchFolder;
using services_tests::WriteText;
using namespace Vantor;

constexpr const char* kCatalogue = R"({
  "unlockableBagScriptableArray": [
    {"name": "Red", "icon": "i_red", "claimType": "Shop", "contentToLoad": "bag_red", "color": "#FF8000"},
    {"name": "Blue", "claimType": "VIP"},
    {"name": "Gold", "claimType": "Tournament"}
  ],
  "unlockableBoardScriptableArray": [{"name": "Pine", "claimType": "RV"}],
  "unlockableCharacterScriptableArray": [{"name": "Rookie", "claimType": "Mission"}],
  "unlockableFxScriptableArray": [],
  "onVIPBoughtUnlockableContentScriptableArray": [{"type": "BOARD", "index": 0}],
  "onWeeklyVIPUnlockableContentScriptableArray": [{"type": "BAG", "index": 1}, {"type": "CHARACTER", "index": 0}],
  "gameWonMissionUnlockableContentArray": [{"type": "CHARACTER", "index": 0}],
  "federationInfos": [
    {"name": "Pine Ridge", "shortName": "PRT", "sprite": "s", "texture": "t", "miniFlagSprite": "f",
     "boardSprite": "b", "color": "#000000", "unlockableContent": {"type": "BAG", "index": 2}}
  ],
  "nationInfos": [{"name": "France", "shortName": "FRA"}]
})";

class GameAssetsLoadTest : public ::testing::Test {
  protected:
    bool Load(const std::string& text) {
        WriteText(folder.path() / "catalogue.json", text);
        return assets.LoadFromFile(folder.path() / "catalogue.json");
    }
    ScratchFolder folder;
    GameAssets assets;
};

TEST_F(GameAssetsLoadTest, ReadsItemsListsAndOpponents) {
    LogCapture log;
    ASSERT_TRUE(Load(kCatalogue));
    EXPECT_TRUE(log.entries().empty());

    const auto& bags = assets.Catalogue(UnlockableContentType::BAG);
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_EQ(bags[0].name, "Red");
    EXPECT_EQ(bags[0].icon, "i_red");
    EXPECT_EQ(bags[0].contentToLoad, "bag_red");
    EXPECT_EQ(bags[0].contentType, UnlockableContentType::BAG);
    EXPECT_FLOAT_EQ(bags[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(bags[0].color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(bags[0].color.b, 0.0f);
    EXPECT_FLOAT_EQ(bags[0].color.a, 1.0f);
    EXPECT_EQ(bags[1].claimType, ClaimType::VIP);
    EXPECT_EQ(assets.Catalogue(UnlockableContentType::BOARD)[0].claimType, ClaimType::RV);
    EXPECT_EQ(assets.Catalogue(UnlockableContentType::CHARACTER)[0].contentType,
              UnlockableContentType::CHARACTER);
    EXPECT_TRUE(assets.Catalogue(UnlockableContentType::FX).empty());
    EXPECT_EQ(&assets.Catalogue(static_cast<UnlockableContentType>(9)), &assets.unlockableBagScriptableArray);

    ASSERT_EQ(assets.onVIPBoughtUnlockableContentScriptableArray.size(), 1u);
    EXPECT_EQ(assets.onVIPBoughtUnlockableContentScriptableArray[0],
              &assets.unlockableBoardScriptableArray[0]);
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(0), &bags[1]);
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(1),
              &assets.unlockableCharacterScriptableArray[0]);
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(2), nullptr);
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(-1), nullptr);
    EXPECT_EQ(assets.gameWonMissionUnlockableContentArray.size(), 1u);
    EXPECT_TRUE(assets.throwCountMissionUnlockableContentArray.empty());

    ASSERT_EQ(assets.federationInfos.size(), 1u);
    const FederationInfo& fed = assets.federationInfos[0];
    EXPECT_EQ(fed.shortName, "PRT");
    EXPECT_EQ(fed.boardSprite, "b");
    EXPECT_EQ(fed.unlockableContent, &bags[2]);
    EXPECT_FLOAT_EQ(fed.color.r, 0.0f);
    ASSERT_EQ(assets.nationInfos.size(), 1u);
    EXPECT_EQ(assets.nationInfos[0].unlockableContent, nullptr);
}

TEST_F(GameAssetsLoadTest, BadReferencesAreLoggedAndSkipped) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({
      "unlockableBagScriptableArray": [{"name": "A"}, {"name": "B"}],
      "onWeeklyVIPUnlockableContentScriptableArray": [
        {"type": "BAG", "index": 5}, {"type": "HAT", "index": 0}, {"type": "BAG"}, "BAG",
        {"type": "BAG", "index": -1}, {"type": "BAG", "index": 1}],
      "nationInfos": [{"name": "X", "unlockableContent": {"type": "FX", "index": 0}}]
    })"));
    ASSERT_EQ(assets.onWeeklyVIPUnlockableContentScriptableArray.size(), 1u);
    EXPECT_EQ(assets.onWeeklyVIPUnlockableContentScriptableArray[0]->name, "B");
    EXPECT_EQ(assets.nationInfos[0].unlockableContent, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 6u);
}

TEST_F(GameAssetsLoadTest, BadItemFieldsKeepTheItemInPlace) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({"unlockableBagScriptableArray": [
        {"name": 5, "claimType": "Free", "color": "red"}, 7, {"name": "Third", "color": "#12345G"}]})"));
    const auto& bags = assets.unlockableBagScriptableArray;
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_EQ(bags[0].claimType, ClaimType::Shop);
    EXPECT_EQ(bags[2].name, "Third");
    EXPECT_EQ(bags[2].color, glm::vec4(1.0f));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 5u);
}

TEST_F(GameAssetsLoadTest, UnusableFileLeavesTheCatalogueEmpty) {
    ASSERT_TRUE(Load(kCatalogue));
    LogCapture log;
    EXPECT_FALSE(Load("{ nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "catalogue.json"));
    EXPECT_TRUE(assets.unlockableBagScriptableArray.empty());
    EXPECT_TRUE(assets.federationInfos.empty());
    EXPECT_TRUE(assets.onWeeklyVIPUnlockableContentScriptableArray.empty());
}

TEST_F(GameAssetsLoadTest, UnknownTopLevelKeyIsAWarning) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({"unlockableBagScriptableArrray": []})"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unlockableBagScriptableArrray"));
}

}  // namespace
}  // namespace content_tests
