#pragma once
// View and projection for the engine's axes: a camera looks along its
// transform's +z with +y up and +x to the right of the screen. The view
// space keeps those axes (left-handed), and the projection maps it to GL clip
// space (x right, y up, depth -1 near .. 1 far).
//
// Screen points are window pixels with the origin at the bottom-left corner
// (as touches, canvases and PixelRect have them). A camera maps the world
// into its view rectangle (CameraViewRect), so the picking helpers below go
// through that rectangle, not the whole window. Pure functions of their
// arguments, except the overloads without a window size, which read Screen.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/window/Letterbox.h"

namespace engine {

class Camera;
class Transform;

// World to view: the inverse of the transform's position and rotation (its
// scale is ignored).
glm::mat4 ViewMatrix(const Transform& transform);
// Vertical field of view in degrees; aspect = width / height.
glm::mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// A box `size` metres from the centre to the top edge (half the vertical
// extent), size × aspect to the side edges.
glm::mat4 OrthographicMatrix(float size, float aspect, float nearPlane, float farPlane);
// The camera's own lens: perspective or orthographic.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

// The window pixels a camera draws into: its rect (fractions of the window,
// edges rounded to whole pixels) within the letterboxed game view. An edge
// that rounds to within one pixel of the view's edge is put on it, so a
// centred crop of the reference ratio gives LetterboxRect exactly, as the
// default rect does. Empty when they do not overlap or the window is empty.
PixelRect CameraViewRect(const glm::vec4& rect, int windowWidth, int windowHeight);
PixelRect CameraViewRect(const Camera& camera, int windowWidth, int windowHeight);
PixelRect CameraViewRect(const Camera& camera);  // for the current Screen size

// A world point through view-projection: x and y in -1..1 across the view
// (x right, y up), z the GL depth; w <= 0 (behind the camera) gives a point
// with behind = true.
struct ProjectedPoint {
    glm::vec3 ndc{0.0f};
    bool behind = false;
};
ProjectedPoint Project(const glm::mat4& viewProjection, const glm::vec3& world);

// A half-line from a point on the near plane, direction of unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// Where a world point shows: `pixel` in window pixels, `depth` the GL depth
// (-1 near .. 1 far), `behind` for a point behind the camera, `inView` for a
// point in front of it that falls inside the camera's view rectangle.
struct ScreenPoint {
    glm::vec2 pixel{0.0f};
    float depth = 0.0f;
    bool behind = false;
    bool inView = false;
};

// The ray through a window pixel, across the camera's view rectangle: a
// perspective camera's rays fan out from its eye, an orthographic camera's
// run parallel to its forward. A camera with an empty view rectangle gives
// its forward ray from its position.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, int windowWidth, int windowHeight);
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint);
ScreenPoint WorldToScreenPoint(const Camera& camera, const glm::vec3& world, int windowWidth,
                               int windowHeight);
ScreenPoint WorldToScreenPoint(const Camera& camera, const glm::vec3& world);

}  // namespace engine
