/*
 * Finds the drawable meshes of an object tree, fits a camera around them and passes picture
 * requests to the installed renderer. Framing and the exported mesh walk share one recursive
 * filter, so a picture is fitted to the same meshes a renderer using that walk visits. New
 * textures go through RenderToImage to RenderPicture and then into the current TextureStore;
 * redraws go through RenderInto instead. The one piece of shared state is the installed renderer
 * pointer, so Install must come before a request can yield a picture.
 */
#include "engine/render/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// Not owned; null means no renderer is installed, and the free functions below check for that
// before using it.
SnapshotRenderer* g_snapshotRenderer = nullptr;

// Visits an object's own renderers before its children's. An inactive or dying child cuts off its
// whole subtree, while the object passed in is not tested itself.
void ForEachMesh(const GameObject& object, const auto& visit) {
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (renderer && renderer->enabled() && !renderer->isDestroying() && renderer->mesh) visit(*renderer);
    }
    for (const GameObject* child : object.children())
        if (child->activeSelf() && !child->isDestroying()) ForEachMesh(*child, visit);
}
}  // namespace

void ForEachSnapshotMesh(const GameObject& root, const std::function<void(const MeshRenderer&)>& visit) {
    ForEachMesh(root, visit);
}

SnapshotView SnapshotView::Framing(const GameObject& root, const glm::vec3& direction, float margin,
                                   float fieldOfView) {
    std::vector<glm::vec3> points;
    ForEachMesh(root, [&points](const MeshRenderer& renderer) {
        const glm::mat4 model = renderer.transform().localToWorldMatrix();
        for (const MeshVertex& vertex : renderer.mesh->vertices)
            points.push_back(glm::vec3(model * glm::vec4(vertex.position, 1.0f)));
    });
    SnapshotView view;
    view.fieldOfView = fieldOfView;
    // Without points the extents below would keep their sentinel values, so return early; the
    // caller's field of view is still kept.
    if (points.empty()) return view;

    // The camera's axes for that direction.
    const glm::vec3 forward = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    // Within about 8 degrees of vertical the cross product with world up shrinks towards zero and
    // could not be normalized reliably, so Z takes over as up.
    view.up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(view.up, forward));
    const glm::vec3 up = glm::cross(forward, right);

    // Centre across the view on the middle of the points' extent seen along
    // the direction.
    glm::vec3 low(std::numeric_limits<float>::max());
    // lowest() rather than min(), which for float is the smallest positive value and would lose
    // negative extents.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : points) {
        // Coordinates along the camera's axes, so the box is aligned to the view and not to the
        // world.
        const glm::vec3 local{glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward)};
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    const glm::vec3 middle = (low + high) * 0.5f;
    view.target = right * middle.x + up * middle.y + forward * middle.z;

    // Back off until every point lies inside the square picture less the
    // margin: a point at (x, y) across and z along the view from the target
    // needs |x|, |y| <= (distance + z) * tan(half angle).
    const float slope =
        std::tan(glm::radians(fieldOfView) * 0.5f) * (1.0f - 2.0f * std::clamp(margin, 0.0f, 0.45f));
    float distance = 0.0f;
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - view.target;
        const float across = std::max(std::abs(glm::dot(d, right)), std::abs(glm::dot(d, up)));
        // Points nearer the camera have a negative forward part and push it further back. With the
        // default 30 degrees and 0.08 margin the slope is about 0.225, so a point 1 m across and
        // 0.5 m in front of the target needs about 4.94 m.
        distance = std::max(distance, across / slope - glm::dot(d, forward));
    }
    // The floor keeps the near and far planes apart for a model that is flat along the view.
    const float depth = std::max(high.z - low.z, 0.001f);
    distance = std::max(distance, depth);
    view.eye = view.target - forward * distance;
    view.nearClipPlane = std::max(distance - depth, 0.01f);
    view.farClipPlane = distance + depth;
    return view;
}

SnapshotRenderer* SnapshotRenderer::Current() {
    return g_snapshotRenderer;
}

void SnapshotRenderer::Install(SnapshotRenderer* renderer) {
    g_snapshotRenderer = renderer;
}

void SnapshotRenderer::RenderInto(const GameObject& root, const SnapshotRequest& request, TextureId texture) {
    const Image image = RenderPicture(root, request);
    if (!image.empty()) TextureStore::Current().Update(texture, image);
}

Image RenderToImage(const GameObject& root, const SnapshotRequest& request) {
    SnapshotRenderer* renderer = SnapshotRenderer::Current();
    if (!renderer || request.width <= 0 || request.height <= 0) return {};
    return renderer->RenderPicture(root, request);
}

TextureId RenderToTexture(const GameObject& root, const SnapshotRequest& request) {
    const Image image = RenderToImage(root, request);
    return image.empty() ? 0 : TextureStore::Current().Create(image);
}

bool RenderIntoTexture(const GameObject& root, const SnapshotRequest& request, TextureId texture) {
    SnapshotRenderer* renderer = SnapshotRenderer::Current();
    if (!renderer || request.width <= 0 || request.height <= 0 || texture == 0) return false;
    const TextureStore& store = TextureStore::Current();
    // A texture that is not live reports size 0, and the request's size is positive here, so this
    // comparison rejects it too.
    if (store.width(texture) != request.width || store.height(texture) != request.height) return false;
    renderer->RenderInto(root, request, texture);
    return true;
}

}  // namespace engine
