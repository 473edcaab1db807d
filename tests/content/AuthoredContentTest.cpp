// Checks on the shipped files of content/: they load without a single
// diagnostic and hold what the game relies on.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "base/NicknameGenerator.h"
#include "engine/core/Log.h"
#include "services/KelvoSDK.h"
#include "services/ServicesSettings.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace Vantor;

// Loads the shipped configuration, catalogue, service settings and nicknames and checks their
// values and the links between them. The catalogue tests share a fixture that loads the assets
// afresh for each test. Reward lists, federations and nations refer to catalogue items by pointer,
// so the tests can compare addresses to learn whether an item is reachable or given twice. The
// mission lists are also measured against the goal ladders of the configuration. Nicknames live in
// a static list, which their test copies and clears after each load.
const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

TEST(AuthoredGameConfig, LoadsCleanlyWithPlayableValues) {
    GameConfig config;
    // Opened before the load, so that messages logged during it are caught.
    LogCapture log;
    ASSERT_TRUE(config.LoadFromFile(kContent / "game_config.json"));
    // Comparing the text with an empty string, instead of asking for a flag, makes a failure print
    // the diagnostics themselves.
    EXPECT_EQ(log.Diagnostics(), "");

    const auto& g = config.game;
    EXPECT_EQ(config.application.targetFrameRate, 60);
    EXPECT_TRUE(config.application.enableAds);
    // The two values form a range: x must be above zero and strictly below y.
    EXPECT_GT(g.searchDelayRnd.x, 0.0f);
    EXPECT_LT(g.searchDelayRnd.x, g.searchDelayRnd.y);
    EXPECT_FALSE(g.nationsZoomLvls.empty());
    // An entry added to one of these arrays needs a partner in the other.
    EXPECT_EQ(g.nationsZoomLvls.size(), g.nationsZoomOffsets.size());

    // Fatal, because the loop below indexes rows 0 to 7 directly.
    ASSERT_EQ(g.DifficultyDatasArray.size(), 8u);
    for (const auto& row : g.DifficultyDatasArray) EXPECT_EQ(row.throwChance.size(), 4u);
    // Harder opponents throw Perfect more often and Bad less often.
    for (std::size_t d = 1; d < 8; ++d) {
        // Each row is compared with the one before it, so the seven pairs demand a strict rise
        // here and a strict fall below. Two neighbouring rows with equal weights fail.
        EXPECT_GT(g.DifficultyDatasArray[d].throwChance[3], g.DifficultyDatasArray[d - 1].throwChance[3])
            << d;
        EXPECT_LT(g.DifficultyDatasArray[d].throwChance[0], g.DifficultyDatasArray[d - 1].throwChance[0])
            << d;
    }

    EXPECT_GT(g.softCurrencyGain, 0);
    EXPECT_GT(g.softCurrencyGainOnTournament, 0);
    EXPECT_GT(g.softCurrencyGainOnLose, 0);
    EXPECT_GT(g.firstBuyPrice, 0);
    // The first purchase may cost the same as later ones, but not more.
    EXPECT_GE(g.classicBuyPrice, g.firstBuyPrice);
    EXPECT_GT(g.vipDailyMoneyBonus, 0u);
    EXPECT_LT(g.rankToUnlockTournament, g.rankToUnlockInternationalTournament);

    // Pointers to the vectors inside config, each with a name that the trace prints when a ladder
    // fails.
    const std::pair<const char*, const std::vector<std::int32_t>*> ladders[] = {
        {"gameWon", &g.gameWonMissionGoalArray},
        {"throwCount", &g.throwCountMissionGoalArray},
        {"cornholeCount", &g.cornholeCountMissionGoalArray},
        {"totalScore", &g.totalScoreMissionGoalArray},
        {"tournamentDoneCount", &g.tournamentDoneCountMissionGoalArray},
        {"contentUnlockedCount", &g.contentUnlockedCountMissionGoalArray},
    };
    for (const auto& [name, goals] : ladders) {
        SCOPED_TRACE(name);
        // Fatal, since front() on an empty vector is undefined.
        ASSERT_FALSE(goals->empty());
        EXPECT_GT(goals->front(), 0);
        // Finds the first neighbours where the left goal is not below the right one. 5, 10, 20 has
        // no such pair and passes; 5, 10, 10 stops at the two tens and fails.
        EXPECT_TRUE(std::ranges::adjacent_find(*goals, std::greater_equal<>()) == goals->end())
            << "goals must rise strictly";
    }

    // The shipped file must leave every one of these cohorts at 0, so a value changed for a local
    // trial is caught here.
    for (std::int32_t cohort :
         {g.cohortGameplayType, g.cohortThreeBags, g.cohortControlType, g.cohortBoardSize,
          g.cohortOpponentSpeed, g.cohortHighestDifficulty, g.cohortSocialButtons})
        EXPECT_EQ(cohort, 0);
}

