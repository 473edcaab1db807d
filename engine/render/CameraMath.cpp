#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

glm::mat4 ViewMatrix(const Transform& transform) {
    const glm::mat4 rotation = glm::mat4_cast(transform.rotation());
    glm::mat4 world = rotation;
    world[3] = glm::vec4(transform.position(), 1.0f);
    return glm::inverse(world);
}

glm::mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    return ProjectionMatrix(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

ProjectedPoint Project(const glm::mat4& viewProjection, const glm::vec3& world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return {glm::vec3(clip) / (clip.w == 0.0f ? 1.0f : -clip.w), true};
    return {glm::vec3(clip) / clip.w, false};
}

}  // namespace engine
