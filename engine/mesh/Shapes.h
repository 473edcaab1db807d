#pragma once
// Procedural meshes, centred on the origin unless stated. Every solid is
// closed (each edge shared by two triangles of opposite winding), with
// normals that point out of it. Sizes are full extents in metres; `segments`
// counts the facets around a round edge. Textures read the right way round
// from outside (v = 0 at the top of a side face; on faces looking up, at the
// +z edge).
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

// A soft, pillow-like bean bag lying flat: `side` square in x-z, `thickness`
// along y at its middle, thinner towards the rim.
Mesh Bag(float side = 0.152f, float thickness = 0.04f, int segments = 6);

}  // namespace engine::shapes
