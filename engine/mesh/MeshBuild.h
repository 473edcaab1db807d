#pragma once
// Building meshes from parts. A solid of revolution from a profile, and
// merging: a part placed by a matrix is baked into a target mesh, so a figure built from many primitives
// draws as a handful of meshes. Positions go through the matrix, normals through its inverse transpose
// (renormalised); a mirroring matrix (negative determinant) also flips the winding so faces keep pointing
// out.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/mesh/Mesh.h"

namespace engine {

// Appends `part`, transformed by `transform`, to `target`'s last index range
// (a target without sub-meshes stays one range; a target with sub-meshes
// grows its last one). `part`'s own sub-mesh split is not kept.
void AppendTransformed(Mesh& target, const Mesh& part, const glm::mat4& transform);

// A copy of `mesh` with every position scaled by `scale` about the origin,
// normals corrected for the squash.
Mesh Scaled(const Mesh& mesh, const glm::vec3& scale);

// A closed solid of revolution about y: `profile` lists (radius, y) from the
// bottom up; with `caps`, ends with a radius above zero get flat caps (a
// profile that returns to its start, such as a ring's cross-section, needs
// none). Normals are smooth along the profile (they follow its slope); u
// runs around, v up the profile.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments = 24, bool caps = true);

}  // namespace engine
