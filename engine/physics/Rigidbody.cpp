/*
 * Keeps a game object's rigid body settings and velocities in plain members and passes them to a
 * Bullet body whenever one exists. Setters store the value first, so it is kept when there is no
 * body; they then call ApplySettings, ask the world to update, or leave the value for the world to
 * use. Pose and velocity getters prefer the Bullet body and fall back to the Transform or the
 * stored velocity. Forces need a non-kinematic body and are dropped otherwise. Enabling joins the
 * current PhysicsWorld, and disabling or destruction leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // This runs before the members are destroyed, so the body leaves the world while m_body and
    // its shape still exist.
    if (m_world) m_world->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (m_world) m_world->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Bullet treats a mass of 0 as a static body, so zero and negative input become 1e-6.
    m_mass = std::max(kilograms, 1e-6f);
    if (m_world) m_world->UpdateBodyMass(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Nothing is pushed to the Bullet body, whose own damping ApplySettings holds at 0.
    m_drag = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (m_world) m_world->UpdateBodyMass(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Without this return, a repeated call would take the body out of its world and back in for no
    // change.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (!m_world) return;
    // Bullet keeps kinematic and dynamic bodies in different lists and filter
    // groups: the body leaves and re-enters its world.
    PhysicsWorld* world = m_world;
    world->RemoveRigidbody(*this);
    world->AddRigidbody(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    ApplySettings();
}

glm::vec3 Rigidbody::velocity() const {
    return m_body ? ToGlm(m_body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    m_velocity = velocity;
    // A kinematic body only records the value, since its motion comes from its Transform.
    if (!m_body || m_isKinematic) return;
    m_body->setLinearVelocity(ToBt(velocity));
    m_body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return m_body ? ToGlm(m_body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    m_angularVelocity = velocity;
    if (!m_body || m_isKinematic) return;
    m_body->setAngularVelocity(ToBt(velocity));
    m_body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!m_body || m_isKinematic) return;
    m_body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            m_body->applyCentralForce(ToBt(force));  // Bullet clears it after the next step
            break;
        case ForceMode::Acceleration:
            // Summed, not applied: (0, 2, 0) and then (0, 3, 0) leave (0, 5, 0) pending for the
            // next step.
            m_pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            m_body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses Bullet's axis factors, so they are applied by hand. With
            // Y frozen the factor is (1, 0, 1), and a change of (2, 3, 0) adds only (2, 0, 0).
            m_body->setLinearVelocity(m_body->getLinearVelocity() + ToBt(force) * m_body->getLinearFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!m_body || m_isKinematic) return;
    // The lever arm runs from the body's origin. An arm of (1, 0, 0) with a force of (0, 0, 10)
    // gives the torque (0, -10, 0); a force along the arm gives none.
    const glm::vec3 arm = worldPoint - position();
    AddForce(force, mode);
    AddTorque(glm::cross(arm, force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!m_body || m_isKinematic) return;
    m_body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            m_body->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            m_pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            m_body->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            m_body->setAngularVelocity(m_body->getAngularVelocity() +
                                       ToBt(torque) * m_body->getAngularFactor());
            break;
    }
}

glm::vec3 Rigidbody::position() const {
    return m_body ? ToGlm(m_body->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return m_body ? ToGlm(m_body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (!m_body) return;
    const btTransform pose(ToBt(glm::normalize(rotation)), ToBt(position));
    m_body->setWorldTransform(pose);
    if (!m_isKinematic) m_body->setInterpolationWorldTransform(pose);
    // Read back from the Transform after the write, so the pose counts as already exchanged with
    // Bullet and not as an outside move to carry over at the next step.
    m_syncedPosition = t.position();
    m_syncedRotation = t.rotation();
    m_body->activate(true);
    // Refreshes the broadphase box now; otherwise queries made before the next step would still
    // find the body at its old place.
    if (m_world) m_world->bullet().updateSingleAabb(m_body.get());
}

void Rigidbody::Sleep() {
    if (!m_body || m_isKinematic) return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->clearForces();
    m_body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (m_body && !m_isKinematic) m_body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return m_body && m_body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::SetSleepThreshold(float linear, float angular) {
    m_sleepLinear = std::max(linear, 0.0f);
    m_sleepAngular = std::max(angular, 0.0f);
    ApplySettings();
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
    m_collisionDetection = mode;
    ApplySettings();
}

void Rigidbody::SetContinuousParameters(float motionThreshold, float sweptSphereRadius) {
    // Kept above 0 because Bullet takes a motion threshold of 0 as continuous collision switched
    // off.
    m_ccdMotionThreshold = std::max(motionThreshold, 1e-4f);
    m_ccdSweptRadius = std::max(sweptSphereRadius, 0.0f);
    ApplySettings();
}

float Rigidbody::ccdSweptSphereRadius() const {
    if (m_ccdSweptRadius > 0.0f || !m_body || !m_body->getCollisionShape()) return m_ccdSweptRadius;
    btVector3 min, max;
    // The identity transform gives the box in the body's own axes, so the radius does not change
    // as the body turns. Box sides of 1, 0.1 and 0.6 have a smallest half extent of 0.05 and give
    // 0.04; very thin shapes stop at 0.001.
    m_body->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    return std::max(0.8f * std::min({half.x(), half.y(), half.z()}), 1e-3f);
}

void Rigidbody::ApplySettings() {
    if (!m_body) return;
    m_body->setDamping(0.0f, 0.0f);  // drag is ours (PhysicsWorld::ApplyDrag)
    m_body->setSleepingThresholds(m_sleepLinear, m_sleepAngular);
    using C = RigidbodyConstraints;
    // A factor of 0 removes motion on a frozen axis and 1 leaves it unchanged.
    auto free = [this](C flag) { return HasFlag(m_constraints, flag) ? 0.0f : 1.0f; };
    m_body->setLinearFactor(
        btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    m_body->setAngularFactor(
        btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    // Bullet sweeps convex body shapes; the world sweeps compound ones (PhysicsWorld::SweepFastBody).
    const bool continuous = m_collisionDetection == CollisionDetection::Continuous;
    m_body->setCcdMotionThreshold(continuous ? m_ccdMotionThreshold : 0.0f);
    m_body->setCcdSweptSphereRadius(continuous ? ccdSweptSphereRadius() : 0.0f);
}

}  // namespace engine
