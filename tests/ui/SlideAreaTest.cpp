// The slide surface and the input manager: fingers counted through the real
// input path (never below zero, forgotten on pause and on enable), the drag
// turned into view units by the screen height and the orthographic size,
// horizontal-only motion, the keyboard axes, and the single manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"
#include "support/UiTestSupport.h"
#include "ui/InputManager.h"
#include "ui/SlideArea.h"

namespace {

using Vantor::InputControllers::InputManager;
using Vantor::InputControllers::SlideArea;

// The base fixture supplies the runtime and the canvas object, and this one adds live input and
// one slide surface. The tests share a rhythm: inject a finger or key, run a frame so that the
// input reaches the surface, then read the surface. A value read before that frame still belongs
// to the earlier state.
class SlideAreaTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        input = engine::Input::AttachTo(*runtime);
        area = SlideArea::CreateAuthored(canvasObject);
        // Gives the new surface one frame on the canvas before a test injects its first finger.
        runtime->RunFrames(1);
    }
    void TearDown() override {
        engine::Input::Reset();
        // Goes before the base teardown, because the subscription was taken on the runtime that
        // the base fixture provides.
        input.Reset();
        UiFixture::TearDown();
    }
    void Frame() { runtime->RunFrames(1); }
    // Window pixels, worked out from the screen size at the time of the call. After SetSize(1080,
    // 2340) it gives (540, 1170), so a test that changes the screen must do so before asking for
    // the middle.
    glm::vec2 Middle() const {
        return {static_cast<float>(engine::Screen::width()) / 2.0f,
                static_cast<float>(engine::Screen::height()) / 2.0f};
    }

    engine::Subscription input;
    SlideArea* area = nullptr;
};

TEST_F(SlideAreaTest, CountsFingersThroughTheInputPathAndNeverBelowZero) {
    const glm::vec2 middle = Middle();
    engine::Input::InjectFingerDown(1, middle);
    engine::Input::InjectFingerDown(2, middle + glm::vec2(40.0f, 0.0f));
    Frame();
    EXPECT_EQ(area->touchCount(), 2);
    engine::Input::InjectFingerUp(1, middle);
    Frame();
    EXPECT_EQ(area->touchCount(), 1);
    // Finger 2 went down 40 pixels to the right but lifts at the middle: the count follows the
    // finger, not the place of its release.
    engine::Input::InjectFingerUp(2, middle);
    Frame();
    EXPECT_EQ(area->touchCount(), 0);
    // Releases with no press behind them (a press made before the surface
    // was enabled) leave the count at zero.
    area->OnPointerUp({});
    // Second direct call on a count that is already zero. Without the floor the count would now be
    // -2, and the press below would bring it to -1 instead of 1.
    area->OnPointerUp({});
    EXPECT_EQ(area->touchCount(), 0);
    engine::Input::InjectFingerDown(3, middle);
    Frame();
    EXPECT_EQ(area->touchCount(), 1) << "a stray release must not eat the next press";
}

TEST_F(SlideAreaTest, AFingerOnAScreenAboveIsNotCounted) {
    // A button drawn over the surface keeps its taps.
    engine::Button* button = MakeButton("Button", {621.0f, 1344.0f});
    engine::Input::InjectFingerDown(1, CenterOf(button->gameObject()));
    Frame();
    EXPECT_EQ(area->touchCount(), 0);
}

TEST_F(SlideAreaTest, PauseAndEnableForgetTheFingers) {
    engine::Input::InjectFingerDown(1, Middle());
    // Same point as finger 1 but another id, so it counts as a second finger.
    engine::Input::InjectFingerDown(2, Middle());
    Frame();
    ASSERT_EQ(area->touchCount(), 2);
    // The count is read straight after this call, with no frame between: the pause itself clears
    // it.
    runtime->SetApplicationPaused(true);
    EXPECT_EQ(area->touchCount(), 0);
    Frame();  // the input forgot the fingers: their presses end, and stay at zero
    runtime->SetApplicationPaused(false);
    Frame();
    EXPECT_EQ(area->touchCount(), 0);

    engine::Input::InjectFingerDown(3, Middle());
    Frame();
    ASSERT_EQ(area->touchCount(), 1);
    // Finger 3 is still down here, so the zero comes from switching the surface off and on, not
    // from a release.
    area->SetEnabled(false);
    area->SetEnabled(true);
    EXPECT_EQ(area->touchCount(), 0);
}

