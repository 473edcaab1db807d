#pragma once
// Procedural meshes, centred on the origin unless stated. Every solid is
// closed (each edge shared by two triangles of opposite winding), with
// normals that point out of it. Sizes are full extents in metres; `segments`
// counts the facets around a round edge. Textures read the right way round
// from outside (v = 0 at the top of a side face; on faces looking up, at the
// +z edge).
#include <glm/vec2.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::shapes {

// An axis-aligned box with flat faces.
Mesh Box(const glm::vec3& size);
// A box whose edges and corners are rounded with `radius` (clamped to half
// the smallest extent); `segments` facets per quarter round.
Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 4);
// Axis along y; flat caps.
Mesh Cylinder(float radius, float height, int segments = 24);
// Axis along y; `height` is the full length including both half-spheres
// (at least 2 × radius).
Mesh Capsule(float radius, float height, int segments = 24, int rings = 8);
Mesh Sphere(float radius, int segments = 24, int rings = 12);
// A flat rectangle in the x-z plane facing +y: `width` along x, `length`
// along z, texture coordinates stretched once over it.
Mesh Plane(float width, float length);

// Where a round hole sits in a rectangle in the x-z plane: the far edge
// (the top of a slanted board) is at +z.
struct HoleLayout {
    float width = 0.61f;   // along x
    float length = 1.22f;  // along z
    float holeDiameter = 0.152f;
    float holeCenterFromTopEdge = 0.229f;  // from the +z edge, centred across
    glm::vec3 holeCenter() const { return {0.0f, 0.0f, length * 0.5f - holeCenterFromTopEdge}; }
};
// The rectangle with the hole cut out, one-sided, facing +y.
Mesh PlaneWithHole(const HoleLayout& layout, int segments = 48);
// A closed slab of `thickness` whose top face (at y = 0) is PlaneWithHole,
// with sides, a bottom and the hole's inner wall.
Mesh BoardSlab(const HoleLayout& layout, float thickness, int segments = 48);

// A soft, pillow-like bean bag lying flat: `side` square in x-z (corners
// rounded in plan), `thickness` along y at its middle; the filled middle is
// plump and the fabric thins steeply towards a flat rim about 0.3 ×
// `thickness` thick, where the two faces are sewn together.
Mesh Bag(float side = 0.152f, float thickness = 0.04f, int segments = 6);
// The height of the top face of Bag(side, thickness) above its middle plane
// at (x, z), for points of the plump middle (|x|, |z| ≤ side/2 − thickness/2);
// the bottom face is its mirror.
float BagTopHeight(float side, float thickness, float x, float z);
// A piece of the bag's fabric over the rectangle from `from` to `to` (x, z),
// clipped to the bag's top face, following the surface of Bag(side,
// thickness) `lift` metres out of it, on the top face and mirrored on the
// bottom one; one-sided, facing out. For a printed patch of another colour.
Mesh BagPanel(float side, float thickness, glm::vec2 from, glm::vec2 to, float lift = 0.0006f,
              int segments = 8);
// The seams of Bag(side, thickness): a piping tube of `radius` around the
// rim and a row of stitches on each face a little inside the edge. Every
// piece is a closed solid.
Mesh BagSeams(float side, float thickness, float radius = 0.0032f);

}  // namespace engine::shapes
