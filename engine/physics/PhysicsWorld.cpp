// The world keeps Bullet's objects in step with the components:
//  - a Rigidbody is one btRigidBody; its non-trigger colliders are the
//    children of its btCompoundShape, rebuilt in registration order whenever
//    one joins, leaves or changes. A lone collider at the body's origin is used
//    as the body's shape directly, so Bullet's continuous collision serves it;
//    bodies that stay compound are swept by SweepFastBody instead;
//  - a static collider or a trigger is a btCollisionObject of its own (a
//    trigger has no contact response and, when it belongs to a body, is
//    kinematic and follows its object);
//  - collision filter groups keep static geometry from meeting static
//    geometry or triggers, and a pair filter keeps a body's trigger from
//    meeting its own body.
// Structural changes (components joining, leaving, changing shape or owner)
// only mark the world; Synchronize() applies them before the next step or
// query, so nothing in Bullet changes while a notice is being delivered.
// This file holds the world itself (creation, membership, synchronisation and
// the step); contact notices are in PhysicsWorldContacts.cpp and queries in
// PhysicsWorldQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::DynamicsWorld;
using physics_detail::kBodyObject;
using physics_detail::kColliderObject;
using physics_detail::LossyScale;
using physics_detail::ScaleChanged;
using physics_detail::ShapePose;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupStatic = 1 << 1;
constexpr int kGroupKinematic = 1 << 2;
constexpr int kGroupTrigger = 1 << 4;
constexpr int kMaskDynamic = -1;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

Rigidbody* BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == kColliderObject)
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    return nullptr;
}

// Smooths contacts against the shared edges of triangle meshes. Only touches
// the contact point being added.
bool SmoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                     int /*index0*/, const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    return true;
}

struct Binding {
    std::unique_ptr<PhysicsWorld> world;
    std::weak_ptr<int> runtimeAlive;  // expires with the Runtime's stage events
    Subscription step;
};

Binding& TheBinding() {
    static Binding binding;
    return binding;
}

}  // namespace

bool physics_detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const Rigidbody* b0 = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Rigidbody* b1 = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !b0 || b0 != b1;
}

// ---- the world of the current runtime ----------------------------------------

PhysicsWorld* PhysicsWorld::Existing() {
    Binding& binding = TheBinding();
    if (binding.world && binding.runtimeAlive.expired()) {
        binding.step = Subscription();
        binding.world.reset();
    }
    return binding.world.get();
}

PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* world = Existing()) return *world;
    Binding& binding = TheBinding();
    binding.world.reset(new PhysicsWorld());
    auto alive = std::make_shared<int>(0);
    binding.runtimeAlive = alive;
    PhysicsWorld* world = binding.world.get();
    Runtime& runtime = Runtime::Current();
    binding.step = runtime.stage(FrameStage::AfterFixedStep).Subscribe([world, alive] {
        (void)alive;  // held by the stage: expires when the Runtime goes
        world->Step(Runtime::Current().timeState().fixedDeltaTime);
    });
    return *world;
}

PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<Bullet>()) {
    DynamicsWorld& world = m_bullet->world;
    world.setGravity(ToBt(m_gravity));
    world.getPairCache()->setOverlapFilterCallback(&m_bullet->filter);
    // Bounds are refreshed for awake objects only: sleeping ones do not move,
    // and the world refreshes a static collider's bounds itself when it moves.
    world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = &SmoothMeshEdges;  // the same function for every world
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : m_colliders) {
        Unplace(*c);
        c->m_world = nullptr;
        c->m_body = nullptr;
    }
    for (Rigidbody* rb : m_rigidbodies) {
        if (rb->m_body) m_bullet->world.removeRigidBody(rb->m_body.get());
        rb->m_body.reset();
        rb->m_compound.reset();
        rb->m_colliders.clear();
        rb->m_world = nullptr;
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    m_gravity = gravity;
    m_bullet->world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : m_rigidbodies) UpdateBodyMass(*rb);
}

