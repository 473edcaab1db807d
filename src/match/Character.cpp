#include "match/Character.h"

#include <initializer_list>
#include <memory>
#include <numbers>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/MeshBuild.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/CharacterFace.h"
#include "match/CharacterModel.h"
#include "match/ItemModels.h"

namespace Vantor {
namespace {

using Keys = engine::AnimationClip::Points3;
using Smooth = engine::AnimationClip::Interpolation;

// The held bag: a little larger than life so it reads on a phone screen,
// tilted in the palm.
constexpr float kHeldScale = 1.8f;
constexpr glm::vec3 kHeldPosition{0.0f, 0.2f, -0.125f};
constexpr glm::vec3 kHeldEuler{0.2443461f, 2.6179938f, 3.1415927f};  // x 14°, y 150°, z 180°

constexpr const char* kModel = "CharacterModel";
constexpr const char* kBody = "CharacterModel/Body";
constexpr const char* kHead = "CharacterModel/Body/Head";
constexpr const char* kLeftArm = "CharacterModel/Body/LeftArm";
constexpr const char* kRightArm = "CharacterModel/Body/RightArm";
constexpr float kArmRest = 0.12f;  // arms hang a little away from the body

// Rotation from Euler angles applied about z, then x, then y.
glm::quat FromEuler(const glm::vec3& e) {
    return glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(e.z, glm::vec3(0, 0, 1));
}

// Arm keys as (time, swing, lift): swing about x (positive takes the hand
// back), lift away from the body (3 is straight up); `side` +1 for the left
// arm (at +x), −1 for the right.
Keys Arm(float side, std::initializer_list<std::tuple<float, float, float>> keys) {
    Keys out;
    for (const auto& [t, swing, lift] : keys) out.push_back({t, {swing, 0.0f, side * lift}});
    return out;
}

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop, CharacterMood mood) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    clip->AddEvent(0.0f, "Mood", static_cast<int>(mood));
    return clip;
}

std::shared_ptr<engine::AnimationClip> IdleClip() {
    auto idle = Clip("Idle", 2.4f, true, CharacterMood::Neutral);  // breathing, a slow sway
    idle->LocalPosition(kModel, {{0.0f, {0, 0, 0}}, {1.2f, {0, 0.012f, 0}}, {2.4f, {0, 0, 0}}},
                        Smooth::Smooth)
        .LocalEuler(kBody, {{0.0f, {0, 0, 0}}, {1.2f, {0.015f, 0, 0.025f}}, {2.4f, {0, 0, 0}}},
                    Smooth::Smooth)
        .LocalEuler(kHead,
                    {{0.0f, {0, 0, 0}},
                     {0.8f, {-0.04f, 0.08f, 0.04f}},
                     {1.8f, {0.02f, -0.06f, -0.03f}},
                     {2.4f, {0, 0, 0}}},
                    Smooth::Smooth)
        .LocalEuler(
            kLeftArm,
            Arm(1.0f, {{0.0f, 0.0f, kArmRest}, {1.2f, -0.06f, kArmRest + 0.04f}, {2.4f, 0.0f, kArmRest}}),
            Smooth::Smooth)
        .LocalEuler(
            kRightArm,
            Arm(-1.0f, {{0.0f, 0.0f, kArmRest}, {1.2f, 0.06f, kArmRest + 0.04f}, {2.4f, 0.0f, kArmRest}}),
            Smooth::Smooth);
    return idle;
}

std::shared_ptr<engine::AnimationClip> ThrowClip() {
    // An underhand toss with the bag hand: swing back, step into it, follow through.
    auto toss = Clip("Throw", 1.3f, false, CharacterMood::Focused);
    toss->LocalEuler(kRightArm,
                     Arm(-1.0f, {{0.0f, 0.0f, kArmRest},
                                 {0.35f, 1.0f, 0.2f},
                                 {0.6f, -1.7f, 0.15f},
                                 {0.85f, -1.5f, 0.15f},
                                 {1.3f, 0.0f, kArmRest}}),
                     Smooth::Smooth)
        .LocalEuler(
            kLeftArm,
            Arm(1.0f,
                {{0.0f, 0.0f, kArmRest}, {0.35f, -0.5f, 0.25f}, {0.6f, 0.45f, 0.3f}, {1.3f, 0.0f, kArmRest}}),
            Smooth::Smooth)
        .LocalEuler(kBody,
                    {{0.0f, {0, 0, 0}},
                     {0.35f, {-0.06f, -0.18f, 0}},
                     {0.6f, {0.2f, 0.15f, 0}},
                     {0.9f, {0.12f, 0.08f, 0}},
                     {1.3f, {0, 0, 0}}},
                    Smooth::Smooth)
        .LocalEuler(kHead, {{0.0f, {0, 0, 0}}, {0.6f, {-0.15f, -0.1f, 0}}, {1.3f, {0, 0, 0}}}, Smooth::Smooth)
        .LocalPosition(
            kModel,
            {{0.0f, {0, 0, 0}}, {0.35f, {0, -0.03f, 0}}, {0.6f, {0, 0.01f, 0.04f}}, {1.3f, {0, 0, 0}}},
            Smooth::Smooth);
    return toss;
}

