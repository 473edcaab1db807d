#pragma once
// The Bullet world of the running game.
//
// One world per Runtime: PhysicsWorld::Current() creates it on first use and
// binds it to the current Runtime; a later Runtime gets a fresh world (so two
// runs of the same scene in one process start from the same state). The world
// steps once per fixed step, in FrameStage::AfterFixedStep (after every
// FixedUpdate), by the runtime's fixed delta time with exactly one Bullet
// substep. Each step:
//   1. takes in new, removed and changed colliders and bodies, and transforms
//      moved from outside (teleports, kinematic motion, moved static geometry;
//      objects whose Transform::worldVersion() has not moved on are skipped);
//   2. applies drag (see Rigidbody.h), then steps Bullet (forces of the step
//      act, then clear), then sweeps fast continuous-collision bodies that
//      Bullet does not sweep itself (see Rigidbody.h);
//   3. writes body poses back to their Transforms;
//   4. reads the contact manifolds and sends, outside any Bullet callback:
//      OnCollisionEnter on the first step two solid colliders touch, Stay on
//      every later step they still touch, Exit on the first step they do not;
//      OnTriggerEnter / Stay / Exit likewise for a trigger and a body's
//      collider. "Touch" means a contact point at a distance of at most
//      collisionContactOffset (solids) or 0 (triggers, so a shape whose box
//      overlaps a trigger but whose surface does not is not inside it).
//      Each notice goes to the enabled components of the collider's object and,
//      if different, of its Rigidbody's object, on both sides; objects being
//      destroyed, inactive objects and colliders that left the world get none.
//      Enter/Stay come in manifold order (stable for a given scene), then Exits.
//   Callbacks may destroy, disable or move objects; changes to the world take
//   effect at the next step or query.
// Queries see the world as of the last step, plus transforms moved since
// (they are taken in first).
// Determinism: single-threaded, fixed step, and stable insertion order give
// the same result to the bit for the same scene and inputs in one build.
// Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;
class btCollisionShape;
class btTransform;
class btVector3;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    // The world of the current Runtime (created on first use).
    static PhysicsWorld& Current();
    // The world bound to the current Runtime, or null if none was made yet.
    static PhysicsWorld* Existing();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)

    // Seconds a body must stay under its sleep thresholds before it sleeps
    // (0 disables sleeping). Default 1 s. Each world has its own.
    float sleepDelay() const;
    void SetSleepDelay(float seconds);

    // Largest gap (m) at which two solid colliders still count as touching.
    float collisionContactOffset() const { return m_contactOffset; }
    void SetCollisionContactOffset(float metres) { m_contactOffset = metres; }

    // Colliders whose shape overlaps the sphere (real overlap, not boxes), in
    // the world's stable order, each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         const QueryFilter& filter = {});
    // The nearest hit along the ray within maxDistance (direction need not be unit).
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = 1000.0f, const QueryFilter& filter = {});

    // One physics step of `seconds`. The runtime calls it each fixed step; tests
    // and tools may call it directly.
    void Step(double seconds);
    std::uint64_t stepCount() const { return m_stepCount; }

    // Colliders and bodies in the simulation (for tests and tools).
    std::size_t colliderCount() const { return m_colliders.size(); }
    std::size_t rigidbodyCount() const { return m_rigidbodies.size(); }
    // Bullet objects in the simulation.
    int bulletObjectCount() const;
    btDiscreteDynamicsWorld& bullet();

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct ContactPair;
    struct PendingNotice;

    PhysicsWorld();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void MarkStructureDirty() { m_structureDirty = true; }

    void Synchronize();
    void ResolveStructure();
    Rigidbody* FindOwner(Collider& collider) const;
    void PlaceCollider(Collider& collider, Rigidbody* owner);
    void Unplace(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void SetBodyShape(Rigidbody& body, btCollisionShape* shape);
    void UpdateBodyMass(Rigidbody& body);
    void SyncBodyPose(Rigidbody& body);
    void SyncStandalonePose(Collider& collider);
    void WakeBodiesWithin(const btVector3& min, const btVector3& max);
    void ApplyDrag(double seconds);
    void SweepFastBody(Rigidbody& body, const btTransform& start);
    void WriteBack();
    void CollectContacts();
    void DispatchNotices();
    void ForgetPairsOf(const Collider& collider);

    std::unique_ptr<Bullet> m_bullet;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_contactOffset = 0.002f;
    std::vector<Rigidbody*> m_rigidbodies;  // registration order
    std::vector<Collider*> m_colliders;     // registration order
    bool m_structureDirty = false;
    std::vector<ContactPair> m_pairs;  // touching pairs as of the last step
    std::vector<PendingNotice> m_notices;
    std::uint64_t m_stepCount = 0;
};

}  // namespace engine
