/*
 * Builds small physics scenes out of named objects and turns the contact callbacks into strings a
 * test can compare. Make places an object, and Floor, Ball and Crate add colliders and bodies to
 * it. Log attaches a listener that appends to the fixture's one journal, so the notices of several
 * objects stay in the order they came. Steps then advances the runtime frame by frame.
 */
#pragma once
// A runtime with a physics world, helpers that build bodies and static
// geometry, and a component that writes down the contact notices it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physicstest {

constexpr double kStep = 1.0 / 60.0;
constexpr float kGravity = 9.81f;

// Writes "Kind:otherObjectName" for every notice and keeps the last collision.
class ContactLog : public engine::Component {
  public:
    explicit ContactLog(std::vector<std::string>& journal) : m_journal(journal) {}
    void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider& other) override { NoteTrigger("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { NoteTrigger("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { NoteTrigger("TriggerExit", other); }

    // The match is anchored at the start of the line and the colon ends the kind: with prefix "a."
    // and kind "TriggerExit" it counts "a.TriggerExit:floor" but not "b.TriggerExit:floor".
    // Listeners with equal prefixes count each other's lines, since the journal is shared.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const std::string& line : m_journal)
            if (line.rfind(m_prefix + kind + ":", 0) == 0) ++n;
        return n;
    }
    // Set it before the first contact: lines already written keep the old prefix, and Count looks
    // for the new one.
    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }

    engine::Collision lastCollision;
    engine::Collision firstEnter;
    bool sawEnter = false;

  private:
    void Note(const char* kind, const engine::Collision& c) {
        m_journal.push_back(m_prefix + kind + ":" + c.gameObject->name());
        lastCollision = c;
        // Only the first enter is kept here, while lastCollision is overwritten by every later
        // stay and exit. Until sawEnter is true, firstEnter holds just its default value.
        if (!sawEnter && std::string(kind) == "CollisionEnter") {
            firstEnter = c;
            sawEnter = true;
        }
    }
    void NoteTrigger(const char* kind, engine::Collider& other) {
        m_journal.push_back(m_prefix + kind + ":" + other.gameObject().name());
    }
    std::vector<std::string>& m_journal;
    std::string m_prefix;
};

class PhysicsTest : public ::testing::Test {
  protected:
    // Declared first so it outlives the runtime (teardown may still write).
    std::vector<std::string> journal;
    engine::Runtime runtime;

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Current(); }

    // One frame of one fixed step.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kStep);
    }

    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
    static engine::GameObject* Make(const std::string& name, const glm::vec3& position,
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
        return go;
    }

    // A static box whose top face is at y = topY.
    static engine::GameObject* Floor(float topY = 0.0f, const std::string& name = "floor") {
        // The box is 1 thick and placed by its centre: topY = 2 puts the centre at 1.5 and the top
        // face at 2.
        engine::GameObject* go = Make(name, {0.0f, topY - 0.5f, 0.0f});
        go->AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
        return go;
    }

    static engine::GameObject* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                                    float mass = 1.0f) {
        engine::GameObject* go = Make(name, position);
        go->AddComponent<engine::SphereCollider>(radius);
        go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return go;
    }

    static engine::GameObject* Crate(const std::string& name, const glm::vec3& position,
                                     const glm::vec3& size,
                                     const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        engine::GameObject* go = Make(name, position, rotation);
        go->AddComponent<engine::BoxCollider>(size);
        go->AddComponent<engine::Rigidbody>();
        return go;
    }

    // The listener starts without a prefix; give each its own when several objects are logged.
    ContactLog* Log(engine::GameObject* go) { return go->AddComponent<ContactLog>(journal); }
};

// The object must have a Rigidbody, as Ball and Crate do; Floor adds none.
inline engine::Rigidbody& Body(engine::GameObject* go) {
    return *go->GetComponent<engine::Rigidbody>();
}

}  // namespace physicstest
