// The rewarded-video placeholder: how it is closed decides the answer, and
// the mediation reports that answer exactly once.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/KVRewardedAdScreen.h"
#include "services/KVMediation.h"
#include "support/ServicesFixture.h"

namespace {

using Kelvo::KVMediation;
using Kelvo::KVRewardedAdScreen;

// Drives the ad screen on a bare runtime, with no main scene, from request to answer. Request()
// asks KVMediation for a video, which puts up a root object named RewardedAdScreen. The tests then
// let time pass, act on that screen by tap, key or removal, and read what the callback appended to
// `results`. The helpers look the screen up by name on each call, so they also work once it is
// gone. Network reachability and input are static state outside the fixture, which TearDown puts
// back.
class RewardedAdScreenTest : public services_tests::ServicesTest {
  public:
    void SetUp() override {
        Kelvo::ServicesSettings settings;
        // The watch times in the tests are picked around these five seconds: 4.5 is still inside
        // the countdown, 5.2 is past it.
        settings.rewardedAdCountdown = 5;
        Start(settings);
        KVRewardedAdScreen::Install();
        // The services component drives the mediation every frame in the game.
        mediation =
            runtime.stage(engine::FrameStage::AfterLateUpdate).Subscribe([] { KVMediation::Update(); });
    }
    // Both resets touch static state that would carry over into the next test. A failed ASSERT
    // leaves a test before its own restore at the end of the loop, so the restore has to happen
    // here too.
    void TearDown() override {
        engine::Input::Reset();
        KVMediation::SetNetworkReachable(true);
    }

    // Appends each answer instead of storing the last one, so a second report shows up as a second
    // element. The one frame run here comes before the tests read KVRewardedAdScreen::current().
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
        // A failed ASSERT returns from this helper only; the calling test carries on without the
        // tap having happened.
        ASSERT_NE(object, nullptr) << name;
        // The tap goes to a screen position, not to the object, so whatever lies on top at that
        // point receives it. That is what lets a test tap where a hidden button will be.
        engine::EventSystem::Tap(engine::RectTransform::Of(*object).screenCenter());
    }

    // The non-empty texts under `object`, shown or not.
    static void CollectTexts(engine::GameObject& object, std::vector<engine::Text*>& out) {
        // Walks the whole subtree depth first and takes inactive objects too; callers that care
        // about visibility filter afterwards.
        if (engine::Text* text = object.GetComponent<engine::Text>(); text && !text->text().empty())
            out.push_back(text);
        for (engine::GameObject* child : object.children()) CollectTexts(*child, out);
    }
    // The strings of every text shown on the screen.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> shown;
        std::vector<engine::Text*> texts;
        if (engine::GameObject* root = runtime.FindRoot("RewardedAdScreen")) CollectTexts(*root, texts);
        for (engine::Text* text : texts)
            if (text->gameObject().activeInHierarchy()) shown.push_back(text->text());
        return shown;
    }
    // The strings of one state's texts, shown or not.
    std::vector<std::string> TextsOf(KVRewardedAdScreen::State state) const {
        std::vector<std::string> texts;
        engine::GameObject* group = nullptr;
        // If the root, the card or the group is absent, the result is an empty list. The caller
        // must check for that, since looping over no texts would pass without comparing anything.
        if (engine::GameObject* root = runtime.FindRoot("RewardedAdScreen"))
            if (engine::GameObject* card = root->FindChild("AdCard"))
                group = card->FindChild(KVRewardedAdScreen::TextsName(state));
        if (group == nullptr) return texts;
        std::vector<engine::Text*> found;
        CollectTexts(*group, found);
        for (engine::Text* text : found) texts.push_back(text->text());
        return texts;
    }

    // Must stay declared before `input`, whose initializer attaches to it. Members are destroyed
    // in reverse order, so the subscriptions also go before the runtime does.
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
    // The same back action appears at 4.5 and 5.2 seconds, giving false and then true, so the
    // elapsed countdown decides and not the control used. The last case shows that a finished
    // countdown is not enough: the screen is destroyed after 5.2 seconds without being closed, and
    // the answer is still false.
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
        // Releases the key so that the next case's Escape is a new press and not one still held
        // down.
        engine::Input::InjectKey(engine::Key::Escape, false);
        runtime.RunFrames(1);
        // Comparing whole vectors checks value and count together: {true, true} fails just as
        // {false} does when {true} is expected.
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
    // Five seconds minus the three just run. The tolerance leaves room for the single frames run
    // by Request() and after the tap.
    EXPECT_NEAR(screen->remainingSeconds(), 2.0f, 0.05f);

    // Brings the total to a little over 5.1 seconds, just past the countdown.
    runtime.RunSeconds(2.1);
    EXPECT_TRUE(screen->rewardEarned());
    EXPECT_TRUE(Find("AdCloseButton")->activeInHierarchy());
    EXPECT_FALSE(Find("AdSkipButton")->activeInHierarchy());
    EXPECT_TRUE(results.empty()) << "the player still has to close the ad";
}

