// Queries: which colliders overlap a sphere, and what a ray hits first. Both
// take in the changes made since the last step before they look.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ColliderAt;
using physics_detail::kBodyObject;
using physics_detail::kColliderObject;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Both queries synchronize the world, run one Bullet query with a local callback, and translate
// the Bullet objects it reports back to colliders. Filtering happens in two stages.
// StandaloneAccepted turns away static and trigger colliders before any shape test but lets bodies
// through, because the colliders of one body can differ in tag. Accepts then judges the collider
// that was actually hit.
bool Accepts(const Collider& c, const QueryFilter& filter) {
    if (!filter.includeTriggers && c.isTrigger()) return false;
    return filter.tag.empty() || c.gameObject().CompareTag(filter.tag);
}

// The collider behind a query result: a standalone object's own collider, or
// the body child whose shape was hit.
Collider* ColliderOfShape(const btCollisionObject* object, const btCollisionShape* shape, int index) {
    // Matching the shape pointer finds the body's child without relying on the index, which serves
    // only as the fallback.
    if (object->getUserIndex() == kBodyObject) {
        for (Collider* c : static_cast<Rigidbody*>(object->getUserPointer())->colliders())
            if (shape && c->bulletShape() == shape) return c;
    }
    return ColliderAt(object, index);
}

bool StandaloneAccepted(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderObject)
        return Accepts(*static_cast<const Collider*>(object->getUserPointer()), filter);
    // Objects marked as neither a collider nor a body are left out of queries.
    return object->getUserIndex() == kBodyObject;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   const QueryFilter& filter) {
    Synchronize();
    // A zero or negative radius becomes 0.00001, so the query then acts almost like a point test.
    btSphereShape sphere(std::max(radius, 1e-5f));
    // The probe is never added to the world; it lives on the stack for this one call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Gather : btCollisionWorld::ContactResultCallback {
        const QueryFilter* filter;
        const btCollisionObject* probe;
        std::vector<Collider*> found;
        // This replaces Bullet's own group and mask test, so collision filter groups play no part
        // in the query.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return StandaloneAccepted(proxy, *filter);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                 int index0, const btCollisionObjectWrapper* wrap1, int,
                                 int index1) override {
            // Bullet can also report points across a small gap. Only a distance of 0 or less is an
            // overlap, so an exact touch counts.
            if (point.getDistance() > 0) return 0;
            // The probe may arrive on either side, and the child index must come from the side
            // that is not the probe.
            const bool probeFirst = wrap0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* hit = probeFirst ? wrap1 : wrap0;
            Collider* c = ColliderOfShape(hit->getCollisionObject(), hit->getCollisionShape(),
                                          probeFirst ? index1 : index0);
            // A collider can produce several points, so the search keeps it from being listed
            // twice.
            if (c && Accepts(*c, *filter) && std::ranges::find(found, c) == found.end()) found.push_back(c);
            return 0;
        }
    } gather;
    gather.filter = &filter;
    gather.probe = &probe;
    m_bullet->world.contactTest(&probe, gather);
    return std::move(gather.found);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, const QueryFilter& filter) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected as well. These early returns come
    // before Synchronize and leave pending changes waiting.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    Synchronize();
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * maxDistance);

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const QueryFilter* filter = nullptr;
        Collider* hit = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return StandaloneAccepted(proxy, *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // For a compound shape Bullet passes the child index in m_triangleIndex. Without shape
            // info, -1 still resolves for a standalone collider or a body with a single collider.
            const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(result.m_collisionObject, index);
            // Returning the unchanged fraction keeps a rejected hit from shortening the ray. If a
            // filtered trigger lies at 0.2 and a wall at 0.5, the wall is still found.
            if (!c || !Accepts(*c, *filter)) return m_closestHitFraction;
            hit = c;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } nearest(from, to);
    // needsCollision and addSingleResult dereference this pointer, so it must be set before
    // rayTest.
    nearest.filter = &filter;
    m_bullet->world.rayTest(from, to, nearest);
    if (!nearest.hasHit() || !nearest.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
    // The ray was built from the unit direction, so the fraction scales directly to distance: 0.25
    // of 1000 is 250, whatever the length of the direction passed in.
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.collider = nearest.hit;
    hit.rigidbody = nearest.hit->attachedRigidbody();
    return hit;
}

}  // namespace engine
