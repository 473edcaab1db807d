/*
 * Turns lists of points into one static Bullet compound with a convex hull per list. CreateShape
 * bakes the scale into the points, and SetPieces replaces them and reports the change through
 * ShapeChanged.
 */
#include "engine/physics/ConvexPiecesCollider.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {

// A compound that owns its child hulls.
class OwningCompound : public btCompoundShape {
  public:
    // The compound keeps only a raw pointer to each child, so the hull is stored here to live as
    // long as it.
    void Add(std::unique_ptr<btConvexHullShape> hull) {
        addChildShape(btTransform::getIdentity(), hull.get());
        m_hulls.push_back(std::move(hull));
    }

  private:
    std::vector<std::unique_ptr<btConvexHullShape>> m_hulls;
};

}  // namespace

ConvexPiecesCollider::~ConvexPiecesCollider() = default;

void ConvexPiecesCollider::SetPieces(Pieces pieces) {
    m_pieces = std::move(pieces);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexPiecesCollider::CreateShape(const glm::vec3& scale) const {
    auto compound = std::make_unique<OwningCompound>();
    for (const auto& piece : m_pieces) {
        // Fewer than four points cannot enclose a volume.
        if (piece.size() < 4) continue;
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which recalcLocalAabb then does once per
        // piece.
        for (const glm::vec3& p : piece) hull->addPoint(physics_detail::ToBt(p * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.001f);
        hull->initializePolyhedralFeatures();
        compound->Add(std::move(hull));
    }
    if (compound->getNumChildShapes() == 0) return nullptr;
    return compound;
}

float ConvexPiecesCollider::Volume(const glm::vec3& scale) const {
    float total = 0.0f;
    for (const auto& piece : m_pieces) {
        if (piece.empty()) continue;
        // Sums bounding boxes, not hulls: a wedge filling half of a 2 x 1 x 3 box still adds 6.
        glm::vec3 lo = piece.front() * scale, hi = lo;
        for (const glm::vec3& p : piece) {
            lo = glm::min(lo, p * scale);
            hi = glm::max(hi, p * scale);
        }
        const glm::vec3 size = hi - lo;
        total += size.x * size.y * size.z;
    }
    return total;
}

}  // namespace engine
