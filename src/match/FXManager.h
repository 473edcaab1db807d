#pragma once
// The match's effects: the full-screen fade to black and back, the landing
// effect of a thrown bag and the celebration particles of a won level. One
// instance for the run (Singleton: Instance(); a second one removes its own
// object).
//
// FadeIn() covers the screen over the configuration's fadeTransitionDuration,
// then calls onFadeInFinishedAction once and empties it: callers subscribe
// just before FadeIn(). FadeOut() uncovers it and raises
// onFadeOutFinishedAction every time. Both follow game time. The instance
// answers the bags' landing-effect requests (Cornbag::PlayBagFxAction).
// Main thread only.
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "base/Singleton.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class ParticleSystem;
class UIImage;
}  // namespace engine

namespace Vantor {

class FXManager : public Singleton<FXManager> {
  public:
    // Builds a particle effect under the given parent and returns its object.
    using EffectTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

    static inline engine::Event<> onFadeInFinishedAction;   // one-shot
    static inline engine::Event<> onFadeOutFinishedAction;  // every fade back

    engine::Ref<engine::ParticleSystem> m_dustParticles;  // its rotation orients landing effects
    EffectTemplate m_winParticles;
    EffectTemplate m_moneyShowerParticles;
    engine::Ref<engine::UIImage> m_fadeImg;
    glm::vec4 m_fadeColors[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

    // The game's effects manager: its fade layer on a canvas above every
    // screen, the dust template and the two celebration templates.
    static FXManager* CreateAuthored(engine::GameObject* parent = nullptr);

    void FadeIn();
    void FadeOut();
    // The effect item's model at `position`, turned like the dust template.
    void PlayBagFx(const UnlockableContentScriptable& contentFx, const glm::vec3& position);
    // Celebration particles in front of the main camera (as its child): the
    // money shower when the game manager's current level is a money bonus level.
    void PlayWinParticles();

    void Awake() override;

  private:
    float FadeDuration() const;
    void FadeTo(int colorIndex, std::function<void()> done);

    engine::Tween m_fade;
};

}  // namespace Vantor
