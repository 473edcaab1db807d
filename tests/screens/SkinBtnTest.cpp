// The shop's item button on the real main scene, headless: its state per
// claim type, its clicks, the equip through the real game manager, the
// unlock celebration and its subscriptions' lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "flow/GameManager.h"
#include "screens/SkinBtn.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ClaimType;
using Vantor::GameManager;
using Vantor::SkinBtn;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;

// The first catalogue index of the kind with that claim type, or -1.
std::int32_t FirstOfClaim(UnlockableContentType type, ClaimType claim, std::int32_t skip = -1) {
    const auto& catalogue = Vantor::ApplicationManager::assets().Catalogue(type);
    // With the default skip of -1 no index is passed over, since i cast to a signed value is never
    // negative here. Callers pass 0 to leave out the first entry of a catalogue.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].claimType == claim && static_cast<std::int32_t>(i) != skip)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Tests build their own buttons in the running main scene and read the outcome back from the live
// game manager and the saved data. A click therefore changes real state, which other buttons bound
// in the same test also see.
class SkinButtons : public menutest::MainScene {
  protected:
    // Builds a button beside the main panel, under the same parent, and binds it to one catalogue
    // entry. Tests that need an unlocked or equipped item set that up first, so that the state
    // shown comes from the binding itself. The name matters only to tell two buttons of one test
    // apart.
    SkinBtn* Make(UnlockableContentType type, std::int32_t index, const std::string& name = "SkinBtn") {
        const auto& catalogue = Vantor::ApplicationManager::assets().Catalogue(type);
        EXPECT_LT(static_cast<std::size_t>(index), catalogue.size());
        SkinBtn* button =
            Vantor::BuildSkinBtn(panel->gameObject().parent(), name, {0.5f, 0.5f}, {0.0f, 0.0f});
        button->SetButtonInfo(catalogue[static_cast<std::size_t>(index)], ui);
        return button;
    }
    // An empty reference counts as not shown, so expecting true also proves that the object
    // exists, while expecting false does not. Only the object's own flag is read, so a hidden
    // parent makes no difference.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }
    // The instance is dereferenced without a check, so this is for use once the fixture has the
    // scene running.
    static GameManager& Game() { return *GameManager::Instance(); }
    static Vantor::GameDatas& Datas() { return Vantor::ApplicationManager::datas(); }
};

// One row of the state table: what is done to the item before the button is bound, and what the
// bound button must then show. The claim type picks the badge only while the item is locked; every
// row that expects an unlocked item expects badge 0.
struct StateCase {
    const char* name;
    UnlockableContentType type;
    ClaimType claim;
    bool unlock;  // unlocked through the catalogue before binding
    bool equip;   // made the saved selection before binding
    // Kept apart from unlock because an RV item counts as unlocked with no unlock call: its row
    // has unlock false and this true.
    bool expectUnlocked;
    // Which badge shows: 0 none (info), 1 lock, 2 trophy, 3 mission, 4 VIP weekly.
    int expectBadge;
};

class SkinBtnState : public SkinButtons, public ::testing::WithParamInterface<StateCase> {};

// The one badge number is compared with all four badge containers, so a row fails on an extra
// badge as well as on a missing one. For LockedTournament the value 2 needs the trophy active, the
// lock, mission and VIP weekly containers inactive, and the info container hidden too.
TEST_P(SkinBtnState, ShowsTheClaimTypesBadgeAndTheSelectorExactlyWhenEquipped) {
    const StateCase& c = GetParam();
    // Index 0 is skipped because a fresh game starts with bag 0 selected: its selector would show
    // even in a row whose equip is false.
    const std::int32_t index = FirstOfClaim(c.type, c.claim, 0);
    // Fatal, because a kind without such an item gives -1, which must not reach the catalogue
    // lookup in Make.
    ASSERT_GE(index, 0);
    if (c.unlock) {
        ASSERT_TRUE(Game().UnlockContent(c.type, index));
    }
    if (c.equip) Game().SetCurrentUnlockableContent(c.type, index);

    SkinBtn* button = Make(c.type, index);
    EXPECT_EQ(button->m_itemIndex, index);
    EXPECT_EQ(button->m_type, c.type);
    EXPECT_EQ(button->m_claimType, c.claim);
    EXPECT_EQ(button->IsUnlocked(), c.expectUnlocked);
    EXPECT_EQ(Shown(button->m_infoContainer), c.expectUnlocked);
    EXPECT_EQ(Shown(button->m_lockContainer), c.expectBadge == 1);
    EXPECT_EQ(Shown(button->m_trophyCache), c.expectBadge == 2);
    EXPECT_EQ(Shown(button->m_missionContainer), c.expectBadge == 3);
    EXPECT_EQ(Shown(button->m_VIPWeeklyContainer), c.expectBadge == 4);
    // Expected hidden in every row, the RV one included.
    EXPECT_FALSE(Shown(button->m_rvCache));
    EXPECT_EQ(button->IsEquiped(), c.equip);
    EXPECT_EQ(Shown(button->m_selector), c.equip);
    // Headless there is no picture: the swatch shows the item's colour.
    ASSERT_TRUE(button->swatch);
    EXPECT_TRUE(button->swatch->gameObject().activeSelf());
    EXPECT_EQ(button->swatch->color(), button->m_content->color);
}

// The first four rows lock one item of each badge type, the fifth is the RV exception, and the
// last four unlock the same four claim types to show that the badge gives way to the info
// container. The kind changes from row to row, so all four catalogues are touched without running
// every pairing.
const StateCase kStates[] = {
    {"LockedShop", UnlockableContentType::BAG, ClaimType::Shop, false, false, false, 1},
    {"LockedTournament", UnlockableContentType::BOARD, ClaimType::Tournament, false, false, false, 2},
    {"LockedMission", UnlockableContentType::CHARACTER, ClaimType::Mission, false, false, false, 3},
    {"LockedVip", UnlockableContentType::FX, ClaimType::VIP, false, false, false, 4},
    {"LockedRvCountsAsUnlocked", UnlockableContentType::BAG, ClaimType::RV, false, false, true, 0},
    {"UnlockedShop", UnlockableContentType::BOARD, ClaimType::Shop, true, false, true, 0},
    {"UnlockedTournament", UnlockableContentType::BAG, ClaimType::Tournament, true, false, true, 0},
    {"UnlockedMissionEquipped", UnlockableContentType::FX, ClaimType::Mission, true, true, true, 0},
    {"UnlockedVipEquipped", UnlockableContentType::CHARACTER, ClaimType::VIP, true, true, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Claims, SkinBtnState, ::testing::ValuesIn(kStates),
                         [](const auto& param) { return std::string(param.param.name); });

// Counts the raises of the button events during a test.
struct Heard {
    int updates = 0, fxClicks = 0, gameEquips = 0;
    std::vector<bool> canClick;
    // Declared after the counters and so destroyed before them, which keeps the handlers from
    // outliving the values they write to.
    std::vector<engine::Subscription> tokens;
    // The handlers capture this, so a Heard has to stay where it was made; a copy's subscriptions
    // would still write to the first object. Tests create it after their unlocks and bindings, so
    // that raises from the setup are not counted.
    Heard() {
        tokens.push_back(SkinBtn::UpdateAllBtnAction.Subscribe([this] { ++updates; }));
        tokens.push_back(SkinBtn::OnClickFxSkinBtn.Subscribe([this] { ++fxClicks; }));
        tokens.push_back(SkinBtn::SetCanClickAction.Subscribe([this](bool v) { canClick.push_back(v); }));
        tokens.push_back(GameManager::EquipUnlockableContentAction.Subscribe(
            [this](UnlockableContentType, std::int32_t) { ++gameEquips; }));
    }
};

TEST_F(SkinButtons, ClickingTheEquippedItemDoesNothingBeyondTheClick) {
    // The test rests on this starting selection: with another bag selected, the click below would
    // be a real equip.
    ASSERT_EQ(Datas().selectedBag(), 0);
    SkinBtn* button = Make(UnlockableContentType::BAG, 0);
    ASSERT_TRUE(Shown(button->m_selector));
    Heard heard;
    int clicks = 0;
    engine::Subscription counting = button->onClick.Subscribe([&] { ++clicks; });
    button->OnClick();
    // The click itself is still raised once; only the equip and the refresh of the buttons are
    // left out.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard.updates, 0);
    EXPECT_EQ(heard.gameEquips, 0);
    EXPECT_EQ(Datas().selectedBag(), 0);
    EXPECT_TRUE(Shown(button->m_selector));
}

TEST_F(SkinButtons, ClickingAnotherUnlockedItemEquipsItAndMovesTheSelectorOnEveryButton) {
    const std::int32_t other = FirstOfClaim(UnlockableContentType::BAG, ClaimType::Shop, 0);
    ASSERT_TRUE(Game().UnlockContent(UnlockableContentType::BAG, other));
    // This button is not clicked, so its selector going out shows that the equip of the other item
    // reached it as well.
    SkinBtn* equipped = Make(UnlockableContentType::BAG, 0, "Equipped");
    SkinBtn* target = Make(UnlockableContentType::BAG, other, "Target");
    ASSERT_TRUE(Shown(equipped->m_selector));
    ASSERT_FALSE(Shown(target->m_selector));
    Heard heard;

    target->OnClick();
    EXPECT_EQ(Datas().selectedBag(), other);
    EXPECT_EQ(heard.gameEquips, 1);
    // One click means one equip and one refresh for all buttons together; a raise per button would
    // give 2 here.
    EXPECT_EQ(heard.updates, 1);
    EXPECT_FALSE(Shown(equipped->m_selector));
    EXPECT_TRUE(Shown(target->m_selector));
    // The preview event is for effects, so equipping a bag must not raise it.
    EXPECT_EQ(heard.fxClicks, 0);
}

TEST_F(SkinButtons, ClickingAnRvItemEquipsItAtOnce) {
    const std::int32_t rv = FirstOfClaim(UnlockableContentType::BAG, ClaimType::RV);
    ASSERT_GE(rv, 0);
    SkinBtn* button = Make(UnlockableContentType::BAG, rv);
    // No unlock call comes before this: the RV item already counts as unlocked, so a single click
    // saves it as the selection.
    button->OnClick();
    EXPECT_EQ(Datas().selectedBag(), rv);
    EXPECT_TRUE(Shown(button->m_selector));
}

TEST_F(SkinButtons, ClickingALockedShopItemChangesNothing) {
    const std::int32_t locked = FirstOfClaim(UnlockableContentType::BOARD, ClaimType::Shop, 0);
    SkinBtn* button = Make(UnlockableContentType::BOARD, locked);
    const std::int32_t before = Datas().selectedBoard();
    // Taken as a copy, so that a click which unlocked the board would make the two lists differ.
    const std::vector<std::int32_t> unlockedBefore = Datas().unlockedBoards();
    Heard heard;
    button->OnClick();
    EXPECT_EQ(Datas().selectedBoard(), before);
    EXPECT_EQ(Datas().unlockedBoards(), unlockedBefore);
    // The counters only grow, so a sum of zero means that each of them is zero.
    EXPECT_EQ(heard.updates + heard.gameEquips + heard.fxClicks, 0);
    EXPECT_TRUE(Shown(button->m_lockContainer));
    EXPECT_FALSE(Shown(button->m_selector));
}

TEST_F(SkinButtons, ClickingAnUnlockedEffectReplaysThePreviewAndEquipsIt) {
    const std::int32_t fx = FirstOfClaim(UnlockableContentType::FX, ClaimType::Shop, 0);
    ASSERT_TRUE(Game().UnlockContent(UnlockableContentType::FX, fx));
    SkinBtn* button = Make(UnlockableContentType::FX, fx);
    Heard heard;
    button->OnClick();
    EXPECT_EQ(heard.fxClicks, 1);
    EXPECT_EQ(Datas().selectedFx(), fx);
    EXPECT_TRUE(Shown(button->m_selector));
}

// A locked effect replays the preview only while its trophy badge shows, and
// is never equipped.
TEST_F(SkinButtons, ALockedEffectPreviewsOnlyWithItsTrophyBadge) {
    struct Case {
        ClaimType claim;
        int previews;
    };
    for (const Case& c :
         {Case{ClaimType::Tournament, 1}, Case{ClaimType::Mission, 0}, Case{ClaimType::VIP, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.claim));
        const std::int32_t fx = FirstOfClaim(UnlockableContentType::FX, c.claim);
        ASSERT_GE(fx, 0);
        SkinBtn* button = Make(UnlockableContentType::FX, fx);
        const std::int32_t before = Datas().selectedFx();
        // Made anew in each round, after the button, so no count carries over from the claim type
        // before.
        Heard heard;
        button->OnClick();
        EXPECT_EQ(heard.fxClicks, c.previews);
        EXPECT_EQ(heard.gameEquips, 0);
        EXPECT_EQ(Datas().selectedFx(), before);
    }
}

TEST_F(SkinButtons, TheCelebrationBlocksClicksForAboutOneAndAHalfSecondsAndEquips) {
    const std::int32_t item = FirstOfClaim(UnlockableContentType::CHARACTER, ClaimType::Shop, 0);
    ASSERT_TRUE(Game().UnlockContent(UnlockableContentType::CHARACTER, item));
    SkinBtn* button = Make(UnlockableContentType::CHARACTER, item);
    Heard heard;
    button->UnlockAndEquipNewItem();
    // Checked before any frame runs: the block must be raised within the call itself, not on a
    // later update.
    ASSERT_EQ(heard.canClick, std::vector<bool>{false});
    EXPECT_TRUE(Shown(button->m_unlockFx));

    // The checks close in on two moments: the equip must fall between 0.6 and 0.8 seconds, and the
    // release of the clicks between 1.45 and 1.6 seconds. A change to the celebration's timing has
    // to stay inside these windows or move them.
    game.Seconds(0.6);
    EXPECT_NE(Datas().selectedCharacter(), item) << "equipped before the flash lead";
    game.Seconds(0.2);
    EXPECT_EQ(Datas().selectedCharacter(), item);
    EXPECT_TRUE(Shown(button->m_selector));
    EXPECT_EQ(heard.gameEquips, 1);

    game.Seconds(0.65);  // 1.45 s in
    EXPECT_EQ(heard.canClick, std::vector<bool>{false});
    game.Seconds(0.15);  // 1.6 s in
    // The whole list is compared, so a second block or a repeated release would fail as well.
    EXPECT_EQ(heard.canClick, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Shown(button->m_unlockFx));
    EXPECT_FALSE(button->isCelebrating());
}

TEST_F(SkinButtons, ADestroyedButtonHearsNoMoreUpdates) {
    const std::int32_t other = FirstOfClaim(UnlockableContentType::BAG, ClaimType::Shop, 0);
    ASSERT_TRUE(Game().UnlockContent(UnlockableContentType::BAG, other));
    SkinBtn* equipped = Make(UnlockableContentType::BAG, 0, "Equipped");
    // A Ref goes empty when its object is destroyed, which lets the test see that the destruction
    // really took place.
    engine::Ref<engine::GameObject> equippedObject = &equipped->gameObject();
    SkinBtn* keeper = Make(UnlockableContentType::BAG, other, "Keeper");
    // Counted once both buttons exist and compared as a difference, so other listeners in the
    // scene do not matter.
    const std::size_t listeners = SkinBtn::UpdateAllBtnAction.SubscriberCount();

    game.runtime().Destroy(&equipped->gameObject());
    // A frame is run so that the destruction is carried out before the reference and the listener
    // count are checked.
    game.Frames(1);
    ASSERT_FALSE(equippedObject);
    EXPECT_EQ(SkinBtn::UpdateAllBtnAction.SubscriberCount(), listeners - 1);
    keeper->OnClick();  // raises UpdateAllBtnAction; the gone button must not run
    EXPECT_TRUE(Shown(keeper->m_selector));
}

}  // namespace
