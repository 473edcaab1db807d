#pragma once
// Triangle meshes in memory: vertices with position, normal and texture
// coordinate, a shared index list, and sub-meshes (index ranges) that each
// take one material slot of a MeshRenderer.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of
// the surface, the side that is drawn. Units: metres. A mesh is immutable once
// shared; renderers cache GPU copies by id(), so make a new Mesh rather than
// editing one that is in use.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
  public:
    Mesh();

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Empty means one sub-mesh covering every index.
    std::vector<SubMesh> subMeshes;

    // A number unique to this mesh object for the whole run.
    std::uint64_t id() const { return m_id; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t index) const;

    // Index ranges: starts a sub-mesh at the current end of the index list.
    void BeginSubMesh();
    // Appends a vertex and returns its index.
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles (a, b, c) and (a, c, d).
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Appends another mesh's geometry as one new sub-mesh.
    void Append(const Mesh& other);

    // Recomputes every normal as the area-weighted average of the faces
    // around the same position (vertices split for texture seams still share
    // one normal), for shapes that are deformed after they are built.
    void RecomputeSmoothNormals();

  private:
    std::uint64_t m_id;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
