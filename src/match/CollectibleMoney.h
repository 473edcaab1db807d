#pragma once
// A coin (or a big coin) standing on a money bonus course. A bag passing
// through its trigger collects it once: it pays its value through
// OnMoneyEarned (value, the coin's world position) and plays its collect
// look. Main thread only.
//
// What a bag is: any collider whose object (or whose rigid body's object)
// carries the bags' tag "Cornbag". The first such contact collects the coin:
// the coin disables its trigger, so it cannot be collected again, and a
// second bag entering in the same physics step is ignored as well. A coin
// pays once, whatever the number of bags that touch it.
//
// Look: the model (m_mesh) rocks gently from side to side, facing the
// thrower, until collected; the collect pops it up, spins it two turns and
// shrinks it away (0.45 s), and plays the burst (m_particleSystem). The big
// coin also sparkles (m_shinePS) until collected.
//
// Set the fields while the coin's object is inactive, then activate it: the
// creation step starts the idle look. The builders of match/MoneyCourse.h do
// that.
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

class CollectibleMoney : public engine::Component {
  public:
    // (value, world position) of a collected coin.
    static inline engine::Event<float, glm::vec3> OnMoneyEarned;

    // Seconds of the collect look.
    static constexpr float kCollectDuration = 0.45f;

    engine::Ref<engine::GameObject> m_mesh;                // the model, rocked, spun and hidden
    engine::Ref<engine::Collider> m_collider;              // the trigger bags pass through
    engine::Ref<engine::ParticleSystem> m_particleSystem;  // the collect burst
    float m_value = 1.0f;                                  // money paid, > 0

    bool isCollected() const { return m_collected; }

    // True when the collider belongs to a bag (tagged "Cornbag", on its own
    // object or on its rigid body's).
    static bool IsBag(const engine::Collider& other);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    // The collect itself, once: trigger off, look, burst, OnMoneyEarned.
    virtual void Collect();

  private:
    bool m_collected = false;
    engine::Tween m_idle;
};

class CollectibleMoneyBig : public CollectibleMoney {
  public:
    engine::Ref<engine::ParticleSystem> m_shinePS;  // sparkles until collected

  protected:
    void Collect() override;
};

}  // namespace Vantor
