/*
 * Turns the money entries of a course into scene objects. PlaceCourseMoney passes each entry
 * through PlacementFault and hands the good ones to BuildCoin or BuildMoneyHole, which put
 * together collider, model and particles with the small helpers above them. A money component gets
 * its fields while its object is inactive, because activation runs the creation step that relies
 * on them. MakeMoneyHole is the shared last step for a hole built here and for a trigger that
 * already exists on a board.
 */
#include "match/MoneyCourse.h"

#include <memory>
#include <sstream>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Gradient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/Shapes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/BoardBuilder.h"
#include "match/CollectibleMoney.h"
#include "match/CornholeMoney.h"

namespace Vantor {
namespace {

using engine::GameObject;

const glm::vec4 kGoldRim = engine::ColorFromHex(0xE0A526, 1.0f);
const glm::vec4 kGoldFace = engine::ColorFromHex(0xFFD54A, 1.0f);
const glm::vec4 kGoldEmblem = engine::ColorFromHex(0xF2B01E, 1.0f);
const glm::vec4 kTargetWhite = engine::ColorFromHex(0xF7F7F2, 1.0f);
const glm::vec4 kMoneyGreen = engine::ColorFromHex(0x27AE60, 1.0f);
const glm::vec4 kHoleDark = engine::ColorFromHex(0x1A1A1A, 1.0f);
const glm::vec4 kPostGrey = engine::ColorFromHex(0x8A8F98, 1.0f);

constexpr float kCoinThickness = 0.03f;
constexpr float kTargetRadius = 0.36f;
// Half the width is 0.28 against a target radius of 0.36, so the sides of the box end inside the
// white disc, while its corners reach about 0.40 from the centre, just past the edge.
constexpr glm::vec3 kHoleTriggerSize{0.56f, 0.3f, 0.56f};

// The new object sits at the parent's origin; it is returned so that a caller can move or turn it.
// Each call makes a mesh of its own, so changing one part's mesh leaves the others alone.
GameObject* Part(const char* name, engine::Mesh mesh, const glm::vec4& color, GameObject& parent,
                 bool unlit = false) {
    auto* object = GameObject::Create(name, &parent);
    engine::Material material{color};
    material.unlit = unlit;
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)), material);
    return object;
}

// A disc standing upright, its faces towards -z and +z (the thrower and away).
GameObject* UprightDisc(const char* name, float radius, float thickness, const glm::vec4& color,
                        GameObject& parent, bool unlit = false) {
    GameObject* disc = Part(name, engine::shapes::Cylinder(radius, thickness, 40), color, parent, unlit);
    // The cylinder's axis runs along y, so a quarter turn about x lays it along z and the flat
    // ends face the thrower and away.
    disc->transform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)));
    return disc;
}

// The coin's body: a darker rim, a lighter face on both sides, an emblem.
GameObject* CoinModel(GameObject& parent, float radius) {
    GameObject* model = GameObject::Create("Model", &parent);
    // The layers share one centre and grow thicker inwards: 0.03, 0.036 and 0.042. Each therefore
    // stands 0.003 proud of the one around it on both sides; with equal thickness the faces would
    // lie in one plane and flicker.
    UprightDisc("Rim", radius, kCoinThickness, kGoldRim, *model);
    UprightDisc("Face", radius * 0.8f, kCoinThickness * 1.2f, kGoldFace, *model, true);
    UprightDisc("Emblem", radius * 0.38f, kCoinThickness * 1.4f, kGoldEmblem, *model, true);
    auto* shadow = model->AddComponent<engine::BlobShadow>();
    shadow->radius = radius;
    shadow->opacity = 0.3f;
    return model;
}

// One burst of `count` particles at time 0 and no steady emission. With playOnAwake off, nothing
// shows until the owner plays it.
engine::ParticleSystem* GoldBurst(GameObject& parent, int count) {
    auto* object = GameObject::Create("Burst", &parent);
    auto* burst = object->AddComponent<engine::ParticleSystem>();
    burst->main.playOnAwake = false;
    burst->main.looping = false;
    burst->main.duration = 0.4f;
    burst->main.startLifetime = {0.4f, 0.8f};
    burst->main.startSpeed = {1.0f, 2.4f};
    burst->main.startSize = {0.04f, 0.09f};
    burst->main.startColor = kGoldFace;
    burst->main.startColorMax = glm::vec4(1.0f, 0.97f, 0.8f, 1.0f);
    burst->main.gravity = {0.0f, -3.0f, 0.0f};
    // In world space, particles already released stay on their own path when the parent moves or
    // pulses.
    burst->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, count}};
    burst->shape.type = engine::ParticleSystem::ShapeType::Sphere;
    burst->shape.radius = 0.08f;
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    burst->renderer.additive = true;
    return burst;
}

