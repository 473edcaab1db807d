// The drag feedback in a real match on the real main scene, headless: a drag
// on the player's turn shows the aim arc, a rejected swipe shows its hint by
// the finger and throws nothing, nothing shows while input is off, and the
// swipe hint's hand still comes and goes with the finger.
#include <gtest/gtest.h>

#include <string>

#include "base/ButtonNames.h"
#include "match/ClassicLevel.h"
#include "match/PlayerCornbagScript.h"
#include "match_ui/AimFeedback.h"
#include "match_ui/GamePanel.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::PlayerCornbagScript;
using Vantor::Scene::MainScene::UI::AimFeedback;
using Vantor::Scene::MainScene::UI::GamePanel;

constexpr glm::vec2 kFrom{207.0f, 60.0f};  // the 414 × 896 window: a third of the reference

class AimScenario : public menutest::MainScene {
  protected:
    AimFeedback* aim = nullptr;
    int throws = 0;
    engine::Subscription token;

    void SetUp() override {
        MainScene::SetUp();
        game.Seconds(3.0);
        ASSERT_TRUE(panel->enemyFound());
        ASSERT_TRUE(Tap(Vantor::ButtonNames::kStartGame));
        auto* display = ui->GetPanel<GamePanel>();
        ASSERT_NE(display, nullptr);
        aim = display->gameObject().GetComponentInChildren<AimFeedback>();
        ASSERT_NE(aim, nullptr);
        token = Vantor::Cornbag::OnCornbagThrowed.Subscribe([this] { ++throws; });
        ASSERT_TRUE(RunToPlayerTurn());
    }
    // Frames until the player's bag waits for a swipe (at most 10 s).
    bool RunToPlayerTurn() {
        for (int i = 0; i < 600; ++i) {
            if (Vantor::GameManager::Instance()->canInput && AimFeedback::CurrentPlayerBag()) return true;
            game.Frames(1);
        }
        return false;
    }
    void Down() {
        engine::Input::InjectFingerDown(0, kFrom);
        game.Frames(1);
    }
    // The finger, held, moved to kFrom + by over `frames` frames.
    void MoveTo(glm::vec2 by, int frames = 6) {
        for (int i = 1; i <= frames; ++i) {
            engine::Input::InjectFingerMove(
                0, kFrom + by * (static_cast<float>(i) / static_cast<float>(frames)));
            game.Frames(1);
        }
    }
    void Up(glm::vec2 by) {
        engine::Input::InjectFingerUp(0, kFrom + by);
        game.Frames(1);
    }
    engine::GameObject* Target() const {
        return aim->m_target.Get() ? &aim->m_target->gameObject() : nullptr;
    }
    engine::GameObject* SwipeHint() const {
        engine::GameObject* hint = ui->GetPanel<GamePanel>()->m_tutoGO.Get();
        return hint;
    }
};

TEST_F(AimScenario, ADragShowsTheArcAndAShortSwipeSaysSwipeLongerAndThrowsNothing) {
    EXPECT_FALSE(aim->isArcShown()) << "no finger, no arc";
    PlayerCornbagScript* bag = AimFeedback::CurrentPlayerBag();
    Down();
    MoveTo({0.0f, 230.0f});  // 690 reference pixels: a throw if it lifted here
    EXPECT_TRUE(aim->isArcShown());
    ASSERT_NE(Target(), nullptr);
    EXPECT_TRUE(Target()->activeSelf()) << "the landing ring shows for a swipe that would throw";
    // Where the ring sits: further up the screen than the first dot.
    const float firstDot = aim->m_dots[0]->anchoredPosition().y;
    EXPECT_GT(aim->m_target->anchoredPosition().y, firstDot);

    engine::Input::InjectFingerMove(0, kFrom + glm::vec2(0.0f, 50.0f));  // back down: too short now
    game.Frames(1);
    EXPECT_TRUE(aim->isArcShown()) << "still shown, greyed";
    EXPECT_FALSE(Target()->activeSelf());
    Up({0.0f, 50.0f});

    EXPECT_EQ(throws, 0);
    EXPECT_FALSE(aim->isArcShown());
    EXPECT_EQ(aim->shownHint(), "Swipe longer");
    EXPECT_EQ(AimFeedback::CurrentPlayerBag(), bag) << "the same bag waits for the next swipe";
    EXPECT_TRUE(Vantor::GameManager::Instance()->canInput);
    game.Seconds(AimFeedback::kHintDuration + 0.1);
    EXPECT_FALSE(aim->isHintShown()) << "the hint fades away";
}

TEST_F(AimScenario, EachRejectedSwipeShowsItsHint) {
    struct Case {
        const char* name;
        glm::vec2 by;
        int frames;
        const char* hint;
    };
    const Case cases[] = {
        {"short", {0.0f, 60.0f}, 6, "Swipe longer"},
        {"slow", {0.0f, 230.0f}, 100, "Faster"},
        {"downward", {0.0f, -40.0f}, 6, "Swipe up"},
        {"sideways", {150.0f, 0.0f}, 6, "Swipe up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down();
        MoveTo(c.by, c.frames);
        Up(c.by);
        EXPECT_EQ(aim->shownHint(), c.hint);
        EXPECT_EQ(throws, 0);
        game.Seconds(AimFeedback::kHintDuration + 0.1);
    }
}

TEST_F(AimScenario, NothingShowsWhileInputIsOff) {
    Vantor::GameManager::Instance()->canInput = false;
    Down();
    MoveTo({0.0f, 230.0f});
    EXPECT_FALSE(aim->isArcShown());
    Up({0.0f, 60.0f});
    EXPECT_FALSE(aim->isHintShown());
    EXPECT_EQ(throws, 0);
}

// The overlay lets every touch through, so the hand of the swipe hint still
// hides under the finger and comes back for a player still learning.
TEST_F(AimScenario, TheSwipeHintHandStillComesAndGoes) {
    ASSERT_FALSE(Vantor::ApplicationManager::datas().haveCompleteTutorial());
    game.Seconds(1.5);
    ASSERT_NE(SwipeHint(), nullptr);
    EXPECT_TRUE(SwipeHint()->activeSelf()) << "a first match shows the hand";
    Down();
    MoveTo({0.0f, 60.0f});
    EXPECT_FALSE(SwipeHint()->activeSelf()) << "hidden under the finger";
    EXPECT_TRUE(aim->isArcShown());
    Up({0.0f, 60.0f});
    game.Frames(3);
    EXPECT_TRUE(SwipeHint()->activeSelf()) << "back once the rejected swipe is over";
    EXPECT_EQ(aim->shownHint(), "Swipe longer");
}

}  // namespace
