/*
 * Writes short catalogue texts to a scratch folder, loads them through GameAssets::LoadFromFile
 * and checks the lists, the references between them and the log. References in the JSON are a type
 * and an index, and after loading they are pointers into the catalogue lists, which is why many
 * checks compare addresses and why a bad item has to keep its slot. The fixture's assets object
 * lives through a whole test, so tests that load repeatedly also rely on each load replacing the
 * earlier content. A LogCapture is created before the load whose messages it checks.
 */
#include <algorithm>
#include <iterator>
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

// The indices tie this text together: the VIP lists point at board 0, bag 1 and character 0, and
// the federation at bag 2, so reordering items changes what the checks expect. The list for the
// throw count mission is left out to show what an absent key gives, and France has no
// unlockableContent for the same reason.
constexpr const char* kCatalogue = R"({
  "unlockableBagScriptableArray": [
    {"name": "Red", "icon": "i_red", "claimType": "Shop", "contentToLoad": "bag_red", "color": "#FF8000",
     "pattern": "stripes", "secondColor": "#0000FF", "accentColor": "#00FF0080"},
    {"name": "Blue", "claimType": "VIP", "contentToLoad": "bag_blue"},
    {"name": "Gold", "claimType": "Tournament", "contentToLoad": "bag_gold"}
  ],
  "unlockableBoardScriptableArray": [{"name": "Pine", "claimType": "RV", "contentToLoad": "board_pine"}],
  "unlockableCharacterScriptableArray": [{"name": "Rookie", "claimType": "Mission", "contentToLoad": "character_rookie"}],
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

// Keeps one GameAssets per test. Pointers and references taken from it refer to the content of the
// latest load and should not be used across another Load.
class GameAssetsLoadTest : public ::testing::Test {
  protected:
    // Returns the loader's own result, so that a test can also expect a failure.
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
    // Stricter than looking for errors: a warning would fail this too.
    EXPECT_TRUE(log.entries().empty());