// Loads the catalogue before each test, so no test sees changes made by another. A fatal failure
// in SetUp keeps the test body from running on half-loaded assets. Item pointers taken in a test
// point into this fixture's assets and must not outlive it.
class AuthoredCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture log;
        ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
        EXPECT_EQ(log.Diagnostics(), "");
    }
    GameAssets assets;
};

// Walks each kind once and counts on two levels: names, claim types, RV and VIP items per kind,
// and claim types and shop items over all kinds together.
TEST_F(AuthoredCatalogue, HasEnoughItemsOfEveryKindAndEveryClaimType) {
    // The shop shows a row of 2 RV and a row of 2 VIP items per page, so every
    // kind fills both rows of its first page.
    struct Case {
        UnlockableContentType type;
        // The least number of items the kind must have; more is fine.
        std::size_t items;
    };
    const Case cases[] = {
        {UnlockableContentType::BAG, 12},
        {UnlockableContentType::BOARD, 8},
        {UnlockableContentType::CHARACTER, 10},
        {UnlockableContentType::FX, 8},
    };
    // Declared outside the loop to gather the claim types of all four kinds, unlike kindClaims,
    // which starts empty for each kind.
    std::set<ClaimType> claims;
    std::size_t shopItems = 0;
    for (const Case& c : cases) {
        const auto& catalogue = assets.Catalogue(c.type);
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_GE(catalogue.size(), c.items);
        // Fatal, because the next check reads the first item.
        ASSERT_FALSE(catalogue.empty());
        // The first item of a kind must not depend on VIP, a mission or a tournament.
        EXPECT_TRUE(catalogue[0].claimType == ClaimType::Shop || catalogue[0].claimType == ClaimType::RV);
        std::set<std::string> names;
        std::set<ClaimType> kindClaims;
        std::size_t rv = 0, vip = 0;
        for (const auto& item : catalogue) {
            claims.insert(item.claimType);
            kindClaims.insert(item.claimType);
            // A comparison adds 0 or 1, so this counts the matching items.
            shopItems += item.claimType == ClaimType::Shop;
            rv += item.claimType == ClaimType::RV;
            vip += item.claimType == ClaimType::VIP;
            EXPECT_FALSE(item.placeholder) << item.name;
            EXPECT_FALSE(item.name.empty());
            EXPECT_FALSE(item.icon.empty());
            // The expected prefix depends on the kind, so an item filed under the wrong kind is
            // likely to show up here.
            EXPECT_TRUE(item.contentToLoad.starts_with(ModelPrefix(c.type))) << item.contentToLoad;
            EXPECT_FALSE(item.pattern.empty()) << item.name << " names its pattern";
            // insert reports false for a name already in the set. The set is made anew for each
            // kind, so a bag and a board may share a name.
            EXPECT_TRUE(names.insert(item.name).second) << "duplicate name " << item.name;
        }
        EXPECT_GE(rv, 2u) << "RV row";
        EXPECT_GE(vip, 2u) << "VIP row";
        EXPECT_GE(kindClaims.size(), 4u) << "a kind with only a few ways to get its items";
    }
    // The five are Shop, RV, VIP, Mission and Tournament.
    EXPECT_EQ(claims.size(), 5u) << "every claim type is used";
    // Summed over the four kinds: more than 4 leaves at least one shop item even if each kind's
    // first item is a shop item.
    EXPECT_GT(shopItems, 4u) << "the shop needs items to draw beyond the starters";
}

