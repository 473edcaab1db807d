/*
 * Bakes transformed parts into a target mesh and turns profiles into solids of revolution.
 * AppendTransformed writes to the target's arrays directly and then corrects its last range, while
 * Lathe starts from an empty mesh and uses the Mesh helpers: first the side wall ring by ring,
 * then the bottom and top caps.
 */
#include "engine/mesh/MeshBuild.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

void AppendTransformed(Mesh& target, const Mesh& part, const glm::mat4& transform) {
    // Must be read before any vertex is added: the part's indices count from 0 and are shifted by
    // this amount.
    const auto base = static_cast<std::uint32_t>(target.vertices.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    target.vertices.reserve(target.vertices.size() + part.vertices.size());
    for (const MeshVertex& v : part.vertices) {
        const glm::vec3 position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 normal = normalMatrix * v.normal;
        const float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : v.normal;
        target.vertices.push_back({position, normal, v.uv});
    }
    const std::size_t firstNew = target.indices.size();
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i];
        const std::uint32_t b = base + part.indices[i + 1];
        const std::uint32_t c = base + part.indices[i + 2];
        if (mirrored)
            target.indices.insert(target.indices.end(), {a, c, b});
        else
            target.indices.insert(target.indices.end(), {a, b, c});
    }
    // Counts what was really added, so leftover indices that form no full triangle are not
    // included.
    if (!target.subMeshes.empty())
        target.subMeshes.back().indexCount += static_cast<std::uint32_t>(target.indices.size() - firstNew);
}

Mesh Scaled(const Mesh& mesh, const glm::vec3& scale) {
    Mesh out;
    AppendTransformed(out, mesh, glm::scale(glm::mat4(1.0f), scale));
    return out;
}

Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, bool caps) {
    Mesh mesh;
    const auto rings = static_cast<int>(profile.size());
    // Fewer than two rings or three segments enclose nothing, so the result is an empty mesh.
    if (rings < 2 || segments < 3) return mesh;
    const float step = 2.0f * 3.14159265f / static_cast<float>(segments);
    auto around = [&](int j) { return glm::vec2(std::sin(step * j), std::cos(step * j)); };
    for (int i = 0; i < rings; ++i) {
        // The slope at a ring comes from its two neighbours, and at either end from the one that
        // exists. For the profile (1, 0), (1, 2) the tangent is (0, 2), which gives the outward
        // normal (1, 0).
        const glm::vec2 before = profile[static_cast<std::size_t>(std::max(i - 1, 0))];
        const glm::vec2 after = profile[static_cast<std::size_t>(std::min(i + 1, rings - 1))];
        const glm::vec2 tangent = after - before;
        glm::vec2 n{tangent.y, -tangent.x};  // outwards for a profile that climbs
        n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec2(1.0f, 0.0f);
        const glm::vec2 p = profile[static_cast<std::size_t>(i)];
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const glm::vec2 a = around(j);
            mesh.AddVertex({p.x * a.x, p.y, p.x * a.y}, {n.x * a.x, n.y, n.x * a.y},
                           {static_cast<float>(j) / static_cast<float>(segments),
                            1.0f - static_cast<float>(i) / static_cast<float>(rings - 1)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i + 1 < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // With 24 segments a row has 25 vertices, so ring 1, column 2 starts at 27 and its
            // quad is 27, 28, 53, 52.
            const auto a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            mesh.AddQuad(a, a + 1, a + row + 1, a + row);
        }
    auto cap = [&](const glm::vec2& p, bool top) {
        // An end on the axis has already closed to a point and needs no cap.
        if (!caps || p.x <= 0.0f) return;
        const float ny = top ? 1.0f : -1.0f;
        const std::uint32_t centre = mesh.AddVertex({0.0f, p.y, 0.0f}, {0.0f, ny, 0.0f}, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const glm::vec2 a = around(j);
            // The rim is added again with a vertical normal, so the edge between wall and cap
            // stays sharp.
            mesh.AddVertex({p.x * a.x, p.y, p.x * a.y}, {0.0f, ny, 0.0f},
                           {0.5f + 0.5f * a.x, 0.5f + 0.5f * a.y});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // Relies on the rim vertices following the centre directly. The bottom cap swaps the
            // two so that it faces down.
            const std::uint32_t a = centre + 1 + j, b = a + 1;
            if (top)
                mesh.AddTriangle(centre, a, b);
            else
                mesh.AddTriangle(centre, b, a);
        }
    };
    cap(profile.front(), false);
    cap(profile.back(), true);
    return mesh;
}

}  // namespace engine