    const auto& bags = assets.Catalogue(UnlockableContentType::BAG);
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_EQ(bags[0].name, "Red");
    EXPECT_EQ(bags[0].icon, "i_red");
    EXPECT_EQ(bags[0].contentToLoad, "bag_red");
    EXPECT_EQ(bags[0].contentType, UnlockableContentType::BAG);
    EXPECT_FLOAT_EQ(bags[0].color.r, 1.0f);
    // The hex pair 80 is 128, so the channel is 128/255, slightly more than one half. The
    // six-digit form has no alpha, which then reads as 1.
    EXPECT_FLOAT_EQ(bags[0].color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(bags[0].color.b, 0.0f);
    EXPECT_FLOAT_EQ(bags[0].color.a, 1.0f);
    EXPECT_EQ(bags[0].pattern, "stripes");
    ASSERT_TRUE(bags[0].secondColor.has_value());
    EXPECT_EQ(*bags[0].secondColor, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(bags[0].accentColor.has_value());
    EXPECT_FLOAT_EQ(bags[0].accentColor->g, 1.0f);
    // The eight-digit form carries alpha in its last pair, again 80, or 128/255.
    EXPECT_FLOAT_EQ(bags[0].accentColor->a, 128.0f / 255.0f);
    EXPECT_FALSE(bags[0].placeholder);
    // Without look fields: the plain pattern and colours derived by the model.
    EXPECT_EQ(bags[1].pattern, "");
    // An absent colour stays an empty optional rather than becoming white, so it can be told from
    // a white that was set.
    EXPECT_FALSE(bags[1].secondColor.has_value());
    EXPECT_FALSE(bags[1].accentColor.has_value());
    EXPECT_EQ(bags[1].claimType, ClaimType::VIP);
    EXPECT_EQ(assets.Catalogue(UnlockableContentType::BOARD)[0].claimType, ClaimType::RV);
    EXPECT_EQ(assets.Catalogue(UnlockableContentType::CHARACTER)[0].contentType,
              UnlockableContentType::CHARACTER);
    EXPECT_TRUE(assets.Catalogue(UnlockableContentType::FX).empty());
    // 9 is no catalogue type; such a value falls back to the bag list instead of failing.
    EXPECT_EQ(&assets.Catalogue(static_cast<UnlockableContentType>(9)), &assets.unlockableBagScriptableArray);

    ASSERT_EQ(assets.onVIPBoughtUnlockableContentScriptableArray.size(), 1u);
    // Compares addresses, not contents: the list must refer to the catalogue's own item and not to
    // a copy.
    EXPECT_EQ(assets.onVIPBoughtUnlockableContentScriptableArray[0],
              &assets.unlockableBoardScriptableArray[0]);
    // The argument is a position in the weekly list, not a bag index: position 0 holds the
    // reference to bag 1.
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(0), &bags[1]);
    EXPECT_EQ(assets.nextVIPUnlockableContentScriptableArray(1),
              &assets.unlockableCharacterScriptableArray[0]);
    // Both one past the end and a negative position give null, so callers can step through the
    // list until nothing is left.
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
    // Without an unlockableContent key the pointer is null and nothing is logged, so it has to be
    // checked before use.
    EXPECT_EQ(assets.nationInfos[0].unlockableContent, nullptr);
}

// Five of the six weekly references are bad: an index past the two bags, an unknown type, a
// missing index, a string in place of an object and a negative index. The nation's reference is
// bad as well, as the FX list is empty.
TEST_F(GameAssetsLoadTest, BadReferencesAreLoggedAndSkipped) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({
      "unlockableBagScriptableArray": [{"name": "A", "contentToLoad": "bag_a"}, {"name": "B", "contentToLoad": "bag_b"}],
      "onWeeklyVIPUnlockableContentScriptableArray": [
        {"type": "BAG", "index": 5}, {"type": "HAT", "index": 0}, {"type": "BAG"}, "BAG",
        {"type": "BAG", "index": -1}, {"type": "BAG", "index": 1}],
      "nationInfos": [{"name": "X", "unlockableContent": {"type": "FX", "index": 0}}]
    })"));
    // Bad references leave no gap in the list: the good one was written sixth and ends up at
    // position 0. Catalogue items behave differently and keep their slots.
    ASSERT_EQ(assets.onWeeklyVIPUnlockableContentScriptableArray.size(), 1u);
    EXPECT_EQ(assets.onWeeklyVIPUnlockableContentScriptableArray[0]->name, "B");
    EXPECT_EQ(assets.nationInfos[0].unlockableContent, nullptr);
    // One error for each bad reference: five from the weekly list and one from the nation.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 6u);
}

// Tells apart two outcomes: a faulty optional field falls back to its default and the item stays
// usable, while an entry without a usable model or claim type becomes a placeholder. In both cases
// the slot remains, so three entries in the text give three items.
TEST_F(GameAssetsLoadTest, BadItemFieldsKeepTheItemInPlace) {
    LogCapture log;
    ASSERT_TRUE(Load(R"({"unlockableBagScriptableArray": [
        {"name": 5, "claimType": "Free", "color": "red"}, 7,
        {"name": "Third", "contentToLoad": "bag_third", "color": "#12345G", "pattern": "zigzag",
         "secondColor": 3}]})"));
    const auto& bags = assets.unlockableBagScriptableArray;
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_TRUE(bags[0].placeholder) << "unknown claim type and no model";
    EXPECT_TRUE(bags[1].placeholder) << "not an object";
    EXPECT_FALSE(bags[2].placeholder);
    EXPECT_EQ(bags[2].name, "Third");
    // A colour that does not parse, here because of the G, becomes opaque white.
    EXPECT_EQ(bags[2].color, glm::vec4(1.0f));
    EXPECT_EQ(bags[2].pattern, "");
    EXPECT_FALSE(bags[2].secondColor.has_value());
    // name, color, not an object; then color, pattern, secondColor of the third.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 6u);
    // The 7 in the second slot is reported as an error only, so it adds no warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "one warning for the skipped first entry";
}