// Collects the address of each item that some list or opponent hands out, then looks up each
// catalogue item that needs such a giver.
TEST_F(AuthoredCatalogue, EveryVipMissionAndTournamentItemHasAWayToBeGiven) {
    // Items reachable through the lists: the VIP ones through the weekly series
    // or the items owned from the first start, mission ones through a mission
    // list, tournament ones through an opponent.
    std::set<const UnlockableContentScriptable*> given;
    // Holds addresses, not names, so a list entry counts only if it points at the very item stored
    // in the catalogue.
    for (const GameAssets::ItemList* list :
         {&assets.onVIPBoughtUnlockableContentScriptableArray,
          &assets.onWeeklyVIPUnlockableContentScriptableArray, &assets.gameWonMissionUnlockableContentArray,
          &assets.throwCountMissionUnlockableContentArray, &assets.cornholeCountMissionUnlockableContentArray,
          &assets.totalScoreMissionUnlockableContentArray,
          &assets.tournamentDoneCountMissionUnlockableContentArray,
          &assets.contentUnlockedCountMissionUnlockableContentArray})
        given.insert(list->begin(), list->end());
    // An opponent without a prize would add a null pointer, which matches no catalogue item and so
    // cannot hide a missing one.
    for (const auto* infos : {&assets.federationInfos, &assets.nationInfos})
        for (const FederationInfo& info : *infos) given.insert(info.unlockableContent);

    for (auto type : {UnlockableContentType::BAG, UnlockableContentType::BOARD,
                      UnlockableContentType::CHARACTER, UnlockableContentType::FX})
        for (const auto& item : assets.Catalogue(type)) {
            // Shop and RV items are skipped because they need no list to be obtained.
            if (item.claimType != ClaimType::Shop && item.claimType != ClaimType::RV) {
                EXPECT_TRUE(given.contains(&item)) << item.name << " is never given";
            }
        }

    // Checked on its own, because the loop below would pass on an empty list without testing
    // anything.
    EXPECT_FALSE(assets.onVIPBoughtUnlockableContentScriptableArray.empty());
    for (const auto* item : assets.onVIPBoughtUnlockableContentScriptableArray)
        EXPECT_EQ(item->claimType, ClaimType::VIP) << item->name;
}

TEST_F(AuthoredCatalogue, SpecialListsHoldItemsOfTheMatchingClaim) {
    EXPECT_GE(assets.onWeeklyVIPUnlockableContentScriptableArray.size(), 3u);
    for (const auto* item : assets.onWeeklyVIPUnlockableContentScriptableArray)
        EXPECT_EQ(item->claimType, ClaimType::VIP) << item->name;

    // The rewards are in the catalogue but their goals are in the configuration, so both files are
    // needed here.
    GameConfig config;
    ASSERT_TRUE(config.LoadFromFile(kContent / "game_config.json"));
    const auto& g = config.game;
    // Each reward list stands beside its own goal ladder. A new mission kind needs a row here to
    // be covered.
    const std::pair<const GameAssets::ItemList*, const std::vector<std::int32_t>*> missions[] = {
        {&assets.gameWonMissionUnlockableContentArray, &g.gameWonMissionGoalArray},
        {&assets.throwCountMissionUnlockableContentArray, &g.throwCountMissionGoalArray},
        {&assets.cornholeCountMissionUnlockableContentArray, &g.cornholeCountMissionGoalArray},
        {&assets.totalScoreMissionUnlockableContentArray, &g.totalScoreMissionGoalArray},
        {&assets.tournamentDoneCountMissionUnlockableContentArray, &g.tournamentDoneCountMissionGoalArray},
        {&assets.contentUnlockedCountMissionUnlockableContentArray, &g.contentUnlockedCountMissionGoalArray},
    };
    // Shared by all six missions, so an item is refused both when repeated in one list and when
    // used by two.
    std::set<const UnlockableContentScriptable*> rewarded;
    for (const auto& [items, goals] : missions) {
        EXPECT_FALSE(items->empty());
        // Spare goals are allowed, spare rewards are not: 4 rewards with 5 goals pass, 5 rewards
        // with 4 goals fail.
        EXPECT_LE(items->size(), goals->size()) << "an item without a goal is never given";
        for (const auto* item : *items) {
            EXPECT_EQ(item->claimType, ClaimType::Mission) << item->name;
            EXPECT_TRUE(rewarded.insert(item).second) << "the same reward twice: " << item->name;
        }
    }
}

