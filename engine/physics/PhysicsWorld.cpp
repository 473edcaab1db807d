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
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::IsGoingAway;
using physics_detail::LossyScale;
using physics_detail::ScaleChanged;
using physics_detail::ShapePose;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// What a Bullet object's user pointer names.
constexpr int kBodyObject = 1;      // a Rigidbody
constexpr int kColliderObject = 2;  // a static or trigger Collider

constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupStatic = 1 << 1;
constexpr int kGroupKinematic = 1 << 2;
constexpr int kGroupTrigger = 1 << 4;
constexpr int kMaskDynamic = -1;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

float g_sleepDelay = 1.0f;

Rigidbody* BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == kColliderObject)
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    return nullptr;
}

bool IdLess(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// Tells the predictive contacts of continuous collision (made before the
// motion, with stale distances) apart from the real ones.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool IsPredictive(const btPersistentManifold* manifold) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == manifold) return true;
        return false;
    }
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Rigidbody* b0 = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Rigidbody* b1 = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !b0 || b0 != b1;
    }
};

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

struct PhysicsWorld::Bullet {
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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
    gContactAddedCallback = &SmoothMeshEdges;
    gDeactivationTime = g_sleepDelay;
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

float PhysicsWorld::sleepDelay() {
    return g_sleepDelay;
}

void PhysicsWorld::SetSleepDelay(float seconds) {
    g_sleepDelay = std::max(seconds, 0.0f);
    gDeactivationTime = g_sleepDelay;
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
    for (Collider* c : m_colliders)
        if (c->m_shape && ScaleChanged(c->m_shapeScale, LossyScale(c->transform()))) {
            c->m_shapeDirty = true;
            m_structureDirty = true;
        }
    if (m_structureDirty) ResolveStructure();
    for (Rigidbody* rb : m_rigidbodies) {
        if (rb->m_compoundDirty) RebuildBody(*rb);
        SyncBodyPose(*rb);
    }
    for (Collider* c : m_colliders)
        if (c->m_placement == Collider::Placement::Static || c->m_placement == Collider::Placement::Trigger)
            SyncStandalonePose(*c);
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
    if (c.m_isTrigger && owner) object->setActivationState(DISABLE_DEACTIVATION);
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
    c.m_object = std::move(object);
}

void PhysicsWorld::Unplace(Collider& c) {
    using Placement = Collider::Placement;
    if (c.m_object) {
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
    c.m_object->setWorldTransform(ShapePose(position, rotation, c.m_center, c.m_shapeScale));
    m_bullet->world.updateSingleAabb(c.m_object.get());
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
        const btTransform& pose = rb->m_body->getWorldTransform();
        Transform& t = rb->transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        rb->m_syncedPosition = t.position();
        rb->m_syncedRotation = t.rotation();
    }
}

namespace {
// The collider a manifold point belongs to on one side. `index` is the
// compound child index for bodies.
Collider* ColliderAt(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto& children = static_cast<Rigidbody*>(object->getUserPointer())->colliders();
    if (children.size() == 1) return children.front();
    if (index >= 0 && static_cast<std::size_t>(index) < children.size())
        return children[static_cast<std::size_t>(index)];
    return nullptr;
}

// Velocity of the body a collider moves with, as of the start of the step.
glm::vec3 StepStartVelocity(const Collider& c,
                            const std::vector<std::pair<const Rigidbody*, glm::vec3>>& table) {
    const Rigidbody* rb = c.attachedRigidbody();
    if (!rb) return glm::vec3(0.0f);
    for (const auto& [body, v] : table)
        if (body == rb) return v;
    return glm::vec3(0.0f);
}
}  // namespace

void PhysicsWorld::CollectContacts() {
    std::vector<std::pair<const Rigidbody*, glm::vec3>> velocities;
    velocities.reserve(m_rigidbodies.size());
    for (const Rigidbody* rb : m_rigidbodies) velocities.emplace_back(rb, rb->m_velocityBeforeStep);

    std::vector<ContactPair> current;
    btCollisionDispatcher& dispatcher = m_bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0 || m_bullet->world.IsPredictive(manifold)) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->m_placement == Collider::Placement::Trigger ||
                                 c1->m_placement == Collider::Placement::Trigger;
            if (point.getDistance() > (trigger ? 0.0f : m_contactOffset)) continue;
            const bool swap = IdLess(c1->instanceId(), c0->instanceId());
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            ContactPair key;
            key.idA = a->instanceId();
            key.idB = b->instanceId();
            key.trigger = trigger;
            auto it = std::ranges::find_if(current, [&](const ContactPair& p) { return p.Same(key); });
            if (it == current.end()) {
                key.a = a;
                key.b = b;
                key.relativeVelocity = StepStartVelocity(*a, velocities) - StepStartVelocity(*b, velocities);
                current.push_back(std::move(key));
                it = current.end() - 1;
            }
            // Bullet's normal points from body1 toward body0.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            const glm::vec3 mid =
                (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            it->points.push_back(ContactPoint{mid, normal, point.getDistance(), a, b});
            if (!trigger) it->impulse += normal * point.getAppliedImpulse();
        }
    }

    m_notices.clear();
    for (const ContactPair& pair : current) {
        const bool had = std::ranges::any_of(m_pairs, [&](const ContactPair& p) { return p.Same(pair); });
        m_notices.push_back(
            PendingNotice{had ? PendingNotice::Kind::Stay : PendingNotice::Kind::Enter, pair});
    }
    for (ContactPair& old : m_pairs) {
        if (std::ranges::any_of(current, [&](const ContactPair& p) { return p.Same(old); })) continue;
        old.points.clear();
        old.impulse = glm::vec3(0.0f);
        m_notices.push_back(PendingNotice{PendingNotice::Kind::Exit, std::move(old)});
    }
    m_pairs = std::move(current);
}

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
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* object : objects) {
        if (!object) continue;
        // Index loop: handlers may add components.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            if (component->isDestroying() || !component->isActiveAndEnabled() || IsGoingAway(*object))
                continue;
            fn(*component);
        }
    }
}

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
    const std::vector<PendingNotice> notices = std::exchange(m_notices, {});
    using Kind = PendingNotice::Kind;
    for (const PendingNotice& notice : notices) {
        const ContactPair& pair = notice.pair;
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        // A collider that left the world (or was destroyed) since the step hears nothing more.
        if (!a || !b || a->m_world != this || b->m_world != this) continue;
        for (int side = 0; side < 2; ++side) {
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

// ---- queries -------------------------------------------------------------------

namespace {
bool Accepts(const Collider& c, const QueryFilter& filter) {
    if (!filter.includeTriggers && c.isTrigger()) return false;
    return filter.tag.empty() || c.gameObject().CompareTag(filter.tag);
}

// The collider behind a query result: a standalone object's own collider, or
// the body child whose shape was hit.
Collider* ColliderOfShape(const btCollisionObject* object, const btCollisionShape* shape, int index) {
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
    return object->getUserIndex() == kBodyObject;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   const QueryFilter& filter) {
    Synchronize();
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Gather : btCollisionWorld::ContactResultCallback {
        const QueryFilter* filter;
        const btCollisionObject* probe;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return StandaloneAccepted(proxy, *filter);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                 int index0, const btCollisionObjectWrapper* wrap1, int,
                                 int index1) override {
            if (point.getDistance() > 0) return 0;
            const bool probeFirst = wrap0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* hit = probeFirst ? wrap1 : wrap0;
            Collider* c = ColliderOfShape(hit->getCollisionObject(), hit->getCollisionShape(),
                                          probeFirst ? index1 : index0);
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
            const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(result.m_collisionObject, index);
            if (!c || !Accepts(*c, *filter)) return m_closestHitFraction;
            hit = c;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } nearest(from, to);
    nearest.filter = &filter;
    m_bullet->world.rayTest(from, to, nearest);
    if (!nearest.hasHit() || !nearest.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.collider = nearest.hit;
    hit.rigidbody = nearest.hit->attachedRigidbody();
    return hit;
}

}  // namespace engine