// Each moment of the ad shows its own state's texts and none of another
// state's: loading, then the countdown, then the earned reward; or, when the
// network goes while the video loads, the failure, which stops the countdown
// and lets the player close without a reward.
TEST_F(RewardedAdScreenTest, OnlyTheCurrentStatesTextsShow) {
    using State = KVRewardedAdScreen::State;
    struct Case {
        const char* what;
        bool network;
        double watchSeconds;
        State state;
    };
    const Case cases[] = {
        {"loading", true, 0.2, State::Loading},
        {"showing", true, 2.0, State::Showing},
        {"earned", true, 5.2, State::Earned},
        {"failed while loading", false, 2.0, State::Failed},
    };
    const State all[] = {State::Loading, State::Showing, State::Earned, State::Failed};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        // Set before the request, so that the network is already gone while the video loads.
        KVMediation::SetNetworkReachable(c.network);
        Request();
        KVRewardedAdScreen* screen = KVRewardedAdScreen::current();
        ASSERT_NE(screen, nullptr);
        runtime.RunSeconds(c.watchSeconds);
        EXPECT_EQ(screen->state(), c.state);

        const std::vector<std::string> shown = ShownTexts();
        const auto isShown = [&shown](const std::string& text) {
            return std::find(shown.begin(), shown.end(), text) != shown.end();
        };
        // Texts are matched by string, not by object, so a string shared by two states would fail
        // here. In the Showing case, for example, the texts of Loading, Earned and Failed must all
        // be absent from `shown`.
        for (State other : all) {
            SCOPED_TRACE(KVRewardedAdScreen::TextsName(other));
            const std::vector<std::string> texts = TextsOf(other);
            ASSERT_FALSE(texts.empty());
            for (const std::string& text : texts) EXPECT_EQ(isShown(text), other == c.state) << text;
        }
        if (c.state == State::Showing) {
            // The rest of this line changes as time runs, so only its start is matched; rfind with
            // position 0 tests for a prefix.
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& text) {
                return text.rfind("Reward in ", 0) == 0;
            }));
        }

        // Failed offers the close button just as Earned does, yet its expected answer below is
        // false.
        const bool closable = c.state == State::Earned || c.state == State::Failed;
        EXPECT_EQ(Find("AdCloseButton")->activeInHierarchy(), closable);
        EXPECT_EQ(Find("AdSkipButton")->activeInHierarchy(), !closable);
        if (c.state == State::Failed) {
            // The countdown stopped where the video failed; waiting earns nothing.
            const float remaining = screen->remainingSeconds();
            // Two seconds were run, but more than four of the five remain, so the countdown
            // stopped within its first second.
            EXPECT_GT(remaining, 4.0f);
            // Longer than what remains, so a countdown that was still running would reach its end
            // here and earn the reward.
            runtime.RunSeconds(5.0);
            EXPECT_FLOAT_EQ(screen->remainingSeconds(), remaining);
            EXPECT_FALSE(screen->rewardEarned());
            EXPECT_EQ(screen->state(), State::Failed);
        }
        TapWhere(closable ? "AdCloseButton" : "AdSkipButton");
        runtime.RunFrames(3);
        EXPECT_EQ(results, std::vector<bool>{c.state == State::Earned});
        EXPECT_EQ(runtime.FindRoot("RewardedAdScreen"), nullptr);
        KVMediation::SetNetworkReachable(true);
    }
}

TEST_F(RewardedAdScreenTest, BackdropCatchesTapsMeantForTheGameUnderneath) {
    Request();
    engine::GameObject* root = runtime.FindRoot("RewardedAdScreen");
    ASSERT_NE(root, nullptr);
    const glm::vec2 middle{207.0f, 300.0f};
    engine::GameObject* hit = engine::EventSystem::Raycast(middle);
    ASSERT_NE(hit, nullptr);
    bool underScreen = false;
    // The raycast may return an object nested anywhere in the screen, so the parents are walked up
    // to see whether the ad's root is among them.
    for (engine::GameObject* o = hit; o; o = o->parent()) underScreen = underScreen || o == root;
    EXPECT_TRUE(underScreen) << hit->name();
}

}  // namespace
