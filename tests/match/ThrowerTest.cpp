// The player's arm through a real match, headless with a fixed seed: it
// holds the player's bag at the bottom centre of the screen, follows the
// drag, swings when the bag is thrown while the bag leaves from the hand,
// is lowered out of view while the bag flies and on the opponent's turn, and
// comes back with the next bag. The held bag stays put on the screen when the
// match camera's lens changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/window/Screen.h"
#include "match/BagCamera.h"
#include "match/EnemyCornbagScript.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "match/Thrower.h"
#include "support/HudFixture.h"

namespace {

using Vantor::PlayerCornbagScript;
using Vantor::ScriptedSwiper;
using Vantor::Thrower;
using State = Vantor::Thrower::ArmState;

class ThrowerMatch : public hudtest::HudTest {
  protected:
    void SetUp() override {
        engine::Random::InitState(5);
        HudTest::SetUp();
        panel->ShowHUD();
        Vantor::GameManager::Instance()->StartLoadedLevel();
    }
    void TearDown() override { engine::Input::Reset(); }

    Thrower* Arm() const {
        engine::GameObject* spawn = level->spawnCornbagTFM.Get();
        return spawn ? spawn->GetComponent<Thrower>() : nullptr;
    }
    PlayerCornbagScript* PlayerBag() const {
        return dynamic_cast<PlayerCornbagScript*>(level->m_actualCornbag.Get());
    }
    bool OpponentsTurn() const {
        return dynamic_cast<Vantor::EnemyCornbagScript*>(level->m_actualCornbag.Get()) != nullptr;
    }
    // Runs frames until `done` holds (checked before each frame); false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            game.Frames(1);
        }
        return done();
    }
    bool RunToHeldBag() {
        return RunUntil([this] {
            PlayerCornbagScript* bag = PlayerBag();
            return bag && !bag->m_throwed && Vantor::GameManager::Instance()->canInput && Arm() &&
                   Arm()->state() == State::Holding;
        });
    }
    // Where a world point shows, in shares of the window (0, 0 bottom left).
    static glm::vec2 OnScreen(const glm::vec3& world) {
        const engine::Camera* camera = engine::Camera::main();
        const engine::ScreenPoint p = engine::WorldToScreenPoint(*camera, world);
        return p.pixel / Window();
    }
    static glm::vec2 Window() {
        return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    }
    glm::vec3 HeldBagAt() const { return Arm()->heldBag()->transform().position(); }
    // The arm's elbow node, which the swing moves (the held bag's hand is under it).
    engine::GameObject* ArmNode() const { return Arm()->heldBag()->parent()->parent(); }

    glm::vec2 SwipeStart() const { return ScriptedSwiper::WindowStart(Window()); }
    glm::vec2 SwipeTravel() const {
        return ScriptedSwiper::WindowTravel({0.0f, ScriptedSwiper::kBestForward}, 0, Window());
    }
};

TEST_F(ThrowerMatch, HoldsThePlayersBagAtTheBottomCentreOfTheScreen) {
    Thrower* arm = Arm();
    ASSERT_NE(arm, nullptr) << "the player's bags have no thrower";
    ASSERT_TRUE(RunToHeldBag()) << "the arm never held the player's first bag";
    ASSERT_NE(arm->rig(), nullptr);
    EXPECT_EQ(arm->rig()->parent(), &engine::Camera::main()->gameObject()) << "the arm is not in view space";
    EXPECT_TRUE(arm->rig()->activeInHierarchy());
    ASSERT_NE(arm->heldBag(), nullptr);
    EXPECT_TRUE(arm->heldBag()->activeInHierarchy());
    EXPECT_EQ(arm->bag(), PlayerBag());
    EXPECT_FALSE(PlayerBag()->model()->activeSelf()) << "two bags show: the hand's and the handed-out one";

    const glm::vec2 at = OnScreen(HeldBagAt());
    EXPECT_NEAR(at.x, 0.5f, 0.08f) << "the held bag is off the centre";
    EXPECT_GT(at.y, 0.05f) << "the held bag is below the screen's bottom";
    EXPECT_LT(at.y, 0.30f) << "the held bag is not at the bottom of the screen";
    // The forearm reaches down from the hand towards the bottom of the screen.
    const engine::GameObject* forearm = ArmNode()->FindChild("Forearm");
    ASSERT_NE(forearm, nullptr);
    EXPECT_LT(OnScreen(forearm->transform().position()).y, at.y - 0.03f);
}