float PhysicsWorld::sleepDelay() const {
    return m_bullet->world.sleepDelay;
}

void PhysicsWorld::SetSleepDelay(float seconds) {
    m_bullet->world.sleepDelay = std::max(seconds, 0.0f);
}

// As Bullet's own, with this world's delay in place of the process-wide one.
bool DynamicsWorld::WantsSleeping(const btRigidBody& body) const {
    const int state = body.getActivationState();
    if (state == DISABLE_DEACTIVATION || gDisableDeactivation || sleepDelay == btScalar(0)) return false;
    if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) return true;
    return body.getDeactivationTime() > sleepDelay;
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body) continue;
        body->updateDeactivation(timeStep);
        if (WantsSleeping(*body)) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

int PhysicsWorld::bulletObjectCount() const {
    return m_bullet->world.getNumCollisionObjects();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return m_bullet->world;
}

// ---- membership --------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_world) return;
    collider.m_world = this;
    m_colliders.push_back(&collider);
    m_structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_world != this) return;
    Unplace(collider);
    ForgetPairsOf(collider);
    std::erase(m_colliders, &collider);
    collider.m_world = nullptr;
    collider.m_body = nullptr;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.m_world) return;
    rb.m_world = this;
    m_rigidbodies.push_back(&rb);
    rb.m_compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, nullptr, rb.m_compound.get(),
                                                  btVector3(1, 1, 1));
    rb.m_body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rb.m_body;
    body.setUserPointer(&rb);
    body.setUserIndex(kBodyObject);
    const Transform& t = rb.transform();
    rb.m_syncedPosition = t.position();
    rb.m_syncedRotation = t.rotation();
    const btTransform pose(ToBt(rb.m_syncedRotation), ToBt(rb.m_syncedPosition));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    rb.ApplySettings();
    RebuildBody(rb);
    if (!rb.m_isKinematic) {
        body.setLinearVelocity(ToBt(rb.m_velocity));
        body.setAngularVelocity(ToBt(rb.m_angularVelocity));
    }
    if (rb.m_isKinematic)
        m_bullet->world.addRigidBody(&body, kGroupKinematic, kMaskKinematic);
    else
        m_bullet->world.addRigidBody(&body, kGroupDynamic, kMaskDynamic);
    m_structureDirty = true;  // colliders on and under the object move into the body
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.m_world != this) return;
    if (rb.m_body) {
        rb.m_velocity = ToGlm(rb.m_body->getLinearVelocity());
        rb.m_angularVelocity = ToGlm(rb.m_body->getAngularVelocity());
        m_bullet->world.removeRigidBody(rb.m_body.get());
    }
    // Its colliders find a new owner (or become static) at the next synchronisation.
    for (Collider* c : m_colliders) {
        if (c->m_body != &rb) continue;
        Unplace(*c);
        c->m_body = nullptr;
    }
    rb.m_colliders.clear();
    rb.m_body.reset();
    rb.m_compound.reset();
    rb.m_pendingAcceleration = glm::vec3(0.0f);
    rb.m_pendingAngularAcceleration = glm::vec3(0.0f);
    std::erase(m_rigidbodies, &rb);
    rb.m_world = nullptr;
    m_structureDirty = true;
}

// ---- synchronisation -----------------------------------------------------------

void PhysicsWorld::Synchronize() {
    // Only colliders whose transform may have moved since the last look are
    // checked: static geometry that stands still costs nothing per step.
    std::vector<Collider*> moved;
    for (Collider* c : m_colliders) {
        const Transform& t = c->transform();
        if (c->m_seen && c->m_seenVersion == t.worldVersion()) continue;
        moved.push_back(c);
        if (c->m_shape && ScaleChanged(c->m_shapeScale, LossyScale(t))) {
            c->m_shapeDirty = true;
            m_structureDirty = true;
        }
    }
    if (m_structureDirty) ResolveStructure();
    for (Rigidbody* rb : m_rigidbodies) {
        if (rb->m_compoundDirty) RebuildBody(*rb);
        SyncBodyPose(*rb);
    }
    for (Collider* c : moved) {
        if (c->m_world != this) continue;  // left while the structure was resolved
        if (c->m_placement == Collider::Placement::Static || c->m_placement == Collider::Placement::Trigger)
            SyncStandalonePose(*c);
        // Read after any pose sync, so the version is the one of the pose seen.
        (void)c->transform().localToWorldMatrix();
        c->m_seenVersion = c->transform().worldVersion();
        c->m_seen = true;
    }
}

