#pragma once
// A money hole on a bonus course. A bag entering its trigger is paid its
// value once, by all money holes together (the bag's isTriggered flag):
// OnMoneyEarned (value, the centre of the trigger's bounds). Main thread only.
//
// A bag is a Cornbag whose collider (or rigid body) object carries the tag
// "Cornbag"; the first money hole it enters sets its isTriggered flag, and no
// money hole pays a bag whose flag is set, so a bag that passes through two
// holes is paid by the first only.
//
// Look: the part m_tfmToTween pulses (1 s still, 1 s up to 1.2 times its size,
// 1 s back: a 3 s pulse) once at creation and again from the start each time
// any bag reports a landing (LaunchBounceTFM on Cornbag::OnCornbagLanded); a
// payout plays the burst m_particleSystem.
//
// Set the fields while the object is inactive, then activate it: the creation
// step stores the pulsing part's scale, listens to the landings and starts the
// first pulse. The builders of match/MoneyCourse.h do that.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class Cornbag;

class CornholeMoney : public engine::Component {
  public:
    // (value, world position) of a paid bag; separate from the coins' event.
    static inline engine::Event<float, glm::vec3> OnMoneyEarned;

    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseStepSeconds = 1.0f;  // still, up, back: three steps

    engine::Ref<engine::ParticleSystem> m_particleSystem;  // payout burst
    float m_value = 1.0f;                                  // money per bag, > 0
    engine::Ref<engine::Collider> m_collider;              // the trigger; payouts show at its centre
    engine::Ref<engine::GameObject> m_tfmToTween;          // the part that pulses
    glm::vec3 m_baseTFMScale{1.0f};                        // its scale at creation
    engine::Sequence m_scaleTween;                         // the running pulse

    // A bag landed somewhere: the pulse starts again from its beginning.
    void LaunchBounceTFM(Cornbag* cornbag, bool isPlayer, float delay);
    // Pays `bag` unless a money hole already paid it. True when it paid.
    bool Pay(Cornbag& bag);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

  private:
    void Pulse();

    engine::Subscription m_landing;
};

}  // namespace Vantor
