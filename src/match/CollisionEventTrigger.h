#pragma once
// Turns the physics notices of its object into event lists that other code
// subscribes to (the collision, or the other collider, as argument). Main
// thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace Vantor {

class CollisionEventTrigger : public engine::Component {
  public:
    engine::Event<const engine::Collision&> onCollisionEnter, onCollisionStay, onCollisionExit;
    engine::Event<engine::Collider&> onTriggerEnter, onTriggerStay, onTriggerExit;

    void OnCollisionEnter(const engine::Collision& collision) override { onCollisionEnter.Invoke(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { onCollisionStay.Invoke(collision); }
    void OnCollisionExit(const engine::Collision& collision) override { onCollisionExit.Invoke(collision); }
    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Invoke(other); }
    void OnTriggerStay(engine::Collider& other) override { onTriggerStay.Invoke(other); }
    void OnTriggerExit(engine::Collider& other) override { onTriggerExit.Invoke(other); }
};

}  // namespace Vantor
