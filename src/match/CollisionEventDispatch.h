#pragma once
// Passes the physics notices of its object on to other objects: each
// listener and every ancestor of it receive the same notice with the same
// argument, through their components' own collision and trigger hooks (a
// component without a handler ignores it). Lets a child collider report to
// the script on a parent or on an unrelated object. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class CollisionEventDispatch : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> listeners;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    template <typename Fn>
    void Forward(Fn&& notify);
};

}  // namespace Vantor