Rigidbody* PhysicsWorld::FindOwner(Collider& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->m_world == this) return rb;
    return nullptr;
}

void PhysicsWorld::ResolveStructure() {
    using Placement = Collider::Placement;
    m_structureDirty = false;
    for (Collider* c : m_colliders) {
        Rigidbody* owner = FindOwner(*c);
        Placement want = c->m_isTrigger ? Placement::Trigger
                         : owner        ? Placement::BodyChild
                                        : Placement::Static;
        const glm::vec3 scale = LossyScale(c->transform());
        const bool shapeStale = c->m_shapeDirty || !c->m_shape || ScaleChanged(c->m_shapeScale, scale);
        if (want == Placement::BodyChild && !c->canBeDynamic()) want = Placement::None;
        if (want == c->m_placement && owner == c->m_body && !shapeStale) continue;
        Unplace(*c);
        c->m_body = owner;
        if (shapeStale) {
            c->m_shape = c->CreateShape(scale);
            c->m_shapeScale = scale;
            c->m_shapeDirty = false;
        }
        if (want == Placement::None && owner)
            Log::Error("Collider on " + c->gameObject().name() + " cannot move with a body; it is ignored");
        if (!c->m_shape) {
            if (want != Placement::None)
                Log::Warning("Collider on " + c->gameObject().name() + " has no shape");
            continue;
        }
        if (want != Placement::None) PlaceCollider(*c, owner);
        c->m_placement = want;
        if (want == Placement::BodyChild) owner->m_compoundDirty = true;
    }
}

void PhysicsWorld::PlaceCollider(Collider& c, Rigidbody* owner) {
    if (!c.m_isTrigger && owner) return;  // a child of the body's compound: RebuildBody places it
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.m_shape.get());
    const Transform& t = c.transform();
    c.m_syncedPosition = t.position();
    c.m_syncedRotation = t.rotation();
    object->setWorldTransform(ShapePose(c.m_syncedPosition, c.m_syncedRotation, c.m_center, c.m_shapeScale));
    int flags = 0;
    if (c.m_isTrigger)
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    else
        flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.m_shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object->setCollisionFlags(flags);
    // A body's trigger follows its body and stays awake; everything else here
    // stands still and sleeps, so resting bodies are not tested against it.
    if (c.m_isTrigger && owner)
        object->setActivationState(DISABLE_DEACTIVATION);
    else
        object->forceActivationState(ISLAND_SLEEPING);
    object->setFriction(c.m_material.friction);
    object->setRestitution(c.m_material.bounciness);
    object->setRollingFriction(c.m_material.rollingFriction);
    object->setSpinningFriction(c.m_material.spinningFriction);
    object->setUserPointer(&c);
    object->setUserIndex(kColliderObject);
    if (c.m_isTrigger)
        m_bullet->world.addCollisionObject(object.get(), kGroupTrigger, kMaskTrigger);
    else
        m_bullet->world.addCollisionObject(object.get(), kGroupStatic, kMaskStatic);
    if (!owner) {
        btVector3 min, max;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
        WakeBodiesWithin(min, max);
    }
    c.m_object = std::move(object);
}

void PhysicsWorld::WakeBodiesWithin(const btVector3& min, const btVector3& max) {
    for (Rigidbody* rb : m_rigidbodies) {
        if (!rb->m_body || rb->m_isKinematic || rb->m_body->isActive()) continue;
        btVector3 bodyMin, bodyMax;
        rb->m_body->getAabb(bodyMin, bodyMax);
        if (TestAabbAgainstAabb2(min, max, bodyMin, bodyMax)) rb->m_body->activate(true);
    }
}

