#pragma once
// What a camera shows: a world position, a world rotation (looking along +z,
// +y up) and its lens: a vertical field of view in degrees for a perspective
// camera, an orthographic size (half the vertical extent, metres) for an
// orthographic one. Virtual cameras produce poses; the camera brain blends
// between them and applies the result.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

// Position and both lens values interpolate linearly, rotation along the
// shortest arc; weight 0 gives `from`, 1 gives `to`.
CameraPose Interpolate(const CameraPose& from, const CameraPose& to, float weight);

// The rotation whose forward (+z) points along `direction`, with its up as
// close to `up` as possible. A zero direction gives the identity; a direction
// parallel to `up` keeps the world z axis as the reference for "up".
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
