#include "match/Character.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/ItemModels.h"

namespace Vantor {
namespace {

using Keys = engine::AnimationClip::Points3;

// The held bag: a little larger than life so it reads on a phone screen,
// tilted in the palm.
constexpr float kHeldScale = 1.8f;
constexpr glm::vec3 kHeldPosition{0.0f, 0.2f, -0.125f};
constexpr glm::vec3 kHeldEuler{0.2443461f, 2.6179938f, 3.1415927f};  // x 14°, y 150°, z 180°

// Rotation from Euler angles applied about z, then x, then y.
glm::quat FromEuler(const glm::vec3& e) {
    return glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(e.z, glm::vec3(0, 0, 1));
}

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop) {
    return std::make_shared<engine::AnimationClip>(name, length, loop);
}

std::shared_ptr<const engine::AnimatorController> BuildController() {
    auto idle = Clip("Idle", 2.0f, true);
    idle->LocalPosition("CharacterModel", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0.02f, 0}}, {2.0f, {0, 0, 0}}});
    auto win = Clip("Win", 1.2f, true);  // two hops with both arms up
    win->LocalPosition("CharacterModel", {{0.0f, {0, 0, 0}},
                                          {0.3f, {0, 0.35f, 0}},
                                          {0.6f, {0, 0, 0}},
                                          {0.9f, {0, 0.35f, 0}},
                                          {1.2f, {0, 0, 0}}})
        .LocalEuler("CharacterModel/LeftArm", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, -2.8f}}})
        .LocalEuler("CharacterModel/RightArm", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, 2.8f}}});
    auto trophy = Clip("TrophyVictory", 1.0f, true);  // the trophy held high
    trophy->LocalEuler("CharacterModel/RightArm", {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 3.0f}}})
        .LocalPosition("CharacterModel", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.12f, 0}}, {1.0f, {0, 0, 0}}});
    auto lose = Clip("Lose", 0.8f, false);  // shoulders drop, head down
    lose->LocalEuler("CharacterModel/Body", {{0.0f, {0, 0, 0}}, {0.8f, {0.35f, 0, 0}}})
        .LocalPosition("CharacterModel/Head", {{0.0f, {0, 1.5f, 0}}, {0.8f, {0, 1.38f, 0.12f}}})
        .LocalEuler("CharacterModel/LeftArm", {{0.0f, {0, 0, 0}}, {0.8f, {0.3f, 0, 0.15f}}})
        .LocalEuler("CharacterModel/RightArm", {{0.0f, {0, 0, 0}}, {0.8f, {0.3f, 0, -0.15f}}});

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Win", engine::AnimatorParameterType::Trigger)
        .AddParameter("TrophyVictory", engine::AnimatorParameterType::Trigger)
        .AddParameter("Lose", engine::AnimatorParameterType::Trigger)
        .AddState("Idle", idle)
        .AddState("Win", win)
        .AddState("TrophyVictory", trophy)
        .AddState("Lose", lose)
        .AddAnyStateTransition("Win", {engine::AnimatorCondition::If("Win")})
        .AddAnyStateTransition("TrophyVictory", {engine::AnimatorCondition::If("TrophyVictory")})
        .AddAnyStateTransition("Lose", {engine::AnimatorCondition::If("Lose")});
    return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Character::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildController();
    return controller;
}

Character* Character::CreateAuthored(const UnlockableContentScriptable& item, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("Character", parent);
    engine::GameObject* model = ItemModels::Build(item, root);
    engine::GameObject* arm = model->FindChild("RightArm");
    engine::GameObject* hand = arm ? arm->FindChild("Hand") : model;
    // Beside the hand, not in it: a tournament win hides the bag hand and shows the trophy.
    auto* trophy = engine::GameObject::Create("Trophy", arm ? arm : model);
    trophy->transform().SetLocalPosition({0.0f, -0.32f, 0.05f});
    const glm::vec4 gold{1.0f, 0.773f, 0.239f, 1.0f};  // #FFC53D
    trophy->AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::shapes::Cylinder(0.07f, 0.22f)), engine::Material{gold});
    trophy->SetActive(false);

    auto* character = root->AddComponent<Character>();
    character->m_animator = root->AddComponent<engine::Animator>(Controller());
    character->m_cornBagParent = hand;
    character->m_trophy = trophy;
    return character;
}

void Character::Init(bool isPlayer) {
    if (engine::GameObject* held = m_cornBag.Get()) engine::Runtime::Current().Destroy(held);
    engine::GameObject* hand = m_cornBagParent.Get();
    if (!hand) return;
    engine::GameObject* model = nullptr;
    GameManager* manager = GameManager::Instance();
    const UnlockableContentScriptable* bag =
        isPlayer && manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BAG) : nullptr;
    model = bag ? ItemModels::Build(*bag, hand) : ItemModels::BuildOpponentBag(hand);
    model->transform().SetLocalScale(glm::vec3(kHeldScale));
    model->transform().SetLocalPosition(kHeldPosition);
    model->transform().SetLocalRotation(FromEuler(kHeldEuler));
    m_cornBag = model;
}

void Character::LaunchWinAnimation() {
    if (engine::GameObject* trophy = m_trophy.Get()) trophy->SetActive(isInTournament);
    if (engine::GameObject* hand = m_cornBagParent.Get()) hand->SetActive(!isInTournament);
    if (engine::Animator* animator = m_animator.Get())
        animator->SetTrigger(isInTournament ? "TrophyVictory" : "Win");
}

void Character::LaunchLooseAnimation() {
    if (engine::GameObject* trophy = m_trophy.Get()) trophy->SetActive(false);
    if (engine::GameObject* hand = m_cornBagParent.Get()) hand->SetActive(true);
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Lose");
}

void Character::ResetAnim() {
    if (engine::Animator* animator = m_animator.Get()) animator->Rebind();
}

}  // namespace Vantor