std::shared_ptr<engine::AnimationClip> WinClip() {
    auto win = Clip("Win", 1.0f, true, CharacterMood::Happy);  // hops with both arms up, waving
    win->LocalPosition(kModel,
                       {{0.0f, {0, 0, 0}},
                        {0.25f, {0, 0.28f, 0}},
                        {0.5f, {0, 0, 0}},
                        {0.75f, {0, 0.28f, 0}},
                        {1.0f, {0, 0, 0}}},
                       Smooth::Smooth)
        .LocalEuler(kLeftArm,
                    Arm(1.0f, {{0.0f, 0.0f, 2.5f},
                               {0.25f, -0.2f, 2.85f},
                               {0.5f, 0.0f, 2.5f},
                               {0.75f, -0.2f, 2.85f},
                               {1.0f, 0.0f, 2.5f}}),
                    Smooth::Smooth)
        .LocalEuler(kRightArm,
                    Arm(-1.0f, {{0.0f, 0.0f, 2.5f},
                                {0.25f, -0.2f, 2.85f},
                                {0.5f, 0.0f, 2.5f},
                                {0.75f, -0.2f, 2.85f},
                                {1.0f, 0.0f, 2.5f}}),
                    Smooth::Smooth)
        .LocalEuler(kBody, {{0.0f, {-0.08f, 0, 0}}, {0.5f, {-0.04f, 0, 0}}, {1.0f, {-0.08f, 0, 0}}},
                    Smooth::Smooth)
        .LocalEuler(kHead,
                    {{0.0f, {-0.15f, 0, 0.08f}}, {0.5f, {-0.15f, 0, -0.08f}}, {1.0f, {-0.15f, 0, 0.08f}}},
                    Smooth::Smooth);
    return win;
}

std::shared_ptr<engine::AnimationClip> TrophyClip() {
    // The trophy held high in the right hand, the left fist pumping.
    auto trophy = Clip("TrophyVictory", 1.0f, true, CharacterMood::Happy);
    trophy
        ->LocalEuler(kRightArm,
                     Arm(-1.0f, {{0.0f, -0.1f, 2.95f}, {0.5f, -0.2f, 2.85f}, {1.0f, -0.1f, 2.95f}}),
                     Smooth::Smooth)
        .LocalEuler(kLeftArm,
                    Arm(1.0f, {{0.0f, -0.6f, 0.5f},
                               {0.25f, -2.2f, 0.4f},
                               {0.5f, -0.6f, 0.5f},
                               {0.75f, -2.2f, 0.4f},
                               {1.0f, -0.6f, 0.5f}}),
                    Smooth::Smooth)
        .LocalPosition(kModel,
                       {{0.0f, {0, 0, 0}},
                        {0.25f, {0, 0.1f, 0}},
                        {0.5f, {0, 0, 0}},
                        {0.75f, {0, 0.1f, 0}},
                        {1.0f, {0, 0, 0}}},
                       Smooth::Smooth)
        .LocalEuler(kHead, {{0.0f, {-0.2f, 0, 0}}, {1.0f, {-0.2f, 0, 0}}});
    return trophy;
}

std::shared_ptr<engine::AnimationClip> LoseClip() {
    auto lose = Clip("Lose", 1.0f, false, CharacterMood::Sad);  // shoulders drop, head down
    lose->LocalEuler(kBody, {{0.0f, {0, 0, 0}}, {1.0f, {0.28f, 0, 0}}}, Smooth::Smooth)
        .LocalEuler(kHead, {{0.0f, {0, 0, 0}}, {0.6f, {0.4f, 0.12f, 0}}, {1.0f, {0.45f, 0, 0}}},
                    Smooth::Smooth)
        .LocalEuler(kLeftArm, Arm(1.0f, {{0.0f, 0.0f, kArmRest}, {1.0f, 0.2f, 0.03f}}), Smooth::Smooth)
        .LocalEuler(kRightArm, Arm(-1.0f, {{0.0f, 0.0f, kArmRest}, {1.0f, 0.2f, 0.03f}}), Smooth::Smooth)
        .LocalPosition(kModel, {{0.0f, {0, 0, 0}}, {1.0f, {0, -0.03f, 0}}}, Smooth::Smooth);
    return lose;
}

