// What each claimed calendar day gives, in the real main scene: the prize
// component on the reward view turns days into coins or unlocked (not
// equipped) items, and the view's claim gives the prize once and closes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "flow/GameManager.h"
#include "screens/DailyRewards.h"
#include "screens/DailyRewardsInterface.h"
#include "screens/OnDailyRewardClaimPrize.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;
using Vantor::Scene::MainScene::UI::DailyRewards;
using Vantor::Scene::MainScene::UI::DailyRewardsInterface;

constexpr std::int64_t kMarch10Noon = 1773144000;  // 2026-03-10 12:00:00 UTC
// Equipped() fills its array in this order, so two results can be compared entry by entry.
constexpr std::array<UnlockableContentType, 4> kKinds{
    UnlockableContentType::BAG, UnlockableContentType::BOARD, UnlockableContentType::CHARACTER,
    UnlockableContentType::FX};

// Fixture on the real main scene that finds the reward view without opening it. The calendar comes
// from the view and the prize component sits on the same object, so the tests use the scene's own
// wiring and own none of these pointers.
class DailyRewardScene : public menutest::MainScene {
  protected:
    void SetUp() override {
        menutest::MainScene::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a scene that may not be there.
        if (HasFatalFailure()) return;
        // The harness marks today's reward as taken; start from a fresh calendar.
        game.prefs().DeleteKey(DailyRewards::PrefKey::LastClaim);
        // GetPopup only looks the view up, whereas OpenPopup would show it. It must stay closed
        // here, because the prize component listens to the calendar only while the view is open.
        view = ui->GetPopup<DailyRewardsInterface>();
        ASSERT_NE(view, nullptr);
        calendar = view->calendar();
        ASSERT_NE(calendar, nullptr);
        prize = view->gameObject().GetComponent<OnDailyRewardClaimPrize>();
        ASSERT_NE(prize, nullptr);
        gameManager = Vantor::GameManager::Instance();
        ASSERT_NE(gameManager, nullptr);
    }
    std::uint64_t Coins() const { return ApplicationManager::datas().softCurrency(); }
    // A null item counts as locked, so callers need no check of their own.
    bool Unlocked(const UnlockableContentScriptable* item) const {
        return item != nullptr && gameManager->IsContentUnlocked(*item);
    }
    std::array<const UnlockableContentScriptable*, 4> Equipped() const {
        std::array<const UnlockableContentScriptable*, 4> items{};
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            items[k] = gameManager->GetCurrentUnlockableContent(kKinds[k]);
        return items;
    }

    DailyRewardsInterface* view = nullptr;
    DailyRewards* calendar = nullptr;
    OnDailyRewardClaimPrize* prize = nullptr;
    Vantor::GameManager* gameManager = nullptr;
};

// Calls the prize component directly with each day number, past the calendar, so no clock, claim
// or open view is involved. Days outside 1 to 6 must give neither coins nor items.
TEST_F(DailyRewardScene, EachDayGivesItsPrizeOnceAndEquipsNothing) {
    const std::array<const UnlockableContentScriptable*, 4> items{
        calendar->unlockableCharacter, calendar->unlockableBoard, calendar->unlockableBag,
        calendar->unlockableVip};
    for (const auto* item : items) {
        ASSERT_NE(item, nullptr);
        // An item unlocked from the start would hide a day that fails to unlock it.
        ASSERT_FALSE(Unlocked(item)) << item->name << " must start locked";
    }
    struct Case {
        std::int32_t day;
        std::uint64_t coins;
        const UnlockableContentScriptable* unlocks;  // null: no item
    };
    // The coin amounts come from the calendar, so the component is checked against the same source
    // it should pay from.
    const std::vector<Case> cases = {
        {1, 0, calendar->unlockableCharacter},
        {2, static_cast<std::uint64_t>(calendar->GetReward(2).reward), nullptr},
        {3, 0, calendar->unlockableBoard},
        {4, 0, calendar->unlockableBag},
        {5, static_cast<std::uint64_t>(calendar->GetReward(5).reward), nullptr},
        {6, 0, calendar->unlockableVip},
        {7, 0, nullptr},
        {0, 0, nullptr},
        {-1, 0, nullptr},
    };
    // The list starts at day 1, so index 1 is day 2 and index 4 is day 5. Fixed numbers here catch
    // a change in the amounts themselves, which the comparison below would follow silently.
    EXPECT_EQ(cases[1].coins, 150u);
    EXPECT_EQ(cases[4].coins, 300u);
    // Taken once before the first prize, so an item equipped by any day would show in every later
    // comparison too.
    const auto equipped = Equipped();
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        const std::uint64_t before = Coins();
        std::array<bool, 4> unlockedBefore{};
        // Unlocks pile up over the loop, since the cases share one scene. Each day is compared
        // with the state just before it: after day 3, the character from day 1 must still be
        // unlocked and only the board newly so.
        for (std::size_t k = 0; k < items.size(); ++k) unlockedBefore[k] = Unlocked(items[k]);

        prize->OnClaimPrize(c.day);

        // Unsigned subtraction: a loss of coins would wrap to a huge number and fail as well.
        EXPECT_EQ(Coins() - before, c.coins);
        for (std::size_t k = 0; k < items.size(); ++k)
            EXPECT_EQ(Unlocked(items[k]), unlockedBefore[k] || items[k] == c.unlocks) << items[k]->name;
        EXPECT_EQ(Equipped(), equipped);
    }
}

