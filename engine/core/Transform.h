#pragma once
// Position, rotation and scale of a GameObject, local to its parent.
// World values are composed through the parent chain and cached: each
// transform keeps its world matrix, position and rotation until it or an
// ancestor changes. A change marks the transform and all of its descendants
// stale (a stale transform's descendants are always stale too, so marking
// stops at the first one already stale); the next read rebuilds the cache
// from the parent's. Re-parenting marks the moved object (GameObject calls
// WorldChanged). worldVersion() moves on whenever the world pose may have
// changed since it was last read, so a system can skip objects that stood
// still. Units: metres, radians via quaternions. Main thread only.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves / turns the object so its world value is the one given.
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    GameObject& gameObject() const { return m_owner; }

    // Marks this transform and its descendants stale (their world values
    // changed without a local one: the object was re-parented).
    void WorldChanged();
    // Differs from an earlier reading whenever the world pose may have
    // changed since then (a change seen by a read moves it on at least once).
    std::uint32_t worldVersion() const { return m_worldVersion; }

  private:
    const Transform* parentTransform() const;
    void Refresh() const;

    GameObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    // The cache of world values, valid while m_stale is false.
    mutable bool m_stale = true;
    mutable glm::mat4 m_world{1.0f};
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t m_worldVersion = 0;
};

}  // namespace engine