std::shared_ptr<const engine::AnimatorController> BuildController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Throw", engine::AnimatorParameterType::Trigger)
        .AddParameter("Win", engine::AnimatorParameterType::Trigger)
        .AddParameter("TrophyVictory", engine::AnimatorParameterType::Trigger)
        .AddParameter("Lose", engine::AnimatorParameterType::Trigger)
        .AddState("Idle", IdleClip())
        .AddState("Throw", ThrowClip())
        .AddState("Win", WinClip())
        .AddState("TrophyVictory", TrophyClip())
        .AddState("Lose", LoseClip())
        .AddAnyStateTransition("Win", {engine::AnimatorCondition::If("Win")})
        .AddAnyStateTransition("TrophyVictory", {engine::AnimatorCondition::If("TrophyVictory")})
        .AddAnyStateTransition("Lose", {engine::AnimatorCondition::If("Lose")})
        .AddTransition("Idle", "Throw", {engine::AnimatorCondition::If("Throw")})
        .AddTransition("Throw", "Idle", {}, 1.0f);
    return controller;
}

// A gold cup on a dark plinth, its foot at the origin, standing along +y.
engine::Mesh TrophyMesh() {
    engine::Mesh gold;
    engine::AppendTransformed(gold,
                              engine::Lathe({{0.045f, 0.05f},
                                             {0.02f, 0.07f},
                                             {0.016f, 0.11f},
                                             {0.03f, 0.13f},
                                             {0.075f, 0.17f},
                                             {0.09f, 0.23f},
                                             {0.095f, 0.28f}},
                                            24),
                              glm::mat4(1.0f));
    for (float side : {-1.0f, 1.0f})
        engine::AppendTransformed(gold, engine::shapes::Capsule(0.014f, 0.11f),
                                  glm::translate(glm::mat4(1.0f), {side * 0.1f, 0.22f, 0.0f}) *
                                      glm::mat4_cast(glm::angleAxis(side * 0.35f, glm::vec3(0, 0, 1))));
    engine::Mesh base;
    engine::AppendTransformed(base, engine::shapes::RoundedBox({0.12f, 0.05f, 0.12f}, 0.01f),
                              glm::translate(glm::mat4(1.0f), {0.0f, 0.025f, 0.0f}));
    engine::Mesh trophy;
    trophy.Append(gold);
    trophy.Append(base);
    return trophy;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Character::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildController();
    return controller;
}

Character* Character::CreateAuthored(const UnlockableContentScriptable& item, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("Character", parent);
    const CharacterParts parts = CharacterModel::Build(item, root);
    // In the bag hand, upright when the arm is raised: a tournament win hides
    // the bag and shows the trophy.
    auto* trophy = engine::GameObject::Create("Trophy", parts.rightArm);
    trophy->transform().SetLocalPosition({0.0f, -0.5f, 0.03f});
    trophy->transform().SetLocalRotation(glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 0, 1)));
    auto* cup = trophy->AddComponent<engine::MeshRenderer>();
    cup->mesh = std::make_shared<engine::Mesh>(TrophyMesh());
    cup->materials = {engine::Material{engine::ColorFromHex(0xFFC53D, 1.0f)},
                      engine::Material{engine::ColorFromHex(0x5D4037, 1.0f)}};
    trophy->SetActive(false);

    auto* character = root->AddComponent<Character>();
    engine::Animator* animator = root->AddComponent<engine::Animator>(Controller());
    character->m_animator = animator;
    character->m_cornBagParent = parts.hand;
    character->m_trophy = trophy;
    character->m_face = parts.face;
    engine::Ref<CharacterFace> face = parts.face;
    animator->AddEventHandler(
        "Mood",
        [face](const engine::AnimationEvent& event) {
            if (CharacterFace* target = face.Get())
                target->SetMood(static_cast<CharacterMood>(event.intParameter));
        },
        character);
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

void Character::LaunchThrowAnimation() {
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Throw");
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
