// Contacts and triggers: after each step the world reads Bullet's contact
// manifolds into touching pairs, compares them with the pairs of the step
// before to find what entered, stayed and exited, and then sends the notices
// to the components on both sides, outside any Bullet callback.
#include <algorithm>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ColliderAt;
using physics_detail::IsGoingAway;
using physics_detail::ToGlm;

namespace {
// CollectContacts gathers manifold points into one ContactPair for two colliders, keyed by their
// instance ids in ascending order, and compares that list with m_pairs to fill m_notices. It then
// stores the new list in m_pairs, the baseline for the next step. DispatchNotices empties
// m_notices and calls the handlers, so it has to run after CollectContacts and works on copies
// rather than on live manifolds. ForgetPairsOf edits the baseline only and leaves queued notices
// alone.
bool IdLess(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// Velocity of the body a collider moves with, as of the start of the step.
glm::vec3 StepStartVelocity(const Collider& c,
                            const std::vector<std::pair<const Rigidbody*, glm::vec3>>& table) {
    const Rigidbody* rb = c.attachedRigidbody();
    // A collider without a body cannot move by simulation and counts as at rest, as does one whose
    // body is missing from the table.
    if (!rb) return glm::vec3(0.0f);
    for (const auto& [body, v] : table)
        if (body == rb) return v;
    return glm::vec3(0.0f);
}
}  // namespace

void PhysicsWorld::CollectContacts() {
    std::vector<std::pair<const Rigidbody*, glm::vec3>> velocities;
    velocities.reserve(m_rigidbodies.size());
    // The solver has already changed the bodies' velocities by now, so the impact speed has to
    // come from the value saved before the step.
    for (const Rigidbody* rb : m_rigidbodies) velocities.emplace_back(rb, rb->m_velocityBeforeStep);

    std::vector<ContactPair> current;
    btCollisionDispatcher& dispatcher = m_bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can outlive its points while the bounding boxes still overlap, so an empty
        // one does not mean touching.
        if (manifold->getNumContacts() == 0 || m_bullet->world.IsPredictive(manifold)) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            // A point whose child index leads to no collider is dropped here.
            if (!c0 || !c1 || c0 == c1) continue;
            // One trigger is enough to make the whole pair a trigger pair.
            const bool trigger = c0->m_placement == Collider::Placement::Trigger ||
                                 c1->m_placement == Collider::Placement::Trigger;
            // With the default offset of 0.002, a gap of 0.001 counts for two solids but not for a
            // trigger, which needs a distance of 0 or less.
            if (point.getDistance() > (trigger ? 0.0f : m_contactOffset)) continue;
            // Bullet may list the two bodies in either order. Sorting by id gives both orders the
            // same key; without it a lasting contact could look like an exit plus an enter. With
            // indices 7 and 3, the collider with index 3 becomes a.
            const bool swap = IdLess(c1->instanceId(), c0->instanceId());
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            ContactPair key;
            key.idA = a->instanceId();
            key.idB = b->instanceId();
            key.trigger = trigger;
            // Points of the same two colliders merge into one entry, even when they come from
            // different manifolds.
            auto it = std::ranges::find_if(current, [&](const ContactPair& p) { return p.Same(key); });
            if (it == current.end()) {
                key.a = a;
                key.b = b;
                key.relativeVelocity = StepStartVelocity(*a, velocities) - StepStartVelocity(*b, velocities);
                current.push_back(std::move(key));
                // push_back may have reallocated the vector, so the iterator is taken afresh.
                it = current.end() - 1;
            }
            // Bullet's normal points from body1 toward body0.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            // The reported point lies halfway between the two surfaces: heights 0 and 0.002 give
            // 0.001.
            const glm::vec3 mid =
                (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            it->points.push_back(ContactPoint{mid, normal, point.getDistance(), a, b});
            // The normal points toward a whether or not the pair was swapped, so the sum is the
            // push on a. It holds the normal impulses only, without friction.
            if (!trigger) it->impulse += normal * point.getAppliedImpulse();
        }
    }

