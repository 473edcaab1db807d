// The main scene's input pieces on the real game, headless with a fixed seed:
// the slide surface, the input manager and the touch manager are in the
// scene; a swipe during a match is seen by the slide surface and still throws
// the player's bag; the debug bag spawner exists only with --cheats, where a
// space press makes one bag under it that plays no part in the match.
#include <gtest/gtest.h>

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/CornbagSpawner.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "match/TouchManager.h"
#include "support/GameHarness.h"
#include "support/HudFixture.h"
#include "support/TestFolders.h"
#include "ui/InputManager.h"
#include "ui/SlideArea.h"

namespace {

using Vantor::Cornbag;
using Vantor::CornbagSpawner;
using Vantor::PlayerCornbagScript;
using Vantor::ScriptedSwiper;
using Vantor::InputControllers::InputManager;
using Vantor::InputControllers::SlideArea;

// Counts the object itself and then recurses through its children, so a root without a bag that
// holds two bag children gives 0 + 1 + 1 = 2.
int BagsUnder(const engine::GameObject& object) {
    int count = object.GetComponent<Cornbag>() ? 1 : 0;
    for (const engine::GameObject* child : object.children()) count += BagsUnder(*child);
    return count;
}

int BagsInScene(engine::Runtime& runtime) {
    int count = 0;
    for (engine::GameObject* root : runtime.roots()) count += BagsUnder(*root);
    return count;
}

// A frame runs after each change of the key, so the release is seen before the next call presses
// again. Without it, two calls would look like one long hold.
void PressSpace(coretest::GameHarness& game) {
    engine::Input::InjectKey(engine::Key::Space, true);
    game.Frames(1);
    engine::Input::InjectKey(engine::Key::Space, false);
    game.Frames(1);
}

class InputPieces : public hudtest::HudTest {
  protected:
    void TearDown() override { engine::Input::Reset(); }

    // Null when the level's current bag is missing or is not the player's kind, so callers must
    // check it while turns change.
    PlayerCornbagScript* PlayerBag() const {
        return dynamic_cast<PlayerCornbagScript*>(level->m_actualCornbag.Get());
    }
    // Steps the game until the player can throw, 1200 frames at most by default. The bag is looked
    // up again on every pass because the current one changes during a match, and both conditions
    // must hold at once: an unthrown player bag and open input. The check comes before the step,
    // so no frame is spent if input is already open.
    bool RunToPlayerInput(int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames; ++i) {
            PlayerCornbagScript* bag = PlayerBag();
            if (bag && !bag->m_throwed && Vantor::GameManager::Instance()->canInput) return true;
            game.Frames(1);
        }
        return false;
    }
};

TEST_F(InputPieces, StandInTheMainScene) {
    engine::GameObject* slideCanvas = game.runtime().FindRoot("SlideCanvas");
    ASSERT_NE(slideCanvas, nullptr);
    SlideArea* area = slideCanvas->GetComponentInChildren<SlideArea>();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(InputManager::Instance(), nullptr);
    // Compares pointers: the manager must be wired to this very slide area, not merely to some
    // other one.
    EXPECT_EQ(InputManager::Instance()->slideArea.Get(), area);
    EXPECT_TRUE(area->horizontalOnly);
    EXPECT_EQ(InputManager::Instance()->sensitivity, 1.0f);
    EXPECT_NE(Vantor::TouchManager::Instance(), nullptr);
    EXPECT_EQ(game.runtime().FindRoot("CornbagSpawner"), nullptr) << "the debug spawner needs --cheats";
}

