#pragma once
// Plain values shared by the physics components, the world and its queries.
// Units: metres, kilograms, seconds; world axes +x right, +y up, +z forward.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// How Rigidbody::AddForce / AddTorque read their vector.
enum class ForceMode {
    Force,           // newtons (N·m for torque), acts during the next physics step only
    Acceleration,    // m/s² (rad/s²), mass ignored, acts during the next physics step only
    Impulse,         // N·s, changes the velocity at once by J / m
    VelocityChange,  // m/s, changes the velocity at once, mass ignored
};

// Surface of a collider. Bullet combines two touching surfaces by multiplying
// their friction (and their bounciness), so two surfaces of 0.6 slide like 0.36
// and a contact bounces only when both sides are bouncy.
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;        // restitution, 0 (dead) to 1 (elastic)
    float rollingFriction = 0.0f;   // slows rolling of round shapes
    float spinningFriction = 0.0f;  // slows spinning about the contact normal
};

// Axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// One point of a contact, seen from the collider that receives the notice.
struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit normal pointing from the other collider toward this one
    float separation = 0.0f;  // signed distance between the surfaces; negative when they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter / Stay / Exit receive. Pointers are valid during the
// call only; keep a Ref<> to hold on to an object.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body (null for static geometry)
    GameObject* gameObject = nullptr;    // the other collider's object
    Collider* thisCollider = nullptr;    // the receiving side's collider
    std::vector<ContactPoint> contacts;  // empty on exit
    // This side's velocity minus the other side's, taken at the start of the
    // physics step that produced the notice: for an impact, the closing velocity.
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};  // total impulse the solver applied to this side in that step (N·s)
};

// What Raycast returns on a hit.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for static geometry
};

// Narrows a query. Objects carry no layers here; the tag is the filter.
struct QueryFilter {
    std::string tag;              // only colliders whose object has this tag; empty: any
    bool includeTriggers = true;  // trigger colliders take part in queries unless excluded
};

}  // namespace engine
