// The item unlock popup in the real main scene, headless, opened through the
// UI manager as the statistics panel and the win popup open it and driven by
// taps on its buttons by name: the claim with and without the auto-equip tick
// (unlock, equip, the save record, the level's player holding the new bag),
// the tick back on at each opening, one claim however often it is pressed,
// an item already owned, the tournament ending and the turning view's
// headless fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/ClassicLevel.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/TurningItemView.h"
#include "screens/UnlockPopupScreens.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ClaimType;
using Vantor::GameManager;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;
using Vantor::Scene::MainScene::UI::ItemUnlockPopup;
namespace Names = Vantor::Scene::MainScene::UI::UnlockPopupNames;

// Long enough for the celebration and the close animation to end.
constexpr double kClaimToClosed =
    ItemUnlockPopup::kCloseDelay + ItemUnlockPopup::kCloseAnimationSeconds + 0.2;

// Listens to the popup's static equip action and keeps what it receives in equips, so a test can
// tell a skipped equip from a repeated one. The helpers look at the saved bag list, the selected
// bag and the bag in the player's hand separately, because an equipped claim has to reach all
// three.
class ItemUnlockScene : public menutest::MainScene {
  protected:
    void SetUp() override {
        MainScene::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. This check stops
        // here too, before a listener is added to a scene that did not come up.
        ASSERT_FALSE(HasFatalFailure());
        equipped = ItemUnlockPopup::EquipUnlockableContentAction.Subscribe(
            [this](UnlockableContentType type, std::int32_t index) {
                equips.push_back({type, index});
            });
    }

    static Vantor::GameDatas& Datas() { return Vantor::ApplicationManager::datas(); }
    static const std::vector<UnlockableContentScriptable>& Bags() {
        return Vantor::ApplicationManager::assets().Catalogue(UnlockableContentType::BAG);
    }
    static bool Owned(std::int32_t bag) {
        const std::vector<std::int32_t>& list = Datas().unlockedBags();
        return std::find(list.begin(), list.end(), bag) != list.end();
    }
    // A bag that is neither owned nor selected.
    static std::int32_t LockedBag() {
        // Returns the lowest index that passes. Bags with the RV claim type are passed over as
        // well.
        for (std::size_t i = 0; i < Bags().size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            if (Bags()[i].claimType != ClaimType::RV && !Owned(index) && Datas().selectedBag() != index)
                return index;
        }
        // -1 means no bag qualifies. It must not be used as an index, since the cast to
        // std::size_t would turn it into a huge number.
        return -1;
    }

    // The order is fixed: the UI manager supplies the popup, Init ties it to the claim type and
    // the item, and then game time runs so that taps meet a popup at rest. A missing popup is
    // reported with EXPECT and a null return because ASSERT cannot be used in a function that
    // returns a value; callers assert on the result.
    ItemUnlockPopup* Open(ClaimType type, std::int32_t bag) {
        ItemUnlockPopup* popup = ui->OpenPopup<ItemUnlockPopup>();
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        popup->Init(type, Bags()[static_cast<std::size_t>(bag)], ui);
        game.Seconds(0.5);  // the pop-in
        return popup;
    }
    // The colour of the bag the level's player holds.
    glm::vec4 HeldBagColor() const {
        auto* level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
        // A missing level, player, bag or mesh gives -1 in each component. No catalogue colour
        // should be negative, so a test can tell "nothing held" from a real bag by comparing with
        // that value.
        if (level == nullptr || level->playerCharacter.Get() == nullptr) return glm::vec4(-1.0f);
        engine::GameObject* held = level->playerCharacter.Get()->m_cornBag.Get();
        if (held == nullptr) return glm::vec4(-1.0f);
        auto* mesh = held->GetComponent<engine::MeshRenderer>();
        return mesh != nullptr ? mesh->materials[0].color : glm::vec4(-1.0f);
    }
    // Counts entries instead of asking whether there is one, so a bag stored twice shows up as 2
    // where Owned would still say true.
    std::int32_t UnlockedCount(std::int32_t bag) const {
        const std::vector<std::int32_t>& list = Datas().unlockedBags();
        return static_cast<std::int32_t>(std::count(list.begin(), list.end(), bag));
    }

    // One call of the equip action, kept in the order of arrival.
    struct Equip {
        UnlockableContentType type;
        std::int32_t index;
    };
    std::vector<Equip> equips;
    engine::Subscription equipped;
};

// ---- the claim, with the tick on and off ----

