// The moment the player's input opens in a real match: never while the turn
// banner is over the board (a full swipe then throws nothing), and once the
// banner has swept off the board a swipe throws. Headless, on the real main
// scene with its match display, a fixed seed.
#include <gtest/gtest.h>

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/window/Screen.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/BannerAnimator.h"
#include "support/HudFixture.h"

namespace {

using Vantor::PlayerCornbagScript;
using Vantor::ScriptedSwiper;
using Vantor::Scene::MainScene::UI::BannerAnimator;
using Vantor::Scene::MainScene::UI::GamePanel;

class TurnInput : public hudtest::HudTest {
  protected:
    void SetUp() override {
        engine::Random::InitState(11);
        HudTest::SetUp();
        panel->ShowHUD();
        Vantor::GameManager::Instance()->StartLoadedLevel();
    }
    void TearDown() override { engine::Input::Reset(); }

    PlayerCornbagScript* PlayerBag() const {
        return dynamic_cast<PlayerCornbagScript*>(level->m_actualCornbag.Get());
    }
    bool CanInput() const { return Vantor::GameManager::Instance()->canInput; }
    bool BannerOverBoard() const {
        const std::optional<glm::vec4> board = GamePanel::BoardCanvasRect();
        const BannerAnimator* banner = panel->m_banner.Get();
        return board && banner->Covers(*board);
    }
    // Frames until the player's bag is out and the turn banner is over the board.
    bool RunToCoveredPlayerTurn(int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames; ++i) {
            PlayerCornbagScript* bag = PlayerBag();
            if (bag && !bag->m_throwed && BannerOverBoard()) return true;
            game.Frames(1);
        }
        return false;
    }
    // A whole upward swipe of a good length, one step a frame, with the
    // input state checked on each frame.
    void Swipe(int frames = 12) {
        const glm::vec2 window{static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
        const glm::vec2 start = ScriptedSwiper::WindowStart(window);
        const glm::vec2 travel =
            ScriptedSwiper::WindowTravel({0.0f, ScriptedSwiper::kBestForward}, 0, window);
        engine::Input::InjectFingerDown(7, start);
        game.Frames(1);
        for (int step = 1; step <= frames; ++step) {
            engine::Input::InjectFingerMove(
                7, start + travel * (static_cast<float>(step) / static_cast<float>(frames)));
            game.Frames(1);
        }
        engine::Input::InjectFingerUp(7, start + travel);
        game.Frames(2);
    }
};

TEST_F(TurnInput, ASwipeUnderTheBannerThrowsNothingAndOneAfterItThrows) {
    ASSERT_TRUE(RunToCoveredPlayerTurn()) << "the player's turn never showed its banner over the board";
    PlayerCornbagScript* bag = PlayerBag();
    EXPECT_FALSE(CanInput()) << "the input is open while the banner covers the board";
    Swipe(8);
    EXPECT_FALSE(bag->m_throwed) << "a swipe under the banner threw the bag";

    // The input opens once the banner has left the board, and not before.
    bool opened = false;
    for (int i = 0; i < 60 * 4 && !opened; ++i) {
        const bool covered = BannerOverBoard();
        game.Frames(1);
        if (CanInput()) {
            opened = true;
            EXPECT_FALSE(covered) << "the input opened on a frame the banner was over the board";
        }
    }
    ASSERT_TRUE(opened) << "the input never opened";
    EXPECT_EQ(PlayerBag(), bag) << "the turn moved on without a throw";
    Swipe();
    EXPECT_TRUE(bag->m_throwed) << "a swipe with the board in sight did not throw";
}

TEST_F(TurnInput, EveryPlayerTurnOfAMatchOpensOnlyWithTheBoardInSight) {
    ScriptedSwiper* swiper = ScriptedSwiper::CreateMidSkill();
    bool finished = false;
    auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { finished = true; });
    int opened = 0;
    bool wasOpen = CanInput();
    for (int i = 0; i < 60 * 200 && !finished; ++i) {
        const bool covered = BannerOverBoard();
        game.Frames(1);
        const bool open = CanInput();
        if (open && !wasOpen) {
            ++opened;
            EXPECT_FALSE(covered) << "turn " << opened << " opened under the banner";
        }
        EXPECT_FALSE(open && BannerOverBoard()) << "the input is open under the banner, frame " << i;
        wasOpen = open;
    }
    EXPECT_TRUE(finished) << "the match did not end";
    EXPECT_EQ(opened, Vantor::ApplicationManager::config().game.throwCount())
        << "each of the player's bags gets its input once";
    EXPECT_GT(swiper->swipesStarted(), 0);
}

}  // namespace
