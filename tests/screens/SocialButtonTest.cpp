// The menu's social buttons in the real main scene: which block shows for
// each cohort, what a first and a second tap pay, set and send, which link the
// opener is handed, and that the reward stays paid on the next launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/platform/Links.h"
#include "screens/MainPanel.h"
#include "screens/SocialButton.h"
#include "services/KVAnalytics.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/MainSceneFixture.h"
#include "support/TestFolders.h"

namespace {

using Vantor::ApplicationManager;
using namespace Vantor::Scene::MainScene::UI;

// Compared whole with what the opener was handed, so every character counts: the Instagram link
// ends in a slash and the Twitter one does not.
constexpr const char* kInstagramWeb = "https://www.instagram.com/vantorgames.play/";
constexpr const char* kTwitterWeb = "https://twitter.com/vantorgamesplay";

// Counts exact matches only, spaces included: the plain Instagram event has two spaces before its
// dash, the other names have one. Events of another kind with the same name are left out.
std::size_t EventCount(const std::string& name) {
    const auto& events = Kelvo::KVAnalytics::Recorded();
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const auto& event) {
        return event.kind == "design" && event.name == name;
    }));
}

struct Case {
    const char* label;
    int cohort;
    bool instagram;      // which network is tapped
    const char* button;  // the shown button's object name; null when no block shows
    const char* event;   // the design event of every tap
    // Soft currency added by the first tap; zero wherever the rewarded block is not the one shown.
    std::uint64_t firstPay;
};

class SocialButtonScene : public menutest::MainScene, public ::testing::WithParamInterface<Case> {
  protected:
    // The cohort has to reach the base class as a remote setting before the scene starts, since it
    // decides the block: 0 shows none, 1 the plain one, 2 the rewarded one. GetParam() can be used
    // this early because gtest sets the parameter before it constructs the fixture.
    SocialButtonScene() : MainScene({{"SocialButtons", std::to_string(GetParam().cohort)}}) {}

    // Reads the saved flag of the tapped network only; Badge makes the same choice, so the two
    // speak of the same reward.
    bool RewardFlag() const {
        const Vantor::GameDatas& datas = ApplicationManager::datas();
        return GetParam().instagram ? datas.gotInstagramReward() : datas.gotTwitterReward();
    }
    engine::GameObject* Badge(SocialButton& block) const {
        return (GetParam().instagram ? block.m_instagramReward : block.m_twitterReward).Get();
    }
    // A tap on the shown button, or (no block shows) the handler of the plain block.
    void TapNetwork() {
        const Case& c = GetParam();
        if (c.button) {
            // ASSERT_TRUE needs a function that returns void, so this helper cannot hand back a
            // result.
            ASSERT_TRUE(Tap(c.button)) << c.button << " is not shown";
        } else if (c.instagram) {
            // With no block shown there is nothing to tap, so the handler is called directly on
            // the hidden plain block. That is why the cohort 0 rows expect the plain block's event
            // names.
            panel->m_socialButtons->LinkInsta();
        } else {
            panel->m_socialButtons->LinkTwitter();
        }
    }
};

// Taps the same network twice and compares balance, flag, events and links after each tap. For
// RewardedInstagram the balance is before + 300 after the first tap and still before + 300 after
// the second, while the event count goes from 1 to 2 and the link is handed over both times.
TEST_P(SocialButtonScene, FirstTapPaysOnlyInTheRewardedCohortLaterTapsNever) {
    const Case& c = GetParam();
    // In place before the first tap, so that every link goes to this recorder.
    engine::ScopedLinkOpener opener;
    SocialButton* plain = panel->m_socialButtons.Get();
    SocialButton* rewarded = panel->m_socialButtonsRewarded.Get();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(rewarded, nullptr);
    EXPECT_EQ(plain->gameObject().activeSelf(), c.cohort == 1);
    EXPECT_EQ(rewarded->gameObject().activeSelf(), c.cohort == 2);
    if (c.cohort == 2) {
        ASSERT_NE(Badge(*rewarded), nullptr);
        EXPECT_TRUE(Badge(*rewarded)->activeInHierarchy()) << "an unpaid reward shows its badge";
    }

    // The balance is compared as a difference, so the test does not depend on how much a fresh
    // game starts with.
    const std::uint64_t before = ApplicationManager::datas().softCurrency();
    const std::string link = c.instagram ? kInstagramWeb : kTwitterWeb;

    TapNetwork();
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + c.firstPay);
    // A tap on the plain block must leave the reward unclaimed, not merely unpaid.
    EXPECT_EQ(RewardFlag(), c.cohort == 2);
    if (c.cohort == 2) {
        EXPECT_FALSE(Badge(*rewarded)->activeSelf()) << "a paid reward hides its badge";
    }
    EXPECT_EQ(EventCount(c.event), 1u);
    EXPECT_EQ(opener.calls(), std::vector<std::string>{link});

    TapNetwork();
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + c.firstPay)
        << "the second tap pays nothing";
    EXPECT_EQ(EventCount(c.event), 2u) << "every tap sends its event";
    EXPECT_EQ(opener.calls(), (std::vector<std::string>{link, link}));
}

