#pragma once
// Private to PhysicsWorld.cpp, PhysicsWorldContacts.cpp and PhysicsWorldQueries.cpp.
//
// What the three parts of the world share: the Bullet objects behind a world,
// the record of a touching pair and of a notice waiting to be sent, and how a
// Bullet object leads back to its component.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace physics_detail {

// What a Bullet object's user pointer names.
constexpr int kBodyObject = 1;      // a Rigidbody
constexpr int kColliderObject = 2;  // a static or trigger Collider

// Tells the predictive contacts of continuous collision (made before the
// motion, with stale distances) apart from the real ones, and puts bodies to
// sleep after this world's own delay (Bullet's is one value for the whole
// process).
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool IsPredictive(const btPersistentManifold* manifold) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == manifold) return true;
        return false;
    }
    btScalar sleepDelay = 1;  // seconds; 0 never sleeps

  protected:
    void updateActivationState(btScalar timeStep) override;

  private:
    bool WantsSleeping(const btRigidBody& body) const;
};

// Keeps apart what the collision filter groups keep apart, and a body's
// trigger from its own body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The collider a manifold point belongs to on one side. `index` is the
// compound child index for bodies.
inline Collider* ColliderAt(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto& children = static_cast<Rigidbody*>(object->getUserPointer())->colliders();
    if (children.size() == 1) return children.front();
    if (index >= 0 && static_cast<std::size_t>(index) < children.size())
        return children[static_cast<std::size_t>(index)];
    return nullptr;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision
// algorithms, written through at construction (about 4 MB of every process's
// memory). A cornhole scene has a few dozen touching pairs at most; pairs
// beyond the pools are allocated from the heap as usual.
inline btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace physics_detail

struct PhysicsWorld::Bullet {
    physics_detail::PairFilter filter;
    btDefaultCollisionConfiguration config{physics_detail::SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct PhysicsWorld::ContactPair {
    Ref<Collider> a;  // the collider with the lower instance id
    Ref<Collider> b;
    ObjectId idA, idB;
    bool trigger = false;
    std::vector<ContactPoint> points;  // seen from a
    glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's
    glm::vec3 impulse{0.0f};           // applied to a
    bool Same(const ContactPair& o) const { return idA == o.idA && idB == o.idB && trigger == o.trigger; }
};

struct PhysicsWorld::PendingNotice {
    enum class Kind { Enter, Stay, Exit } kind;
    ContactPair pair;
};

}  // namespace engine
