#pragma once
// A rigid body as a component: the object it sits on moves under physics.
//
// The body joins the current PhysicsWorld when enabled and active in the
// hierarchy and leaves it when disabled, deactivated or destroyed (keeping its
// velocities for when it comes back). Its shape is the compound of the
// non-trigger colliders on its object and on descendants that have no nearer
// Rigidbody; with none it still falls but touches nothing.
//
// Pose: after each step the world pose of the body is written to the object's
// Transform (world position and rotation). Moving the Transform from outside
// teleports the body at the next step (velocity kept). A kinematic body is not
// moved by physics: it follows its Transform each step and pushes dynamic
// bodies out of its way. The body's origin is the object's origin (the centre
// of mass is not shifted).
//
// Forces: AddForce with ForceMode::Force or Acceleration acts during the next
// physics step only and is then cleared, so a force F on a body of mass m
// changes its velocity by exactly F·dt/m once. Impulse and VelocityChange change
// the velocity at once (readable before the next step). Forces on a kinematic
// body or one out of the world are ignored. Adding a force wakes the body.
//
// Drag: at the start of every step the linear velocity is multiplied by
// 1 / (1 + drag·dt) and the angular velocity by 1 / (1 + angularDrag·dt);
// Bullet's own damping is not used.
//
// Sleep: a body whose linear and angular speeds stay under the sleep
// thresholds for the world's sleep delay falls asleep (stops moving and costs
// nothing) until touched, pushed or woken. Contacts it had keep reporting Stay.
//
// Continuous collision: with CollisionDetection::Continuous, a body that moves
// more than the motion threshold in one step is swept, so a fast thin object
// cannot pass through thin geometry between two steps. A body whose shape is
// one collider at its origin uses Bullet's scheme: a sphere of the swept radius
// about the origin is swept along the motion, and the body stops where it
// would first meet a surface. A body of several colliders has each shape swept
// by the world after the step and, on a hit, is put back where it first
// touched, no longer moving into that surface. The threshold defaults to
// 1 cm; the radius, unless set, is 0.8 of the shape's smallest half extent
// (1.6 cm for a 4 cm thick bag), so the body lands barely sunk in.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

// Axes the solver may not move or turn the body about (bit flags).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class CollisionDetection { Discrete, Continuous };

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float kilograms);  // clamped to at least 1e-6 kg
    float drag() const { return m_drag; }
    void SetDrag(float drag);  // per second, not negative
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);  // wakes the body
    glm::vec3 angularVelocity() const;            // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point also turns the body (torque about its origin).
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // World pose of the body (the object's pose once the body has joined).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body and its object at once, keeping velocities.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);

    void Sleep();  // stops the body (velocities zeroed) until woken or touched
    void WakeUp();
    bool IsSleeping() const;
    float sleepThreshold() const { return m_sleepLinear; }
    float angularSleepThreshold() const { return m_sleepAngular; }
    // Speeds (m/s, rad/s) under which the body may fall asleep. Defaults 0.1 and 0.15.
    void SetSleepThreshold(float linear, float angular);

    CollisionDetection collisionDetection() const { return m_collisionDetection; }
    void SetCollisionDetection(CollisionDetection mode);
    float ccdMotionThreshold() const { return m_ccdMotionThreshold; }
    float ccdSweptSphereRadius() const;  // the radius in use
    // A radius of 0 or less picks it from the shape (see above).
    void SetContinuousParameters(float motionThreshold, float sweptSphereRadius = 0.0f);

    // The colliders that form the body's shape, in compound order (empty while out of the world).
    const std::vector<Collider*>& colliders() const { return m_colliders; }
    bool isInWorld() const { return m_world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplySettings();  // pushes the damping, sleep, axis and CCD settings to the Bullet body

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_sleepLinear = 0.1f;
    float m_sleepAngular = 0.15f;
    CollisionDetection m_collisionDetection = CollisionDetection::Discrete;
    float m_ccdMotionThreshold = 0.01f;
    float m_ccdSweptRadius = 0.0f;  // 0: from the shape
    glm::vec3 m_velocity{0.0f};     // kept while out of the world
    glm::vec3 m_angularVelocity{0.0f};

    // Bookkeeping of the world (PhysicsWorld.cpp).
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btRigidBody> m_body;
    std::vector<Collider*> m_colliders;
    bool m_compoundDirty = true;
    glm::vec3 m_syncedPosition{0.0f};  // object pose as of the last exchange with Bullet
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's worldVersion() after the last pose was written back; a
    // sleeping body whose transform is still there needs no new write.
    std::uint32_t m_writtenVersion = 0;
    bool m_written = false;
    glm::vec3 m_velocityBeforeStep{0.0f};
    glm::vec3 m_pendingAcceleration{0.0f};  // ForceMode::Acceleration, next step only
    glm::vec3 m_pendingAngularAcceleration{0.0f};
};

}  // namespace engine