INSTANTIATE_TEST_SUITE_P(
    Cohorts, SocialButtonScene,
    ::testing::Values(Case{"NoneInstagram", 0, true, nullptr, "InstagramButton  - clicked", 0},
                      Case{"NoneTwitter", 0, false, nullptr, "TwitterButton - clicked", 0},
                      Case{"PlainInstagram", 1, true, "InstagramButton", "InstagramButton  - clicked", 0},
                      Case{"PlainTwitter", 1, false, "TwitterButton", "TwitterButton - clicked", 0},
                      Case{"RewardedInstagram", 2, true, "InstagramButtonRewarded",
                           "InstagramButtonRewarded - clicked", 300},
                      Case{"RewardedTwitter", 2, false, "TwitterButtonRewarded",
                           "TwitterButtonRewarded - clicked", 300}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.label); });

// Without a window nothing is opened, whatever the seam's system would do.
class SocialLinkSession : public menutest::MainScene,
                          public ::testing::WithParamInterface<std::optional<std::string>> {
  protected:
    // Cohort 1 shows the plain buttons, so both taps go through the real button and no reward is
    // involved.
    SocialLinkSession() : MainScene({{"SocialButtons", "1"}}) {}
};

TEST_P(SocialLinkSession, NothingOpensWithoutAWindow) {
    std::vector<std::string> handed;
    // The callback stands in for the system and reports success, so an empty list afterwards means
    // that it was not reached, not that it failed.
    engine::ScopedLinkOpener opener(GetParam(), [&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    ASSERT_TRUE(Tap("InstagramButton"));
    ASSERT_TRUE(Tap("TwitterButton"));
    EXPECT_TRUE(handed.empty());
    // The opener's own record stays empty too: the link is held back before it counts as a call.
    EXPECT_TRUE(opener.calls().empty());
    // The analytics event does not depend on the link being opened.
    EXPECT_EQ(EventCount("InstagramButton  - clicked"), 1u);
    EXPECT_EQ(EventCount("TwitterButton - clicked"), 1u);
}

// nullopt: the real SDL state of this headless run; "offscreen": a screenshot run.
INSTANTIATE_TEST_SUITE_P(Sessions, SocialLinkSession,
                         ::testing::Values(std::nullopt, std::optional<std::string>("offscreen")));

// Does without the scene fixture because it needs two launches over one folder. With a starting
// balance B, the first launch ends at B + 300, a second Instagram tap leaves it there, and the
// Twitter tap brings it to B + 600.
TEST(SocialButtonLaunches, RewardIsPaidOnceAcrossLaunches) {
    // Declared first so that it outlives both harnesses; the second launch finds the first one's
    // save in it.
    testsupport::ScratchFolder folder;
    engine::ScopedLinkOpener opener;
    const std::vector<std::pair<std::string, std::string>> remote = {{"SocialButtons", "2"}};
    std::uint64_t afterFirstRun = 0;
    {
        // The inner scope destroys the first harness, and with it the first launch, before the
        // second one is built.
        coretest::GameHarness game(folder.path(), remote);
        game.Boot();
        auto* panel = coretest::MainSceneUINow()->GetPanel<MainPanel>();
        ASSERT_NE(panel, nullptr);
        const std::uint64_t before = ApplicationManager::datas().softCurrency();
        panel->m_socialButtonsRewarded->LinkInsta();
        afterFirstRun = ApplicationManager::datas().softCurrency();
        EXPECT_EQ(afterFirstRun, before + 300);
        game.Quit();
    }
    coretest::GameHarness game(folder.path(), remote);
    game.Boot();
    auto* panel = coretest::MainSceneUINow()->GetPanel<MainPanel>();
    ASSERT_NE(panel, nullptr);
    SocialButton* block = panel->m_socialButtonsRewarded.Get();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(ApplicationManager::datas().gotInstagramReward());
    EXPECT_FALSE(block->m_instagramReward->activeSelf()) << "the paid badge stays hidden on the next launch";
    EXPECT_TRUE(block->m_twitterReward->activeInHierarchy()) << "the other network's reward is still offered";
    // Starting the game again must not pay the claimed reward by itself.
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), afterFirstRun);

    // The handler is called directly, so it is the saved flag that has to refuse the payment, not
    // just the hidden badge.
    block->LinkInsta();
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), afterFirstRun);
    block->LinkTwitter();
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), afterFirstRun + 300);
}

}  // namespace
