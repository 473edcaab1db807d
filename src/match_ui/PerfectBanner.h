#pragma once
// The gold "PERFECT +3" banner of a bag in the hole: it pops in with a burst
// of gold particles (and a glow behind it for a hole) and hides itself at the
// end of its animation (event OnAnimationFinishAE). Asked again while it
// shows, it restarts its particles and its animation with the new value.
// The match display never shows it together with the turn banner: it hurries
// it out (Hurry) before a turn banner and holds a new one back while a turn
// banner shows. Canvas units; main thread only.
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class PerfectBanner : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static constexpr const char* kPrefix = "PERFECT +";
    // Seconds from the start of the animation to its end event.
    static constexpr float kShowDuration = 1.8f;
    // Seconds a hurried banner still takes to fade out.
    static constexpr float kHurryDuration = 0.25f;
    // Raised with the value each time the banner is shown.
    static inline engine::Event<std::int32_t> OnPerfectShown;

    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::GameObject> m_additiveEffectGO;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ParticleSystem> m_ps;
    engine::Ref<engine::RectTransform> m_ribbon;

    // The banner under `parent` (a full-screen layer), hidden.
    static PerfectBanner* CreateAuthored(engine::GameObject* parent);

    void Show(std::int32_t value);
    // Restarts the particles and the animation.
    void ReDO();
    // Skips to the fade at the end of the animation (nothing when hidden or already fading).
    void Hurry();
    void OnAnimationFinishAE();
    bool isShowing() const;
    // The ribbon's rectangle on the canvas now, with the animation's scale
    // (x, y of its bottom-left corner, width, height).
    glm::vec4 canvasRect() const;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace Vantor::Scene::MainScene::UI
