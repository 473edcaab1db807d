#pragma once
// A small scene that shows the presentation systems working together, for
// `cornhole --demo` and its tests: a regulation board on a lawn under sky and
// fog, a bag the player throws with a swipe (the mouse on desktop), a label
// and a button drawn over the scene, tweens on both, a burst of particles
// and a thud where the bag lands.
//
// The swipe: press, drag up, release. The length of the drag (as a share of
// the screen height) sets the speed and its sideways lean the direction. The
// button puts the bag back in the hand.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
class Text;
}  // namespace engine

namespace Vantor::Scenes {

class DemoThrower : public engine::Component {
  public:
    // Where the bag waits before a throw (metres; the thrower stands at z = 0).
    static constexpr glm::vec3 kHandPosition{0.0f, 1.0f, 0.5f};

    engine::Ref<engine::Rigidbody> bag;
    engine::Ref<engine::ParticleSystem> landingBurst;
    engine::Ref<engine::AudioSource> thud;
    engine::Ref<engine::Text> hint;

    // The launch velocity of a swipe (window pixels), or nullopt when the
    // swipe is too short or does not go up.
    static std::optional<glm::vec3> LaunchVelocity(glm::vec2 swipe, float screenHeight);

    void Throw(const glm::vec3& velocity);
    void ResetBag();
    bool thrown() const { return m_thrown; }
    bool landed() const { return m_landed; }
    // Called by the bag's relay on its first contact after a throw.
    void OnBagLanded(const glm::vec3& where);

    void Update() override;

  private:
    std::optional<glm::vec2> m_swipeStart;
    bool m_thrown = false;
    bool m_landed = false;
};

// The demo's build index, after the game's own scenes.
constexpr int kDemoSceneIndex = 2;

// Builds the demo's objects into the current scene.
void BuildDemoScene();

}  // namespace Vantor::Scenes