// An entry that names no usable claim type or model is skipped with one
// warning that names it; its slot keeps a placeholder, so the entry after it
// keeps its index, and references to the skipped slot are dropped.
TEST_F(GameAssetsLoadTest, UnusableEntriesAreSkippedInTheirSlots) {
    struct Case {
        const char* kind;  // catalogue key
        const char* entry;
        bool skipped;
        const char* reason;  // in the warning when skipped
    };
    // A missing claimType is accepted, as the board_ok row shows, but one that is present must be
    // known. The model name needs the prefix of its own kind with something after it: "board_"
    // alone is refused, and so is "fxodd", which lacks the underscore.
    const Case cases[] = {
        {"unlockableBagScriptableArray", R"({"name": "Ok", "claimType": "RV", "contentToLoad": "bag_ok"})",
         false, ""},
        {"unlockableBagScriptableArray",
         R"({"name": "Odd", "claimType": "Gift", "contentToLoad": "bag_odd"})", true,
         "unknown claimType \"Gift\""},
        {"unlockableBagScriptableArray", R"({"name": "Odd", "claimType": 2, "contentToLoad": "bag_odd"})",
         true, "unknown claimType 2"},
        {"unlockableBagScriptableArray", R"({"name": "Odd", "claimType": "Shop"})", true, "no contentToLoad"},
        {"unlockableBagScriptableArray", R"({"name": "Odd", "contentToLoad": ""})", true, "no contentToLoad"},
        {"unlockableBagScriptableArray", R"({"name": "Odd", "contentToLoad": "board_odd"})", true,
         "unknown model \"board_odd\""},
        {"unlockableBoardScriptableArray", R"({"name": "Odd", "contentToLoad": "board_"})", true,
         "unknown model"},
        {"unlockableBoardScriptableArray", R"({"name": "Ok", "contentToLoad": "board_ok"})", false, ""},
        {"unlockableCharacterScriptableArray", R"({"name": "Odd", "contentToLoad": "bag_odd"})", true,
         "unknown model"},
        {"unlockableFxScriptableArray", R"({"name": "Ok", "claimType": "VIP", "contentToLoad": "fx_ok"})",
         false, ""},
        {"unlockableFxScriptableArray", R"({"name": "Odd", "claimType": "VIP", "contentToLoad": "fxodd"})",
         true, "unknown model"},
    };
    // The position in this array is cast to UnlockableContentType below, so the order must match
    // the enum's values, and typeNames must follow the same order.
    const std::string kinds[] = {"unlockableBagScriptableArray", "unlockableBoardScriptableArray",
                                 "unlockableCharacterScriptableArray", "unlockableFxScriptableArray"};
    const char* typeNames[] = {"BAG", "BOARD", "CHARACTER", "FX"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Turns the key into its position, for example 2 for the character list. A key that is not
        // in kinds would give 4 and index past typeNames, so new rows must use one of these four.
        const auto kind = static_cast<std::size_t>(std::ranges::find(kinds, c.kind) - std::begin(kinds));
        const std::string prefix(ModelPrefix(static_cast<UnlockableContentType>(kind)));
        // Puts the entry under test in slot 1, between a good "First" and a good "Last", and adds
        // two mission rewards that point at slots 1 and 2. A skipped entry must therefore cost one
        // reward and leave the other on "Last".
        const std::string text =
            std::string(R"({")") + c.kind + R"(": [{"name": "First", "contentToLoad": ")" + prefix +
            R"(first"}, )" + c.entry + R"(, {"name": "Last", "contentToLoad": ")" + prefix +
            R"(last", "claimType": "Mission"}],
            "gameWonMissionUnlockableContentArray": [{"type": ")" +
            typeNames[kind] + R"(", "index": 1}, {"type": ")" + typeNames[kind] + R"(", "index": 2}]})";
        LogCapture log;
        // Every row loads into the same assets; the exact sizes checked below would be wrong if
        // anything remained from the row before.
        ASSERT_TRUE(Load(text));
        const auto& catalogue = assets.Catalogue(static_cast<UnlockableContentType>(kind));
        ASSERT_EQ(catalogue.size(), 3u) << "the slot stays";
        EXPECT_EQ(catalogue[2].name, "Last") << "later entries keep their index";
        EXPECT_FALSE(catalogue[2].placeholder);
        EXPECT_EQ(catalogue[1].placeholder, c.skipped);
        const auto& rewards = assets.gameWonMissionUnlockableContentArray;
        if (c.skipped) {
            const auto warnings = log.Texts(LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            // The warning has to give the catalogue key, the slot and the item's name, so that the
            // entry can be found in the file.
            EXPECT_NE(warnings[0].find(std::string(c.kind) + "[1] \"Odd\""), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
            // The placeholder does not take over the claim type from the text: the row without a
            // model says "Shop" and still ends up as Tournament.
            EXPECT_EQ(catalogue[1].claimType, ClaimType::Tournament) << "never drawn by the shop";
            EXPECT_EQ(catalogue[1].pattern, "");
            ASSERT_EQ(rewards.size(), 1u) << "the reference to the skipped slot is dropped";
            // The surviving reward was written with index 2 and still means "Last"; had the
            // skipped slot been removed, it would point past the end.
            EXPECT_EQ(rewards[0], &catalogue[2]);
            EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the dropped reference";
        } else {
            EXPECT_TRUE(log.entries().empty());
            EXPECT_EQ(rewards.size(), 2u);
        }
    }
}

