#include "match/Thrower.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match/Level.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor {
namespace {

using engine::GameObject;

constexpr glm::vec4 kSkin{0.96f, 0.80f, 0.66f, 1.0f};
constexpr glm::vec4 kSkinShade{0.90f, 0.72f, 0.58f, 1.0f};
constexpr glm::vec4 kDefaultSleeve{0.184f, 0.502f, 0.929f, 1.0f};  // #2F80ED

// The rig's layout in camera axes (x right, y up, z ahead, metres) for the
// design field of view: the held bag at the bottom centre of the screen, a
// little below where a bag handed out at the thrower's line shows, and the
// elbow below the screen, back and to the right (a right hand).
constexpr glm::vec3 kBagInView{0.0f, -0.30f, 1.18f};
constexpr glm::vec3 kElbow{0.14f, -0.74f, 0.82f};
constexpr glm::vec3 kWristFromBag{0.012f, -0.05f, -0.075f};
// The bag's top turned towards the eye, so its face and pattern show.
constexpr float kBagTilt = -0.61f;  // about x, radians (35°)

// Poses of the arm (shift, pitch about the elbow): holding, lowered out of
// sight, and at the end of the swing (forward and up, the hand tipped over).
constexpr glm::vec3 kLoweredShift{0.06f, -0.55f, -0.15f};
constexpr float kLoweredPitch = -0.35f;
constexpr glm::vec3 kSwungShift{0.0f, 0.16f, 0.42f};
constexpr float kSwungPitch = 0.45f;

constexpr float kSwayHeight = 0.004f;  // the idle sway, m
constexpr float kSwayPeriod = 2.2f;    // s
constexpr float kDragFade = 10.0f;     // per second, once the bag is gone

float EaseOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float EaseIn(float t) {
    return t * t;
}
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The turn that brings +y onto `direction`.
glm::quat YOnto(const glm::vec3& direction) {
    const glm::vec3 to = glm::normalize(direction);
    const glm::vec3 axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), to);
    const float along = std::clamp(to.y, -1.0f, 1.0f);
    if (glm::length(axis) < 1e-6f)
        return along > 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                            : glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::angleAxis(std::acos(along), glm::normalize(axis));
}

GameObject* Part(const char* name, engine::Mesh mesh, const glm::vec4& color, GameObject& parent,
                 const glm::vec3& position, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                 const glm::vec3& scale = glm::vec3(1.0f)) {
    auto* object = GameObject::Create(name, &parent);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                               engine::Material{color});
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(rotation);
    object->transform().SetLocalScale(scale);
    return object;
}

// A capsule of `radius` from `a` to `b` under `parent`.
GameObject* Limb(const char* name, const glm::vec3& a, const glm::vec3& b, float radius,
                 const glm::vec4& color, GameObject& parent) {
    const float length = glm::length(b - a);
    return Part(name, engine::shapes::Capsule(radius, length + 2.0f * radius, 12, 6), color, parent,
                (a + b) * 0.5f, YOnto(b - a));
}

void SetColor(GameObject* object, const glm::vec4& color) {
    if (!object) return;
    if (auto* renderer = object->GetComponent<engine::MeshRenderer>())
        if (!renderer->materials.empty()) renderer->materials[0].color = color;
}

}  // namespace

void Thrower::Awake() {
    for (GameObject* up = gameObject().parent(); up; up = up->parent())
        if (Level* level = up->GetComponent<Level>()) {
            m_level = level;
            break;
        }
}

void Thrower::OnDestroy() {
    if (PlayerCornbagScript* bag = m_bag.Get()) ShowModel(*bag, true);
    if (GameObject* rig = m_rig.Get()) engine::Runtime::Current().Destroy(rig);
}

PlayerCornbagScript* Thrower::WaitingBag() const {
    const Level* level = m_level.Get();
    if (!level) return nullptr;
    auto* bag = dynamic_cast<PlayerCornbagScript*>(level->m_actualCornbag.Get());
    if (!bag || bag->m_throwed || !bag->gameObject().activeInHierarchy()) return nullptr;
    return bag;
}