struct ClaimCase {
    const char* name;
    // True taps the toggle once before the claim. An opening starts with the tick on, so one tap
    // is enough to turn it off.
    bool switchTickOff;
};

class ItemUnlockClaim : public ItemUnlockScene, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ItemUnlockClaim, UnlocksTheItemAndEquipsItExactlyWhileTheTickIsOn) {
    const ClaimCase& c = GetParam();
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    // The selection and the held colour are read before the popup opens, so the tick-off case can
    // show that neither moved.
    const std::int32_t selectedBefore = Datas().selectedBag();
    const glm::vec4 heldBefore = HeldBagColor();
    ASSERT_NE(heldBefore, glm::vec4(-1.0f)) << "the menu's level has no player holding a bag";
    // With equal colours the check on the held bag would pass even if nothing had been equipped,
    // so the test refuses to run on such a pair.
    ASSERT_NE(heldBefore, Bags()[static_cast<std::size_t>(bag)].color) << "pick a bag of another colour";

    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    bool closed = false;
    engine::Subscription closedWatch = popup->onClosed.Subscribe([&closed] { closed = true; });
    ASSERT_TRUE(popup->AutoEquip());
    if (c.switchTickOff) {
        ASSERT_TRUE(Tap("StatsPanel_autoEquipBtn"));
        ASSERT_FALSE(popup->AutoEquip());
    }
    // Despite the RV in its name this is m_claimVIPBtn: Init gives that button the name for a
    // mission claim, as the names test below checks.
    ASSERT_TRUE(Tap("StatsPanel_RV_ClaimBtn"));

    EXPECT_TRUE(Owned(bag));
    // Clicks are blocked from the moment of the claim, not from the start of the close animation.
    EXPECT_FALSE(popup->CanClick());
    if (c.switchTickOff) {
        EXPECT_TRUE(equips.empty());
        EXPECT_EQ(Datas().selectedBag(), selectedBefore);
        EXPECT_EQ(HeldBagColor(), heldBefore);
    } else {
        // One call on the action has to move both the saved selection and the bag in the level.
        // The recorder in the fixture is just a second listener beside the game manager.
        ASSERT_EQ(equips.size(), 1u);
        EXPECT_EQ(equips[0].type, UnlockableContentType::BAG);
        EXPECT_EQ(equips[0].index, bag);
        EXPECT_EQ(Datas().selectedBag(), bag);
        EXPECT_EQ(HeldBagColor(), Bags()[static_cast<std::size_t>(bag)].color)
            << "the level's player still holds the old bag";
    }
    EXPECT_TRUE(Datas().dirty()) << "the unlock is not marked for saving";

    // The celebration, then the close animation and the close.
    game.Seconds(ItemUnlockPopup::kCloseDelay - 0.2);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "closed before the celebration ended";
    // The two waits add up to kClaimToClosed. The first ended 0.2 s before kCloseDelay; this one
    // lasts kCloseAnimationSeconds + 0.4 s, which leaves 0.2 s to spare after the animation.
    game.Seconds(kClaimToClosed - ItemUnlockPopup::kCloseDelay + 0.2);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(closed) << "a mission claim ends with Close()";
}

// The last argument supplies the test name suffix, so a failure reads TickOn or TickOff instead of
// a number. Such names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tick, ItemUnlockClaim,
                         ::testing::Values(ClaimCase{"TickOn", false}, ClaimCase{"TickOff", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- each opening starts afresh ----

TEST_F(ItemUnlockScene, ReopeningTurnsTheTickBackOnAndKeepsTheDeclineHidden) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    // A mission opening hides both the decline and m_claimRVBtn, which leaves m_claimVIPBtn as the
    // way to claim.
    EXPECT_FALSE(popup->m_loseItBtn->gameObject().activeSelf());
    EXPECT_FALSE(popup->m_claimRVBtn->gameObject().activeSelf());
    ASSERT_TRUE(Tap("StatsPanel_autoEquipBtn"));
    ASSERT_FALSE(popup->AutoEquip());
    ASSERT_TRUE(Tap(Names::kItemClose));
    // Checked straight after the tap without running the game on: a plain close does not wait for
    // kCloseDelay as a claim does.
    ASSERT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(Owned(bag)) << "closing is not a claim";

    // The bag is still locked and the tick was left off, so a tick that is on now can only come
    // from opening the popup again.
    popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->AutoEquip());
    EXPECT_TRUE(popup->CanClick());
    EXPECT_FALSE(popup->m_loseItBtn->gameObject().activeSelf());
}

