#pragma once
// A static solid made of convex pieces (each the convex hull of its points),
// such as a slab with a hole cut into wedges. Unlike a triangle mesh, every
// piece has volume, so a thin solid pushes intruding shapes out the way they
// came. Contacts use the pieces' faces (polyhedral clipping), which gives
// full, steady contact patches for boxes resting on them.
// Static geometry or a trigger only: as part of a Rigidbody's shape it is
// ignored with a logged error.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class ConvexPiecesCollider : public Collider {
  public:
    using Pieces = std::vector<std::vector<glm::vec3>>;
    ConvexPiecesCollider() = default;
    explicit ConvexPiecesCollider(Pieces pieces) : m_pieces(std::move(pieces)) {}
    ~ConvexPiecesCollider() override;

    const Pieces& pieces() const { return m_pieces; }
    void SetPieces(Pieces pieces);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
    bool canBeDynamic() const override { return false; }

  private:
    Pieces m_pieces;
};

}  // namespace engine