void Thrower::BuildRig(GameObject& camera) {
    GameObject* rig = GameObject::Create("ThrowerRig", &camera);
    m_camera = &camera;
    m_rig = rig;
    GameObject* arm = GameObject::Create("Arm", rig);
    m_arm = arm;
    // The forearm from the wrist to the elbow (the arm's origin), the sleeve
    // over its back part with a cuff.
    const glm::vec3 wrist = kBagInView + kWristFromBag - kElbow;
    Limb("Forearm", wrist, glm::vec3(0.0f), 0.033f, kSkin, *arm);
    const glm::vec3 cuffAt = wrist * 0.62f;
    m_sleeve = Part("Sleeve", engine::shapes::Cylinder(0.047f, glm::length(cuffAt) + 0.1f, 16),
                    kDefaultSleeve, *arm, cuffAt * 0.5f - glm::normalize(wrist) * 0.05f, YOnto(wrist));
    Part("Cuff", engine::shapes::Cylinder(0.05f, 0.022f, 16), kDefaultSleeve, *arm, cuffAt, YOnto(wrist));

    // The hand, at the bag's place and turned with it: the palm under the
    // bag, the thumb over its left edge, the fingertips over its far edge.
    GameObject* hand = GameObject::Create("Hand", arm);
    hand->transform().SetLocalPosition(kBagInView - kElbow);
    hand->transform().SetLocalRotation(glm::angleAxis(kBagTilt, glm::vec3(1.0f, 0.0f, 0.0f)));
    m_hand = hand;
    Part("Palm", engine::shapes::Sphere(0.5f, 16, 10), kSkin, *hand, {0.008f, -0.03f, -0.012f},
         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {0.092f, 0.036f, 0.11f});
    Limb("Thumb", {-0.05f, -0.012f, -0.045f}, {-0.062f, 0.014f, 0.004f}, 0.011f, kSkin, *hand);
    for (int i = 0; i < 4; ++i) {
        const float x = -0.036f + 0.024f * static_cast<float>(i);
        const float reach = i == 0 || i == 3 ? 0.068f : 0.074f;
        Limb("Finger", {x * 0.9f, -0.036f, 0.03f}, {x, 0.006f, reach}, 0.0105f, kSkinShade, *hand);
    }
    rig->SetActive(false);
    m_dressed = false;
    m_heldItem = nullptr;
}

void Thrower::Dress() {
    const GameManager* manager = GameManager::Instance();
    const UnlockableContentScriptable* item =
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BAG) : nullptr;
    GameObject* hand = m_hand.Get();
    if (hand && (!m_heldBag.Get() || !m_dressed || item != m_heldItem)) {
        if (GameObject* old = m_heldBag.Get()) {
            old->SetActive(false);
            engine::Runtime::Current().Destroy(old);
        }
        GameObject* copy = BagTemplates::BuildBagModel(item, *hand);
        copy->SetName("HeldBag");
        if (auto* shadow = copy->GetComponent<engine::BlobShadow>()) shadow->SetEnabled(false);
        m_heldBag = copy;
        m_heldItem = item;
    }
    const UnlockableContentScriptable* character =
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::CHARACTER) : nullptr;
    const glm::vec4 sleeve = character ? character->color : kDefaultSleeve;
    SetColor(m_sleeve.Get(), sleeve);
    if (GameObject* arm = m_arm.Get())
        SetColor(arm->FindChild("Cuff"), {sleeve.r * 0.8f, sleeve.g * 0.8f, sleeve.b * 0.8f, sleeve.a});
    m_dressed = true;
}

void Thrower::ShowModel(PlayerCornbagScript& bag, bool shown) {
    if (GameObject* model = bag.model())
        if (model->activeSelf() != shown) model->SetActive(shown);
}

void Thrower::Start(ArmState state, const Pose& to, float duration) {
    m_state = state;
    m_from = m_pose;
    m_to = to;
    m_elapsed = 0.0f;
    m_duration = duration;
}

void Thrower::Raise(PlayerCornbagScript& bag) {
    if (PlayerCornbagScript* previous = m_bag.Get(); previous && previous != &bag && !previous->m_throwed)
        ShowModel(*previous, true);
    m_bag = &bag;
    Dress();
    if (GameObject* held = m_heldBag.Get()) held->SetActive(true);
    ShowModel(bag, false);
    if (GameObject* rig = m_rig.Get(); rig && !rig->activeSelf()) {
        rig->SetActive(true);
        m_pose = {kLoweredShift, kLoweredPitch};
    }
    Start(ArmState::Raising, Pose{}, kRaiseTime);
}

void Thrower::Release() {
    PlayerCornbagScript* bag = m_bag.Get();
    GameObject* held = m_heldBag.Get();
    if (bag && held) {
        m_releasePosition = held->transform().position();
        m_releaseRotation = held->transform().rotation();
        m_releaseOffset = m_releasePosition - bag->transform().position();
        m_sinceRelease = 0.0f;
    }
    if (held) held->SetActive(false);
    if (bag) ShowModel(*bag, true);
    Start(ArmState::Swinging, Pose{kSwungShift, kSwungPitch}, kSwingTime);
}

void Thrower::Step(float dt) {
    m_elapsed += dt;
    const float t = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    float k = t;
    switch (m_state) {
        case ArmState::Raising:
            k = EaseOut(t);
            break;
        case ArmState::Swinging:
            k = EaseOut(t);
            break;
        case ArmState::Lowering:
            k = EaseIn(t);
            break;
        case ArmState::Holding:
        case ArmState::Lowered:
            k = 1.0f;
            break;
    }
    m_pose.offset = m_from.offset + (m_to.offset - m_from.offset) * k;
    m_pose.pitch = m_from.pitch + (m_to.pitch - m_from.pitch) * k;
    if (t < 1.0f) return;
    if (m_state == ArmState::Raising) {
        m_state = ArmState::Holding;
        m_elapsed = 0.0f;  // the idle sway starts from its rest
    } else if (m_state == ArmState::Swinging) {
        Start(ArmState::Lowering, Pose{kLoweredShift, kLoweredPitch}, kLowerTime);
    } else if (m_state == ArmState::Lowering) {
        m_state = ArmState::Lowered;
        if (GameObject* rig = m_rig.Get()) rig->SetActive(false);
    }
}

