// The push button: which clicks count and what a click does, repeat on hold,
// the press animation's interactable rule, and the rewarded-video offer mode
// against the real application's availability.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "services/KVAnalytics.h"
#include "services/KVMediation.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::UI::PushButton;
namespace Kit = Vantor::UI::Kit;

// Counts recorded events of kind "design" whose name matches exactly. The record is shared by the
// whole process, so a test must either clear it first, as ButtonFixture does, or subtract an
// earlier count.
int DesignEvents(const std::string& name) {
    const auto& events = Kelvo::KVAnalytics::Recorded();
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const auto& e) { return e.kind == "design" && e.name == name; }));
}

// Counts only the Selection preset; other haptics played in the meantime do not show up here.
int SelectionHaptics() {
    const auto& played = engine::Haptics::Played();
    return static_cast<int>(std::count(played.begin(), played.end(), engine::HapticPreset::Selection));
}

// A kit button in the middle of a canvas, without the application.
class ButtonFixture : public ::testing::Test {
  protected:
    // Analytics and haptics keep static records, so both are emptied before the button exists and
    // the tests can expect exact totals.
    void SetUp() override {
        engine::EventSystem::Reset();
        Kelvo::KVAnalytics::ClearRecorded();
        // Switched on explicitly, because the expected haptic counts should not depend on a
        // setting left by another test.
        engine::Haptics::SetHapticsActive(true);
        engine::Haptics::ClearPlayed();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = Kit::MakeButton(canvas, "StartGameButton", "Start", Kit::Anchor::Center, {0.0f, 0.0f});
        // Each click stores its frame number, so the vector gives both the number of clicks and
        // when they came.
        token = button->onClick.Subscribe([this] { clicks.push_back(Frame()); });
    }
    void TearDown() override { engine::EventSystem::Reset(); }

    // Frames since startFrame, which stays 0 unless a test sets it; only the hold test needs the
    // numbers to be relative.
    int Frame() const { return static_cast<int>(engine::Time::frameCount() - startFrame); }
    // Press and Release call the button's handlers directly, so hit testing and pointer position
    // play no part in the tests that use them.
    void Press() { button->OnPointerDown(engine::PointerEventData{}); }
    void Release() { button->OnPointerUp(engine::PointerEventData{}); }

    engine::Runtime runtime;
    PushButton* button = nullptr;
    engine::Subscription token;
    std::vector<int> clicks;
    std::uint64_t startFrame = 0;
};

// ---- what counts as a click ----

enum class Input { Tap, TapWhileNotInteractable, ReleaseOutside, InvokeOnClick, TapAfterResetOnClick };

// One input and the traces expected from it. The effects are listed separately because they do not
// always go together: InvokeOnClick reaches the listener but leaves no event, haptic or sound,
// while a tap after ResetOnClick does the reverse.
struct ClickCase {
    const char* name;
    Input input;
    int listenerCalls, analyticsEvents, haptics;
    bool sound;
};

