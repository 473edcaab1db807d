// The gift popups in the real main scene, headless, opened through the UI
// manager as the main panel opens them and driven by taps by name: the daily
// item gift used up only by its claim, the weekly VIP gift moving its series
// on by one and handing over to the daily money gift when that is due, and the
// money gift paid once by its button, blocked at once and closed after the
// celebration and the close animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "screens/DailyItemUnlockPopup.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/UnlockPopupScreens.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "screens/VIPWeeklyGiftPopup.h"
#include "engine/platform/WallClock.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::ClaimType;
using Vantor::GameManager;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;
using Vantor::Scene::MainScene::UI::DailyItemUnlockPopup;
using Vantor::Scene::MainScene::UI::ItemUnlockPopup;
using Vantor::Scene::MainScene::UI::VIPDailyMoneyPopup;
using Vantor::Scene::MainScene::UI::VIPWeeklyGiftPopup;
namespace Names = Vantor::Scene::MainScene::UI::UnlockPopupNames;

// Time from the tap on a claim button until the popup is surely gone: the celebration, then the
// close animation, plus 0.2 seconds of margin so the checks don't fall on the last frame.
constexpr double kClaimToClosed =
    ItemUnlockPopup::kCloseDelay + ItemUnlockPopup::kCloseAnimationSeconds + 0.2;

class GiftScene : public menutest::MainScene {
  protected:
    // The harness marks the VIP gifts as just taken; eight days later both are
    // due again, as on a fresh install, without the menu having opened them.
    void SetUp() override {
        menutest::MainScene::SetUp();
        // The base SetUp has to run first, because the new time is counted from the game's own
        // clock and from the dates the harness has just stored. Eight days exceed both the daily
        // and the weekly wait.
        engine::WallClock::SetFixed(static_cast<std::int64_t>(ApplicationManager::utcTime()) + 8 * 86400);
    }
    void TearDown() override {
        // SetFixed has no scope that ends it, so the override must be cleared here or it would
        // carry over into the next test in the same process.
        engine::WallClock::ClearOverride();
        menutest::MainScene::TearDown();
    }
    static Vantor::GameDatas& Datas() { return ApplicationManager::datas(); }
    // A null popup counts as not showing, so the result of GetPopup can be passed straight in.
    static bool Active(const Vantor::UI::AUIPopup* popup) {
        return popup != nullptr && popup->gameObject().activeSelf();
    }
    static bool IsUnlocked(const UnlockableContentScriptable& item) {
        return GameManager::Instance()->IsContentUnlocked(item);
    }
};

// ---- the daily item gift ----

struct DailyCase {
    const char* name;
    const char* button;
    bool claimed;
};

class DailyGift : public GiftScene, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyGift, IsUsedUpOnlyByItsClaim) {
    const DailyCase& c = GetParam();
    ASSERT_TRUE(Datas().hasDailyGiftAvailable());
    // Drawn before the popup opens and handed to it, so the test knows which item must be unlocked
    // at the end.
    const Vantor::RandomUnlockableContent drawn = GameManager::Instance()->SelectRandomUnlockableContent();
    ASSERT_NE(drawn.content, nullptr);

    auto* popup = ui->OpenPopup<DailyItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    // Init follows OpenPopup and tells the shown popup which item it offers and how it is claimed.
    // ClaimType::VIP is also why the RV button must be hidden below.
    popup->Init(ClaimType::VIP, *drawn.content, ui);
    game.Seconds(0.5);
    EXPECT_EQ(popup->m_claimVIPBtn->gameObject().name(), DailyItemUnlockPopup::kClaimBtnName);
    EXPECT_EQ(popup->m_claimRVBtn->gameObject().name(), DailyItemUnlockPopup::kClaimRVBtnName);
    EXPECT_FALSE(popup->m_claimRVBtn->gameObject().activeSelf());
    ASSERT_TRUE(Tap(c.button));
    // The full wait is used for the close button too, so a claim wrongly started by closing would
    // have time to show its effect.
    game.Seconds(kClaimToClosed);

