#pragma once
// Collision shapes as components.
//
// A collider joins the current PhysicsWorld when it is enabled and active in the
// hierarchy, and leaves it when disabled, deactivated or destroyed (contacts it
// had end without exit notices). Where it lives in the world:
//   - under a Rigidbody (on the body's object or on a descendant): one child of
//     the body's compound shape, placed by its pose relative to the body's object
//     at the time it joined (or the shape last changed);
//   - with no Rigidbody above it: static geometry, following its object when the
//     object is moved;
//   - a trigger (isTrigger): a volume of its own that follows its object, reports
//     OnTriggerEnter/Stay/Exit for overlaps with bodies and never pushes anything.
//     Triggers ignore static geometry, other triggers and their own body.
// Static colliders and triggers with no body sleep in Bullet: a resting body is
// not tested against them (its contacts stay as they were when it fell asleep)
// until something wakes it. Moving, adding or removing one wakes the bodies
// sleeping within its bounds.
// Sizes are in the object's local units and are multiplied by its world scale.
// A body's surface (friction, bounciness) is the material of its first collider.
// Change a collider's owner by re-parenting it while disabled, then enabling it.
// Main thread only.
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);

    const PhysicMaterial& material() const { return m_material; }
    void SetMaterial(const PhysicMaterial& material);

    // Offset of the shape from the object's origin, in the object's local axes.
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    // The body this collider moves with (a trigger's too), or null for static
    // geometry. Valid while the collider is in the world.
    Rigidbody* attachedRigidbody() const { return m_body; }
    // True while the collider takes part in the simulation.
    bool isInWorld() const { return m_world != nullptr; }

    // The world-space box around the shape at the object's current pose.
    Bounds bounds();
    // The Bullet shape in use (null until the collider has joined a world).
    const btCollisionShape* bulletShape() const { return m_shape.get(); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();

    // The Bullet shape for these settings at the given world scale (absolute
    // values). Return null when the settings describe no usable shape.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Volume at the given scale, used to share a body's mass among its colliders.
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Whether the shape may move with a dynamic body (triangle meshes may not).
    virtual bool canBeDynamic() const { return true; }
    // Call after changing anything CreateShape reads.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum class Placement { None, Static, Trigger, BodyChild };

    bool m_isTrigger = false;
    PhysicMaterial m_material;
    glm::vec3 m_center{0.0f};

    // Bookkeeping of the world (PhysicsWorld.cpp).
    PhysicsWorld* m_world = nullptr;
    Placement m_placement = Placement::None;
    Rigidbody* m_body = nullptr;
    std::unique_ptr<btCollisionShape> m_shape;
    glm::vec3 m_shapeScale{0.0f};
    bool m_shapeDirty = true;
    std::unique_ptr<btCollisionObject> m_object;  // Static and Trigger placements
    glm::vec3 m_syncedPosition{0.0f};             // object pose last pushed to Bullet
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's worldVersion() when the world last read it; a collider
    // whose transform has not moved on since is not looked at again.
    std::uint32_t m_seenVersion = 0;
    bool m_seen = false;
};

// A box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
  public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f)) : m_size(size) {}
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& size);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

  private:
    glm::vec3 m_size;
};

// A sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f) : m_radius(radius) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

  private:
    float m_radius;
};

// A capsule along one local axis; `height` is the full length including both
// caps (a height below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Direction direction = Direction::Y)
        : m_radius(radius), m_height(height), m_direction(direction) {}
    float radius() const { return m_radius; }
    float height() const { return m_height; }
    Direction direction() const { return m_direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(Direction direction);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

  private:
    float m_radius;
    float m_height;
    Direction m_direction;
};

}  // namespace engine