// Each kind has its own set of patterns, so a name that is valid for one kind is refused for
// another: "planks" suits a board but not a bag.
TEST_F(GameAssetsLoadTest, PatternsAreCheckedPerKind) {
    struct Case {
        const char* kind;
        const char* pattern;
        bool known;
    };
    const Case cases[] = {
        {"unlockableBagScriptableArray", "checks", true},
        {"unlockableBagScriptableArray", "planks", false},
        {"unlockableBoardScriptableArray", "planks", true},
        {"unlockableBoardScriptableArray", "crown", false},
        {"unlockableCharacterScriptableArray", "crown", true},
        {"unlockableCharacterScriptableArray", "fire", false},
        {"unlockableFxScriptableArray", "fire", true},
        {"unlockableFxScriptableArray", "stripes", false},
    };
    // The model name needs the prefix of its kind; with a wrong one the item would become a
    // placeholder, and the pattern would not be tested on its own.
    const std::pair<const char*, const char*> prefixes[] = {
        {"unlockableBagScriptableArray", "bag_"},
        {"unlockableBoardScriptableArray", "board_"},
        {"unlockableCharacterScriptableArray", "character_"},
        {"unlockableFxScriptableArray", "fx_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.pattern);
        std::string prefix;
        // The conversion to std::string makes this compare the text; two const char* would compare
        // addresses.
        for (const auto& [kind, p] : prefixes)
            if (std::string(kind) == c.kind) prefix = p;
        LogCapture log;
        ASSERT_TRUE(Load(std::string(R"({")") + c.kind + R"(": [{"name": "A", "contentToLoad": ")" + prefix +
                         R"(a", "pattern": ")" + c.pattern + R"("}]})"));
        // Counts items over all four lists. It shows that the checks in the loop ran at all, and
        // that nothing from the previous row was left in another list.
        std::size_t found = 0;
        for (auto type : {UnlockableContentType::BAG, UnlockableContentType::BOARD,
                          UnlockableContentType::CHARACTER, UnlockableContentType::FX})
            for (const auto& item : assets.Catalogue(type)) {
                ++found;
                EXPECT_EQ(item.pattern, c.known ? c.pattern : "");
                EXPECT_FALSE(item.placeholder) << "a bad pattern is a bad field, not a skip";
            }
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), c.known ? 0u : 1u);
    }
}

TEST_F(GameAssetsLoadTest, UnusableFileLeavesTheCatalogueEmpty) {
    // Fills the lists first, so that the checks below show a failed load clearing them and not
    // merely leaving them empty.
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
    // The key is misspelt on purpose, with three r's. The load still succeeds, since an unknown
    // key costs nothing but its own content.
    ASSERT_TRUE(Load(R"({"unlockableBagScriptableArrray": []})"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unlockableBagScriptableArrray"));
}

}  // namespace
}  // namespace content_tests