void PhysicsWorld::Unplace(Collider& c) {
    using Placement = Collider::Placement;
    if (c.m_object) {
        // A sleeping body resting on it must find out that it is gone.
        if (!c.m_body) {
            btVector3 min, max;
            c.m_object->getCollisionShape()->getAabb(c.m_object->getWorldTransform(), min, max);
            WakeBodiesWithin(min, max);
        }
        m_bullet->world.removeCollisionObject(c.m_object.get());
        c.m_object.reset();
    }
    if (c.m_placement == Placement::BodyChild && c.m_body) {
        Rigidbody& rb = *c.m_body;
        // The compound must never point at a shape its collider is about to free.
        if (rb.m_compound && c.m_shape) rb.m_compound->removeChildShape(c.m_shape.get());
        if (rb.m_body && rb.m_body->getCollisionShape() == c.m_shape.get())
            SetBodyShape(rb, rb.m_compound.get());
        std::erase(rb.m_colliders, &c);
        rb.m_compoundDirty = true;
    }
    c.m_placement = Placement::None;
}

void PhysicsWorld::SetBodyShape(Rigidbody& rb, btCollisionShape* shape) {
    btRigidBody& body = *rb.m_body;
    if (body.getCollisionShape() == shape) return;
    body.setCollisionShape(shape);
    // Collision algorithms belong to a pair of shape types: start the pairs afresh.
    if (body.getBroadphaseHandle())
        m_bullet->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            body.getBroadphaseHandle(), m_bullet->world.getDispatcher());
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    rb.m_compoundDirty = false;
    if (!rb.m_compound || !rb.m_body) return;
    btCompoundShape& compound = *rb.m_compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    rb.m_colliders.clear();
    for (Collider* c : m_colliders)
        if (c->m_placement == Collider::Placement::BodyChild && c->m_body == &rb && c->m_shape)
            rb.m_colliders.push_back(c);
    const Transform& bodyTransform = rb.transform();
    const glm::vec3 bodyPosition = bodyTransform.position();
    const glm::quat toBody = glm::inverse(bodyTransform.rotation());
    for (Collider* c : rb.m_colliders) {
        const Transform& t = c->transform();
        const glm::quat rotation = toBody * t.rotation();
        const glm::vec3 position = toBody * (t.position() - bodyPosition);
        compound.addChildShape(ShapePose(position, rotation, c->m_center, c->m_shapeScale), c->m_shape.get());
    }
    btRigidBody& body = *rb.m_body;
    // A lone collider placed at the body's origin is the body's shape itself:
    // Bullet's continuous collision (and its exact inertia) only serve convex shapes.
    btCollisionShape* shape = rb.m_compound.get();
    if (compound.getNumChildShapes() == 1) {
        const btTransform& local = compound.getChildTransform(0);
        if (local.getOrigin().length2() < 1e-12f &&
            local.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f)
            shape = compound.getChildShape(0);
    }
    SetBodyShape(rb, shape);
    const PhysicMaterial material =
        rb.m_colliders.empty() ? PhysicMaterial{} : rb.m_colliders.front()->m_material;
    body.setFriction(material.friction);
    body.setRestitution(material.bounciness);
    body.setRollingFriction(material.rollingFriction);
    body.setSpinningFriction(material.spinningFriction);
    UpdateBodyMass(rb);
    rb.ApplySettings();                          // the swept radius follows the shape
    if (!rb.m_isKinematic) body.activate(true);  // a changed shape may no longer rest
    if (body.getBroadphaseHandle()) m_bullet->world.updateSingleAabb(&body);
}