// ---- one claim per opening ----

struct SecondPressCase {
    const char* name;
    // Receives the running fixture and the open popup, so a case may tap through the scene or call
    // a handler directly.
    std::function<void(ItemUnlockScene&, ItemUnlockPopup&)> press;
};

class ItemUnlockSecondPress : public ItemUnlockScene, public ::testing::WithParamInterface<SecondPressCase> {
  public:
    // Gives the case lambdas, which stand outside the class, a public way to the fixture's Tap.
    bool TapNamed(const char* name) { return Tap(name); }
};

TEST_P(ItemUnlockSecondPress, IsIgnoredWhileTheBlockerIsUp) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    int unlocks = 0;
    // Taken before the first claim, so the difference covers both presses. With 3 bags owned, one
    // unlock gives 4 - 3 = 1, and a second entry would give 2.
    const std::size_t unlockedBefore = Datas().unlockedBags().size();
    ASSERT_TRUE(Tap("StatsPanel_RV_ClaimBtn"));
    ASSERT_FALSE(popup->CanClick());

    // The popup is blocked but still on screen here, which is the window in which a second press
    // could do harm.
    GetParam().press(*this, *popup);
    // Two frames let anything the press put off until the next update take effect before the
    // counts are read.
    game.Frames(2);
    unlocks = static_cast<int>(Datas().unlockedBags().size() - unlockedBefore);
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(equips.size(), 1u) << "the item was equipped twice";
    EXPECT_TRUE(popup->AutoEquip()) << "the tick changed while blocked";
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the celebration was cut short";
    EXPECT_FALSE(popup->IsClosable()) << "the back action may close the popup mid-claim";
    game.Seconds(kClaimToClosed);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Counted again after the close, so a second equip that was merely delayed would be caught
    // too.
    EXPECT_EQ(equips.size(), 1u);
}

