// The drag feedback and both sides' bags drawn offscreen in a real match:
// the aim arc while the finger drags, the hint after a rejected swipe, and
// the board with the player's red bags and the opponent's purple ones. The
// pictures go to /tmp for a look; the checks find the arc's dots, the hint's
// pill and each side's bag colour where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/ButtonNames.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "match/BagTemplates.h"
#include "match/ClassicLevel.h"
#include "match/EnemyCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/AimFeedback.h"
#include "match_ui/GamePanel.h"
#include "support/FindShown.h"
#include "support/MainSceneScreenshot.h"

namespace {

using testsupport::Rgb;
using Vantor::Scene::MainScene::UI::AimFeedback;
using Vantor::Scene::MainScene::UI::GamePanel;

constexpr glm::vec2 kFrom{207.0f, 60.0f};

class AimScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void StartMatch() {
        game.Seconds(2.0);
        for (engine::GameObject* root : game.runtime().roots())
            if (engine::GameObject* start = testsupport::FindShown(root, Vantor::ButtonNames::kStartGame)) {
                engine::EventSystem::Tap(engine::RectTransform::Of(*start).screenCenter());
                break;
            }
        game.Frames(1);
        aim = ui->GetPanel<GamePanel>()->gameObject().GetComponentInChildren<AimFeedback>();
        ASSERT_NE(aim, nullptr);
        const auto waiting = [] {
            return Vantor::GameManager::Instance()->canInput && AimFeedback::CurrentPlayerBag();
        };
        for (int i = 0; i < 600 && !waiting(); ++i) game.Frames(1);
        ASSERT_NE(AimFeedback::CurrentPlayerBag(), nullptr);
        ASSERT_TRUE(Vantor::GameManager::Instance()->canInput);
        Vantor::ApplicationManager::datas().haveCompleteTutorial(true);  // no hand over the pictures
        game.Seconds(2.5);                                               // the turn banner has gone
    }
    Vantor::ClassicLevel* Level() const {
        return Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
    }
    AimFeedback* aim = nullptr;
};

TEST_F(AimScreenshot, TheArcTheRejectHintAndBothSidesBags) {
    StartMatch();
    // A drag that would throw, held.
    engine::Input::InjectFingerDown(0, kFrom);
    game.Frames(1);
    for (int i = 1; i <= 8; ++i) {
        engine::Input::InjectFingerMove(0, kFrom + glm::vec2(14.0f, 200.0f) * (static_cast<float>(i) / 8.0f));
        game.Frames(1);
    }
    ASSERT_TRUE(aim->isArcShown());
    Shoot("cornhole_aim");
    for (engine::GameObject* dot : {&aim->m_dots[1]->gameObject(), &aim->m_dots[5]->gameObject()}) {
        const Rgb at = At(*dot);
        EXPECT_GT(at.r + at.g + at.b, 3 * 200) << "a white dot: " << at;
    }
    const Rgb ring = At(aim->m_target->gameObject(), {0.5f, 0.97f});
    EXPECT_GT(ring.r, ring.b + 60) << "the gold landing ring: " << ring;

    // Back down and lifted: too short.
    engine::Input::InjectFingerMove(0, kFrom + glm::vec2(10.0f, 50.0f));
    game.Frames(1);
    engine::Input::InjectFingerUp(0, kFrom + glm::vec2(10.0f, 50.0f));
    game.Frames(6);
    ASSERT_EQ(aim->shownHint(), "Swipe longer");
    Shoot("cornhole_reject");
    const Rgb pill = At(aim->m_hint->gameObject(), {0.06f, 0.5f});
    EXPECT_LT(pill.r + pill.g + pill.b, 3 * 90) << "the dark pill behind the hint: " << pill;

    // Both sides play two bags each; then the board with their bags.
    Vantor::ScriptedSwiper::CreateMidSkill();
    Vantor::ClassicLevel* level = Level();
    ASSERT_NE(level, nullptr);
    const auto thrown = [](const auto& bags) {
        int count = 0;
        for (const auto& bag : bags)
            if (bag.Get() && bag->m_landed) ++count;
        return count;
    };
    for (int i = 0; i < 60 * 40; ++i) {
        if (thrown(level->m_playerCornbagArray) >= 2 && thrown(level->m_enemyCornbagArray) >= 2) break;
        game.Frames(1);
    }
    ASSERT_GE(thrown(level->m_enemyCornbagArray), 2);
    ASSERT_GE(thrown(level->m_playerCornbagArray), 2);
    // Wherever they came down, one bag of each side is laid on the board's
    // front half, either side of the middle, so the picture has both on it.
    engine::GameObject* top = nullptr;
    for (engine::GameObject* root : game.runtime().roots())
        if (!top) top = testsupport::FindShown(root, "BoardTop");
    ASSERT_NE(top, nullptr);
    const auto layOnBoard = [top](Vantor::Cornbag& bag, float across) {
        const glm::vec3 at =
            top->transform().position() + top->transform().rotation() * glm::vec3(across, 0.06f, -0.3f);
        bag.m_rb->Teleport(at, top->transform().rotation());
        bag.m_rb->SetVelocity(glm::vec3(0.0f));
    };
    layOnBoard(*level->m_playerCornbagArray[1].Get(), -0.16f);
    layOnBoard(*level->m_enemyCornbagArray[1].Get(), 0.16f);
    game.Seconds(0.6);
    Shoot("cornhole_bags");
    const glm::vec4 opponent = Vantor::BagTemplates::OpponentBagColor();
    EXPECT_GT(opponent.b, opponent.g + 0.2f) << "the starter red bag faces the purple team";
    const auto colourOf = [this](const Vantor::Cornbag& bag) {
        const glm::ivec2 p = testsupport::PixelOfWorld(gl.renderer(), image, bag.transform().position());
        return testsupport::PixelFromTop(image, std::clamp(p.x, 0, image.width - 1),
                                         std::clamp(p.y, 0, image.height - 1));
    };
    const Rgb theirs = colourOf(*level->m_enemyCornbagArray[1].Get());
    const Rgb ours = colourOf(*level->m_playerCornbagArray[1].Get());
    EXPECT_TRUE(theirs.b > theirs.g + 30 && theirs.r > theirs.g + 20)
        << "the opponent's bag in purple: " << theirs;
    EXPECT_TRUE(ours.r > ours.b + 40 && ours.r > ours.g + 40) << "the player's bag in red: " << ours;
}

}  // namespace
