#include "match/ItemModels.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Gradient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/BagTemplates.h"

namespace Vantor::ItemModels {
namespace {

using engine::GameObject;

constexpr glm::vec4 kSkin{0.96f, 0.80f, 0.66f, 1.0f};

GameObject* MeshPart(const char* name, engine::Mesh mesh, const glm::vec4& color, GameObject* parent) {
    auto* object = GameObject::Create(name, parent);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                               engine::Material{color});
    return object;
}

glm::vec4 Darker(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

GameObject* BuildBag(const glm::vec4& color, GameObject* parent) {
    return MeshPart("BagModel", engine::shapes::Bag(), color, parent);
}

GameObject* BuildBoard(const glm::vec4& color, GameObject* parent) {
    const engine::shapes::HoleLayout layout{};
    GameObject* top = MeshPart("BoardModel", engine::shapes::BoardSlab(layout, 0.02f), color, parent);
    GameObject* frame =
        MeshPart("Frame", engine::shapes::Box({layout.width + 0.03f, 0.08f, layout.length + 0.03f}),
                 Darker(color, 0.62f), top);
    frame->transform().SetLocalPosition({0.0f, -0.062f, 0.0f});
    return top;
}

// A friendly figure about 1.7 m tall: capsule body in the item's colour,
// round head, two arms; the right hand is the child "Hand".
GameObject* BuildCharacter(const glm::vec4& color, GameObject* parent) {
    auto* root = GameObject::Create("CharacterModel", parent);
    MeshPart("Body", engine::shapes::Capsule(0.22f, 1.1f), color, root)
        ->transform()
        .SetLocalPosition({0, 0.75f, 0});
    MeshPart("Head", engine::shapes::Sphere(0.16f), kSkin, root)->transform().SetLocalPosition({0, 1.5f, 0});
    for (float side : {-1.0f, 1.0f}) {
        GameObject* arm = MeshPart(side > 0 ? "RightArm" : "LeftArm", engine::shapes::Capsule(0.06f, 0.6f),
                                   Darker(color, 0.85f), root);
        arm->transform().SetLocalPosition({0.3f * side, 1.0f, 0.0f});
        if (side > 0) GameObject::Create("Hand", arm)->transform().SetLocalPosition({0.0f, -0.3f, 0.05f});
    }
    return root;
}

// Removes a one-shot effect once its particles are gone.
class RemoveWhenDone : public engine::Component {
  public:
    void Update() override {
        auto* particles = gameObject().GetComponent<engine::ParticleSystem>();
        if (particles && m_started && !particles->IsAlive())
            engine::Runtime::Current().Destroy(&gameObject());
        m_started = true;
    }

  private:
    bool m_started = false;
};

struct BurstLook {
    std::string_view id;
    int count;
    float speedMin, speedMax, sizeMin, sizeMax, gravity;
    bool additive;
    bool rainbow;  // random hues instead of the item colour
};

constexpr BurstLook kLooks[] = {
    {"fx_dust_puff", 24, 0.3f, 0.9f, 0.08f, 0.16f, -0.5f, false, false},
    {"fx_sparkle_trail", 36, 0.8f, 2.0f, 0.03f, 0.07f, -1.0f, true, false},
    {"fx_comet_tail", 30, 1.5f, 3.0f, 0.05f, 0.10f, -2.0f, true, false},
    {"fx_rainbow_arc", 40, 1.0f, 2.2f, 0.04f, 0.08f, -3.0f, false, true},
    {"fx_victory_confetti", 60, 1.5f, 3.5f, 0.04f, 0.07f, -4.0f, false, true},
};

GameObject* BuildBurst(const UnlockableContentScriptable& item, GameObject* parent) {
    BurstLook look = kLooks[0];
    for (const BurstLook& candidate : kLooks)
        if (candidate.id == item.contentToLoad) look = candidate;

    auto* object = GameObject::Create("EffectModel", parent);
    auto* burst = object->AddComponent<engine::ParticleSystem>();
    burst->main.looping = false;
    burst->main.duration = 0.5f;
    burst->main.startLifetime = {0.5f, 1.0f};
    burst->main.startSpeed = {look.speedMin, look.speedMax};
    burst->main.startSize = {look.sizeMin, look.sizeMax};
    burst->main.startColor = item.color;
    if (look.rainbow) {
        burst->main.startColor = {1.0f, 0.35f, 0.35f, 1.0f};
        burst->main.startColorMax = glm::vec4(0.35f, 0.55f, 1.0f, 1.0f);
    }
    burst->main.gravity = {0.0f, look.gravity, 0.0f};
    burst->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, look.count}};
    burst->shape.type = engine::ParticleSystem::ShapeType::Hemisphere;
    burst->shape.radius = 0.08f;
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    burst->renderer.additive = look.additive;
    object->AddComponent<RemoveWhenDone>();
    return object;
}

}  // namespace

GameObject* Build(const UnlockableContentScriptable& item, GameObject* parent) {
    switch (item.contentType) {
        case UnlockableContentType::BOARD:
            return BuildBoard(item.color, parent);
        case UnlockableContentType::CHARACTER:
            return BuildCharacter(item.color, parent);
        case UnlockableContentType::FX:
            return BuildBurst(item, parent);
        case UnlockableContentType::BAG:
        default:
            return BuildBag(item.color, parent);
    }
}

GameObject* BuildOpponentBag(GameObject* parent) {
    return BuildBag(BagTemplates::OpponentBagColor(), parent);
}

}  // namespace Vantor::ItemModels
