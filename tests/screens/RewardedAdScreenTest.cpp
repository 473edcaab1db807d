// The rewarded-video placeholder: how it is closed decides the answer, and
// the mediation reports that answer exactly once.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "screens/KVRewardedAdScreen.h"
#include "services/KVMediation.h"
#include "support/ServicesFixture.h"

namespace {

using Kelvo::KVMediation;
using Kelvo::KVRewardedAdScreen;

class RewardedAdScreenTest : public services_tests::ServicesTest {
  public:
    void SetUp() override {
        Kelvo::ServicesSettings settings;
        settings.rewardedAdCountdown = 5;
        Start(settings);
        KVRewardedAdScreen::Install();
        // The services component drives the mediation every frame in the game.
        mediation =
            runtime.stage(engine::FrameStage::AfterLateUpdate).Subscribe([] { KVMediation::Update(); });
    }
    void TearDown() override { engine::Input::Reset(); }

    void Request() {
        KVMediation::ShowRewarded([this](bool rewarded) { results.push_back(rewarded); }, "RewardedAd");
        runtime.RunFrames(1);
    }
    engine::GameObject* Find(const char* name) const {
        engine::GameObject* root = runtime.FindRoot("RewardedAdScreen");
        return root ? root->FindChild(name) : nullptr;
    }
    // Taps the middle of a named control of the screen, whether or not it is shown.
    void TapWhere(const char* name) {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        engine::EventSystem::Tap(engine::RectTransform::Of(*object).screenCenter());
    }

    engine::Runtime runtime;
    engine::Subscription input = engine::Input::AttachTo(runtime);
    engine::Subscription mediation;
    std::vector<bool> results;
};

TEST_F(RewardedAdScreenTest, HowTheAdIsClosedDecidesTheRewardAndItIsReportedOnce) {
    struct Case {
        const char* name;
        double watchSeconds;  // before the close action
        std::function<void(RewardedAdScreenTest&)> close;
        bool rewarded;
    };
    const Case cases[] = {
        {"skip during the countdown", 2.0, [](RewardedAdScreenTest& t) { t.TapWhere("AdSkipButton"); },
         false},
        {"back action during the countdown", 4.5,
         [](RewardedAdScreenTest&) { engine::Input::InjectKey(engine::Key::Escape, true); }, false},
        {"close button after the countdown", 5.2,
         [](RewardedAdScreenTest& t) { t.TapWhere("AdCloseButton"); }, true},
        {"back action after the countdown", 5.2,
         [](RewardedAdScreenTest&) { engine::Input::InjectKey(engine::Key::Escape, true); }, true},
        {"screen removed without closing", 5.2,
         [](RewardedAdScreenTest& t) { t.runtime.Destroy(t.runtime.FindRoot("RewardedAdScreen")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        Request();
        ASSERT_NE(KVRewardedAdScreen::current(), nullptr);
        runtime.RunSeconds(c.watchSeconds);
        EXPECT_TRUE(results.empty()) << "answered before the player closed the ad";

        c.close(*this);
        runtime.RunFrames(3);
        engine::Input::InjectKey(engine::Key::Escape, false);
        runtime.RunFrames(1);
        EXPECT_EQ(results, std::vector<bool>{c.rewarded});
        EXPECT_EQ(runtime.FindRoot("RewardedAdScreen"), nullptr);
        EXPECT_EQ(KVRewardedAdScreen::current(), nullptr);
        EXPECT_FALSE(KVMediation::IsShowingRewarded());

        // Nothing that happens afterwards answers again.
        runtime.RunSeconds(6.0);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(RewardedAdScreenTest, CloseButtonAppearsOnlyWhenTheRewardIsEarned) {
    Request();
    KVRewardedAdScreen* screen = KVRewardedAdScreen::current();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->countdownSeconds(), 5.0f);
    ASSERT_NE(Find("AdCloseButton"), nullptr);
    EXPECT_FALSE(Find("AdCloseButton")->activeInHierarchy());
    EXPECT_TRUE(Find("AdSkipButton")->activeInHierarchy());

    // A tap where the close button will be hits the timer and the backdrop.
    runtime.RunSeconds(3.0);
    TapWhere("AdCloseButton");
    runtime.RunFrames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(screen->rewardEarned());
    EXPECT_NEAR(screen->remainingSeconds(), 2.0f, 0.05f);

    runtime.RunSeconds(2.1);
    EXPECT_TRUE(screen->rewardEarned());
    EXPECT_TRUE(Find("AdCloseButton")->activeInHierarchy());
    EXPECT_FALSE(Find("AdSkipButton")->activeInHierarchy());
    EXPECT_TRUE(results.empty()) << "the player still has to close the ad";
}

TEST_F(RewardedAdScreenTest, BackdropCatchesTapsMeantForTheGameUnderneath) {
    Request();
    engine::GameObject* root = runtime.FindRoot("RewardedAdScreen");
    ASSERT_NE(root, nullptr);
    const glm::vec2 middle{207.0f, 300.0f};
    engine::GameObject* hit = engine::EventSystem::Raycast(middle);
    ASSERT_NE(hit, nullptr);
    bool underScreen = false;
    for (engine::GameObject* o = hit; o; o = o->parent()) underScreen = underScreen || o == root;
    EXPECT_TRUE(underScreen) << hit->name();
}

}  // namespace