    m_notices.clear();
    for (const ContactPair& pair : current) {
        // Same also compares the trigger flag, so a pair that changes from solid to trigger gives
        // an Enter for the new kind and an Exit for the old.
        const bool had = std::ranges::any_of(m_pairs, [&](const ContactPair& p) { return p.Same(pair); });
        m_notices.push_back(
            PendingNotice{had ? PendingNotice::Kind::Stay : PendingNotice::Kind::Enter, pair});
    }
    for (ContactPair& old : m_pairs) {
        if (std::ranges::any_of(current, [&](const ContactPair& p) { return p.Same(old); })) continue;
        // The old points no longer describe a contact, so an Exit carries no points and no
        // impulse. Its relativeVelocity stays that of the last step in which the pair touched.
        old.points.clear();
        old.impulse = glm::vec3(0.0f);
        m_notices.push_back(PendingNotice{PendingNotice::Kind::Exit, std::move(old)});
    }
    m_pairs = std::move(current);
}

// A forgotten pair yields no Exit at the next comparison, and if the two touch again they start
// with Enter.
void PhysicsWorld::ForgetPairsOf(const Collider& collider) {
    const ObjectId id = collider.instanceId();
    std::erase_if(m_pairs, [id](const ContactPair& p) { return p.idA == id || p.idB == id; });
}

namespace {
// Calls `fn` on each enabled component of the collider's object and, if
// different, of its body's object, skipping anything being destroyed.
template <typename Fn>
void ForEachReceiver(Collider& self, Fn&& fn) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    // When the body sits on the collider's own object the second slot stays null, so its
    // components are not called twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* object : objects) {
        if (!object) continue;
        // Index loop: handlers may add components.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            // Tested right before each call, because an earlier handler may have disabled or
            // destroyed this component or its object.
            if (component->isDestroying() || !component->isActiveAndEnabled() || IsGoingAway(*object))
                continue;
            fn(*component);
        }
    }
}

// Pair data is stored as a sees it, so flip negates the vectors for b. If a gets velocity (0, -5,
// 0) and normal (0, 1, 0), b gets (0, 5, 0) and (0, -1, 0).
Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& points,
                        const glm::vec3& relativeVelocity, const glm::vec3& impulse, bool flip) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.thisCollider = &self;
    collision.relativeVelocity = flip ? -relativeVelocity : relativeVelocity;
    collision.impulse = flip ? -impulse : impulse;
    collision.contacts.reserve(points.size());
    // Taken by value, so flipping the normal leaves the stored points intact for other uses of the
    // pair.
    for (ContactPoint p : points) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        collision.contacts.push_back(p);
    }
    return collision;
}
}  // namespace

void PhysicsWorld::DispatchNotices() {
    // Moving the list out first means that changes to m_notices made during a handler cannot
    // disturb this loop.
    const std::vector<PendingNotice> notices = std::exchange(m_notices, {});
    using Kind = PendingNotice::Kind;
    for (const PendingNotice& notice : notices) {
        const ContactPair& pair = notice.pair;
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        // A collider that left the world (or was destroyed) since the step hears nothing more.
        if (!a || !b || a->m_world != this || b->m_world != this) continue;
        for (int side = 0; side < 2; ++side) {
            // The references are read again for each side, since handlers on the first side may
            // have destroyed either collider. In that case the second side gets no notice.
            Collider* self = side == 0 ? pair.a.Get() : pair.b.Get();
            Collider* other = side == 0 ? pair.b.Get() : pair.a.Get();
            if (!self || !other) break;
            if (pair.trigger) {
                ForEachReceiver(*self, [&](Component& c) {
                    switch (notice.kind) {
                        case Kind::Enter:
                            c.OnTriggerEnter(*other);
                            break;
                        case Kind::Stay:
                            c.OnTriggerStay(*other);
                            break;
                        case Kind::Exit:
                            c.OnTriggerExit(*other);
                            break;
                    }
                });
            } else {
                const Collision collision =
                    MakeCollision(*self, *other, pair.points, pair.relativeVelocity, pair.impulse, side == 1);
                ForEachReceiver(*self, [&](Component& c) {
                    switch (notice.kind) {
                        case Kind::Enter:
                            c.OnCollisionEnter(collision);
                            break;
                        case Kind::Stay:
                            c.OnCollisionStay(collision);
                            break;
                        case Kind::Exit:
                            c.OnCollisionExit(collision);
                            break;
                    }
                });
            }
        }
    }
}

}  // namespace engine
