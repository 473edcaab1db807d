// The daily reward view drawn offscreen over the real main scene on the third
// day of a round (two days ticked, today's tile highlighted, real item
// pictures and coin piles), written to /tmp/cornhole_daily_reward.png for a
// look; the main colours checked where they belong.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Image.h"
#include "engine/ui/Text.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/DailyRewards.h"
#include "screens/DailyRewardsInterface.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using testsupport::Rgb;
using Vantor::Scene::MainScene::UI::DailyRewards;
using Vantor::Scene::MainScene::UI::DailyRewardsInterface;

constexpr std::int64_t kMarch10Noon = 1773144000;  // 2026-03-10 12:00:00 UTC

class DailyRewardScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    // Opens the view on a calendar last claimed at `lastClaim` with `nextDay`
    // due, and draws it to /tmp/<name>.png.
    DailyRewardsInterface* Shoot(std::int64_t lastClaim, std::int32_t nextDay, const std::string& name) {
        game.prefs().SetString(DailyRewards::PrefKey::LastClaim, std::to_string(lastClaim));
        game.prefs().SetInt(DailyRewards::PrefKey::NextDay, nextDay);
        auto* view = ui->OpenPopup<DailyRewardsInterface>();
        if (view == nullptr) return nullptr;
        game.Seconds(1.0);
        image = gl.Shoot(game.runtime(), name);
        return view;
    }

    engine::ScopedWallClock clock{kMarch10Noon};
};

TEST_F(DailyRewardScreenshot, ThirdDayDue) {
    // Days 1 and 2 claimed on the two days before.
    DailyRewardsInterface* view = Shoot(kMarch10Noon - 86400, 3, "cornhole_daily_reward");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->calendar()->IsRewardAvailable());

    const auto& days = view->m_days;
    const Rgb ring = At(*days[2].highlight, {0.5f, 0.005f});  // today's gold edge
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 120);
    const Rgb tick = At(*days[0].tick, {0.2f, 0.5f});  // the green tick of day 1
    EXPECT_GT(tick.g, tick.r + 40);
    EXPECT_FALSE(days[3].tick->activeSelf());
    EXPECT_EQ(days[2].badgeText->text(), "TODAY");
    const Rgb claim = At(view->m_claimButton->gameObject(), {0.08f, 0.6f});
    EXPECT_GT(claim.g, claim.r + 40);  // the green main action
    // A real picture on an item day (not the colour swatch).
    EXPECT_TRUE(days[2].picture->gameObject().activeSelf());
    EXPECT_FALSE(days[2].swatch->gameObject().activeSelf());
}

TEST_F(DailyRewardScreenshot, ClaimedTodayComeBackTomorrow) {
    DailyRewardsInterface* view = Shoot(kMarch10Noon - 3600, 4, "cornhole_daily_reward_tomorrow");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->calendar()->IsRewardAvailable());

    const auto& days = view->m_days;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(days[k].tick->activeSelf()) << "day " << k + 1;
    EXPECT_TRUE(days[3].highlight->activeSelf());
    EXPECT_EQ(days[3].badgeText->text(), "TOMORROW");
    EXPECT_FALSE(view->m_claimButton->gameObject().activeSelf());
    ASSERT_TRUE(view->m_comeBackGO->activeSelf());
    EXPECT_EQ(view->m_nextPrizeText->text(), "NEXT PRIZE: DAY 4");
}

TEST_F(DailyRewardScreenshot, ClaimCelebration) {
    DailyRewardsInterface* view = Shoot(kMarch10Noon - 86400, 3, "cornhole_daily_reward");
    ASSERT_NE(view, nullptr);
    view->OnClickClaim();
    game.Seconds(0.25);
    image = gl.Shoot(game.runtime(), "cornhole_daily_reward_claim");

    EXPECT_TRUE(view->claimed());
    EXPECT_TRUE(view->m_days[2].tick->activeSelf());
    EXPECT_TRUE(view->m_claimButton->gameObject().activeSelf());  // stays in place, no longer pressable
    EXPECT_FALSE(view->m_claimButton->isInteractable());
    EXPECT_EQ(view->m_claimButton->text(), "CLAIMED!");
    EXPECT_TRUE(view->m_blockClickGO->activeSelf());
}

}  // namespace