TEST_F(InputPieces, ASwipeDuringAMatchIsSeenByTheSlideAreaAndStillThrows) {
    panel->ShowHUD();
    Vantor::GameManager::Instance()->StartLoadedLevel();
    ASSERT_TRUE(RunToPlayerInput()) << "the player's input never opened";
    // Kept from before the swipe, because the level may have moved on to another bag by the time
    // the throw is checked.
    PlayerCornbagScript* bag = PlayerBag();
    InputManager* input = InputManager::Instance();
    ASSERT_NE(input, nullptr);

    const glm::vec2 window{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    const glm::vec2 start = ScriptedSwiper::WindowStart(window);
    // The sideways 40 is there to give the slide area, which is horizontal only, something to
    // report; the forward part is what throws the bag.
    const glm::vec2 travel = ScriptedSwiper::WindowTravel({40.0f, ScriptedSwiper::kBestForward}, 0, window);
    // The same finger id has to be used for the down, move and up events, or they would not form
    // one swipe.
    engine::Input::InjectFingerDown(3, start);
    game.Frames(1);
    EXPECT_TRUE(input->isMoving()) << "the finger on the match did not reach the slide area";
    bool movedSideways = false;
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        // Positions are computed from the start and not added up, so step 6 is exactly halfway and
        // step 12 is the point where the finger lifts.
        engine::Input::InjectFingerMove(3, start + travel * (static_cast<float>(step) / kSteps));
        game.Frames(1);
        // Remembers motion seen in any frame, since moveDelta is read anew after each step and
        // need not be positive in all of them.
        movedSideways = movedSideways || input->moveDelta().x > 0.0f;
    }
    EXPECT_TRUE(movedSideways) << "the swipe's sideways travel gave no motion";
    engine::Input::InjectFingerUp(3, start + travel);
    game.Frames(2);
    EXPECT_TRUE(bag->m_throwed) << "the slide area took the swipe from the bag";
    EXPECT_FALSE(input->isMoving());
}

// Leaves booting to each test, because cheats have to be switched on before Boot for the spawner
// to be in the scene.
class BagSpawner : public ::testing::Test {
  protected:
    void TearDown() override { engine::Input::Reset(); }
    // Declared before the game, which is built on its path, so the folder also outlives the game
    // on destruction.
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
};

TEST_F(BagSpawner, EachSpacePressMakesOneBagUnderItThatPlaysNoPart) {
    game.SetCheats(true);
    game.Boot();
    engine::GameObject* root = game.runtime().FindRoot("CornbagSpawner");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<CornbagSpawner>(), nullptr);
    ASSERT_EQ(BagsUnder(*root), 0);

    // One counter serves all three events, as none of them may fire. The subscriptions are held in
    // locals to last through the test, and being declared after the counter they are destroyed
    // before it.
    int events = 0;
    auto thrown = Cornbag::OnCornbagThrowed.Subscribe([&](auto&&...) { ++events; });
    auto landed = Cornbag::OnCornbagLanded.Subscribe([&](auto&&...) { ++events; });
    auto scored = Cornbag::OnCornBagScoreAction.Subscribe([&](auto&&...) { ++events; });

    // Held for many frames it is still one press.
    engine::Input::InjectKey(engine::Key::Space, true);
    game.Frames(10);
    engine::Input::InjectKey(engine::Key::Space, false);
    game.Frames(1);
    EXPECT_EQ(BagsUnder(*root), 1);
    PressSpace(game);
    EXPECT_EQ(BagsUnder(*root), 2);

    // A space typed into a text field is not a request.
    engine::EventSystem::SetSelected(root);
    PressSpace(game);
    engine::EventSystem::SetSelected(nullptr);
    EXPECT_EQ(BagsUnder(*root), 2);

    // Gives the spawned bags time to fall and settle, so that a landing or a score would have been
    // counted by now.
    game.Seconds(3.0);
    EXPECT_EQ(events, 0) << "a spawned bag threw, landed or scored";
    for (const engine::GameObject* child : root->children()) {
        const auto* bag = child->GetComponent<Cornbag>();
        ASSERT_NE(bag, nullptr);
        // The cast must fail: a bag of the player's type would answer to swipes as well.
        EXPECT_EQ(dynamic_cast<const PlayerCornbagScript*>(bag), nullptr)
            << "a spawned bag reads the player's swipes";
        EXPECT_FALSE(bag->m_throwed);
    }
}

TEST_F(BagSpawner, IsAbsentWithoutCheatsAndSpaceMakesNoBag) {
    game.Boot();
    EXPECT_EQ(game.runtime().FindRoot("CornbagSpawner"), nullptr);
    // The scene may hold bags of its own, so the count is compared with this one and not with
    // zero. It covers all roots, so a bag made anywhere would show.
    const int before = BagsInScene(game.runtime());
    PressSpace(game);
    PressSpace(game);
    EXPECT_EQ(BagsInScene(game.runtime()), before);
}

}  // namespace
