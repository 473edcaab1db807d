// The match's presentation pieces: the fade and its one-shot list, landing
// and win effects, the characters' hand and celebrations, and the collision
// relays.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/ApplicationManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/CollisionEventDispatch.h"
#include "match/CollisionEventTrigger.h"
#include "match/Cornbag.h"
#include "match/FXManager.h"
#include "match/Level.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::FXManager;

namespace {

struct FadeTest : ::testing::Test {
    engine::Runtime runtime;
    // Members are built in declaration order, so the runtime exists before the manager and its
    // object are created in it.
    FXManager* fx = FXManager::CreateAuthored();
    engine::UIImage& layer() { return *fx->m_fadeImg.Get(); }
};

}  // namespace

TEST_F(FadeTest, OneInstanceThatIsClearedWithItsObject) {
    EXPECT_EQ(FXManager::Instance(), fx);
    // The first manager is still alive here, so the newcomer gives way: its object is marked for
    // destruction at once and Instance() keeps naming the first.
    FXManager* second = FXManager::CreateAuthored();
    EXPECT_TRUE(second->gameObject().isDestroying());
    EXPECT_EQ(FXManager::Instance(), fx);
    runtime.Destroy(&fx->gameObject());
    // Destroy takes effect as frames run, so one frame must pass before Instance() is read as
    // null.
    runtime.RunFrames(1);
    EXPECT_EQ(FXManager::Instance(), nullptr);
}

TEST_F(FadeTest, FadeInCallsEachSubscriberOnceAndLaterOnesWaitForTheNextFade) {
    EXPECT_FALSE(layer().gameObject().activeSelf());  // hidden until a fade
    int first = 0, second = 0, late = 0;
    auto a = FXManager::onFadeInFinishedAction.Subscribe([&] { ++first; });
    auto b = FXManager::onFadeInFinishedAction.Subscribe([&] { ++second; });
    fx->FadeIn();
    // Halfway through the 0.5 s fade the layer must be partly opaque. The bounds of 0.2 and 0.8
    // are wide so that the test does not pin an exact curve or frame count.
    runtime.RunSeconds(0.25);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(layer().gameObject().activeSelf());
    EXPECT_GT(layer().color().a, 0.2f);
    EXPECT_LT(layer().color().a, 0.8f);
    // The two runs add up to 0.6 s, which leaves 0.1 s of margin after the fade's end.
    runtime.RunSeconds(0.35);  // past the 0.5 s fade
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(layer().color().a, 1.0f);

    // This subscriber joins while the layer is already fully opaque. Being covered is not enough
    // to call it; the end of a new fade is.
    auto c = FXManager::onFadeInFinishedAction.Subscribe([&] { ++late; });
    runtime.RunSeconds(1.0);
    EXPECT_EQ(late, 0);  // no fade, no call
    // This fade starts from an opaque layer and still reports its end. Since the first fade
    // emptied the list, late is called while first stays at 1.
    fx->FadeIn();
    runtime.RunSeconds(0.6);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(first, 1);  // the one-shot list was emptied
}

TEST_F(FadeTest, FadeOutUncoversHidesAndTellsEveryTime) {
    int outs = 0;
    auto token = FXManager::onFadeOutFinishedAction.Subscribe([&] { ++outs; });
    // The subscription is made once, outside the loop. The count reaching 2 in the second round
    // shows that the fade-out list keeps its subscribers, unlike the one-shot fade-in list.
    for (int round = 1; round <= 2; ++round) {
        fx->FadeIn();
        // The fade in has to finish before FadeOut, so that each round uncovers a fully opaque
        // layer.
        runtime.RunSeconds(0.6);
        fx->FadeOut();
        runtime.RunSeconds(0.6);
        EXPECT_EQ(outs, round);
        EXPECT_FALSE(layer().gameObject().activeSelf());
        EXPECT_FLOAT_EQ(layer().color().a, 0.0f);
    }
}