// For the first two cases a perspective camera counts as size 5: 2 × 89.6 ÷ 896 × 5 = 1.0 across
// and 2 × 44.8 ÷ 896 × 5 = 0.5 up. With an orthographic size of 2.5 the same drag gives 0.5 and
// 0.25.
struct DragCase {
    std::string name;
    glm::ivec2 screen;
    glm::vec2 move;  // window pixels, from the press point
    bool horizontalOnly;
    float orthographicSize;  // of an orthographic main camera; 0: a perspective one (5 counts)
    glm::vec2 expected;      // 2 × move ÷ screen height × orthographic size
};

class SlideDrag : public SlideAreaTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SlideDrag, TurnsADragIntoOneFrameOfViewMotion) {
    const DragCase& c = GetParam();
    // Set before the start point is taken, since both the middle of the window and the divisor of
    // the drag depend on it.
    engine::Screen::SetSize(c.screen.x, c.screen.y);
    area->horizontalOnly = c.horizontalOnly;
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = c.orthographicSize > 0.0f;
    if (camera->orthographic) camera->orthographicSize = c.orthographicSize;
    const glm::vec2 start = Middle();
    engine::Input::InjectFingerDown(1, start);
    // The press gets a frame of its own, so the frame that is read below holds the move and
    // nothing else.
    Frame();
    engine::Input::InjectFingerMove(1, start + c.move);
    Frame();
    EXPECT_NEAR(area->delta().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(area->delta().y, c.expected.y, 1e-4f);
    // Follows the motion that is left after the horizontal filter: a drag of 179.2 pixels straight
    // up with horizontalOnly set does not count as moved.
    EXPECT_EQ(area->moved(), c.expected != glm::vec2(0.0f));
    EXPECT_EQ(area->pointerDelta(), glm::vec2(0.0f)) << "the frame took the drag";
    // A frame without a move has no motion.
    Frame();
    // The finger is still down at this point, so a finger held still must give exactly zero rather
    // than repeat the last drag.
    EXPECT_EQ(area->delta(), glm::vec2(0.0f));
    EXPECT_FALSE(area->moved());
    engine::Input::InjectFingerUp(1, start + c.move);
    Frame();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideDrag,
    ::testing::Values(
        DragCase{"RightHorizontalOnly", {414, 896}, {89.6f, 44.8f}, true, 0.0f, {1.0f, 0.0f}},
        DragCase{"RightAndUp", {414, 896}, {89.6f, 44.8f}, false, 0.0f, {1.0f, 0.5f}},
        DragCase{"LeftAndDownOnATallScreen", {1080, 2340}, {-234.0f, -117.0f}, false, 0.0f, {-1.0f, -0.5f}},
        DragCase{"StraightUpHorizontalOnly", {414, 896}, {0.0f, 179.2f}, true, 0.0f, {0.0f, 0.0f}},
        DragCase{"OrthographicCameraSize", {414, 896}, {89.6f, 44.8f}, false, 2.5f, {0.5f, 0.25f}}),
    [](const ::testing::TestParamInfo<DragCase>& tested) { return tested.param.name; });

struct KeyCase {
    std::string name;
    std::vector<engine::Key> keys;
    bool horizontalOnly;
    glm::vec2 axes;  // delta = 2 × frame time × axes
};

class SlideKeys : public SlideAreaTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SlideKeys, HeldKeysMoveByTwiceTheFrameTime) {
    const KeyCase& c = GetParam();
    area->horizontalOnly = c.horizontalOnly;
    for (engine::Key key : c.keys) engine::Input::InjectKey(key, true);
    Frame();
    // Read after the frame, so that it is the time step the surface has just used.
    const float dt = engine::Time::deltaTime();
    // With a zero step the expected motion would be zero too, and the cases would pass without
    // proving that the keys work.
    ASSERT_GT(dt, 0.0f);
    EXPECT_NEAR(area->delta().x, 2.0f * dt * c.axes.x, 1e-6f);
    EXPECT_NEAR(area->delta().y, 2.0f * dt * c.axes.y, 1e-6f);
    // Opposite keys add up to a zero axis, so Left and Right held together do not count as moving.
    EXPECT_EQ(area->moved(), c.axes != glm::vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideKeys,
    ::testing::Values(
        KeyCase{"RightArrow", {engine::Key::Right}, true, {1.0f, 0.0f}},
        KeyCase{"A", {engine::Key::A}, true, {-1.0f, 0.0f}},
        KeyCase{"WIgnoredWhenHorizontalOnly", {engine::Key::W}, true, {0.0f, 0.0f}},
        KeyCase{"W", {engine::Key::W}, false, {0.0f, 1.0f}},
        KeyCase{"DAndDownArrow", {engine::Key::D, engine::Key::Down}, false, {1.0f, -1.0f}},
        KeyCase{"LeftAndRightCancel", {engine::Key::Left, engine::Key::Right}, false, {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<KeyCase>& tested) { return tested.param.name; });

TEST_F(SlideAreaTest, KeysWinOverADragButAnIgnoredKeyDoesNotHideIt) {
    const glm::vec2 start = Middle();
    engine::Input::InjectFingerDown(1, start);
    Frame();
    engine::Input::InjectKey(engine::Key::Left, true);
    // Alone, this drag would give +1.0. The held Left key decides the frame, and the result has
    // the key's sign and size.
    engine::Input::InjectFingerMove(1, start + glm::vec2(89.6f, 0.0f));
    Frame();
    EXPECT_NEAR(area->delta().x, -2.0f * engine::Time::deltaTime(), 1e-6f);
    engine::Input::InjectKey(engine::Key::Left, false);
    engine::Input::InjectKey(engine::Key::Up, true);  // vertical: not counted while horizontal only
    // Measured from the last position: 179.2 - 89.6 = 89.6 pixels, which is 1.0 at height 896 and
    // size 5. The drag overruled by the key in the frame before is dropped, otherwise this frame
    // would give 2.0.
    engine::Input::InjectFingerMove(1, start + glm::vec2(179.2f, 0.0f));
    Frame();
    EXPECT_NEAR(area->delta().x, 1.0f, 1e-4f);
}

class InputManagerTest : public SlideAreaTest {};

TEST_F(InputManagerTest, IsASingleInstanceThatScalesTheSlideMotion) {
    auto* manager = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    EXPECT_EQ(InputManager::Instance(), manager);
    EXPECT_EQ(manager->moveDelta(), glm::vec2(0.0f)) << "no slide area yet";
    EXPECT_FALSE(manager->isMoving());

    engine::GameObject* second = engine::GameObject::Create("InputManager2");
    second->AddComponent<InputManager>();
    // The lookup of the second object comes after a frame, while the first manager has to stay the
    // instance throughout.
    Frame();
    EXPECT_EQ(InputManager::Instance(), manager);
    EXPECT_EQ(runtime->FindRoot("InputManager2"), nullptr) << "the second manager destroys its object";

    manager->slideArea = area;
    manager->sensitivity = 2.5f;
    const glm::vec2 start = Middle();
    engine::Input::InjectFingerDown(1, start);
    Frame();
    // True on the press alone, before any motion: it reports a finger on the surface, and turns
    // false again after the release below.
    EXPECT_TRUE(manager->isMoving());
    engine::Input::InjectFingerMove(1, start + glm::vec2(-89.6f, 0.0f));
    Frame();
    // The surface gives 2 × -89.6 ÷ 896 × 5 = -1.0, and the sensitivity of 2.5 scales that to
    // -2.5.
    EXPECT_NEAR(manager->moveDelta().x, -2.5f, 1e-4f);
    EXPECT_EQ(manager->moveDelta().y, 0.0f);
    engine::Input::InjectFingerUp(1, start);
    Frame();
    EXPECT_FALSE(manager->isMoving());

    runtime->Destroy(&manager->gameObject());
    Frame();
    // The instance must be given up with its object, or later code would reach a destroyed
    // manager.
    EXPECT_EQ(InputManager::Instance(), nullptr);
}

}  // namespace
