#pragma once
// Draws a mesh at its GameObject's transform. Sub-mesh i uses materials[i]
// (the last material when there are fewer; a white one when there are none).
// Drawn while enabled and active in the hierarchy.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr shape, Material material) : mesh(std::move(shape)), materials{material} {}

    MeshPtr mesh;
    std::vector<Material> materials;

    const Material& materialFor(std::size_t subMesh) const;

    // The renderers being drawn, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    void OnEnable() override;
    void OnDisable() override;
};

// A soft dark disc on the ground under its object: `radius` metres, darkest
// at the middle, fading as the object rises above `groundHeight` (world y)
// until it vanishes at `fadeHeight` above it.
class BlobShadow : public Component {
  public:
    float radius = 0.12f;
    float opacity = 0.45f;
    float groundHeight = 0.0f;
    float fadeHeight = 2.0f;

    static const std::vector<BlobShadow*>& enabledShadows();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