TEST_F(FadeTest, EffectsSpawnWhereAskedAndLandingEffectsRemoveThemselves) {
    Vantor::UnlockableContentScriptable dust;
    dust.contentType = Vantor::UnlockableContentType::FX;
    dust.contentToLoad = "fx_sparkle_trail";
    // The effect takes its rotation from the dust particles' transform and its position from the
    // call. Turning the transform by 0.5 radians makes that source visible in the check below.
    fx->m_dustParticles.Get()->transform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    fx->PlayBagFx(dust, {1.0f, 0.5f, 8.0f});
    engine::GameObject* effect = runtime.FindRoot("EffectModel");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), glm::vec3(1.0f, 0.5f, 8.0f));
    // A dot product of 1 between unit quaternions means the same rotation. An effect left
    // unrotated would give cos(0.25), about 0.969, far outside the tolerance.
    EXPECT_NEAR(glm::dot(effect->transform().rotation(), glm::angleAxis(0.5f, glm::vec3(0, 1, 0))), 1.0f,
                1e-5f);
    runtime.RunFrames(2);
    EXPECT_GT(effect->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    // Three seconds outlast the landing effect. It must also be gone before the next request,
    // because FindRoot looks by name and could otherwise return the old one.
    runtime.RunSeconds(3.0);
    EXPECT_EQ(runtime.FindRoot("EffectModel"), nullptr);

    // The manager is not called directly here: the effect appears because it listens to the bags'
    // static action, which passes the content by pointer.
    Vantor::Cornbag::PlayBagFxAction.Invoke(&dust, {0.0f, 0.2f, 9.0f});  // a bag's request
    ASSERT_NE(runtime.FindRoot("EffectModel"), nullptr);
    EXPECT_EQ(runtime.FindRoot("EffectModel")->transform().position(), glm::vec3(0.0f, 0.2f, 9.0f));
}

namespace {

struct CharacterTest : ::testing::Test {
    testsupport::ScratchFolder folder;
    // The game is given the scratch folder's path when it is built, so the folder must be declared
    // first; it is then also destroyed after the game.
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;
    Vantor::Character* character = nullptr;
    void SetUp() override {
        game.Boot();
        manager = Vantor::GameManager::Instance();  // the main scene's
        const auto* item = manager->GetUnlockableContent(Vantor::UnlockableContentType::CHARACTER, 1);
        character = Vantor::Character::CreateAuthored(*item);
    }
    engine::Animator& animator() { return *character->m_animator.Get(); }
};

}  // namespace

TEST_F(CharacterTest, WinParticlesFollowTheKindOfTheCurrentLevel) {
    ASSERT_NE(engine::Camera::main(), nullptr);  // the main scene's
    engine::GameObject* camera = &engine::Camera::main()->gameObject();
    FXManager* fx = FXManager::Instance();
    ASSERT_NE(fx, nullptr);
    struct Case {
        Vantor::LevelType type;
        bool blue;  // gold and blue for a match, coin golds for a money level
    };
    for (const Case& c :
         {Case{Vantor::LevelType::ClassicLevel, true}, Case{Vantor::LevelType::MoneyBonusLevel, false}}) {
        // A copy of the shipped template is changed, so the shared assets keep their own level
        // type and the two cases differ in nothing but the kind.
        Vantor::LevelTemplate level = Vantor::ApplicationManager::assets().levels().front();
        level.m_levelType = c.type;
        manager->LoadLevel(level, false);
        // The loaded level needs frames to become current, and PlayWinParticles chooses its
        // colours by the current level.
        game.Frames(2);
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        fx->PlayWinParticles();
        // A new burst is added as the camera's last child, so back() finds the one just played
        // even if the previous case's burst is still there.
        engine::GameObject* burst = camera->children().back();
        const auto& colour = burst->GetComponent<engine::ParticleSystem>()->main.startColorMax;
        ASSERT_TRUE(colour.has_value());
        // The blue channel tells the palettes apart. Comparing with c.blue checks both ways: above
        // 0.8 for the classic level, at most 0.8 for the money level.
        EXPECT_EQ(colour->b > 0.8f, c.blue);
    }
}

TEST_F(CharacterTest, HoldsTheEquippedBagTiltedInTheHandAndSwapsItOnInit) {
    character->Init(true);
    engine::GameObject* held = character->m_cornBag.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent(), character->m_cornBagParent.Get());
    EXPECT_EQ(held->transform().localScale(), glm::vec3(1.8f));
    EXPECT_EQ(held->transform().localPosition(), glm::vec3(0.0f, 0.2f, -0.125f));
    // About z, then x, then y: the palm's tilt.
    const glm::quat expected = glm::angleAxis(2.6179938f, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(0.2443461f, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(3.1415927f, glm::vec3(0, 0, 1));
    // The expected angles are 150, 14 and 180 degrees about y, x and z. The absolute value is
    // needed because a quaternion and its negative describe the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(held->transform().localRotation(), expected)), 1.0f, 1e-5f);

    manager->UnlockContent(Vantor::UnlockableContentType::BAG, 2);
    manager->SetCurrentUnlockableContent(Vantor::UnlockableContentType::BAG, 2);
    // Init reads the equipped bag again, so calling it after the change swaps the model in the
    // hand.
    character->Init(true);
    // The old bag is only marked at this point, so its pointer can still be read; that has to
    // happen before the next frame removes it.
    EXPECT_TRUE(held->isDestroying());
    engine::GameObject* replaced = character->m_cornBag.Get();
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, held);
    game.Frames(1);
    // A single child shows that the old model left the hand and did not stay beside the new one.
    EXPECT_EQ(character->m_cornBagParent.Get()->children().size(), 1u);
}