TEST_F(ThrowerMatch, TheHandFollowsTheDragAndThrowsTheBagFromTheHand) {
    ASSERT_TRUE(RunToHeldBag());
    Thrower* arm = Arm();
    PlayerCornbagScript* bag = PlayerBag();
    const glm::vec2 rest = OnScreen(HeldBagAt());

    // Drag upwards and hold the finger there: the hand lifts with it.
    const glm::vec2 start = SwipeStart(), travel = SwipeTravel();
    engine::Input::InjectFingerDown(3, start);
    game.Frames(1);
    for (int step = 1; step <= 6; ++step) {
        engine::Input::InjectFingerMove(3, start + travel * (static_cast<float>(step) / 6.0f));
        game.Frames(1);
    }
    game.Frames(4);
    EXPECT_EQ(arm->state(), State::Holding);
    const glm::vec2 dragged = OnScreen(HeldBagAt());
    EXPECT_GT(dragged.y, rest.y + 0.01f) << "the hand did not lift with the drag";
    EXPECT_LT(dragged.y, rest.y + 0.12f) << "the hand follows the finger too far";
    ASSERT_FALSE(bag->m_throwed);

    // Release: the arm swings, the hand's copy goes, the bag's own model
    // shows where the hand held it and glides onto its body.
    const glm::vec3 inHand = HeldBagAt();
    engine::Input::InjectFingerUp(3, start + travel);
    game.Frames(1);
    ASSERT_TRUE(bag->m_throwed) << "the swipe did not throw";
    EXPECT_EQ(arm->state(), State::Swinging);
    EXPECT_FALSE(arm->heldBag()->activeInHierarchy());
    ASSERT_TRUE(bag->model()->activeInHierarchy()) << "the thrown bag shows nowhere";
    EXPECT_LT(glm::length(bag->model()->transform().position() - inHand), 0.06f)
        << "the bag does not leave from the hand";
    const glm::vec3 swingStart = ArmNode()->transform().localPosition();
    game.Frames(6);
    const glm::vec3 swingMid = ArmNode()->transform().localPosition();
    EXPECT_GT(swingMid.y, swingStart.y + 0.02f) << "the arm does not swing up";
    EXPECT_GT(swingMid.z, swingStart.z + 0.05f) << "the arm does not swing forward";

    game.Frames(static_cast<int>(Thrower::kReleaseBlend * 60.0f) + 2);
    EXPECT_LT(glm::length(bag->model()->transform().localPosition()), 1e-5f)
        << "the model does not ride on its body after the glide";
}

TEST_F(ThrowerMatch, LowersDuringTheFlightAndTheOpponentsTurnAndReturnsForTheNextBag) {
    ASSERT_TRUE(RunToHeldBag());
    Thrower* arm = Arm();
    PlayerCornbagScript* first = PlayerBag();
    const glm::vec2 start = SwipeStart(), travel = SwipeTravel();
    engine::Input::InjectFingerDown(4, start);
    game.Frames(1);
    for (int step = 1; step <= 10; ++step) {
        engine::Input::InjectFingerMove(4, start + travel * (static_cast<float>(step) / 10.0f));
        game.Frames(1);
    }
    engine::Input::InjectFingerUp(4, start + travel);
    game.Frames(1);
    ASSERT_TRUE(first->m_throwed);

    // Down out of view before the bag lands.
    const int lowerFrames = static_cast<int>((Thrower::kSwingTime + Thrower::kLowerTime) * 60.0f) + 3;
    game.Frames(lowerFrames);
    EXPECT_FALSE(first->m_landed) << "the bag landed before the arm was down: the test proves nothing";
    EXPECT_EQ(arm->state(), State::Lowered);
    EXPECT_FALSE(arm->rig()->activeInHierarchy()) << "a lowered arm is still drawn";
    EXPECT_TRUE(first->model()->activeInHierarchy());

    // The opponent's turn: the arm stays down all through it.
    ASSERT_TRUE(RunUntil([this] { return OpponentsTurn(); })) << "the opponent's turn never came";
    bool upDuringOpponent = false;
    ASSERT_TRUE(RunUntil([&] {
        if (OpponentsTurn() && arm->state() != State::Lowered) upDuringOpponent = true;
        PlayerCornbagScript* next = PlayerBag();
        return next && next != first && next->gameObject().activeInHierarchy();
    })) << "the player's second bag never came";
    EXPECT_FALSE(upDuringOpponent) << "the arm rose on the opponent's turn";

    // The next bag: the arm comes back with it in the hand.
    PlayerCornbagScript* second = PlayerBag();
    ASSERT_TRUE(RunUntil([arm] { return arm->state() == State::Holding; }, 60))
        << "the arm did not come back with the next bag";
    EXPECT_EQ(arm->bag(), second);
    EXPECT_TRUE(arm->heldBag()->activeInHierarchy());
    EXPECT_FALSE(second->model()->activeSelf());
    EXPECT_TRUE(first->model()->activeInHierarchy()) << "the first bag vanished from the board";
}

TEST_F(ThrowerMatch, TheHeldBagKeepsItsPlaceOnTheScreenWhenTheLensChanges) {
    ASSERT_TRUE(RunToHeldBag());
    const glm::vec2 before = OnScreen(HeldBagAt());
    const glm::vec2 beforeEdge =
        OnScreen(HeldBagAt() + Arm()->heldBag()->transform().rotation() * glm::vec3(0.076f, 0.0f, 0.0f));
    // Another lens for the player's aim: the camera takes it at once.
    const float lens = engine::Camera::main()->fieldOfView > 30.0f ? 18.0f : 45.0f;
    Vantor::BagCamera* aim = level->bagCamera.Get();
    ASSERT_NE(aim, nullptr);
    if (aim->playerFraming) aim->playerFraming->fieldOfView = lens;
    aim->fieldOfView = lens;
    if (auto* virtualCamera = aim->gameObject().GetComponent<engine::VirtualCamera>())
        virtualCamera->fieldOfView = lens;
    ASSERT_TRUE(RunUntil([lens] { return std::abs(engine::Camera::main()->fieldOfView - lens) < 0.2f; }, 180))
        << "the lens change did not reach the camera";
    game.Frames(1);
    const glm::vec2 after = OnScreen(HeldBagAt());
    const glm::vec2 afterEdge =
        OnScreen(HeldBagAt() + Arm()->heldBag()->transform().rotation() * glm::vec3(0.076f, 0.0f, 0.0f));
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.02f);
    EXPECT_NEAR(glm::length(afterEdge - after), glm::length(beforeEdge - before), 0.01f)
        << "the held bag changed size on the screen";
}

}  // namespace
