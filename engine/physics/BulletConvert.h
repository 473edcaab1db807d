#pragma once
#include <algorithm>
#include <cmath>
// Conversions between glm and Bullet values, and pose helpers shared by the
// physics sources. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Absolute scale of an object in world space (lengths of its matrix axes).
inline glm::vec3 LossyScale(const Transform& transform) {
    const glm::mat4 m = transform.localToWorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// True when a shape built at scale `built` no longer fits `now`. The scale
// read from a rotated world matrix wobbles in its last bits from step to
// step; only a real change (beyond one part in 10^5) rebuilds the shape.
inline bool ScaleChanged(const glm::vec3& built, const glm::vec3& now) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(now[i] - built[i]) > 1e-5f * std::max(std::abs(built[i]), 1e-6f)) return true;
    return false;
}

// World pose of a shape: the object's pose, shifted by the centre offset
// (given in the object's local axes and units).
inline btTransform ShapePose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& center,
                             const glm::vec3& scale) {
    return btTransform(ToBt(rotation), ToBt(position + rotation * (center * scale)));
}

// True when the object or one of its ancestors is waiting to be destroyed.
inline bool IsGoingAway(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->isDestroying()) return true;
    return false;
}

}  // namespace engine::physics_detail