// Ten particles a second living 0.5 to 0.9 s keep about 7 in view at a time.
engine::ParticleSystem* Sparkles(GameObject& parent, float radius) {
    auto* object = GameObject::Create("Shine", &parent);
    auto* shine = object->AddComponent<engine::ParticleSystem>();
    shine->main.looping = true;
    shine->main.duration = 1.0f;
    shine->main.startLifetime = {0.5f, 0.9f};
    shine->main.startSpeed = {0.05f, 0.2f};
    shine->main.startSize = {0.03f, 0.07f};
    shine->main.startColor = glm::vec4(1.0f);
    shine->main.startColorMax = kGoldFace;
    shine->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    shine->emission.rateOverTime = 10.0f;
    shine->shape.type = engine::ParticleSystem::ShapeType::Sphere;
    shine->shape.radius = radius;
    shine->shape.radiusThickness = 0.0f;
    shine->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    shine->renderer.additive = true;
    return shine;
}

// Streaming prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Describe(const glm::vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Having no default case lets the compiler point out an enumerator added later; the final return
// covers a value outside the enum.
std::string_view KindName(MoneyPlacement::Kind kind) {
    switch (kind) {
        case MoneyPlacement::Kind::Coin:
            return "Coin";
        case MoneyPlacement::Kind::BigCoin:
            return "BigCoin";
        case MoneyPlacement::Kind::Hole:
            return "Hole";
    }
    return "?";
}

}  // namespace

// The collider, the model and the burst hang under one root, and only the component type, the
// sizes and the sparkles differ for a big coin. `parent` owns the result in the scene, so the
// returned pointer is only a handle.
CollectibleMoney* BuildCoin(GameObject& parent, const glm::vec3& localPosition, float value, bool big) {
    GameObject* root = GameObject::Create(big ? "BigCoin" : "Coin", &parent);
    root->SetActive(false);  // the fields are set before the creation step
    root->transform().SetLocalPosition(localPosition);
    const float radius = big ? kBigCoinRadius : kCoinRadius;
    auto* trigger =
        root->AddComponent<engine::SphereCollider>(big ? kBigCoinTriggerRadius : kCoinTriggerRadius);
    trigger->SetTrigger(true);
    GameObject* model = CoinModel(*root, radius);
    engine::ParticleSystem* burst = GoldBurst(*root, big ? 48 : 28);
    CollectibleMoney* coin = nullptr;
    if (big) {
        auto* bigCoin = root->AddComponent<CollectibleMoneyBig>();
        // The sparkles go under the model but the burst under the root, so switching the model off
        // takes the sparkles with it and leaves the burst able to play. Their radius is 0.22 × 1.1
        // = 0.242, just outside the rim.
        bigCoin->m_shinePS = Sparkles(*model, radius * 1.1f);
        coin = bigCoin;
    } else {
        coin = root->AddComponent<CollectibleMoney>();
    }
    coin->m_mesh = model;
    coin->m_collider = trigger;
    coin->m_particleSystem = burst;
    coin->m_value = value;
    // Stays the last step: a field assigned after it would be missed by the creation step.
    root->SetActive(true);
    return coin;
}

CornholeMoney* MakeMoneyHole(GameObject& trigger, float value, GameObject* pulsing) {
    // A trigger handed over inactive is left inactive, so adding money to a hole does not switch
    // it on.
    const bool wasActive = trigger.activeSelf();
    trigger.SetActive(false);  // the fields are set before the creation step
    auto* hole = trigger.AddComponent<CornholeMoney>();
    hole->m_value = value;
    // Takes a collider that is already on the object, so the caller has to add it first, as
    // BuildMoneyHole does.
    hole->m_collider = trigger.GetComponent<engine::Collider>();
    hole->m_tfmToTween = pulsing;
    hole->m_particleSystem = GoldBurst(trigger, 40);
    if (wasActive) trigger.SetActive(true);
    return hole;
}

