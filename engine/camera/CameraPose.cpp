/*
 * Pose arithmetic for the cameras: mixing two poses, and building a rotation from a viewing
 * direction.
 */
#include "engine/camera/CameraPose.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

// The weight is not clamped here, so callers must keep it within 0..1 to stay between the two
// poses.
CameraPose Interpolate(const CameraPose& from, const CameraPose& to, float weight) {
    CameraPose out;
    out.position = glm::mix(from.position, to.position, weight);
    out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
    out.orthographicSize = from.orthographicSize + (to.orthographicSize - from.orthographicSize) * weight;
    return out;
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = direction / length;
    glm::vec3 reference = up;
    // Looking straight up, (0, 1, 0), with the default up switches the reference to z, giving
    // right (-1, 0, 0) and true up (0, 0, 1). The next test covers a direction that is itself
    // along z.
    if (glm::length(glm::cross(reference, forward)) < 1e-6f) reference = glm::vec3(0, 0, 1);
    if (glm::length(glm::cross(reference, forward)) < 1e-6f) reference = glm::vec3(0, 1, 0);
    // Columns: right, up, forward (right = up × forward keeps +x to the right
    // of a camera looking along +z with +y up).
    const glm::vec3 right = glm::normalize(glm::cross(reference, forward));
    // Needs no normalising: forward and right are perpendicular unit vectors.
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace engine