TEST_F(CharacterTest, CelebratesWithTheBagOrTheTrophyAndSlumpsOnALoss) {
    struct Case {
        bool tournament;
        const char* state;
        bool trophy, hand;
    };
    // The tournament case comes last on purpose for the loss below: it leaves the trophy shown and
    // the hand hidden, so LaunchLooseAnimation has to undo both.
    for (const Case& c : {Case{false, "Win", false, true}, Case{true, "TrophyVictory", true, false}}) {
        SCOPED_TRACE(c.state);
        character->ResetAnim();
        character->isInTournament = c.tournament;
        character->LaunchWinAnimation();
        // The animator changes state as frames run, so currentState() is read after two of them.
        game.Frames(2);
        EXPECT_EQ(animator().currentState(), c.state);
        EXPECT_EQ(character->m_trophy.Get()->activeSelf(), c.trophy);
        EXPECT_EQ(character->m_cornBagParent.Get()->activeSelf(), c.hand);
    }
    character->LaunchLooseAnimation();
    game.Frames(2);
    EXPECT_EQ(animator().currentState(), "Lose");
    EXPECT_FALSE(character->m_trophy.Get()->activeSelf());
    EXPECT_TRUE(character->m_cornBagParent.Get()->activeSelf());
    character->ResetAnim();
    game.Frames(1);
    EXPECT_EQ(animator().currentState(), "Idle");
}

namespace {

// Counts the notices its object receives.
struct Ear : engine::Component {
    int enters = 0, triggers = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++enters; }
    void OnTriggerExit(engine::Collider&) override { ++triggers; }
};

}  // namespace

TEST(CollisionRelays, DispatchReachesListenersAndTheirAncestorsAndTriggerRaisesItsEvents) {
    engine::Runtime runtime;
    auto* grandparent = engine::GameObject::Create("Level");
    // The listener is a direct child of "Level", while the bystander and the relay are separate
    // roots. A notice can therefore reach the top Ear by climbing from the listener, and the
    // bystander's Ear must stay at 0.
    auto* listener = engine::GameObject::Create("Listener", grandparent);
    auto* bystander = engine::GameObject::Create("Bystander");
    Ear* top = grandparent->AddComponent<Ear>();
    Ear* near = listener->AddComponent<Ear>();
    Ear* other = bystander->AddComponent<Ear>();
    auto* relayObject = engine::GameObject::Create("Relay");
    auto* dispatch = relayObject->AddComponent<Vantor::CollisionEventDispatch>();
    dispatch->listeners.emplace_back(listener);

    engine::Collision collision;
    // The relay is called directly, without a physics step; an empty collision is enough because
    // the Ears just count.
    dispatch->OnCollisionEnter(collision);
    EXPECT_EQ(near->enters, 1);
    EXPECT_EQ(top->enters, 1);
    EXPECT_EQ(other->enters, 0);

    runtime.Destroy(listener);
    // After this frame the listener is gone but its entry is still in the dispatch's list. The
    // count of its living parent stays at 1, so a dead entry does not pass notices to its former
    // ancestors either. The near pointer must not be used from here on.
    runtime.RunFrames(1);
    dispatch->OnCollisionEnter(collision);  // a destroyed listener is skipped
    EXPECT_EQ(top->enters, 1);

    auto* trigger = relayObject->AddComponent<Vantor::CollisionEventTrigger>();
    int enters = 0;
    // The addresses are compared, so the count rises only if the event hands on the very collision
    // it received; a copy would leave it at 0.
    auto token =
        trigger->onCollisionEnter.Subscribe([&](const engine::Collision& c) { enters += &c == &collision; });
    trigger->OnCollisionEnter(collision);
    EXPECT_EQ(enters, 1);
}
