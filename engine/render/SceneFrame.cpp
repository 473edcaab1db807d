/*
 * Gathers what a renderer needs for one frame into flat lists: camera matrices, light, mesh draws,
 * shadows and billboards. Collect calls CollectView first, because the distances used for sorting
 * need cameraPosition, and nothing past the sun is gathered without a camera. It then walks the
 * lists of enabled components, skips what would not show, and sorts meshes and billboards by
 * distance. Renderer::RenderFrame calls CollectView alone when its renderer gathers nothing.
 */
#include "engine/render/SceneFrame.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Without a usable camera the early returns leave the matrices and camera vectors at their former
// values, so readers must check hasCamera first.
void SceneFrame::CollectView(int windowWidth, int windowHeight) {
    viewport = LetterboxRect(windowWidth, windowHeight);
    Camera* camera = Camera::main();
    hasCamera = false;
    orthographic = false;
    if (!camera) return;
    const PixelRect cameraView = CameraViewRect(*camera, windowWidth, windowHeight);
    // An empty rectangle is turned away here, before its height divides the aspect.
    if (cameraView.width <= 0 || cameraView.height <= 0) return;
    viewport = cameraView;
    hasCamera = true;
    orthographic = camera->orthographic;
    const Transform& eye = camera->transform();
    view = ViewMatrix(eye);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    projection = ProjectionMatrix(*camera, aspect);
    viewProjection = projection * view;
    cameraPosition = eye.position();
    cameraRight = eye.right();
    cameraUp = eye.up();
}

void SceneFrame::Collect(int windowWidth, int windowHeight, const DrawLists& lists) {
    CollectView(windowWidth, windowHeight);
    opaque.clear();
    transparent.clear();
    shadows.clear();
    billboards.clear();
    environment = RenderSettings::current();

    hasSun = false;
    if (Light* light = Light::sun()) {
        hasSun = true;
        // Negated because the light shines along forward: this vector points from the scene
        // towards the sun.
        sunDirection = -glm::normalize(light->transform().forward());
        sunColor = light->color * light->intensity;
    }

    if (!hasCamera) return;
    CollectPointLights();

    for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        if (!renderer->mesh || renderer->mesh->indices.empty()) continue;
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        // Measured to the model's origin, the matrix's fourth column. Sub-meshes share this one
        // distance, so the stable sorts keep their order within a mesh.
        const float distance = glm::distance(glm::vec3(model[3]), cameraPosition);
        for (std::size_t i = 0; i < renderer->mesh->subMeshCount(); ++i) {
            const SubMesh range = renderer->mesh->subMesh(i);
            if (range.indexCount == 0) continue;
            const Material& material = renderer->materialFor(i);
            if (material.color.a <= 0.0f) continue;
            MeshDraw draw{renderer->mesh.get(), range, material, model, distance};
            (material.transparent() ? transparent : opaque).push_back(draw);
        }
    }
    // Opaque surfaces near to far, so the depth test rejects hidden pixels
    // before they are shaded; blended ones far to near, so they mix in order.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    for (BlobShadow* shadow : BlobShadow::enabledShadows()) {
        const glm::vec3 position = shadow->transform().position();
        const float height = std::max(position.y - shadow->groundHeight, 0.0f);
        // With groundHeight 0 and fadeHeight 2, an object at y = 1 has fade 0.5: a radius of 0.12
        // grows by a quarter to 0.15 and an opacity of 0.45 halves to 0.225. A fadeHeight of 0 or
        // less turns fading off.
        const float fade = shadow->fadeHeight > 0.0f ? 1.0f - height / shadow->fadeHeight : 1.0f;
        if (fade <= 0.0f || shadow->radius <= 0.0f) continue;
        shadows.push_back({{position.x, shadow->groundHeight, position.z},
                           shadow->radius * (1.0f + 0.5f * (1.0f - fade)),
                           shadow->opacity * fade});
    }

    for (GroundShadow* shadow : GroundShadow::enabledShadows()) {
        if (shadow->size.x <= 0.0f || shadow->size.y <= 0.0f || shadow->opacity <= 0.0f) continue;
        const Transform& t = shadow->transform();
        const glm::mat4 world = t.localToWorldMatrix();
        // The lengths of the world matrix's x and z columns are the object's scale along those
        // axes.
        const glm::vec3 scale{glm::length(glm::vec3(world[0])), 1.0f, glm::length(glm::vec3(world[2]))};
        glm::vec3 forward = t.forward();
        glm::vec2 along{forward.x, forward.z};
        // Facing straight up or down leaves almost nothing of forward on the ground, and
        // normalizing that would divide by about zero, so +z stands in.
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec2(0.0f, 1.0f);
        // A quarter turn on the ground: along (0, 1) gives across (1, 0), the x axis of an
        // unturned object.
        const glm::vec2 across{along.y, -along.x};
        const glm::vec2 offset = shadow->offset * glm::vec2(scale.x, scale.z);
        const glm::vec3 position = t.position();
        const glm::vec2 middle = glm::vec2(position.x, position.z) + across * offset.x + along * offset.y;
        ShadowDraw draw;
        draw.center = {middle.x, shadow->groundHeight, middle.y};
        draw.opacity = shadow->opacity;
        draw.halfSize = 0.5f * shadow->size * glm::vec2(scale.x, scale.z);
        draw.along = along;
        draw.softness = shadow->softness;
        shadows.push_back(draw);
    }

    billboards = lists.billboards;
    const glm::vec3 from = cameraPosition;
    std::stable_sort(billboards.begin(), billboards.end(), [&from](const Billboard& a, const Billboard& b) {
        return glm::distance(a.center, from) > glm::distance(b.center, from);
    });
}

void SceneFrame::CollectPointLights() {
    pointLights.clear();
    for (Light* light : Light::enabledLights()) {
        if (light->kind != LightKind::Point || light->range <= 0.0f || light->intensity <= 0.0f) continue;
        pointLights.push_back({light->transform().position(), light->color * light->intensity, light->range});
    }
    // With kMaxPointLights or fewer, all are kept in enabling order; sorting serves just to choose
    // the nearest.
    if (pointLights.size() <= static_cast<std::size_t>(kMaxPointLights)) return;
    const glm::vec3 from = cameraPosition;
    // Stable, so lights at equal distance keep their enabling order and the choice between them
    // does not flicker from frame to frame.
    std::stable_sort(pointLights.begin(), pointLights.end(),
                     [&from](const PointLightDraw& a, const PointLightDraw& b) {
                         return glm::distance(a.position, from) < glm::distance(b.position, from);
                     });
    pointLights.resize(static_cast<std::size_t>(kMaxPointLights));
}

}  // namespace engine
