/*
 * Runs the match's full-screen fade, bag landing effects and win celebrations. Both fade
 * directions go through one helper, which recolours a black layer with a tween and passes the
 * finishing step along as a callback. Landing effects and celebrations are event-driven: Awake
 * subscribes to the bags' requests and the game manager's notice, and each handler builds a fresh
 * particle object. The authoring function must run its steps in order, because the manager's
 * fields are filled in after the component has been added.
 */
#include "match/FXManager.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "core/ApplicationManager.h"
#include "engine/anim/Gradient.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Cornbag.h"
#include "match/ItemModels.h"
#include "match/Level.h"

namespace Vantor {
namespace {

// Draws above every screen of the game.
constexpr int kFadeSortOrder = 1000;

// Builds a one-shot burst whose particles take colours between `from` and `to`. With a null parent
// the object is a root, and the offset below then counts from the world origin instead of the
// camera.
engine::GameObject* Celebration(engine::GameObject* parent, const glm::vec4& from, const glm::vec4& to,
                                int count) {
    auto* object = engine::GameObject::Create("WinParticles", parent);
    object->transform().SetLocalPosition({0.0f, 1.2f, 3.0f});  // in front of the camera, above the centre
    auto* burst = object->AddComponent<engine::ParticleSystem>();
    burst->main.looping = false;
    burst->main.duration = 1.0f;
    burst->main.startLifetime = {1.5f, 2.5f};
    burst->main.startSpeed = {1.5f, 3.5f};
    burst->main.startSize = {0.05f, 0.09f};
    burst->main.startColor = from;
    burst->main.startColorMax = to;
    burst->main.gravity = {0.0f, -2.5f, 0.0f};
    // World space leaves particles already in the air where they are when the camera, their
    // parent, moves.
    burst->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    burst->emission.rateOverTime = 0.0f;
    // Two pops: the full count at once and half as many 0.4 s later, so a count of 80 gives 80 +
    // 40 = 120 particles.
    burst->emission.bursts = {{0.0f, count}, {0.4f, count / 2}};
    burst->shape.type = engine::ParticleSystem::ShapeType::Cone;
    burst->shape.radius = 0.3f;
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    return object;
}

}  // namespace

FXManager* FXManager::CreateAuthored(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("FXManager", parent);

    auto* dust = engine::GameObject::Create("DustParticles", root)->AddComponent<engine::ParticleSystem>();
    // The dust system emits nothing itself: no start on awake and a zero rate. PlayBagFx reads its
    // rotation.
    dust->main.playOnAwake = false;
    dust->emission.rateOverTime = 0.0f;

    auto* canvas = engine::GameObject::Create("FadeCanvas", root);
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(kFadeSortOrder);
    engine::RectTransform::Of(*canvas);
    auto* layer = engine::GameObject::Create("Fade", canvas);
    engine::RectTransform::Of(*layer).Stretch();
    auto* image = layer->AddComponent<engine::UIImage>();

    auto* manager = root->AddComponent<FXManager>();
    manager->m_dustParticles = dust;
    manager->m_fadeImg = image;
    // Stored as functions instead of ready-made objects, so each celebration builds a new burst
    // under whichever camera is current then.
    manager->m_winParticles = [](engine::GameObject* p) {
        return Celebration(p, {1.0f, 0.77f, 0.24f, 1.0f}, {0.18f, 0.5f, 0.93f, 1.0f}, 80);  // gold and blue
    };
    manager->m_moneyShowerParticles = [](engine::GameObject* p) {
        return Celebration(p, {1.0f, 0.83f, 0.28f, 1.0f}, {0.88f, 0.66f, 0.0f, 1.0f}, 60);  // coin golds
    };
    // Set here rather than at creation: the fade layer was only handed over now.
    image->SetColor(manager->m_fadeColors[0]);
    // Starts inactive; FadeTo switches the layer on when a fade needs it.
    layer->SetActive(false);
    return manager;
}

void FXManager::Awake() {
    Singleton<FXManager>::Awake();
    // A duplicate must stop here: if it subscribed as well, one landing would build two effects.
    if (!isInstance()) return;
    // Bags ask for their landing effect through their request event.
    Track(
        Cornbag::PlayBagFxAction.Subscribe([this](const UnlockableContentScriptable* fx, glm::vec3 position) {
            if (fx) PlayBagFx(*fx, position);
        }));
    // A won match ends with the game manager's celebration notice.
    Track(GameManager::WinCelebrationAction.Subscribe([this] { PlayWinParticles(); }));
    // The reference is still empty when the manager comes from CreateAuthored, which therefore
    // repeats this reset itself.
    if (engine::UIImage* image = m_fadeImg.Get()) {
        image->SetColor(m_fadeColors[0]);
        image->gameObject().SetActive(false);
    }
}

// Falls back to half a second when no ApplicationManager is initialised, so fades work without the
// configuration.
float FXManager::FadeDuration() const {
    return ApplicationManager::isInitialized() ? ApplicationManager::config().game.fadeTransitionDuration
                                               : 0.5f;
}

void FXManager::FadeTo(int colorIndex, std::function<void()> done) {
    engine::UIImage* image = m_fadeImg.Get();
    // Without a layer the fade counts as finished at once, so callers waiting for the finishing
    // event are not left hanging.
    if (!image) {
        done();
        return;
    }
    image->gameObject().SetActive(true);
    // Stops a fade still under way; otherwise two tweens would write the same colour when
    // FadeOut() follows FadeIn() early.
    m_fade.Kill();
    m_fade = engine::UiTweens::Color(*image, m_fadeColors[colorIndex], FadeDuration())
                 .SetEase(engine::Ease::Linear)
                 .OnComplete(std::move(done));
}

// Colour 1 is opaque black. The layer stays active afterwards, keeping the screen covered until
// FadeOut().
void FXManager::FadeIn() {
    FadeTo(1, [] { onFadeInFinishedAction.InvokeOnce(); });
}

void FXManager::FadeOut() {
    engine::Ref<engine::UIImage> image = m_fadeImg;
    FadeTo(0, [image] {
        // The layer goes inactive before the event is raised. A listener may call FadeIn()
        // straight away, and switching off afterwards would hide that new fade.
        if (engine::UIImage* layer = image.Get()) layer->gameObject().SetActive(false);
        onFadeOutFinishedAction.Invoke();
    });
}

void FXManager::PlayBagFx(const UnlockableContentScriptable& contentFx, const glm::vec3& position) {
    // Built as a root, so the position is a world position. Nothing is kept here: an effect model
    // removes itself when its particles are gone.
    engine::GameObject* effect = ItemModels::Build(contentFx);
    effect->transform().SetPosition(position);
    if (engine::ParticleSystem* dust = m_dustParticles.Get())
        effect->transform().SetRotation(dust->transform().rotation());
}

void FXManager::PlayWinParticles() {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* parent = camera ? &camera->gameObject() : nullptr;
    const GameManager* manager = GameManager::Instance();
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    const bool money = level && level->levelType() == LevelType::MoneyBonusLevel;
    // Without a manager or a current level, `money` is false and the ordinary win burst plays.
    const EffectTemplate& effect = money ? m_moneyShowerParticles : m_winParticles;
    if (effect) effect(parent);
}

}  // namespace Vantor
