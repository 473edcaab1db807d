// The demo scene driven headless through the real input path: a scripted
// finger swipes, the bag flies and lands, the button puts it back.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "scenes/DemoScene.h"

using Vantor::Scenes::DemoThrower;

namespace {

// Every test plays through the whole scene. SetUp loads it into a runtime that has no window,
// Swipe feeds finger events to it frame by frame, and the tests then read the state back from the
// thrower that SetUp looked up.
struct DemoSceneTest : ::testing::Test {
    engine::Runtime runtime;
    engine::NullRenderer renderer;
    // Members are destroyed in reverse order, so this subscription goes before the runtime it was
    // attached to.
    engine::Subscription input = engine::Input::AttachTo(runtime);
    DemoThrower* thrower = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(414, 896);
        renderer.Attach(runtime);
        runtime.RegisterScene(Vantor::Scenes::kDemoSceneIndex, "DemoScene", Vantor::Scenes::BuildDemoScene);
        runtime.LoadSceneNow(Vantor::Scenes::kDemoSceneIndex);
        runtime.RunFrames(2);
        thrower = runtime.FindRoot("Thrower")->GetComponent<DemoThrower>();
        // A fatal failure here makes gtest skip the test body, so the tests can use thrower
        // without checking it again.
        ASSERT_NE(thrower, nullptr);
    }
    // Input is injected through static calls and not through the fixture's runtime, so it is
    // cleared before the next test.
    void TearDown() override { engine::Input::Reset(); }

    // A drag from `from` by `by` pixels over six frames.
    void Swipe(glm::vec2 from, glm::vec2 by) {
        // Each event gets a frame of its own, so the scene sees the finger travel in fifths. A
        // 268.8 pixel swipe moves 53.76 pixels a frame, and the last move already stands where the
        // finger lifts.
        engine::Input::InjectFingerDown(0, from);
        runtime.RunFrames(1);
        for (int i = 1; i <= 5; ++i) {
            engine::Input::InjectFingerMove(0, from + by * (static_cast<float>(i) / 5.0f));
            runtime.RunFrames(1);
        }
        engine::Input::InjectFingerUp(0, from + by);
        runtime.RunFrames(1);
    }
    glm::vec3 BagPosition() const { return thrower->bag.Get()->position(); }
};

}  // namespace

TEST_F(DemoSceneTest, ASwipeUpThrowsTheBagOntoTheBoardWithABurst) {
    const glm::vec3 hand = BagPosition();
    Swipe({207.0f, 220.0f}, {0.0f, 0.3f * 896.0f});
    ASSERT_TRUE(thrower->thrown());
    runtime.RunSeconds(0.3);
    // One unit in 0.3 seconds means a mean forward speed above about 3.3 units per second.
    EXPECT_GT(BagPosition().z, hand.z + 1.0f);  // on its way down the lane

    runtime.RunSeconds(0.5);
    runtime.RunSeconds(3.0);
    ASSERT_TRUE(thrower->landed());
    const glm::vec3 rest = BagPosition();
    // At rest on the board: within its footprint and above the lawn.
    EXPECT_NEAR(rest.x, 0.0f, 0.3f);
    EXPECT_GT(rest.z, 8.2f);
    EXPECT_LT(rest.z, 9.4f);
    EXPECT_GT(rest.y, 0.08f);
}

TEST_F(DemoSceneTest, LandingStartsTheBurstWhereTheBagTouched) {
    Swipe({207.0f, 220.0f}, {0.0f, 0.3f * 896.0f});
    // Stops on the first frame that reports the landing, or gives up after 240, which the
    // assertion below tells apart.
    for (int frame = 0; frame < 240 && !thrower->landed(); ++frame) runtime.RunFrames(1);
    ASSERT_TRUE(thrower->landed());
    // The check comes soon after the touch, since later the particles could be gone or the bag
    // could have slid away from the burst.
    runtime.RunFrames(2);
    engine::ParticleSystem* burst = thrower->landingBurst.Get();
    EXPECT_GT(burst->particleCount(), 0);
    EXPECT_LT(glm::distance(burst->transform().position(), BagPosition()), 0.5f);
}

TEST_F(DemoSceneTest, TapsAndDownwardDragsDoNotThrow) {
    Swipe({207.0f, 400.0f}, {0.0f, 10.0f});    // a tap
    Swipe({207.0f, 600.0f}, {0.0f, -300.0f});  // a drag down
    // About 251 pixels long, more than the 200 pixel swipe that LaunchVelocity accepts at this
    // window height, so length alone cannot decide a throw.
    Swipe({100.0f, 400.0f}, {250.0f, 20.0f});  // a sideways drag
    EXPECT_FALSE(thrower->thrown());
    runtime.RunSeconds(1.0);
    EXPECT_NEAR(glm::distance(BagPosition(), DemoThrower::kHandPosition), 0.0f, 1e-4f);
}

TEST_F(DemoSceneTest, TheResetButtonPutsTheBagBackInTheHand) {
    Swipe({207.0f, 220.0f}, {0.0f, 0.3f * 896.0f});
    runtime.RunSeconds(1.0);
    // The button is found by its place as the canvas's last child, so a child added after it would
    // be pressed instead.
    engine::GameObject* button = runtime.FindRoot("Demo Canvas")->children().back();
    const glm::vec2 centre = engine::RectTransform::Of(*button).screenCenter();
    Swipe(centre, {0.0f, 0.0f});  // a press and release on the button, through the input path
    EXPECT_FALSE(thrower->thrown());
    EXPECT_NEAR(glm::distance(BagPosition(), DemoThrower::kHandPosition), 0.0f, 1e-4f);
}

TEST(DemoLaunch, SwipeLengthSetsTheSpeedAndItsLeanTheDirection) {
    struct Case {
        glm::vec2 swipe;
        bool throws;
        // Read only for swipes that throw; equal bounds pin the speed to one value.
        float minSpeed, maxSpeed;
        int side;  // sign of the sideways velocity
    };
    const Case cases[] = {
        {{0.0f, 30.0f}, false, 0, 0, 0},          // too short
        {{0.0f, -300.0f}, false, 0, 0, 0},        // downwards
        {{0.0f, 200.0f}, true, 7.0f, 8.0f, 0},    // a gentle swipe
        {{0.0f, 800.0f}, true, 13.0f, 13.0f, 0},  // capped
        {{120.0f, 300.0f}, true, 9.0f, 10.0f, 1}, {{-120.0f, 300.0f}, true, 9.0f, 10.0f, -1},
    };
    for (const Case& c : cases) {
        const auto v = DemoThrower::LaunchVelocity(c.swipe, 896.0f);
        // The assertion ends the whole test on a mismatch, so below it a missing velocity can only
        // be an expected one.
        ASSERT_EQ(v.has_value(), c.throws) << c.swipe.x << "," << c.swipe.y;
        if (!v) continue;
        EXPECT_GE(glm::length(*v), c.minSpeed - 1e-3f);
        EXPECT_LE(glm::length(*v), c.maxSpeed + 1e-3f);
        EXPECT_GT(v->z, 0.0f);
        EXPECT_GT(v->y, 0.0f);
        // Gives the sign of x with a dead band: above 1e-4 is 1 - 0 = 1, below -1e-4 is 0 - 1 =
        // -1, and a straight swipe's rounding noise stays 0.
        EXPECT_EQ((v->x > 1e-4f) - (v->x < -1e-4f), c.side);
    }
}