TEST_F(AuthoredCatalogue, EveryOpponentGivesATournamentItem) {
    EXPECT_GE(assets.federationInfos.size(), 8u);
    EXPECT_GE(assets.nationInfos.size(), 12u);
    for (const auto* infos : {&assets.federationInfos, &assets.nationInfos}) {
        // Made once per list, so a federation and a nation may have the same name, but two
        // federations may not.
        std::set<std::string> names;
        for (const auto& info : *infos) {
            SCOPED_TRACE(info.name);
            EXPECT_TRUE(names.insert(info.name).second);
            EXPECT_FALSE(info.shortName.empty());
            EXPECT_FALSE(info.sprite.empty());
            EXPECT_FALSE(info.texture.empty());
            EXPECT_FALSE(info.miniFlagSprite.empty());
            EXPECT_FALSE(info.boardSprite.empty());
            // Fatal, because the next line reads through the pointer. It ends the whole test, so
            // opponents after this one are not looked at.
            ASSERT_NE(info.unlockableContent, nullptr);
            EXPECT_EQ(info.unlockableContent->claimType, ClaimType::Tournament);
        }
    }
}

TEST(AuthoredServices, SettingsAndRemoteDefaultsLoadCleanly) {
    // An empty folder in place of the user's own, so the values checked below come from the
    // shipped content.
    services_tests::ScratchFolder noUserFiles;
    LogCapture log;
    const auto settings = Kelvo::ServicesSettings::Load(kContent, noUserFiles.path());
    EXPECT_EQ(log.Diagnostics(), "");

    // Gathers the eight fixed tokens first; the milestone tokens join them below so that format
    // and uniqueness are checked over the whole lot.
    std::vector<std::string> tokens = {settings.FSLevelsPlayed5Token,
                                       settings.FSLevelsPlayed10Token,
                                       settings.PT1Token,
                                       settings.PT2Token,
                                       settings.Level1Token,
                                       settings.Level2Token,
                                       settings.Level3Token,
                                       settings.UnlockCharacterToken};
    // The exact milestones expected, 15 for levels and 5 for videos. Adding or removing one in the
    // settings needs the same change here.
    const std::set<std::int32_t> levelCounts{4,   9,   19,  29,  49,   99,   149, 199,
                                             299, 399, 499, 699, 1099, 1499, 1699};
    const std::set<std::int32_t> videoCounts{5, 10, 15, 20, 50};
    std::set<std::int32_t> gotLevels, gotVideos;
    for (const auto& [count, token] : settings.levelMilestoneTokens) {
        gotLevels.insert(count);
        tokens.push_back(token);
    }
    for (const auto& [count, token] : settings.rewardedVideoMilestoneTokens) {
        gotVideos.insert(count);
        tokens.push_back(token);
    }
    // Set equality fails on a missing count as well as on an extra one.
    EXPECT_EQ(gotLevels, levelCounts);
    EXPECT_EQ(gotVideos, videoCounts);
    for (const auto& token : tokens) EXPECT_TRUE(Kelvo::ServicesSettings::IsValidToken(token)) << token;
    // Equal tokens collapse into one set entry, so a smaller set means that two events share a
    // token.
    EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), tokens.size())
        << "tokens must differ";

    // Compared as whole lists, so a failure prints all seven values side by side. The order must
    // be the same in both.
    EXPECT_EQ(std::vector<std::int32_t>({settings.FSLevelsPlayed5, settings.FSLevelsPlayed10, settings.PT1,
                                         settings.PT2, settings.Level1, settings.Level2, settings.Level3}),
              std::vector<std::int32_t>({5, 10, 15, 20, 7, 12, 22}));
    EXPECT_FALSE(settings.storePackageId.empty());
    for (const auto* link : {&settings.storePageLink, &settings.instagramWebLink, &settings.twitterWebLink,
                             &settings.privacyPolicyLink})
        EXPECT_TRUE(link->starts_with("https://")) << *link;
    // App links may use a scheme of their own, so just the separator is required, not https.
    EXPECT_NE(settings.instagramAppLink.find("://"), std::string::npos);
    EXPECT_NE(settings.twitterAppLink.find("://"), std::string::npos);
    EXPECT_TRUE(settings.adNetworkInitialized && settings.networkReachable && settings.rewardedReady);
    EXPECT_EQ(settings.rewardedResult, "reward");

    // Not fatal, and the key is printed, so one run names each key that is absent from this list.
    for (const char* key :
         {"GameplayType", "ThreeBags", "ControlType2", "BoardSize", "OpponentSpeed", "HighestDifficulty",
          "SocialButtons", "CrossPromo", "lowerRankTournament", "AppReview", "DailyReward", "RateBoxNew",
          "GdprType", "FBRevenueEventFrequency", "FBRevenueAmountMultiplier", "FBRevenueAmountIncrementer",
          "FBRevenueMinValue", "Adjust_LTV_Threshold"})
        EXPECT_TRUE(settings.remoteDefaults.contains(key)) << key;
    // Compares within a few units of the last place, which suits values such as 0.01 that have no
    // exact binary form.
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("FBRevenueEventFrequency"), 1.0);
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("FBRevenueAmountMultiplier"), 1.0);
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("FBRevenueAmountIncrementer"), 0.0);
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("FBRevenueMinValue"), 0.01);
    EXPECT_DOUBLE_EQ(settings.remoteDefaults.at("Adjust_LTV_Threshold"), 0.0);
}