class ButtonClicks : public ButtonFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ReachListenersAnalyticsHapticsAndSound) {
    const ClickCase& c = GetParam();
    UISounds::CreateAuthored();
    runtime.RunFrames(1);  // the click player becomes the live one when it starts
    ASSERT_NE(UISounds::singleton, nullptr);
    engine::AudioSource* click = UISounds::singleton->m_clicSound.Get();
    ASSERT_NE(click, nullptr);
    // Taken from the button's own rectangle, so the taps keep hitting it if its size or place
    // changes.
    const glm::vec2 at = engine::RectTransform::Of(button->gameObject()).screenCenter();
    switch (c.input) {
        case Input::Tap:
            engine::EventSystem::Tap(at);
            break;
        case Input::TapWhileNotInteractable:
            button->SetIsInteractable(false);
            engine::EventSystem::Tap(at);
            break;
        case Input::ReleaseOutside:
            // The press lands on the button but the release does not, and that must not count as a
            // click.
            engine::EventSystem::PointerDown(0, at);
            engine::EventSystem::PointerUp(0, {1.0f, 1.0f});
            break;
        case Input::InvokeOnClick:
            button->InvokeOnClick();
            break;
        case Input::TapAfterResetOnClick:
            // Drops the fixture's listener but not the button's own effects, so the tap still
            // gives one event, one haptic and the sound.
            button->ResetOnClick();
            engine::EventSystem::Tap(at);
            break;
    }
    EXPECT_EQ(static_cast<int>(clicks.size()), c.listenerCalls);
    EXPECT_EQ(DesignEvents("StartGameButton clicked"), c.analyticsEvents);
    EXPECT_EQ(SelectionHaptics(), c.haptics);
    // Read without running another frame after the input, so a started sound has had no time to
    // finish.
    EXPECT_EQ(click->isPlaying(), c.sound);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ButtonClicks,
    ::testing::Values(ClickCase{"Tap", Input::Tap, 1, 1, 1, true},
                      ClickCase{"TapWhileNotInteractable", Input::TapWhileNotInteractable, 0, 0, 0, false},
                      ClickCase{"ReleaseOutside", Input::ReleaseOutside, 0, 0, 0, false},
                      ClickCase{"InvokeOnClickIsSilent", Input::InvokeOnClick, 1, 0, 0, false},
                      ClickCase{"ResetOnClickDropsListeners", Input::TapAfterResetOnClick, 0, 1, 1, true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- repeat on hold ----

enum class Interruption { None, Release, BecomesNonInteractable, ApplicationPause, Deactivated };

// clickFrames are counted from the press, with frame 1 being the first one run after it.
struct HoldCase {
    const char* name;
    bool interactableAtPress;
    Interruption interruption;  // at frame 18, after the first repeat
    std::vector<int> clickFrames;
};

class ButtonHold : public ButtonFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ButtonHold, RepeatsFromTheDelayAtTheIntervalUntilInterrupted) {
    const HoldCase& c = GetParam();
    // 60 frames a second: the hold reaches 0.24 s on frame 15, and more than
    // 0.09 s has passed again 6 frames after each repeat.
    button->m_repeatOnHold = true;
    button->m_holdDelay = 0.24f;
    // Five frames last 0.083 s, short of the interval, and six last 0.1 s. An undisturbed hold
    // therefore clicks on 15, 21, 27, 33 and 39; the next would fall on 45, beyond the 40 frames
    // run.
    button->m_holdFrequency = 0.09f;
    button->SetIsInteractable(c.interactableAtPress);
    // Set right before the press, so the recorded clicks carry the same numbers as the loop
    // variable below.
    startFrame = engine::Time::frameCount();
    Press();
    // A hold begins only if the button is interactable at the moment of the press.
    EXPECT_EQ(button->isHolding(), c.interactableAtPress);
    for (int frame = 1; frame <= 40; ++frame) {
        runtime.RunFrames(1);
        // Frame 18 lies between the click on 15 and the one due on 21, so a hold that really ended
        // leaves 15 as its only click.
        if (frame != 18) continue;
        switch (c.interruption) {
            case Interruption::None:
                break;
            case Interruption::Release:
                Release();
                break;
            case Interruption::BecomesNonInteractable:
                button->SetIsInteractable(false);
                break;
            case Interruption::ApplicationPause:
                // Paused and resumed at once: the 22 frames that follow run normally, so a hold
                // that came back on resume would show up as extra clicks.
                runtime.SetApplicationPaused(true);
                runtime.SetApplicationPaused(false);
                break;
            case Interruption::Deactivated:
                // Switched off and on again for the same reason: becoming active must not revive
                // the old hold.
                button->gameObject().SetActive(false);
                button->gameObject().SetActive(true);
                break;
        }
        if (c.interruption != Interruption::None) {
            EXPECT_FALSE(button->isHolding());
        }
    }
    EXPECT_EQ(clicks, c.clickFrames);
    // Every repeat is a full click.
    EXPECT_EQ(DesignEvents("StartGameButton clicked"), static_cast<int>(c.clickFrames.size()));
    EXPECT_EQ(SelectionHaptics(), static_cast<int>(c.clickFrames.size()));
}

// Released expects just {15}, so letting go after a repeat adds no click of its own. The case
// pressed while not interactable expects an empty list.
INSTANTIATE_TEST_SUITE_P(
    Holds, ButtonHold,
    ::testing::Values(HoldCase{"Held", true, Interruption::None, {15, 21, 27, 33, 39}},
                      HoldCase{"Released", true, Interruption::Release, {15}},
                      HoldCase{"MadeNonInteractable", true, Interruption::BecomesNonInteractable, {15}},
                      HoldCase{"ApplicationPaused", true, Interruption::ApplicationPause, {15}},
                      HoldCase{"Deactivated", true, Interruption::Deactivated, {15}},
                      HoldCase{"PressedWhileNotInteractable", false, Interruption::None, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the press animation ----

TEST_F(ButtonFixture, PressAnimatesOnlyWhenInteractableButReleaseAlwaysSettles) {
    engine::RectTransform* body = button->m_animationTransform.Get();
    ASSERT_NE(body, nullptr);
    Press();
    runtime.RunSeconds(0.2);
    // The press shrinks the body to 0.85 of its size and has settled within 0.2 s.
    EXPECT_NEAR(body->localScale().x, 0.85f, 1e-3f);
    Release();
    runtime.RunSeconds(0.3);
    EXPECT_NEAR(body->localScale().x, 1.0f, 1e-3f);

    // Repeat is turned on so that the isHolding check below fails to hold because of the
    // interactable rule, not because repeating is off.
    button->m_repeatOnHold = true;
    button->SetIsInteractable(false);
    Press();
    runtime.RunSeconds(0.2);
    EXPECT_NEAR(body->localScale().x, 1.0f, 1e-3f);  // no press animation
    EXPECT_FALSE(button->isHolding());
    // A scale that neither the pressed nor the resting state uses, so the return to 1 can only
    // come from the release.
    body->SetLocalScale(glm::vec2(0.5f));
    Release();  // the release has no interactable test: it settles the scale
    runtime.RunSeconds(0.3);
    EXPECT_NEAR(body->localScale().x, 1.0f, 1e-3f);
}

TEST_F(ButtonFixture, VeilShowsExactlyWhileNotInteractable) {
    engine::GameObject* veil = button->m_blackVeilGameObject.Get();
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->activeSelf());
    button->SetIsInteractable(false);
    EXPECT_TRUE(veil->activeSelf());
    EXPECT_FALSE(button->isInteractable());
    button->SetIsInteractable(true);
    EXPECT_FALSE(veil->activeSelf());
}

TEST_F(ButtonFixture, IconWithoutAPictureHidesEveryIconObject) {
    auto* second =
        engine::GameObject::Create("Icon2", &button->gameObject())->AddComponent<engine::UIImage>();
    // A second entry in the list shows that SetIcon handles all of the icons, not just the first.
    button->m_icons.push_back(second);
    engine::Sprite sprite;
    // A sprite with its texture set counts as a picture; the default one used further down does
    // not.
    sprite.texture = 7;
    button->SetIcon(sprite);
    for (const auto& icon : button->m_icons) EXPECT_TRUE(icon->gameObject().activeSelf());
    button->SetIcon(engine::Sprite{});
    for (const auto& icon : button->m_icons) EXPECT_FALSE(icon->gameObject().activeSelf());
}

// A screen that re-checks its button every frame must not keep pushing the
// idle shine's start back: the sweep begins after its start delay.
TEST(ButtonShine, StartsAfterItsDelayEvenWhenReCheckedEveryFrame) {
    engine::Runtime runtime;
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Kit::ButtonStyle style;
    style.shine = true;
    PushButton* button =
        Kit::MakeButton(canvas, "BonusButton", "Play", Kit::Anchor::Center, {0.0f, 0.0f}, style);
    // This component sits under the button and does the re-checking while frames run.
    engine::GameObject::Create("Check", &button->gameObject())
        ->AddComponent<Vantor::UI::ForceCheckRVForBonusLevel>();
    engine::RectTransform& shine = button->m_shineImage->rectTransform();
    // Read before any frame runs, so it is the resting position that the sweep is measured from.
    const float rest = shine.anchoredPosition().x;
    // Stops halfway through the sweep, at the start delay plus half the duration. If each check
    // restarted the delay, the shine would still be at rest here.
    runtime.RunSeconds(button->m_shineStartDelay + button->m_shineDuration / 2.0f);
    EXPECT_GT(shine.anchoredPosition().x, rest + 100.0f);
    button->SetIsInteractable(false);  // stopping puts it back at rest
    EXPECT_FLOAT_EQ(shine.anchoredPosition().x, rest);
}

// ---- rewarded-video offer mode, with the real application ----

class OfferButton : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<coretest::GameHarness>(folder.path());
        game->Boot();
        canvas = engine::GameObject::Create("TestCanvas");
        canvas->AddComponent<engine::Canvas>();
        // The booted game may have subscribers of its own, so later counts are compared with this
        // one and not with zero.
        baseSubscribers = ApplicationManager::onRewardedVideoAvailabilityChange.SubscriberCount();
    }
    void TearDown() override { game.reset(); }

    // Video readiness as the mediation layer reports it, announced by the next poll.
    void SetVideoReady(bool ready) {
        Kelvo::KVMediation::SetRewardedReady(ready);
        // Setting the flag is not enough, as buttons hear of it only through the poll's notice;
        // two seconds of play leave room for that poll.
        game->Seconds(2.0);
    }
    PushButton* Make(const std::string& name, bool offer) {
        Kit::ButtonStyle style;
        // Goes in through the style so that it is set when the button is built, which is when an
        // offer button subscribes to the notices.
        style.videoOffer = offer;
        return Kit::MakeButton(canvas, name, "Retry", Kit::Anchor::Center, {0.0f, 0.0f}, style);
    }

    testsupport::ScratchFolder folder;
    // Held by pointer so that TearDown can end the game before the fixture itself is destroyed.
    std::unique_ptr<coretest::GameHarness> game;
    engine::GameObject* canvas = nullptr;
    std::size_t baseSubscribers = 0;
};

// The expected result follows one rule: requested, and either not an offer or a video is ready. A
// plain button with no video is interactable; an offer button in the same state is not.
struct OfferCase {
    const char* name;
    bool offer, requested, videoReady;
    bool interactable;
};

class OfferInteractability : public OfferButton, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferInteractability, NeedsAVideoOnlyInOfferMode) {
    const OfferCase& c = GetParam();
    // Readiness is settled before the button exists, so the button cannot have learned it from a
    // notice and has to look up the current state.
    SetVideoReady(c.videoReady);
    PushButton* button = Make("RetryButton", c.offer);
    button->SetIsInteractable(c.requested);
    EXPECT_EQ(button->isInteractable(), c.interactable);
    EXPECT_EQ(button->m_blackVeilGameObject->activeSelf(), !c.interactable);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfferInteractability,
                         ::testing::Values(OfferCase{"PlainIgnoresMissingVideo", false, true, false, true},
                                           OfferCase{"PlainFollowsItsOwner", false, false, true, false},
                                           OfferCase{"OfferWithoutVideo", true, true, false, false},
                                           OfferCase{"OfferWithVideo", true, true, true, true},
                                           OfferCase{"OfferNotRequested", true, false, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OfferButton, FollowsAvailabilityNoticesByItself) {
    SetVideoReady(false);
    PushButton* offer = Make("RetryButton", true);
    PushButton* plain = Make("NoThanksButton", false);
    // Asked for once, while no video is ready. The button has to remember the request, since the
    // later notice alone makes it interactable.
    offer->SetIsInteractable(true);
    EXPECT_FALSE(offer->isInteractable());
    EXPECT_TRUE(offer->m_blackVeilGameObject->activeSelf());

    SetVideoReady(true);  // no call on the button: the notice does it
    EXPECT_TRUE(offer->isInteractable());
    EXPECT_FALSE(offer->m_blackVeilGameObject->activeSelf());
    // The plain button is the control: it stays interactable whichever way availability turns.
    EXPECT_TRUE(plain->isInteractable());

    SetVideoReady(false);
    EXPECT_FALSE(offer->isInteractable());
    EXPECT_TRUE(plain->isInteractable());
}

TEST_F(OfferButton, EveryEnableOffersTheVideoOnce) {
    const int before = DesignEvents("Offered Rewarded Video");
    PushButton* offer = Make("RetryButton", true);
    Make("NoThanksButton", false);
    for (int i = 0; i < 2; ++i) {
        offer->gameObject().SetActive(false);
        offer->gameObject().SetActive(true);
    }
    // Building the button enables it once and the loop does so twice more, giving 1 + 2 = 3. The
    // plain button adds nothing.
    EXPECT_EQ(DesignEvents("Offered Rewarded Video") - before, 3);
}

TEST_F(OfferButton, DestructionEndsExactlyTheSubscriptionMadeAtCreation) {
    PushButton* offerAtCreation = Make("RetryButton", true);
    PushButton* offerLater = Make("LaterButton", false);
    auto& notices = ApplicationManager::onRewardedVideoAvailabilityChange;
    EXPECT_EQ(notices.SubscriberCount(), baseSubscribers + 1);
    EXPECT_TRUE(offerAtCreation->subscribedToAdAvailability());
    EXPECT_FALSE(offerLater->subscribedToAdAvailability());

    // Offer mode turned off after creation on one, on on the other.
    offerAtCreation->m_adButton = false;
    // With both flags flipped, a teardown that went by the current flag would leave the first
    // button's subscription behind and try to end one the second never made.
    offerLater->m_adButton = true;
    int outsider = 0;
    auto token = notices.Subscribe([&](bool) { ++outsider; });
    game->runtime().Destroy(&offerAtCreation->gameObject());
    game->runtime().Destroy(&offerLater->gameObject());
    // A frame is run so that the destruction has been carried out before subscribers are counted.
    game->Frames(1);
    EXPECT_EQ(notices.SubscriberCount(), baseSubscribers + 1);  // only the outsider's is left
    // The count alone does not say whose subscription remains; a single call reaching the outsider
    // does.
    notices.Invoke(true);
    EXPECT_EQ(outsider, 1);
}

}  // namespace
