#include "match/BagTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/mesh/Shapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/ItemModels.h"
#include "match/PlayerCornbagScript.h"
#include "match/Thrower.h"

namespace Vantor::BagTemplates {

namespace {

const engine::MeshPtr& BagMesh() {
    static const engine::MeshPtr mesh = std::make_shared<const engine::Mesh>(engine::shapes::Bag());
    return mesh;
}

const engine::MeshPtr& SeamsMesh() {
    static const engine::MeshPtr mesh =
        std::make_shared<const engine::Mesh>(engine::shapes::BagSeams(0.152f, 0.04f));
    return mesh;
}

// The soft bag in `color` with its seams (piping and stitches) a shade darker.
engine::GameObject* BuildModel(const std::string& name, const glm::vec4& color, engine::GameObject& parent) {
    engine::GameObject* model = engine::GameObject::Create(name, &parent);
    model->AddComponent<engine::MeshRenderer>(BagMesh(), engine::Material{color});
    model->AddComponent<engine::BlobShadow>()->radius = 0.11f;
    const glm::vec4 seam{color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
    engine::GameObject::Create("Seams", model)
        ->AddComponent<engine::MeshRenderer>(SeamsMesh(), engine::Material{seam});
    return model;
}

}  // namespace

BagBody DefaultBody() {
    BagBody body;
    // Air drag carries the tuning of the flight: the classic throw is flat (no
    // upward force), and with this drag a bag falls steeply enough onto the
    // board to stop on it rather than skid off its back.
    body.drag = 3.0f;
    body.angularDrag = 1.0f;
    // A grippy bag: it slides a little and does not bounce.
    body.material = {0.9f, 0.0f, 0.05f, 0.05f};
    return body;
}

// The forward factor per swipe length equals the reference height, so both
// control variants give the same forward force for the same throw (classic:
// FZ × (1 + 1.2 × forward reference pixels) for swipes up to 1 s; swipe
// control: FZ × (1.2 × forward reference pixels + 1)). The swipe-control
// variant adds a small upward force, a flatter-than-a-lob arc.
CornbagForceFactors PlayerForceFactors() {
    return {0.08f, 0.05f, 1.33f, 2688.0f};
}

// A little more forward force than the player's, so that the opponent's
// scripted throw ranges land where their names say on the standard board:
// "Bad" off the board, "Good" mostly on its front, "Perfect" at the hole. No upward factor:
// the opponent throws alike in both control variants (its forward force is
// the same in both with this forward factor per length).
CornbagForceFactors OpponentForceFactors() {
    return {0.06f, 0.0f, 1.35f, 2688.0f};
}

glm::vec4 PlayerBagColor() {
    return engine::ColorFromHex(0x2F80ED, 1.0f);
}

glm::vec4 OpponentBagColor() {
    return OpponentColorAgainst(EquippedBagColor());
}

float HueOf(const glm::vec4& color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    const float chroma = high - low;
    if (chroma <= 0.0f) return 0.0f;
    float hue;
    if (high == color.r)
        hue = std::fmod((color.g - color.b) / chroma, 6.0f);
    else if (high == color.g)
        hue = (color.b - color.r) / chroma + 2.0f;
    else
        hue = (color.r - color.g) / chroma + 4.0f;
    hue *= 60.0f;
    return hue < 0.0f ? hue + 360.0f : hue;
}

float HueDistance(float hueA, float hueB) {
    const float apart = std::fmod(std::abs(hueA - hueB), 360.0f);
    return apart > 180.0f ? 360.0f - apart : apart;
}

glm::vec4 OpponentColorAgainst(const glm::vec4& playerBag) {
    static const glm::vec4 candidates[] = {engine::ColorFromHex(0xEB5757, 1.0f),
                                           engine::ColorFromHex(0x9B51E0, 1.0f)};
    const float chroma =
        std::max({playerBag.r, playerBag.g, playerBag.b}) - std::min({playerBag.r, playerBag.g, playerBag.b});
    if (chroma < kGreyChroma) return candidates[0];
    const float bagHue = HueOf(playerBag);
    const glm::vec4* farthest = &candidates[0];
    float farthestDistance = -1.0f;
    for (const glm::vec4& candidate : candidates) {
        const float distance = HueDistance(HueOf(candidate), bagHue);
        if (distance >= kMinTeamHueDistance) return candidate;
        if (distance > farthestDistance) {
            farthestDistance = distance;
            farthest = &candidate;
        }
    }
    return *farthest;
}

glm::vec4 EquippedBagColor() {
    const GameManager* manager = GameManager::Instance();
    const UnlockableContentScriptable* item =
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BAG) : nullptr;
    return item ? item->color : PlayerBagColor();
}

engine::GameObject* BuildBagModel(const UnlockableContentScriptable* item, engine::GameObject& parent) {
    if (!item) return BuildModel("Model", PlayerBagColor(), parent);
    engine::GameObject* model = BuildModel(
        item->contentToLoad.empty() ? std::string("Model") : item->contentToLoad, item->color, parent);
    ItemModels::AddBagLook(*model, *item);
    return model;
}

namespace detail {

engine::GameObject* CreateBagObject(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);  // the components are set up before the creation step runs
    object->SetTag(Cornbag::kTag);
    const BagBody settings = DefaultBody();
    auto* collider = object->AddComponent<engine::CapsuleCollider>(settings.radius, settings.length,
                                                                   engine::CapsuleCollider::Direction::Z);
    collider->SetMaterial(settings.material);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(settings.mass);
    body->SetDrag(settings.drag);
    body->SetAngularDrag(settings.angularDrag);
    body->SetKinematic(true);  // held until thrown
    body->SetCollisionDetection(engine::CollisionDetection::Continuous);
    return object;
}

void FinishOpponentBag(Cornbag& bag) {
    bag.SetForceFactors(OpponentForceFactors());
    BuildModel("Model", OpponentBagColor(), bag.gameObject());
    bag.gameObject().SetActive(true);
}

}  // namespace detail

PlayerCornbagScript* InstantiatePlayerCornbag(engine::GameObject* parent) {
    // The arm that holds and throws the bags made under this parent: one for them all.
    if (parent && !parent->GetComponent<Thrower>()) parent->AddComponent<Thrower>();
    engine::GameObject* object = detail::CreateBagObject("PlayerCornbag", parent);
    auto* bag = object->AddComponent<PlayerCornbagScript>();
    bag->SetForceFactors(PlayerForceFactors());
    bag->m_meshParent = object;
    bag->capsuleCollider = object->GetComponent<engine::CapsuleCollider>();
    object->SetActive(true);  // creation step: the equipped model is built under m_meshParent
    return bag;
}

}  // namespace Vantor::BagTemplates
