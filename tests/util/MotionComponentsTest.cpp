/*
 * Tests small components that move, fade, time out or react to events, by running a real runtime
 * in fixed steps and reading the objects afterwards. Components that depend on being enabled are
 * set up on an inactive object and then switched on, so that their fields are in place when they
 * start. Time scale, the video callbacks, the link opener and the event system are static and
 * outlive a test, so tests that change the time scale or the opener rely on these being put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "services/KVMediation.h"
#include "util/MotionComponents.h"
#include "util/ObjectUtilities.h"

using namespace Vantor::Utils;

namespace {

// Frames of 1/8 s.
class ComponentsTest : public ::testing::Test {
  protected:
    // The time scale is global; a test that pauses the game would otherwise leave the next one
    // paused.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    void Step(int frames = 1) {
        // An eighth of a second is exact in binary, so four frames add up to exactly half a second
        // with no rounding drift.
        for (int i = 0; i < frames; ++i) runtime.Frame(0.125);
    }
    engine::GameObject* Ui(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, canvas);
        // A real size gives the rectangle an area that a tap at its centre can land on.
        engine::RectTransform::Of(*o).SetSizeDelta({400, 200});
        return o;
    }
    engine::Runtime runtime;
    // Must stay below runtime: members are initialised in order of declaration, and this one
    // already creates objects.
    engine::GameObject* canvas = [] {
        engine::GameObject* o = engine::GameObject::Create("Canvas");
        o->AddComponent<engine::Canvas>();
        return o;
    }();
};

TEST_F(ComponentsTest, SwayAndBreathFollowUnscaledTimeAndKeepTheirStart) {
    engine::GameObject* o = Ui("Sway");
    engine::RectTransform::Of(*o).SetLocalRotation(glm::radians(10.0f));
    auto* yoyo = o->AddComponent<RotateYoyo>();
    yoyo->speed = 2.0f;
    yoyo->angle = 30.0f;
    yoyo->offset = 5.0f;
    auto* breath = o->AddComponent<ScaleMovement>();
    breath->speed = 3.0f;
    breath->scale = 0.4f;
    breath->offset = 1.0f;
    engine::Time::SetTimeScale(0.0f);  // paused game: these still move
    for (int i = 0; i < 6; ++i) {
        Step();
        const float t = engine::Time::unscaledTime();
        // The sway adds to the starting angle and the offset: at t = 0.125 the angle is 10 + 5 +
        // 30 * sin(0.25), about 22.4 degrees. The breath's scale of 0.4 is its full range, so it
        // swings 0.2 to either side of 1.
        EXPECT_NEAR(glm::degrees(engine::RectTransform::Of(*o).localRotation()),
                    10.0f + 5.0f + 30.0f * std::sin(t * 2.0f), 1e-3f);
        EXPECT_NEAR(engine::RectTransform::Of(*o).localScale().x, 1.0f + 0.2f * std::sin(t * 3.0f), 1e-5f);
    }

    // Outside UI: the z scale and the x / y angles stay.
    engine::GameObject* prop = engine::GameObject::Create("Prop");
    // The z scale differs from x and y, so a component that wrote one value to all three axes
    // would be noticed.
    prop->transform().SetLocalScale({2, 2, 7});
    prop->AddComponent<ScaleMovement>();
    Step();
    EXPECT_EQ(prop->transform().localScale().z, 7.0f);
}

TEST_F(ComponentsTest, AutorotateTurnsByDegreesPerSecondOfGameTime) {
    engine::GameObject* o = engine::GameObject::Create("Spinner");
    auto* spin = o->AddComponent<Autorotate>();
    spin->rotationSpeed = {0, 90, 0};
    Step(8);  // one second
    // A quarter turn about y brings forward onto the x axis. If the paused second below still
    // turned the object, x would drop to about 0.
    const glm::vec3 forward = o->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    Step(8);
    EXPECT_NEAR(o->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(ComponentsTest, AutoMoveRestartsFromTheFirstPositionEachLoop) {
    engine::GameObject* o = Ui("Hand");
    o->SetActive(false);
    auto* move = o->AddComponent<AutoMoveGameObject>();
    move->m_localPoses = {glm::vec3(0, 0, 0), glm::vec3(100, 50, 0)};
    move->m_duration = 0.5f;
    move->m_delay = 0.25f;
    // A place far from both positions, so that the jump to the first one on enabling can be seen.
    engine::RectTransform::Of(*o).SetAnchoredPosition({-70, -70});
    o->SetActive(true);
    auto pos = [&] { return engine::RectTransform::Of(*o).anchoredPosition(); };
    EXPECT_EQ(pos(), glm::vec2(0, 0));  // jumped to the first position
    Step(2);                            // the delay
    EXPECT_EQ(pos(), glm::vec2(0, 0));
    // Two frames are 0.25 s of the 0.5 s move, half way to (100, 50).
    Step(2);
    EXPECT_NEAR(pos().x, 50.0f, 1e-3f);
    Step();
    EXPECT_NEAR(pos().x, 75.0f, 1e-3f);
    // The first frame finishes the move and the second is 0.125 s into the next loop, a quarter of
    // the way: (25, 12.5). A repeated delay would leave it at the start.
    Step(2);  // a quarter into the next loop, which has no delay of its own
    EXPECT_NEAR(pos().x, 25.0f, 1e-3f);
    EXPECT_NEAR(pos().y, 12.5f, 1e-3f);
    o->SetActive(false);
    const glm::vec2 stopped = pos();
    Step(3);
    EXPECT_EQ(pos(), stopped);
}

TEST_F(ComponentsTest, TextAlphaCycleKeepsTheTextColour) {
    engine::GameObject* o = Ui("Blink");
    auto* text = o->AddComponent<engine::Text>();
    text->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* blink = o->AddComponent<AutoAnimateTextAlpha>();
    blink->alphas = {1.0f, 0.0f};
    blink->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    blink->speed = 1.0f;
    Step(3);
    // The phase is taken from the engine clock, so the test doesn't depend on where that clock
    // started. At a phase of 0.375 the alpha is 0.625.
    const float phase = std::fmod(engine::Time::time(), 1.0f);
    EXPECT_NEAR(text->color().a, 1.0f - phase, 1e-5f);
    EXPECT_EQ(glm::vec3(text->color()), glm::vec3(0.2f, 0.4f, 0.6f));
}

TEST_F(ComponentsTest, AutoDestroyAfterItsTimerButNeverWithZero) {
    engine::GameObject* timed = engine::GameObject::Create("Timed");
    timed->SetActive(false);
    timed->AddComponent<AutoDestroy>()->timer = 0.5f;
    timed->SetActive(true);
    engine::GameObject* kept = engine::GameObject::Create("Kept");
    kept->AddComponent<AutoDestroy>();
    // These references turn false once the object is destroyed, whereas the plain pointer timed
    // may no longer be used after that.
    engine::Ref<engine::GameObject> timedRef = timed, keptRef = kept;
    // Three frames are 0.375 s, short of the 0.5 s timer; two more bring 0.625 s and pass it.
    Step(3);
    EXPECT_TRUE(timedRef);
    Step(2);
    EXPECT_FALSE(timedRef);
    Step(20);
    EXPECT_TRUE(keptRef);
    // The object without a set timer has outlasted 25 frames and goes only when asked; a frame is
    // run before checking that it is gone.
    kept->GetComponent<AutoDestroy>()->DestroyOnFinishAE();
    Step();
    EXPECT_FALSE(keptRef);
}

TEST_F(ComponentsTest, EnableNoticeComesHalfASecondLaterUnlessDisabledFirst) {
    engine::GameObject* o = engine::GameObject::Create("Helper");
    o->SetActive(false);
    auto* helper = o->AddComponent<OnEnableDisableHelper>();
    std::vector<std::string> calls;
    auto on = helper->onEnableEvent.Subscribe([&] { calls.push_back("enable"); });
    auto off = helper->onDisableEvent.Subscribe([&] { calls.push_back("disable"); });
    o->SetActive(true);
    Step(3);
    EXPECT_TRUE(calls.empty());
    // The disable notice comes at once, without a frame, and cancels the pending enable notice.
    o->SetActive(false);  // before the half second: no enable notice
    EXPECT_EQ(calls, (std::vector<std::string>{"disable"}));
    o->SetActive(true);
    // Five frames pass the half second. Exactly one enable in the list shows that the cancelled
    // wait did not fire late.
    Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(ComponentsTest, BlockerHidesWhenTheVideoCloses) {
    engine::GameObject* blocker = Ui("Blocker");
    blocker->AddComponent<BlockingBtn>();
    // The event is raised directly, so the test needs no video to be shown.
    Kelvo::KVMediation::Callbacks::OnRewardedAdClosed.Invoke(Kelvo::AdInfo{});
    EXPECT_FALSE(blocker->activeSelf());
    blocker->SetActive(true);
    blocker->SetActive(false);
    Kelvo::KVMediation::Callbacks::OnRewardedAdClosed.Invoke(Kelvo::AdInfo{});  // not listening while hidden
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(ComponentsTest, AnimationListsAndLinksRunWhenAsked) {
    engine::GameObject* o = Ui("Link");
    auto* events = o->AddComponent<AnimationEvent>();
    std::vector<int> calls;
    events->animationEventLists = {{[&] { calls.push_back(0); }},
                                   {[&] { calls.push_back(1); }, [&] { calls.push_back(2); }}};
    // Runs the whole list at index 1 in order and leaves list 0 alone.
    events->TriggerAnimationEvent(1);
    events->TriggerAnimationEvent(7);  // unknown: reported, nothing runs
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    o->AddComponent<engine::UIImage>();
    auto* link = o->AddComponent<EasyHyperText>();
    link->hyperlinkString = "https://example.org/rules";
    std::vector<std::string> opened;
    // The opener is static. Here it records addresses instead of opening them, and it must be
    // cleared before the test ends because it refers to the local list.
    EasyHyperText::SetOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    // Clears the pointer state shared between tests before the tap is sent.
    engine::EventSystem::Reset();
    Step();
    engine::EventSystem::Tap(engine::RectTransform::Of(*o).screenCenter());
    Step();
    EasyHyperText::SetOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/rules"}));
}

}  // namespace