// The tap and the back action go in by the player's routes. The handler cases call the popup's
// methods directly, so each handler has to refuse by itself and cannot lean on something lying
// over the button.
INSTANTIATE_TEST_SUITE_P(
    Presses, ItemUnlockSecondPress,
    ::testing::Values(
        SecondPressCase{"ClaimTappedAgain",
                        [](ItemUnlockScene& s, ItemUnlockPopup&) {
                            // The cast holds because the one test that runs these cases passes its
                            // own fixture, which is an ItemUnlockSecondPress.
                            static_cast<ItemUnlockSecondPress&>(s).TapNamed("StatsPanel_RV_ClaimBtn");
                        }},
        SecondPressCase{"ClaimHandlerCalledAgain",
                        [](ItemUnlockScene&, ItemUnlockPopup& p) { p.OnClickVIPClaimBtn(); }},
        SecondPressCase{"CloseButtonHandler",
                        [](ItemUnlockScene&, ItemUnlockPopup& p) { p.OnCloseButtonPressed(); }},
        SecondPressCase{"ToggleHandler", [](ItemUnlockScene&, ItemUnlockPopup& p) { p.OnClickEquipBtn(); }},
        SecondPressCase{
            "BackAction",
            [](ItemUnlockScene& s, ItemUnlockPopup&) { static_cast<ItemUnlockSecondPress&>(s).Back(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- an item already owned ----

TEST_F(ItemUnlockScene, AnOwnedItemIsEquippedAndCelebratedButNotUnlockedAgain) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    // Unlocked through the game manager before the popup opens, so the claim meets a bag that is
    // already in the list. LockedBag made sure that it was not the selected one.
    ASSERT_TRUE(GameManager::Instance()->UnlockContent(UnlockableContentType::BAG, bag));
    const std::size_t unlockedBefore = Datas().unlockedBags().size();

    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap("StatsPanel_RV_ClaimBtn"));
    EXPECT_EQ(Datas().unlockedBags().size(), unlockedBefore);
    EXPECT_EQ(UnlockedCount(bag), 1);
    EXPECT_EQ(Datas().selectedBag(), bag);
    // Particles and tween are looked at right after the tap, while they still run; a wait here
    // could outlast them.
    EXPECT_TRUE(popup->m_claimPS->IsAlive()) << "no celebration for an owned item";
    EXPECT_TRUE(popup->m_itemScaleTween.IsPlaying()) << "the item is not punched";
}

// ---- the names and the tournament ending ----

struct NamesCase {
    ClaimType type;
    const char* claim;
    const char* toggle;
    const char* decline;
};

class ItemUnlockNames : public ItemUnlockScene, public ::testing::WithParamInterface<NamesCase> {};

// Other code finds these buttons by name, and one popup serves both claim types, so Init has to
// rename them at each opening. A changed name also breaks the taps in this file.
TEST_P(ItemUnlockNames, InitNamesTheButtonsAfterTheClaimType) {
    const NamesCase& c = GetParam();
    ItemUnlockPopup* popup = Open(c.type, LockedBag());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_claimVIPBtn->gameObject().name(), c.claim);
    EXPECT_EQ(popup->m_autoEquipBtn->gameObject().name(), c.toggle);
    EXPECT_EQ(popup->m_loseItBtn->gameObject().name(), c.decline);
    EXPECT_EQ(popup->m_claimType, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    ClaimTypes, ItemUnlockNames,
    ::testing::Values(NamesCase{ClaimType::Tournament, "WinPopUp_Tournament_RV_ClaimBtn",
                                "WinPopUp_Tournament_autoEquipBtn", "WinPopUp_Tournament_NoThanksBtn"},
                      NamesCase{ClaimType::Mission, "StatsPanel_RV_ClaimBtn", "StatsPanel_autoEquipBtn",
                                "StatsPanel_NoThanksBtn"}),
    [](const auto& p) { return p.param.type == ClaimType::Tournament ? "Tournament" : "Mission"; });

TEST_F(ItemUnlockScene, ATournamentClaimHandsTheEndingToTheWinPopup) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    ItemUnlockPopup* popup = Open(ClaimType::Tournament, bag);
    ASSERT_NE(popup, nullptr);
    int tournamentEnds = 0;
    bool closed = false;
    // Both endings are watched, since the popup ends up inactive either way and activeSelf could
    // not tell them apart.
    engine::Subscription end = popup->onClosePopupInTournamentAction.Subscribe([&] { ++tournamentEnds; });
    engine::Subscription closedWatch = popup->onClosed.Subscribe([&closed] { closed = true; });
    ASSERT_TRUE(Tap("WinPopUp_Tournament_RV_ClaimBtn"));
    EXPECT_TRUE(Owned(bag));
    game.Seconds(kClaimToClosed);
    EXPECT_EQ(tournamentEnds, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(closed) << "the embedded popup went through Close()";
}

// ---- lifetime and the headless picture ----

TEST_F(ItemUnlockScene, HeadlessTheItemShowsAsItsColourAndNothingIsBuilt) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    auto* view = popup->m_itemView.Get();
    ASSERT_NE(view, nullptr);
    game.Seconds(0.5);
    // By now a full second has passed, counting the half in Open, so a picture that started late
    // would show here as a stage or a redraw.
    EXPECT_FALSE(view->isTurning());
    EXPECT_EQ(view->stage(), nullptr);
    EXPECT_EQ(view->redraws(), 0);
    EXPECT_TRUE(popup->m_icon->sprite().empty());
    EXPECT_EQ(popup->m_icon->color(), Bags()[static_cast<std::size_t>(bag)].color);
    EXPECT_FALSE(popup->m_itemNameText->text().empty());
}

TEST_F(ItemUnlockScene, DestroyedMidClaimItStopsQuietly) {
    const std::int32_t bag = LockedBag();
    ASSERT_GE(bag, 0);
    ItemUnlockPopup* popup = Open(ClaimType::Mission, bag);
    ASSERT_NE(popup, nullptr);
    // The reference reads as null once its object is destroyed, which makes the check below
    // possible. The raw popup pointer must not be used after Destroy.
    engine::Ref<Vantor::UI::PushButton> claim = popup->m_claimVIPBtn;
    ASSERT_TRUE(Tap("StatsPanel_RV_ClaimBtn"));
    // The claim's delayed close is still pending here. Running the game past kClaimToClosed gives
    // a leftover step the chance to touch the destroyed popup.
    runtime().Destroy(&popup->gameObject());
    game.Seconds(kClaimToClosed);
    EXPECT_EQ(claim.Get(), nullptr);
    EXPECT_EQ(equips.size(), 1u);
    // The equip link still reaches the game manager after the popup is gone.
    const std::int32_t other = LockedBag();
    // The first bag is owned by now, so LockedBag returns a different one and the selection has to
    // change for the last check to pass.
    ASSERT_GE(other, 0);
    ItemUnlockPopup::EquipUnlockableContentAction.Invoke(UnlockableContentType::BAG, other);
    EXPECT_EQ(Datas().selectedBag(), other);
}

}  // namespace