namespace {
// Inertia about the body's origin: each child gets a share of the mass by
// volume, its own inertia turned into body axes, plus the parallel-axis term.
btVector3 BodyInertia(float mass, const btCompoundShape& compound, const std::vector<float>& volumes) {
    const int count = compound.getNumChildShapes();
    if (count == 0) return btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
    float total = 0.0f;
    for (float v : volumes) total += v;
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const float share =
            total > 0.0f ? volumes[static_cast<std::size_t>(i)] / total : 1.0f / static_cast<float>(count);
        const float m = mass * share;
        btVector3 local;
        compound.getChildShape(i)->calculateLocalInertia(m, local);
        const btTransform& pose = compound.getChildTransform(i);
        const btMatrix3x3& r = pose.getBasis();
        const btVector3& d = pose.getOrigin();
        for (int axis = 0; axis < 3; ++axis) {
            btScalar sum = 0;
            for (int k = 0; k < 3; ++k) sum += r[axis][k] * r[axis][k] * local[k];
            inertia[axis] += sum;
        }
        inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                 d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
}
}  // namespace

void PhysicsWorld::UpdateBodyMass(Rigidbody& rb) {
    if (!rb.m_body) return;
    btRigidBody& body = *rb.m_body;
    if (rb.m_isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        std::vector<float> volumes;
        for (Collider* c : rb.m_colliders) volumes.push_back(c->Volume(c->m_shapeScale));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.m_mass, BodyInertia(rb.m_mass, *rb.m_compound, volumes));
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.m_useGravity && !rb.m_isKinematic ? ToBt(m_gravity) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
}

void PhysicsWorld::SyncBodyPose(Rigidbody& rb) {
    if (!rb.m_body) return;
    const Transform& t = rb.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    if (position == rb.m_syncedPosition && rotation == rb.m_syncedRotation) return;
    // Moved from outside: a teleport, or the motion of a kinematic body (Bullet
    // derives its velocity from the previous pose).
    btRigidBody& body = *rb.m_body;
    const btTransform pose(ToBt(rotation), ToBt(position));
    body.setWorldTransform(pose);
    if (!rb.m_isKinematic) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    m_bullet->world.updateSingleAabb(&body);
    rb.m_syncedPosition = position;
    rb.m_syncedRotation = rotation;
}

void PhysicsWorld::SyncStandalonePose(Collider& c) {
    if (!c.m_object) return;
    const Transform& t = c.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    if (position == c.m_syncedPosition && rotation == c.m_syncedRotation) return;
    btCollisionObject& object = *c.m_object;
    // Sleeping bodies where it was or where it goes must see it move.
    const bool standsAlone = !c.m_body;
    btVector3 oldMin, oldMax;
    if (standsAlone) object.getCollisionShape()->getAabb(object.getWorldTransform(), oldMin, oldMax);
    object.setWorldTransform(ShapePose(position, rotation, c.m_center, c.m_shapeScale));
    m_bullet->world.updateSingleAabb(&object);
    if (standsAlone) {
        btVector3 newMin, newMax;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), newMin, newMax);
        oldMin.setMin(newMin);
        oldMax.setMax(newMax);
        WakeBodiesWithin(oldMin, oldMax);
    }
    c.m_syncedPosition = position;
    c.m_syncedRotation = rotation;
}

// ---- the step ------------------------------------------------------------------

void PhysicsWorld::Step(double seconds) {
    if (seconds <= 0.0) return;
    Synchronize();
    ApplyDrag(seconds);
    // Bullet's own continuous collision skips compound shapes: bodies made of
    // several colliders are swept after the step instead.
    std::vector<std::pair<Rigidbody*, btTransform>> sweepStarts;
    for (Rigidbody* rb : m_rigidbodies)
        if (rb->m_body && !rb->m_isKinematic && rb->m_collisionDetection == CollisionDetection::Continuous &&
            rb->m_body->isActive() && rb->m_body->getCollisionShape() == rb->m_compound.get())
            sweepStarts.emplace_back(rb, rb->m_body->getWorldTransform());
    m_bullet->world.stepSimulation(static_cast<btScalar>(seconds), 0);
    ++m_stepCount;
    for (const auto& [rb, start] : sweepStarts) SweepFastBody(*rb, start);
    WriteBack();
    CollectContacts();
    DispatchNotices();
}

