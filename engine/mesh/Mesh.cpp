/*
 * Builds indexed triangle lists and keeps the sub-mesh ranges in step with them. Until a range
 * exists, new triangles just extend the index list; after BeginSubMesh, AddTriangle and AddQuad
 * also grow the last range. Code that writes to the indices directly, as Append does, has to
 * update the count itself.
 */
#include "engine/mesh/Mesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

namespace engine {

namespace {
std::uint64_t g_nextMeshId = 0;
}  // namespace

Mesh::Mesh() : m_id(++g_nextMeshId) {}

// With no ranges the index is ignored; otherwise one out of range makes at() throw.
SubMesh Mesh::subMesh(std::size_t index) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes.at(index);
}

void Mesh::BeginSubMesh() {
    const auto start = static_cast<std::uint32_t>(indices.size());
    // The implicit whole-mesh range must be written down before a second one opens, or the earlier
    // triangles would belong to none. With 6 indices the list becomes {0, 6} and {6, 0}.
    if (subMeshes.empty() && start > 0) subMeshes.push_back({0, start});
    subMeshes.push_back({start, 0});
}

std::uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
    if (!subMeshes.empty()) subMeshes.back().indexCount += 3;
}

void Mesh::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::Append(const Mesh& other) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    BeginSubMesh();
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
    subMeshes.back().indexCount = static_cast<std::uint32_t>(other.indices.size());
}

void Mesh::RecomputeSmoothNormals() {
    // Vertices at the same place (to a tenth of a millimetre) share a normal.
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, glm::vec3> sums;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = vertices[indices[i]].position;
        const glm::vec3& b = vertices[indices[i + 1]].position;
        const glm::vec3& c = vertices[indices[i + 2]].position;
        // Leaving the cross product unnormalised is what weights each face by its area.
        const glm::vec3 face = glm::cross(b - a, c - a);  // length = twice the area
        for (const glm::vec3* p : {&a, &b, &c}) sums[key(*p)] += face;
    }
    for (MeshVertex& v : vertices) {
        const glm::vec3 sum = sums[key(v.position)];
        const float length = glm::length(sum);
        // Where the faces cancel out or none touches the vertex, the old normal stays.
        if (length > 0.0f) v.normal = sum / length;
    }
}

}  // namespace engine