void Thrower::ApplyPose(float dt) {
    GameObject* rig = m_rig.Get();
    GameObject* arm = m_arm.Get();
    GameObject* hand = m_hand.Get();
    if (!rig || !arm || !hand) return;
    // The rig is laid out for the design lens: through another one it is
    // moved along the view until the held bag shows at the same place and
    // size on the screen (a narrower lens, further away).
    if (const GameObject* camera = m_camera.Get())
        if (const auto* lens = camera->GetComponent<engine::Camera>()) {
            const float design = std::tan(glm::radians(kDesignFieldOfView * 0.5f));
            const float now = std::tan(glm::radians(std::clamp(lens->fieldOfView, 5.0f, 150.0f) * 0.5f));
            rig->transform().SetLocalPosition({0.0f, 0.0f, kBagInView.z * (design / now - 1.0f)});
        }
    // The drag feedback: the held model's pose while the bag waits, eased
    // away once it has gone.
    const PlayerCornbagScript* bag = m_bag.Get();
    const GameObject* model = bag ? bag->model() : nullptr;
    const bool holding = m_state == ArmState::Raising || m_state == ArmState::Holding;
    if (holding && model) {
        m_dragOffset = model->transform().localPosition();
        m_dragTilt = model->transform().localRotation();
    } else {
        const float share = 1.0f - std::exp(-kDragFade * dt);
        m_dragOffset -= m_dragOffset * share;
        m_dragTilt = glm::slerp(m_dragTilt, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), share);
    }
    float sway = 0.0f;
    if (m_state == ArmState::Holding)
        sway = kSwayHeight * std::sin(2.0f * glm::pi<float>() * m_elapsed / kSwayPeriod);
    arm->transform().SetLocalPosition(kElbow + m_pose.offset + m_dragOffset + glm::vec3(0.0f, sway, 0.0f));
    arm->transform().SetLocalRotation(glm::angleAxis(m_pose.pitch, glm::vec3(1.0f, 0.0f, 0.0f)));
    hand->transform().SetLocalRotation(glm::angleAxis(kBagTilt, glm::vec3(1.0f, 0.0f, 0.0f)) * m_dragTilt);
}

void Thrower::GlideReleasedModel() {
    if (m_sinceRelease < 0.0f) return;
    PlayerCornbagScript* bag = m_bag.Get();
    GameObject* model = bag ? bag->model() : nullptr;
    if (!model) {
        m_sinceRelease = -1.0f;
        return;
    }
    const float t = std::clamp(m_sinceRelease / kReleaseBlend, 0.0f, 1.0f);
    if (t >= 1.0f) {
        model->transform().SetLocalPosition(glm::vec3(0.0f));
        model->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        m_sinceRelease = -1.0f;
        return;
    }
    const float k = Smooth(t);
    const engine::Transform& body = bag->transform();
    model->transform().SetPosition(body.position() + m_releaseOffset * (1.0f - k));
    model->transform().SetRotation(glm::slerp(m_releaseRotation, body.rotation(), k));
}

void Thrower::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (m_sinceRelease >= 0.0f) {
        m_sinceRelease += dt;
        GlideReleasedModel();
    }
    PlayerCornbagScript* waiting = WaitingBag();
    if (!m_rig.Get()) {
        if (!waiting) return;  // nothing to hold: a frame costs one look at the level's bag
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        m_state = ArmState::Lowered;
        BuildRig(camera->gameObject());
    }
    switch (m_state) {
        case ArmState::Lowered:
            if (!waiting) return;
            Raise(*waiting);
            break;
        case ArmState::Lowering:
            if (waiting) Raise(*waiting);
            break;
        case ArmState::Raising:
        case ArmState::Holding:
            if (const PlayerCornbagScript* current = m_bag.Get(); current && current->m_throwed) {
                Release();
            } else if (waiting != m_bag.Get()) {
                if (waiting) {
                    Raise(*waiting);
                } else {
                    if (PlayerCornbagScript* gone = m_bag.Get()) ShowModel(*gone, true);
                    if (GameObject* held = m_heldBag.Get()) held->SetActive(false);
                    Start(ArmState::Lowering, Pose{kLoweredShift, kLoweredPitch}, kLowerTime);
                }
            }
            break;
        case ArmState::Swinging:
            break;
    }
    Step(dt);
    ApplyPose(dt);
    // A bag released this frame leaves from the hand.
    if (m_sinceRelease == 0.0f) GlideReleasedModel();
}

}  // namespace Vantor