void PhysicsWorld::ApplyDrag(double seconds) {
    const auto dt = static_cast<btScalar>(seconds);
    for (Rigidbody* rb : m_rigidbodies) {
        if (!rb->m_body) continue;
        btRigidBody& body = *rb->m_body;
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        rb->m_velocityBeforeStep = ToGlm(v);
        const glm::vec3 accel = std::exchange(rb->m_pendingAcceleration, glm::vec3(0.0f));
        const glm::vec3 angularAccel = std::exchange(rb->m_pendingAngularAcceleration, glm::vec3(0.0f));
        if (rb->m_isKinematic || !body.isActive()) continue;
        if (rb->m_drag > 0.0f) v *= 1.0f / (1.0f + rb->m_drag * dt);
        if (rb->m_angularDrag > 0.0f) w *= 1.0f / (1.0f + rb->m_angularDrag * dt);
        v += ToBt(accel) * dt * body.getLinearFactor();
        w += ToBt(angularAccel) * dt * body.getAngularFactor();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
}

namespace {
// The nearest solid surface a swept shape runs into by more than `allowed`,
// ignoring its own body and anything without contact response.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btRigidBody& body, const btVector3& from, const btVector3& to, btScalar allowedDepth)
        : ClosestConvexResultCallback(from, to), me(&body), motion(to - from), allowed(allowedDepth) {
        m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != me && object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Sliding along or settling onto a surface is the contacts' business.
        if (normal.dot(motion) >= -allowed) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btRigidBody* me;
    btVector3 motion;
    btScalar allowed;
};
}  // namespace

void PhysicsWorld::SweepFastBody(Rigidbody& rb, const btTransform& start) {
    btRigidBody& body = *rb.m_body;
    const btTransform end = body.getWorldTransform();
    const btVector3 motion = end.getOrigin() - start.getOrigin();
    const btScalar threshold = rb.m_ccdMotionThreshold;
    if (motion.length2() <= threshold * threshold || !rb.m_compound) return;
    // Each (convex) child of the body's shape is swept along the step's motion.
    btScalar first = 1;
    btVector3 normal(0, 1, 0);
    const btCompoundShape& compound = *rb.m_compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const auto* shape = static_cast<const btConvexShape*>(compound.getChildShape(i));
        const btTransform& local = compound.getChildTransform(i);
        const btTransform from = start * local;
        const btTransform to = end * local;
        SweepCallback sweep(body, from.getOrigin(), to.getOrigin(), threshold);
        m_bullet->world.convexSweepTest(shape, from, to, sweep);
        if (sweep.hasHit() && sweep.m_closestHitFraction < first) {
            first = sweep.m_closestHitFraction;
            normal = sweep.m_hitNormalWorld;
        }
    }
    if (first >= 1) return;
    // Stop where the shape met the surface, no longer moving into it (the
    // contacts of the next step take over from there).
    const btVector3 v = body.getLinearVelocity();
    if (const btScalar into = v.dot(normal); into < 0) body.setLinearVelocity(v - normal * into);
    btTransform clamped;
    clamped.setOrigin(start.getOrigin().lerp(end.getOrigin(), first));
    clamped.setRotation(start.getRotation().slerp(end.getRotation(), first));
    body.setWorldTransform(clamped);
    body.setInterpolationWorldTransform(clamped);
    m_bullet->world.updateSingleAabb(&body);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : m_rigidbodies) {
        if (!rb->m_body || rb->m_isKinematic) continue;
        Transform& t = rb->transform();
        // A sleeping body has not moved: when its transform still holds the
        // pose last written, writing it again would give the same values.
        if (!rb->m_body->isActive() && rb->m_written && rb->m_writtenVersion == t.worldVersion()) continue;
        const btTransform& pose = rb->m_body->getWorldTransform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        rb->m_syncedPosition = t.position();
        rb->m_syncedRotation = t.rotation();
        rb->m_writtenVersion = t.worldVersion();
        rb->m_written = true;
    }
}

}  // namespace engine
