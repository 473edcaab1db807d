#include "engine/core/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Bitwise, so a value that only flips the sign of a zero still counts as new
// (the cache must give exactly what a fresh composition would).
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Transform* Transform::parentTransform() const {
    const GameObject* parent = m_owner.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(p, m_localPosition)) return;
    m_localPosition = p;
    WorldChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    const glm::quat normalized = glm::normalize(r);
    if (SameBits(normalized, m_localRotation)) return;
    m_localRotation = normalized;
    WorldChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, m_localScale)) return;
    m_localScale = s;
    WorldChanged();
}

void Transform::WorldChanged() {
    // A stale transform's descendants are stale already.
    if (m_stale) return;
    m_stale = true;
    ++m_worldVersion;
    for (GameObject* child : m_owner.children()) child->transform().WorldChanged();
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

// Composes exactly as an uncached walk up the chain would, so cached and
// fresh values agree to the bit.
void Transform::Refresh() const {
    if (!m_stale) return;
    if (const Transform* parent = parentTransform()) {
        parent->Refresh();
        const glm::mat4& parentWorld = parent->m_world;
        m_world = parentWorld * localMatrix();
        m_worldPosition = glm::vec3(parentWorld * glm::vec4(m_localPosition, 1.0f));
        m_worldRotation = parent->m_worldRotation * m_localRotation;
    } else {
        m_world = localMatrix();
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
    }
    m_stale = false;
}

glm::mat4 Transform::localToWorldMatrix() const {
    Refresh();
    return m_world;
}

glm::vec3 Transform::position() const {
    Refresh();
    return m_worldPosition;
}

glm::quat Transform::rotation() const {
    Refresh();
    return m_worldRotation;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = parentTransform();
    SetLocalPosition(parent ? glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(world, 1.0f))
                            : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = parentTransform();
    SetLocalRotation(parent ? glm::inverse(parent->rotation()) * world : world);
}

}  // namespace engine