TEST_F(DailyRewardScene, AnEmptyItemGivesNothing) {
    // Day 1 gives the character, so with none set the call must cope with the null pointer and not
    // pay coins instead.
    calendar->unlockableCharacter = nullptr;
    const std::uint64_t before = Coins();
    prize->OnClaimPrize(1);
    EXPECT_EQ(Coins(), before);
}

TEST_F(DailyRewardScene, ClaimButtonGivesTheDayOnceThenClosesTheView) {
    engine::ScopedWallClock clock(kMarch10Noon);
    ASSERT_TRUE(calendar->IsRewardAvailable());
    ASSERT_EQ(calendar->CurrentDay(), 1);
    // Day 1's prize, held here so the same item is checked before and after the claim.
    const UnlockableContentScriptable* character = calendar->unlockableCharacter;
    ASSERT_FALSE(Unlocked(character));

    ASSERT_EQ(ui->OpenPopup<DailyRewardsInterface>(), view);
    game.Seconds(0.5);  // the pop-in
    Vantor::UI::PushButton* claim = view->m_claimButton.Get();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->gameObject().name(), Vantor::ButtonNames::kDailyRewardClaim);
    EXPECT_EQ(claim->text(), "CLAIM");

    // One tap has to run the whole chain: the view asks the calendar to claim, the calendar
    // announces day 1, and the prize component unlocks the character. The day then moves to 2.
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kDailyRewardClaim));
    EXPECT_TRUE(Unlocked(character));
    EXPECT_EQ(calendar->CurrentDay(), 2);
    EXPECT_FALSE(calendar->IsRewardAvailable());

    // The celebration: a second tap gives nothing more, not even on the next day.
    const std::uint64_t coins = Coins();
    // Moving to the next date makes day 2 due on the calendar, so only the view's own record of
    // its claim can stop this second tap. The tap's result isn't checked, just that nothing
    // changes.
    engine::WallClock::SetFixed(kMarch10Noon + 86400);
    Tap(Vantor::ButtonNames::kDailyRewardClaim);
    EXPECT_EQ(calendar->CurrentDay(), 2);
    EXPECT_EQ(Coins(), coins);
    // Back to 13:00 on the day of the claim, so the view opened again below finds nothing due.
    engine::WallClock::SetFixed(kMarch10Noon + 3600);
    EXPECT_TRUE(view->gameObject().activeSelf());
    game.Seconds(DailyRewardsInterface::kCloseDelay + 0.2);
    EXPECT_FALSE(view->gameObject().activeSelf());

    // Opened again the same day: nothing is due.
    ASSERT_EQ(ui->OpenPopup<DailyRewardsInterface>(), view);
    game.Seconds(0.5);
    EXPECT_FALSE(claim->gameObject().activeSelf());
    EXPECT_FALSE(claim->isInteractable());
    EXPECT_TRUE(view->m_comeBackGO->activeSelf());
    EXPECT_FALSE(Tap(Vantor::ButtonNames::kDailyRewardClaim));
    // Calls the handler directly, past the hidden button, so the calendar's daily rule must hold
    // without help from the interface.
    view->OnClickClaim();  // even a press that reached the handler
    EXPECT_EQ(calendar->CurrentDay(), 2);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(DailyRewardScene, CloseButtonClosesWithoutClaiming) {
    engine::ScopedWallClock clock(kMarch10Noon);
    ASSERT_EQ(ui->OpenPopup<DailyRewardsInterface>(), view);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap("DailyReward_CloseBtn"));
    // A plain close has no celebration to wait for, so two frames are enough.
    game.Frames(2);
    EXPECT_FALSE(view->gameObject().activeSelf());
    // Leaving without a claim must not cost the day: day 1 is still due and its item still locked.
    EXPECT_TRUE(calendar->IsRewardAvailable());
    EXPECT_EQ(calendar->CurrentDay(), 1);
    EXPECT_FALSE(Unlocked(calendar->unlockableCharacter));
}

TEST_F(DailyRewardScene, ClaimIsKeptInTheGamesPreferencesFile) {
    engine::ScopedWallClock clock(kMarch10Noon);
    ASSERT_EQ(ui->OpenPopup<DailyRewardsInterface>(), view);
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kDailyRewardClaim));

    // What the next launch reads.
    engine::Preferences file(game.prefs().file());
    EXPECT_EQ(file.GetString(DailyRewards::PrefKey::LastClaim), std::to_string(kMarch10Noon));
    EXPECT_EQ(file.GetInt(DailyRewards::PrefKey::NextDay), 2);
}

TEST_F(DailyRewardScene, WhileTheViewIsClosedAClaimIsRefusedAndTheDayStaysDue) {
    engine::ScopedWallClock clock(kMarch10Noon);
    ASSERT_FALSE(view->gameObject().activeSelf());
    // With the view closed nobody is subscribed, which is exactly what makes Claim() refuse. A day
    // used up now would give no prize.
    EXPECT_FALSE(calendar->onClaimPrize.HasSubscribers());
    EXPECT_FALSE(calendar->Claim());
    EXPECT_TRUE(calendar->IsRewardAvailable());
    EXPECT_EQ(calendar->CurrentDay(), 1);
    EXPECT_FALSE(Unlocked(calendar->unlockableCharacter));

    // Opened and closed again: the prize component listens only meanwhile.
    ASSERT_EQ(ui->OpenPopup<DailyRewardsInterface>(), view);
    EXPECT_TRUE(calendar->onClaimPrize.HasSubscribers());
    view->Close();
    game.Frames(1);
    // The subscription has to end with the view, or a later claim behind a closed view would
    // succeed unseen.
    EXPECT_FALSE(calendar->onClaimPrize.HasSubscribers());
}

}  // namespace
