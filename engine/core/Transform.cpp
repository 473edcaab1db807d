#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = m_owner.parent();
    return parent ? &parent->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* parent = parentTransform();
    return parent ? parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentTransform();
    return parent ? glm::vec3(parent->localToWorldMatrix() * glm::vec4(m_localPosition, 1.0f))
                  : m_localPosition;
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent ? parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = parentTransform();
    m_localPosition =
        parent ? glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = parentTransform();
    m_localRotation = glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
}

}  // namespace engine
