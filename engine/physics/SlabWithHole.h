#pragma once
// A rectangular slab with a round hole through it, as a closed triangle mesh
// wound counter-clockwise seen from outside: the collider of a board top that
// a body can drop through, and the same triangles for drawing it.
//
// Local axes: x across the width, z along the length, y up. The top face lies
// at y = 0 and the bottom face at y = -thickness; the slab is centred on the
// origin in x and z. Tilt and place it with its object's Transform.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/MeshCollider.h"

namespace engine {

class ConvexPiecesCollider;
class GameObject;

struct SlabWithHole {
    float width = 1.0f;       // along x
    float length = 1.0f;      // along z
    float thickness = 0.02f;  // along y, below the top face
    float holeRadius = 0.1f;
    glm::vec2 holeCenter{0.0f};  // (x, z) of the hole's axis from the slab's centre
    int segments = 32;           // straight pieces around the hole (at least 8)

    // The centre of the hole's opening in the top face, in the slab's local space.
    glm::vec3 holeTop() const { return {holeCenter.x, 0.0f, holeCenter.y}; }
    // True when the sizes are positive and the hole lies inside the slab with some rim left.
    bool valid() const;
};

// The triangles of the slab; empty (with a logged warning) when !valid().
TriangleMesh MakeSlabWithHoleMesh(const SlabWithHole& slab);

// The slab cut into one convex wedge per hole segment (points of each wedge's
// top and bottom faces); empty when !valid().
std::vector<std::vector<glm::vec3>> MakeSlabWithHolePieces(const SlabWithHole& slab);

// Adds the slab to `object` as a static solid of convex wedges and returns
// the collider. (A triangle mesh of the same slab is hollow: a thin body
// pressed into it can be pushed out through the far side.)
ConvexPiecesCollider* AddSlabWithHoleCollider(GameObject& object, const SlabWithHole& slab);

}  // namespace engine