// The root carries the trigger and everything visible goes under a separate "Target" child, so
// that the looks can pulse without the trigger changing size.
CornholeMoney* BuildMoneyHole(GameObject& parent, const glm::vec3& localPosition, float value) {
    GameObject* root = GameObject::Create("MoneyHole", &parent);
    root->transform().SetLocalPosition(localPosition);
    auto* trigger = root->AddComponent<engine::BoxCollider>(kHoleTriggerSize);
    // The box is centred on its origin, so raising it by half its height, 0.15, makes it span 0 to
    // 0.3 above the ground.
    trigger->SetCenter({0.0f, 0.5f * kHoleTriggerSize.y, 0.0f});
    trigger->SetTrigger(true);

    // The target on the ground, layered discs from the white outside to the dark hole.
    GameObject* target = GameObject::Create("Target", root);
    // Each disc is raised by half its thickness, so all four rest on the ground and their tops lie
    // at 0.02, 0.024, 0.028 and 0.032. The steps of 0.004 keep each inner disc visible above the
    // wider one; a changed thickness needs its height changed with it.
    Part("Outer", engine::shapes::Cylinder(kTargetRadius, 0.02f, 48), kTargetWhite, *target)
        ->transform()
        .SetLocalPosition({0.0f, 0.01f, 0.0f});
    Part("Ring", engine::shapes::Cylinder(kTargetRadius * 0.86f, 0.024f, 48), kMoneyGreen, *target)
        ->transform()
        .SetLocalPosition({0.0f, 0.012f, 0.0f});
    Part("GoldRim", engine::shapes::Cylinder(kTargetRadius * 0.56f, 0.028f, 48), kGoldRim, *target, true)
        ->transform()
        .SetLocalPosition({0.0f, 0.014f, 0.0f});
    Part("Hole", engine::shapes::Cylinder(kTargetRadius * 0.47f, 0.032f, 48), kHoleDark, *target)
        ->transform()
        .SetLocalPosition({0.0f, 0.016f, 0.0f});
    // The sign beside it (to the side, so it never stands between the thrower
    // and the board): a short post with a green plate carrying a gold coin.
    constexpr float kPostHeight = 0.28f;
    // The post stands 0.44 from the centre. The plate, 0.13 in radius, comes no closer than 0.31,
    // which is outside the trigger box ending at 0.28.
    const glm::vec3 side{kTargetRadius + 0.08f, 0.0f, 0.0f};
    Part("Post", engine::shapes::Cylinder(0.015f, kPostHeight, 12), kPostGrey, *target)
        ->transform()
        .SetLocalPosition(side + glm::vec3(0.0f, 0.5f * kPostHeight, 0.0f));
    GameObject* sign = GameObject::Create("Sign", target);
    // The plate's centre is at 0.38 and its lower edge at 0.25, so it overlaps the top of the post
    // by 0.03 and leaves no gap.
    sign->transform().SetLocalPosition(side + glm::vec3(0.0f, kPostHeight + 0.1f, 0.0f));
    UprightDisc("Plate", 0.13f, 0.02f, kMoneyGreen, *sign);
    // Shifted towards the thrower, the coin spans z from -0.021 to 0.009 and the plate from -0.01
    // to 0.01: it stands out in front while its back stays hidden inside the plate.
    UprightDisc("Coin", 0.09f, 0.03f, kGoldFace, *sign, true)
        ->transform()
        .SetLocalPosition({0.0f, 0.0f, -0.006f});
    return MakeMoneyHole(*root, value, target);
}

// Reports only the first fault found: an entry that is both worthless and outside the lane is
// described by its value.
std::optional<std::string> PlacementFault(const MoneyPlacement& placement) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(placement.value > 0.0f)) return "value " + std::to_string(placement.value) + " is not above 0";
    const LaneBounds lane = MoneyLaneBounds();
    if (!lane.Contains(placement.position))
        return "position " + Describe(placement.position) + " is outside the lane, " + Describe(lane.min) +
               " to " + Describe(lane.max);
    return std::nullopt;
}

PlacedMoney PlaceCourseMoney(const LevelTemplate& course, GameObject& levelRoot) {
    PlacedMoney placed;
    GameObject* node = GameObject::Create("Money", &levelRoot);
    // Skipped entries leave no gap in the result: for coin, faulty entry, hole, coin the lists
    // hold two coins and one hole. An index into them is therefore not an index into the template,
    // while the warning does give the template's index.
    for (std::size_t i = 0; i < course.money.size(); ++i) {
        const MoneyPlacement& money = course.money[i];
        if (auto fault = PlacementFault(money)) {
            engine::Log::Warning("MoneyBonusLevel - \"" + course.name + "\": money[" + std::to_string(i) +
                                 "] (" + std::string(KindName(money.kind)) + ") " + *fault + "; skipped");
            continue;
        }
        switch (money.kind) {
            case MoneyPlacement::Kind::Coin:
            case MoneyPlacement::Kind::BigCoin:
                placed.coins.emplace_back(BuildCoin(*node, money.position, money.value,
                                                    money.kind == MoneyPlacement::Kind::BigCoin));
                break;
            case MoneyPlacement::Kind::Hole:
                placed.holes.emplace_back(BuildMoneyHole(*node, money.position, money.value));
                break;
        }
    }
    return placed;
}

}  // namespace Vantor
