/*
 * Each physics hook wraps its notice in a lambda, and Forward runs that lambda on the components
 * found from the listeners upwards.
 */
#include "match/CollisionEventDispatch.h"

#include "engine/core/GameObject.h"

namespace Vantor {

template <typename Fn>
void CollisionEventDispatch::Forward(Fn&& notify) {
    // A listener's ancestors hear it too; a component on this object never
    // hears its own notice twice.
    std::vector<engine::Component*> targets;
    // Gathers first and calls afterwards, so a handler that reparents objects or adds components
    // cannot upset the walk. An empty listener adds nothing. Skipping this component also prevents
    // endless recursion when its own object is a listener or an ancestor of one.
    for (const auto& listener : listeners)
        for (engine::GameObject* o = listener.Get(); o; o = o->parent())
            for (const auto& c : o->components())
                if (c.get() != this && c->enabled() && !c->isDestroying()) targets.push_back(c.get());
    // Enabled state was read while gathering: a component disabled by an earlier handler still
    // gets this notice.
    for (engine::Component* c : targets) notify(*c);
}

void CollisionEventDispatch::OnCollisionEnter(const engine::Collision& collision) {
    Forward([&](engine::Component& c) { c.OnCollisionEnter(collision); });
}
void CollisionEventDispatch::OnCollisionStay(const engine::Collision& collision) {
    Forward([&](engine::Component& c) { c.OnCollisionStay(collision); });
}
void CollisionEventDispatch::OnCollisionExit(const engine::Collision& collision) {
    Forward([&](engine::Component& c) { c.OnCollisionExit(collision); });
}
void CollisionEventDispatch::OnTriggerEnter(engine::Collider& other) {
    Forward([&](engine::Component& c) { c.OnTriggerEnter(other); });
}
void CollisionEventDispatch::OnTriggerStay(engine::Collider& other) {
    Forward([&](engine::Component& c) { c.OnTriggerStay(other); });
}
void CollisionEventDispatch::OnTriggerExit(engine::Collider& other) {
    Forward([&](engine::Component& c) { c.OnTriggerExit(other); });
}

}  // namespace Vantor
