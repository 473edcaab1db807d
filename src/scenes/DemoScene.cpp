/*
 * Builds a small throwing scene and runs its loop of swipe, flight, landing and reset. Update
 * turns a finished swipe into a velocity through LaunchVelocity and hands it to Throw, which
 * releases the bag to the physics. The bag's relay reports the first contact back to the thrower,
 * which plays the burst and the sound, and ResetBag opens the next round. Two flags, thrown and
 * landed, keep this order: a swipe counts only while the bag is in the hand, and a contact only
 * between a throw and its landing.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "base/LevelTemplate.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/mesh/Shapes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Screen.h"
#include "match/BoardBuilder.h"

namespace Vantor::Scenes {
namespace {

using engine::ColorFromHex;
using engine::GameObject;

// Tells the thrower where its bag first touched something after a throw.
class BagRelay : public engine::Component {
  public:
    explicit BagRelay(engine::Ref<DemoThrower> thrower) : m_thrower(thrower) {}
    void OnCollisionEnter(const engine::Collision& collision) override {
        DemoThrower* thrower = m_thrower.Get();
        // Contacts in the hand are ignored, and so are the bounces after the first touch, because
        // OnBagLanded sets landed.
        if (!thrower || !thrower->thrown() || thrower->landed()) return;
        // A collision may carry no contact points; the bag's own position then stands in.
        const glm::vec3 where =
            collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
        thrower->OnBagLanded(where);
    }

  private:
    engine::Ref<DemoThrower> m_thrower;
};

GameObject* MeshObject(const char* name, engine::Mesh mesh, const glm::vec4& color,
                       GameObject* parent = nullptr) {
    auto* object = GameObject::Create(name, parent);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                               engine::Material{color});
    return object;
}

void BuildWorld() {
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>()->fieldOfView = 35.0f;
    const glm::vec3 eye{0.0f, 1.6f, -1.0f};
    camera->transform().SetPosition(eye);
    // The target lies 2.4 below the eye and 9 ahead of it, a downward tilt of about 15 degrees.
    camera->transform().SetRotation(engine::LookRotation(glm::vec3(0.0f, -0.8f, 8.0f) - eye));

    auto* sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
    sun->intensity = 0.75f;
    // The right-hand factor applies first: the turn about y, then the tilt about x. Swapping them
    // would point the light elsewhere.
    sun->transform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)) *
                                 glm::angleAxis(glm::radians(-25.0f), glm::vec3(0, 1, 0)));

    auto* settings = GameObject::Create("Render Settings")->AddComponent<engine::RenderSettings>();
    settings->fog = true;
    settings->fogStartDistance = 15.0f;
    settings->fogEndDistance = 60.0f;
    settings->fogColor = settings->skyHorizonColor;

    // The lawn, with mown stripes across the lane. It runs on well past the
    // fog's end, so the far ground melts into the horizon colour instead of
    // ending in a band.
    auto* lawn = MeshObject("Lawn", engine::shapes::Plane(400.0f, 400.0f), ColorFromHex(0x5DBB63, 1.0f));
    lawn->transform().SetPosition({0.0f, 0.0f, 180.0f});
    // The centre is relative to the lawn at z = 180, so the box lies around z = 25 and covers -5
    // to 55. Half its height of 1 is below the centre's -0.5 and half above, which puts its top at
    // y = 0, level with the visible grass.
    lawn->AddComponent<engine::BoxCollider>(glm::vec3(40.0f, 1.0f, 60.0f))->SetCenter({0.0f, -0.5f, -155.0f});
    for (int i = 0; i < 10; ++i) {
        auto* stripe =
            MeshObject("Stripe", engine::shapes::Plane(400.0f, 2.0f), ColorFromHex(0x4FA655, 1.0f), lawn);
        // Also relative to the lawn: the stripes lie at world z = 3, 9 and so on up to 57. The
        // 0.002 lift keeps them from flickering against the lawn in the same plane.
        stripe->transform().SetLocalPosition({0.0f, 0.002f, -177.0f + 6.0f * static_cast<float>(i)});
    }

    // The game's board on its stand: the top slopes up away from the thrower,
    // and the hole is a real hole in the collider, so a bag can drop through.
    auto* anchor = GameObject::Create("BoardAnchor");
    anchor->transform().SetPosition({0.0f, 0.0f, Vantor::kStandardBoardZ});
    Vantor::BuildBoard(*anchor, ColorFromHex(0xC8915A, 1.0f));
}

// Leaves the bag where it was created and free to move; BuildDemoScene ends with ResetBag, which
// puts it in the hand and holds it there.
engine::Rigidbody* BuildBag(engine::Ref<DemoThrower> thrower) {
    auto* bag = MeshObject("Bag", engine::shapes::Bag(), ColorFromHex(0x2F80ED, 1.0f));
    bag->AddComponent<engine::BlobShadow>()->radius = 0.11f;
    bag->AddComponent<engine::BoxCollider>(glm::vec3(0.152f, 0.04f, 0.152f))
        ->SetMaterial({0.8f, 0.05f, 0.0f, 0.0f});
    auto* body = bag->AddComponent<engine::Rigidbody>();
    body->SetMass(0.43f);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.5f);
    // At the top launch speed of 13 m/s the bag covers about 0.22 m in a sixtieth of a second,
    // over five times its thickness of 0.04, so checks at separate positions could miss a thin
    // surface.
    body->SetCollisionDetection(engine::CollisionDetection::Continuous);
    bag->AddComponent<BagRelay>(thrower);
    return body;
}

engine::ParticleSystem* BuildBurst() {
    auto* burst = GameObject::Create("Landing Burst")->AddComponent<engine::ParticleSystem>();
    burst->main.looping = false;
    // Stays silent until OnBagLanded restarts it.
    burst->main.playOnAwake = false;
    burst->main.duration = 1.0f;
    burst->main.startLifetime = {0.6f, 1.1f};
    burst->main.startSpeed = {1.2f, 2.6f};
    burst->main.startSize = {0.05f, 0.1f};
    burst->main.startColor = ColorFromHex(0xFFC53D, 1.0f);
    burst->main.startColorMax = ColorFromHex(0xFFD447, 1.0f);
    burst->main.gravity = {0.0f, -4.0f, 0.0f};
    burst->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    // No steady stream: all 40 particles come at time 0 of each run.
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, 40}};
    burst->shape.type = engine::ParticleSystem::ShapeType::Hemisphere;
    burst->shape.radius = 0.05f;
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    burst->renderer.additive = true;
    return burst;
}

engine::Text* AddText(GameObject* object, const std::string& text, float size) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetFont("League Spartan Black");
    label->SetFontSize(size);
    label->SetText(text);
    label->SetUpperCase(true);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(glm::vec4(1.0f));
    label->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), {0.0f, -6.0f});
    return label;
}

void BuildInterface(DemoThrower& thrower) {
    auto* canvas = GameObject::Create("Demo Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);

    auto* hint = GameObject::Create("Hint", canvas);
    engine::RectTransform& hintRect = engine::RectTransform::Of(*hint);
    hintRect.Place({0.5f, 1.0f}, {0.0f, -300.0f}, {1122.0f, 180.0f});
    thrower.hint = AddText(hint, "Swipe up to throw", 90.0f);
    // The pulse never ends; Throw hides the hint by emptying its text, not by stopping this tween.
    engine::UiTweens::Scale(hintRect, 1.06f, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    auto* button = GameObject::Create("ResetButton", canvas);
    engine::RectTransform& buttonRect = engine::RectTransform::Of(*button);
    buttonRect.Place({0.5f, 0.0f}, {0.0f, 340.0f}, {960.0f, 220.0f});
    auto* face = button->AddComponent<engine::UIImage>();
    face->SetSprite(engine::RoundedRect::Make({.radius = 40.0f, .shadow = true}));
    face->SetType(engine::UIImage::Type::Sliced);
    face->SetColor(ColorFromHex(0x27AE60, 1.0f));
    auto* press = button->AddComponent<engine::Button>();
    press->SetTargetGraphic(face);
    auto* label = GameObject::Create("Label", button);
    engine::RectTransform::Of(*label).Stretch();
    AddText(label, "Reset", 80.0f);

    // The click handler holds references instead of raw pointers and tests both, so it does
    // nothing to an object that is gone. Track ties the subscription to the thrower.
    engine::Ref<DemoThrower> target(&thrower);
    engine::Ref<engine::RectTransform> rect(&buttonRect);
    thrower.Track(press->onClick.Subscribe([target, rect] {
        if (DemoThrower* t = target.Get()) t->ResetBag();
        if (engine::RectTransform* r = rect.Get()) engine::UiTweens::PunchScale(*r, {0.12f, 0.12f}, 0.35f);
    }));
}

}  // namespace

// Only the speed and the sideways angle depend on the swipe; the elevation is fixed. On a screen
// 2000 high, a swipe of (0, 800) has length 0.4, so the speed is 3.5 + 7.2 = 10.7 and the velocity
// about (0, 6.1, 8.8).
std::optional<glm::vec3> DemoThrower::LaunchVelocity(glm::vec2 swipe, float screenHeight) {
    // Guards the division below.
    if (screenHeight <= 0.0f) return std::nullopt;
    const float length = swipe.y / screenHeight;
    if (length < 0.08f) return std::nullopt;  // a tap or a sideways drag
    // The upper limit takes hold from a length of about 0.53, a little over half the screen.
    const float speed = std::clamp(3.5f + 18.0f * length, 4.0f, 13.0f);
    // Measured from straight up, so x comes first in atan2. A swipe of (300, 400) leans 37 degrees
    // and is held to 20.
    const float yaw = std::clamp(std::atan2(swipe.x, swipe.y), glm::radians(-20.0f), glm::radians(20.0f));
    const float elevation = glm::radians(35.0f);
    return speed * glm::vec3(std::sin(yaw) * std::cos(elevation), std::sin(elevation),
                             std::cos(yaw) * std::cos(elevation));
}

void DemoThrower::Throw(const glm::vec3& velocity) {
    engine::Rigidbody* body = bag.Get();
    // One throw per round: until ResetBag clears the flag, further calls change nothing.
    if (!body || m_thrown) return;
    // Set before the bag is released, since the relay drops contacts while thrown is false.
    m_thrown = true;
    m_landed = false;
    // Hands the bag to the simulation before giving it the speeds it should fly with.
    body->SetKinematic(false);
    body->SetVelocity(velocity);
    body->SetAngularVelocity({0.0f, 2.5f, 0.0f});  // a flat spin, as a good throw has
    if (engine::Text* text = hint.Get()) text->SetText("");
}

void DemoThrower::ResetBag() {
    engine::Rigidbody* body = bag.Get();
    if (!body) return;
    // Kinematic holds the bag in the air against gravity until the next throw.
    body->SetKinematic(true);
    body->Teleport(kHandPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    m_thrown = false;
    m_landed = false;
    // Forgets a drag still under way, so its release does not throw the bag just put back.
    m_swipeStart.reset();
    if (engine::Text* text = hint.Get()) text->SetText("Swipe up to throw");
}

void DemoThrower::OnBagLanded(const glm::vec3& where) {
    // Shuts the relay's gate, so the effects below play once per throw.
    m_landed = true;
    if (engine::ParticleSystem* burst = landingBurst.Get()) {
        // Moved before the restart, so the particles start at the landing point and not at the
        // previous one.
        burst->transform().SetPosition(where);
        burst->Restart();
    }
    if (engine::AudioSource* source = thud.Get()) source->PlayOneShot(source->clip);
    if (engine::Text* text = hint.Get()) text->SetText("Nice throw!");
}

void DemoThrower::Update() {
    for (const engine::Touch& touch : engine::Input::touches()) {
        // Only one finger can throw; a second one neither starts nor ends a swipe.
        if (touch.fingerId != 0) continue;
        // A press on the interface never begins a swipe, so dragging off the reset button does not
        // throw.
        if (touch.phase == engine::TouchPhase::Began && !m_thrown &&
            !engine::EventSystem::IsPointerOverUI(touch.position))
            m_swipeStart = touch.position;
        if ((touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) &&
            m_swipeStart) {
            const glm::vec2 swipe = touch.position - *m_swipeStart;
            // Cleared whether or not a throw follows; after too short a swipe the bag stays in the
            // hand and a new press is needed.
            m_swipeStart.reset();
            if (auto velocity = LaunchVelocity(swipe, static_cast<float>(engine::Screen::height())))
                Throw(*velocity);
        }
    }
}

void BuildDemoScene() {
    BuildWorld();
    // Made before the bag and the interface, as both keep a reference to it.
    auto* thrower = GameObject::Create("Thrower")->AddComponent<DemoThrower>();
    const engine::Ref<DemoThrower> ref(thrower);
    thrower->bag = engine::Ref<engine::Rigidbody>(BuildBag(ref));
    thrower->landingBurst = engine::Ref<engine::ParticleSystem>(BuildBurst());
    auto* thud = thrower->gameObject().AddComponent<engine::AudioSource>();
    thud->clip = engine::SoundSynth::Thud();
    thud->outputGroup = "Sfx";
    thrower->thud = engine::Ref<engine::AudioSource>(thud);
    BuildInterface(*thrower);
    // Last, because it needs the bag and the hint in place: it sets the bag in the hand before the
    // first swipe can come.
    thrower->ResetBag();
}

}  // namespace Vantor::Scenes