TEST(AuthoredNicknames, AtLeast200DistinctNames) {
    LogCapture log;
    ASSERT_TRUE(NicknameGenerator::Init());
    EXPECT_EQ(log.Diagnostics(), "");
    // A copy, not a reference: the static list is cleared on the next line and loaded again
    // further down.
    const auto names = NicknameGenerator::nicknames;
    NicknameGenerator::nicknames.clear();

    EXPECT_GE(names.size(), 200u);
    std::set<std::string> folded;
    for (const auto& name : names) {
        EXPECT_FALSE(name.empty());
        // A line end or tab left on a name by the reader would show up here.
        EXPECT_EQ(name.find_first_of("\r\n\t"), std::string::npos) << name;
        // The limit is in bytes, so an accented letter in UTF-8 uses two of the 16.
        EXPECT_LE(name.size(), 16u) << "too long for the score card: " << name;
        std::string lower = name;
        // Names are compared in lower case, so "Ace" and "ace" count as duplicates. The lambda
        // takes unsigned char because tolower is undefined for negative values.
        std::ranges::transform(lower, lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(folded.insert(lower).second) << "duplicate " << name;
    }

    // The same file saved with Windows line ends reads the same.
    services_tests::ScratchFolder folder;
    std::string crlf;
    // Writes the names back in their loaded order, each ended by a carriage return and a line
    // feed.
    for (const auto& name : names) crlf += name + "\r\n";
    services_tests::WriteText(folder.path() / "nicknames.txt", crlf);
    ASSERT_TRUE(NicknameGenerator::Init(folder.path() / "nicknames.txt"));
    // Holds only if the carriage return is removed from each name and both the order and the
    // number of names stay the same.
    EXPECT_EQ(NicknameGenerator::nicknames, names);
    // Leaves the static list empty again, so tests that run later in the same process do not find
    // these names.
    NicknameGenerator::nicknames.clear();
}

}  // namespace
}  // namespace content_tests
