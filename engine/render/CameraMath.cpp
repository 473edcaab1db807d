/*
 * Turns a camera's transform and lens into matrices, and maps points between window pixels and the
 * world. Both directions start from the camera's view rectangle in pixels, take the aspect from it
 * and share one view-projection, so a point in front of the camera that lands on a pixel lies on
 * the ray through that pixel. The short overloads only fill in the camera's rect or the current
 * Screen size and pass on to the full ones.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Edges are rounded rather than widths, so two rects that share an edge meet without a gap: 0.5 of
// 1001 pixels is 500.5, which gives 501 as the right edge of one and the left edge of the other.
int RoundedEdge(float fraction, int size) {
    return static_cast<int>(std::lround(static_cast<double>(fraction) * size));
}

// Needs a rectangle with some height; callers return early on an empty one before they get here.
float Aspect(const PixelRect& v) {
    return static_cast<float>(v.width) / static_cast<float>(v.height);
}

glm::mat4 ViewProjection(const Camera& camera, const PixelRect& v) {
    return ProjectionMatrix(camera, Aspect(v)) * ViewMatrix(camera.transform());
}

}  // namespace

glm::mat4 ViewMatrix(const Transform& transform) {
    const glm::mat4 rotation = glm::mat4_cast(transform.rotation());
    glm::mat4 world = rotation;
    // glm matrices are indexed by column, and the fourth column holds the translation.
    world[3] = glm::vec4(transform.position(), 1.0f);
    return glm::inverse(world);
}

glm::mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 OrthographicMatrix(float size, float aspect, float nearPlane, float farPlane) {
    // With size 5 and aspect 2 the box runs from -10 to 10 across and from -5 to 5 up.
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearPlane, farPlane);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    if (camera.orthographic)
        return OrthographicMatrix(camera.orthographicSize, aspect, camera.nearClipPlane, camera.farClipPlane);
    return ProjectionMatrix(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

PixelRect CameraViewRect(const glm::vec4& rect, int windowWidth, int windowHeight) {
    const PixelRect view = LetterboxRect(windowWidth, windowHeight);
    if (view.width <= 0 || view.height <= 0) return {};
    // Not-a-number fractions count as no area.
    if (!(rect.z > 0.0f) || !(rect.w > 0.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y)) return {};
    // An edge within a pixel of the view's edge lies on it: a rect worked out
    // in floats for the view's own ratio (a fitter's crop) then covers the
    // letterboxed view exactly, whatever the view's whole-pixel rounding.
    const auto edge = [](int at, int viewEdge) { return std::abs(at - viewEdge) <= 1 ? viewEdge : at; };
    const int viewRight = view.x + view.width, viewTop = view.y + view.height;
    // With a view of {100, 0, 800, 600} in a 1000 x 600 window, the rect (0, 0, 0.5, 1) has its
    // left edge at 0, pulled in to 100, and its right edge at 500, giving {100, 0, 400, 600}.
    const int left = std::max(edge(RoundedEdge(rect.x, windowWidth), view.x), view.x);
    const int bottom = std::max(edge(RoundedEdge(rect.y, windowHeight), view.y), view.y);
    const int right = std::min(edge(RoundedEdge(rect.x + rect.z, windowWidth), viewRight), viewRight);
    const int top = std::min(edge(RoundedEdge(rect.y + rect.w, windowHeight), viewTop), viewTop);
    // A rect lying wholly in a bar ends up with its edges crossed after the clamping, which means
    // no overlap.
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

PixelRect CameraViewRect(const Camera& camera, int windowWidth, int windowHeight) {
    return CameraViewRect(camera.rect, windowWidth, windowHeight);
}

PixelRect CameraViewRect(const Camera& camera) {
    return CameraViewRect(camera, Screen::width(), Screen::height());
}

ProjectedPoint Project(const glm::mat4& viewProjection, const glm::vec3& world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Dividing by -w rather than w keeps a point behind the camera on its own side: clip x = 2
    // with w = -4 gives 0.5, not a mirrored -0.5. A w of exactly zero is replaced by 1 to avoid
    // the division.
    if (clip.w <= 0.0f) return {glm::vec3(clip) / (clip.w == 0.0f ? 1.0f : -clip.w), true};
    return {glm::vec3(clip) / clip.w, false};
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, int windowWidth, int windowHeight) {
    const Transform& eye = camera.transform();
    const PixelRect v = CameraViewRect(camera, windowWidth, windowHeight);
    if (v.width <= 0 || v.height <= 0) return {eye.position(), glm::normalize(eye.forward())};
    // Pixels to -1..1 across the view rectangle: with x = 100 and width 800, pixel 500 gives 2 *
    // 400 / 800 - 1 = 0, the middle.
    const glm::vec2 ndc{
        2.0f * (screenPoint.x - static_cast<float>(v.x)) / static_cast<float>(v.width) - 1.0f,
        2.0f * (screenPoint.y - static_cast<float>(v.y)) / static_cast<float>(v.height) - 1.0f};
    const glm::mat4 inverse = glm::inverse(ViewProjection(camera, v));
    // The same pixel is taken back to the world at the near and the far depth; the line between
    // the two is the ray, for either lens.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // A perspective inverse leaves w different from 1, so both points need this division before
    // they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint) {
    return ScreenPointToRay(camera, screenPoint, Screen::width(), Screen::height());
}

ScreenPoint WorldToScreenPoint(const Camera& camera, const glm::vec3& world, int windowWidth,
                               int windowHeight) {
    const PixelRect v = CameraViewRect(camera, windowWidth, windowHeight);
    ScreenPoint out;
    if (v.width <= 0 || v.height <= 0) return out;
    const ProjectedPoint p = Project(ViewProjection(camera, v), world);
    // The reverse of the mapping in ScreenPointToRay: 0 lands in the middle of the rectangle, -1
    // and 1 on its edges.
    out.pixel = {static_cast<float>(v.x) + (p.ndc.x + 1.0f) * 0.5f * static_cast<float>(v.width),
                 static_cast<float>(v.y) + (p.ndc.y + 1.0f) * 0.5f * static_cast<float>(v.height)};
    out.depth = p.ndc.z;
    // Behind the camera's plane, for either lens (an orthographic projection
    // keeps w = 1, so its clip w cannot tell).
    out.behind = p.behind || (ViewMatrix(camera.transform()) * glm::vec4(world, 1.0f)).z <= 0.0f;
    out.inView = !p.behind && std::abs(p.ndc.x) <= 1.0f && std::abs(p.ndc.y) <= 1.0f;
    return out;
}

ScreenPoint WorldToScreenPoint(const Camera& camera, const glm::vec3& world) {
    return WorldToScreenPoint(camera, world, Screen::width(), Screen::height());
}

}  // namespace engine
