#include "screens/ShopPreview.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/ItemModels.h"

namespace Vantor::Scene::MainScene::UI {

namespace {

constexpr float kFieldOfView = 30.0f;  // vertical, degrees
// How far above the screen's centre the framed model shows, as a fraction of
// the half height: the upper part of the screen, between the back button and
// the tabs.
constexpr float kScreenLift = 0.43f;

// Colours of the stage (the art direction's palette).
constexpr unsigned kBackdrop = 0x6EC6FF;   // sky top
constexpr unsigned kFloor = 0x5DBB63;      // grass
constexpr unsigned kPodium = 0xC8915A;     // wood
constexpr unsigned kPodiumRim = 0xFFC53D;  // gold

struct Framing {
    glm::vec3 place;     // model place, from the stage origin
    float targetHeight;  // what the camera centres on, above the place
    float distance;      // metres from the target
    float elevation;     // degrees above the horizon
};

// Bag, board, character; the effect tab frames the bag from further away.
constexpr Framing kModels[ShopPreview::kModelCount] = {
    {{-4.0f, 0.92f, 0.0f}, 0.0f, 2.2f, 30.0f},
    {{0.0f, 0.24f, 0.0f}, 0.0f, 8.5f, 35.0f},
    {{4.0f, 0.12f, 0.0f}, 0.8f, 14.0f, 8.0f},
};
constexpr Framing kFxFraming = {{-4.0f, 0.92f, 0.0f}, 0.1f, 3.6f, 25.0f};

engine::GameObject* Part(const char* name, engine::Mesh mesh, unsigned rgb, engine::GameObject* parent,
                         const glm::vec3& position, bool unlit) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition(position);
    engine::Material material{engine::ColorFromHex(rgb, 1.0f)};
    material.unlit = unlit;
    material.fog = false;
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)), material);
    return object;
}

// A round podium of `height` whose top is at y = height, with a gold rim.
void Podium(engine::GameObject* stage, const glm::vec3& base, float radius, float height) {
    Part("Podium", engine::shapes::Cylinder(radius, height, 32), kPodium, stage,
         base + glm::vec3(0.0f, height * 0.5f, 0.0f), false);
    // A gold band round the side, just under the top.
    Part("PodiumRim", engine::shapes::Cylinder(radius * 1.04f, 0.025f, 32), kPodiumRim, stage,
         base + glm::vec3(0.0f, height - 0.025f, 0.0f), false);
}

// A camera `framing.distance` from the target, `elevation` above it, turned
// down a little more so that the target shows kScreenLift above the centre.
engine::VirtualCamera* TabCamera(const char* name, engine::GameObject* stage, const Framing& framing) {
    auto* object = engine::GameObject::Create(name, stage);
    const glm::vec3 target = framing.place + glm::vec3(0.0f, framing.targetHeight, 0.0f);
    const float elevation = glm::radians(framing.elevation);
    const glm::vec3 eye =
        target + framing.distance * glm::vec3(0.0f, std::sin(elevation), -std::cos(elevation));
    const float lift = std::atan(kScreenLift * std::tan(glm::radians(kFieldOfView) * 0.5f));
    const float down = elevation + lift;
    object->transform().SetLocalPosition(eye);
    object->transform().SetLocalRotation(
        engine::LookRotation(glm::vec3(0.0f, -std::sin(down), std::cos(down))));
    auto* camera = object->AddComponent<engine::VirtualCamera>();
    camera->priority = 0;
    camera->fieldOfView = kFieldOfView;
    camera->SetEnabled(false);
    return camera;
}

std::size_t ModelSlot(UnlockableContentType type) {
    return static_cast<std::size_t>(type);
}

}  // namespace

void ShopPreview::SetModel(const UnlockableContentScriptable& item) {
    if (item.contentType == UnlockableContentType::FX) return;
    const std::size_t slot = ModelSlot(item.contentType);
    if (slot >= kModelCount) return;
    engine::GameObject* parent = m_meshParents[slot].Get();
    if (!parent) {
        engine::Log::Warning("ShopPreview - no place for the model of \"" + item.name + "\"");
        return;
    }
    if (engine::GameObject* old = m_models[slot].Get()) engine::Runtime::Current().Destroy(old);
    m_models[slot] = ItemModels::Build(item, parent);
}

engine::GameObject* ShopPreview::model(UnlockableContentType type) const {
    const std::size_t slot = ModelSlot(type);
    return slot < kModelCount ? m_models[slot].Get() : nullptr;
}

void ShopPreview::ShowTab(std::int32_t tab, int priority) {
    for (std::size_t i = 0; i < kTabCount; ++i)
        if (engine::VirtualCamera* camera = m_cams[i].Get()) {
            camera->SetEnabled(true);
            camera->priority = static_cast<std::int32_t>(i) == tab ? priority : 0;
        }
}

void ShopPreview::HideAll() {
    for (auto& ref : m_cams)
        if (engine::VirtualCamera* camera = ref.Get()) {
            camera->priority = 0;
            camera->SetEnabled(false);
        }
}

void ShopPreview::ReleaseAll() {
    for (auto& ref : m_cams)
        if (engine::VirtualCamera* camera = ref.Get()) camera->priority = 0;
}

glm::vec3 ShopPreview::BagPosition() const {
    if (engine::GameObject* bag = m_meshParents[0].Get()) return bag->transform().position();
    return kStageOrigin + kModels[0].place;
}

void ShopPreview::Update() {
    if (owner.Get()) {
        m_hadOwner = true;
    } else if (m_hadOwner) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    const float step = kTurnSpeed * engine::Time::deltaTime();
    const glm::quat turn = glm::angleAxis(step, glm::vec3(0.0f, 1.0f, 0.0f));
    for (auto& ref : m_meshParents)
        if (engine::GameObject* parent = ref.Get())
            parent->transform().SetLocalRotation(turn * parent->transform().localRotation());
}

ShopPreview* BuildShopPreview(engine::Component* owner) {
    auto* stage = engine::GameObject::Create("ShopPreviewStage");
    stage->transform().SetPosition(ShopPreview::kStageOrigin);

    Part("Floor", engine::shapes::Box({40.0f, 0.1f, 40.0f}), kFloor, stage, {0.0f, -0.05f, 8.0f}, true);
    Part("Backdrop", engine::shapes::Box({60.0f, 30.0f, 0.2f}), kBackdrop, stage, {0.0f, 14.0f, 7.0f}, true);
    Podium(stage, {kModels[0].place.x, 0.0f, 0.0f}, 0.13f, kModels[0].place.y - 0.02f);
    Podium(stage, {kModels[1].place.x, 0.0f, 0.0f}, 0.9f, 0.12f);
    Podium(stage, {kModels[2].place.x, 0.0f, 0.0f}, 0.6f, kModels[2].place.y);

    auto* preview = stage->AddComponent<ShopPreview>();
    const char* parentNames[ShopPreview::kModelCount] = {"BagPreview", "BoardPreview", "CharacterPreview"};
    for (std::size_t i = 0; i < ShopPreview::kModelCount; ++i) {
        auto* parent = engine::GameObject::Create(parentNames[i], stage);
        parent->transform().SetLocalPosition(kModels[i].place);
        preview->m_meshParents[i] = parent;
    }
    preview->m_cams = {
        TabCamera("ShopBagCamera", stage, kModels[0]), TabCamera("ShopBoardCamera", stage, kModels[1]),
        TabCamera("ShopCharacterCamera", stage, kModels[2]), TabCamera("ShopFxCamera", stage, kFxFraming)};
    preview->owner = owner;
    return preview;
}

}  // namespace Vantor::Scene::MainScene::UI
