#pragma once
// What one frame draws, gathered from the enabled components: the main
// camera's matrices, the sun and the environment, the mesh draws (opaque in
// enabling order, blended ones far to near), the blob shadows and the frame's
// billboards (far to near). Every renderer, with or without a GPU, builds the
// same SceneFrame, so headless runs walk the scene exactly like windowed ones.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"
#include "engine/render/DrawLists.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/window/Letterbox.h"

namespace engine {

struct MeshDraw {
    const Mesh* mesh = nullptr;
    SubMesh range;
    Material material;
    glm::mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, metres
};

// A soft shadow lying on the ground: a round blob of `radius`, or, when
// halfSize is set, a rectangle of those half extents (x across, y along
// `along`) whose edges fade over `softness` metres.
struct ShadowDraw {
    glm::vec3 center{0.0f};  // on the ground
    float radius = 0.0f;
    float opacity = 0.0f;
    glm::vec2 halfSize{0.0f};
    glm::vec2 along{0.0f, 1.0f};  // unit direction of the rectangle's length on the ground (x, z)
    float softness = 0.0f;
};

struct PointLightDraw {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};  // colour × intensity
    float range = 0.0f;
};

struct SceneFrame {
    // The window pixels the 3D scene is drawn into: the main camera's view
    // rectangle (CameraViewRect: its rect within the letterboxed game view),
    // or the whole letterboxed view when there is no camera.
    PixelRect viewport;
    bool hasCamera = false;  // a main camera with a view rectangle that has pixels
    bool orthographic = false;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};

    Environment environment;
    bool hasSun = false;
    glm::vec3 sunDirection{0, 1, 0};  // from the surface towards the sun
    glm::vec3 sunColor{0.0f};         // colour × intensity
    // The enabled point lights nearest to the camera, at most kMaxPointLights.
    std::vector<PointLightDraw> pointLights;

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<ShadowDraw> shadows;
    std::vector<Billboard> billboards;

    // Rebuilds from the current components and draw lists for a window of
    // that size (vectors keep their capacity from frame to frame).
    void Collect(int windowWidth, int windowHeight, const DrawLists& lists);
    // Only the view: viewport, camera and matrices (the first part of
    // Collect; the draws are left as they are). A renderer that draws nothing
    // still records what the camera would show through this.
    void CollectView(int windowWidth, int windowHeight);

  private:
    void CollectPointLights();
};

}  // namespace engine