    EXPECT_FALSE(Active(popup));
    // Both results follow the claim: closing leaves the gift available and the item locked,
    // claiming reverses both.
    EXPECT_EQ(Datas().hasDailyGiftAvailable(), !c.claimed);
    EXPECT_EQ(IsUnlocked(*drawn.content), c.claimed);
}

INSTANTIATE_TEST_SUITE_P(Endings, DailyGift,
                         ::testing::Values(DailyCase{"ClosedByItsCloseButton", Names::kDailyClose, false},
                                           DailyCase{"Claimed", DailyItemUnlockPopup::kClaimBtnName, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the weekly VIP gift ----

struct WeeklyCase {
    const char* name;
    const char* button;
    bool claimed;
    bool moneyDue;
};

class WeeklyGift : public GiftScene, public ::testing::WithParamInterface<WeeklyCase> {};

TEST_P(WeeklyGift, MovesTheSeriesOnByOneAndHandsOverToTheMoneyGiftWhenDue) {
    const WeeklyCase& c = GetParam();
    // Both VIP gifts are due after SetUp. Marking the money gift as taken now gives the case
    // without a hand-over, and the next line confirms the setup.
    if (!c.moneyDue) Datas().UpdateLastDailyVipGiftDate();
    ASSERT_EQ(Datas().hasDailyVipGiftAvailable(), c.moneyDue);
    const UnlockableContentScriptable* item = GameManager::Instance()->NextVipUnlockableContent();
    ASSERT_NE(item, nullptr);
    // If the item were already unlocked, the check after closing could not tell a claim from a
    // plain close.
    ASSERT_FALSE(IsUnlocked(*item));
    const std::int32_t progressionBefore = Datas().weeklyVipGiftProgression();

    auto* popup = ui->OpenPopup<VIPWeeklyGiftPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::VIP, *item, ui);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(c.button));
    // Checked straight after the tap, before any time passes. The series and the weekly date must
    // change with the claim itself, so leaving during the celebration can't bring the same gift
    // back, while the popup stays up.
    if (c.claimed) {
        EXPECT_EQ(Datas().weeklyVipGiftProgression(), progressionBefore + 1);
        EXPECT_FALSE(Datas().hasWeeklyVipGiftAvailable());
        EXPECT_TRUE(Active(popup)) << "the celebration was cut short";
    }
    game.Seconds(kClaimToClosed);

    EXPECT_FALSE(Active(popup));
    // Read again after the close: a second step taken while closing would show as
    // progressionBefore + 2.
    EXPECT_EQ(Datas().weeklyVipGiftProgression(), progressionBefore + (c.claimed ? 1 : 0));
    EXPECT_EQ(IsUnlocked(*item), c.claimed);
    // The hand-over depends only on the money gift being due, so the popup must follow a plain
    // close as well as a claim.
    EXPECT_EQ(Active(ui->GetPopup<VIPDailyMoneyPopup>()), c.moneyDue);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WeeklyGift,
    ::testing::Values(WeeklyCase{"ClaimedWithMoneyDue", Names::kWeeklyClaim, true, true},
                      WeeklyCase{"ClaimedWithoutMoneyDue", Names::kWeeklyClaim, true, false},
                      WeeklyCase{"ClosedWithMoneyDue", Names::kWeeklyClose, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Opening another popup closes the weekly one without a button. That way out must not start the
// hand-over, although the money gift is due.
TEST_F(GiftScene, AWeeklyGiftPushedAsideByAnotherPopupOpensNothing) {
    const UnlockableContentScriptable* item = GameManager::Instance()->NextVipUnlockableContent();
    ASSERT_NE(item, nullptr);
    // Were the money gift not due, the last check would pass without testing anything.
    ASSERT_TRUE(Datas().hasDailyVipGiftAvailable());
    auto* weekly = ui->OpenPopup<VIPWeeklyGiftPopup>();
    ASSERT_NE(weekly, nullptr);
    weekly->Init(ClaimType::VIP, *item, ui);
    game.Seconds(0.5);
    auto* daily = ui->OpenPopup<DailyItemUnlockPopup>();
    ASSERT_NE(daily, nullptr);
    game.Frames(2);
    EXPECT_FALSE(Active(weekly));
    EXPECT_TRUE(Active(daily));
    EXPECT_FALSE(Active(ui->GetPopup<VIPDailyMoneyPopup>())) << "two popups are up at once";
}

TEST_F(GiftScene, AWeeklyGiftGivenAnOwnedItemStillEndsCleanly) {
    const UnlockableContentScriptable* item = GameManager::Instance()->NextVipUnlockableContent();
    ASSERT_NE(item, nullptr);
    // The item is unlocked beforehand, so the claim has nothing new to give. It must still close
    // the popup and move the series on by one.
    ASSERT_TRUE(GameManager::Instance()->UnlockContent(*item));
    // Read after the unlock, so only the step made by the claim is counted.
    const std::int32_t progressionBefore = Datas().weeklyVipGiftProgression();
    auto* popup = ui->OpenPopup<VIPWeeklyGiftPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::VIP, *item, ui);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(Names::kWeeklyClaim));
    game.Seconds(kClaimToClosed);
    EXPECT_FALSE(Active(popup));
    EXPECT_EQ(Datas().weeklyVipGiftProgression(), progressionBefore + 1);
}

// ---- the daily VIP money gift ----

TEST_F(GiftScene, TheMoneyGiftIsPaidOnceByItsButtonAndClosesAfterTheCelebration) {
    const std::uint64_t bonus = ApplicationManager::config().game.vipDailyMoneyBonus;
    // With a bonus of 0, being paid once, twice or never would all look alike.
    ASSERT_GT(bonus, 0u);
    ASSERT_TRUE(Datas().hasDailyVipGiftAvailable());
    auto* popup = ui->OpenPopup<VIPDailyMoneyPopup>();
    ASSERT_NE(popup, nullptr);
    game.Seconds(0.5);
    EXPECT_EQ(popup->m_moneyText->text(), "+" + std::to_string(bonus));
    bool closed = false;
    // The flag is declared before the subscription, so it outlives the callback that writes to it.
    engine::Subscription closedWatch = popup->onClosed.Subscribe([&closed] { closed = true; });
    const std::uint64_t before = Datas().softCurrency();

    ASSERT_TRUE(Tap(Names::kMoneyClaim));
    // No frame runs between the tap and these checks: the block, the payment and the used date
    // must all come from the press itself.
    EXPECT_FALSE(popup->CanClick()) << "the blocker is not up at once";
    EXPECT_EQ(Datas().softCurrency(), before + bonus);
    EXPECT_FALSE(Datas().hasDailyVipGiftAvailable());

    // Pressed again, by a tap and by the handler: nothing more is paid.
    Tap(Names::kMoneyClaim);
    // The tap goes through the blocked interface and this call goes past it, so the handler has to
    // refuse a second payment by itself.
    popup->OnCloseButtonPressed();
    EXPECT_EQ(Datas().softCurrency(), before + bonus);

    // Stops 0.3 seconds short of the close delay, when the popup must still be up and onClosed
    // must not have fired.
    game.Seconds(ItemUnlockPopup::kCloseDelay - 0.3);
    EXPECT_TRUE(Active(popup)) << "closed before the celebration ended";
    EXPECT_FALSE(closed);
    // Together with the wait above this adds up to kClaimToClosed, because the 0.3 taken off there
    // is added back here.
    game.Seconds(kClaimToClosed - ItemUnlockPopup::kCloseDelay + 0.3);
    EXPECT_FALSE(Active(popup));
    EXPECT_TRUE(closed);
    EXPECT_EQ(Datas().softCurrency(), before + bonus);
}

// The block raised by a claim must not survive into the next opening, or the popup could be
// neither claimed nor closed.
TEST_F(GiftScene, TheMoneyGiftReopensReadyToClaim) {
    auto* popup = ui->OpenPopup<VIPDailyMoneyPopup>();
    ASSERT_NE(popup, nullptr);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(Names::kMoneyClaim));
    game.Seconds(kClaimToClosed);
    ASSERT_FALSE(Active(popup));
    popup = ui->OpenPopup<VIPDailyMoneyPopup>();
    game.Frames(2);
    EXPECT_TRUE(popup->CanClick());
}

}  // namespace
