/*
 * Keeps enabled mesh renderers and blob shadows in two lists for SceneFrame::Collect, and picks
 * the material for a sub-mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}
std::vector<BlobShadow*>& Shadows() {
    static std::vector<BlobShadow*> list;
    return list;
}
}  // namespace

const Material& MeshRenderer::materialFor(std::size_t subMesh) const {
    // Static because it is returned by reference and must outlive the call.
    static const Material kDefault;
    if (materials.empty()) return kDefault;
    // With 2 materials, sub-mesh 5 gives min(5, 1) = 1. The empty case must return first, as
    // size() - 1 would wrap around.
    return materials[std::min(subMesh, materials.size() - 1)];
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Renderers();
}
void MeshRenderer::OnEnable() {
    Renderers().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(Renderers(), this);
}

const std::vector<BlobShadow*>& BlobShadow::enabledShadows() {
    return Shadows();
}
void BlobShadow::OnEnable() {
    Shadows().push_back(this);
}
void BlobShadow::OnDisable() {
    std::erase(Shadows(), this);
}

}  // namespace engine
