#pragma once
// View and projection for the engine's axes: a camera looks along its
// transform's +z with +y up and +x to the right of the screen. The view
// space keeps those axes (left-handed), and the projection maps it to GL clip
// space (x right, y up, depth -1 near .. 1 far).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;
class Transform;

// World to view: the inverse of the transform's position and rotation (its
// scale is ignored).
glm::mat4 ViewMatrix(const Transform& transform);
// Vertical field of view in degrees; aspect = width / height.
glm::mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

// A world point through view-projection: x and y in -1..1 across the view
// (x right, y up), z the GL depth; w <= 0 (behind the camera) gives a point
// with behind = true.
struct ProjectedPoint {
    glm::vec3 ndc{0.0f};
    bool behind = false;
};
ProjectedPoint Project(const glm::mat4& viewProjection, const glm::vec3& world);

}  // namespace engine
