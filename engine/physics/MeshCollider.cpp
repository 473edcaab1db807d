/*
 * Builds a Bullet shape from a triangle list: the convex hull of the vertices when m_convex is
 * set, otherwise a BVH triangle mesh. SetMesh filters out bad indices, but the constructor stores
 * its mesh unchecked, so CreateShape tests them again. Scale is baked into the vertices, so a new
 * scale needs a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using physics_detail::ToBt;

namespace {

// A BVH triangle mesh that owns its triangles and its internal-edge table
// (Bullet's shape only points at them).
class OwningMeshShape : public btBvhTriangleMeshShape {
  public:
    // Takes ownership of the pointer, so the caller must have released it.
    explicit OwningMeshShape(btTriangleMesh* triangles)
        : btBvhTriangleMeshShape(triangles, true), m_triangles(triangles) {
        // Needs the finished BVH and a constructed m_edges; the shape keeps a pointer to that
        // table for smoothing contacts later.
        btGenerateInternalEdgeInfo(this, &m_edges);
    }

  private:
    std::unique_ptr<btTriangleMesh> m_triangles;
    btTriangleInfoMap m_edges;
};

}  // namespace

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(TriangleMesh mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    // With seven indices the loop takes two triangles and stops, so only this remainder test
    // notices the stray one.
    bool dropped = mesh.indices.size() % 3 != 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            dropped = true;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped) Log::Warning("MeshCollider on " + gameObject().name() + ": dropped invalid triangles");
    mesh.indices = std::move(kept);
    m_mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    m_convex = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (m_convex) {
        if (m_mesh.vertices.empty()) return nullptr;
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& v : m_mesh.vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        // Discards points that are not corners of the hull, leaving fewer to test in collision
        // queries.
        hull->optimizeConvexHull();
        return hull;
    }
    const std::size_t count = m_mesh.vertices.size();
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < m_mesh.indices.size(); i += 3) {
        const std::uint32_t a = m_mesh.indices[i], b = m_mesh.indices[i + 1], c = m_mesh.indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;
        triangles->addTriangle(ToBt(m_mesh.vertices[a] * scale), ToBt(m_mesh.vertices[b] * scale),
                               ToBt(m_mesh.vertices[c] * scale), false);
    }
    // Null tells the world there is no shape to place.
    if (triangles->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwningMeshShape>(triangles.release());
}

// Uses the bounding box, which overestimates most hulls. A body weighs its colliders by these
// volumes: 6 and 2 get three quarters and one quarter of the mass.
float MeshCollider::Volume(const glm::vec3& scale) const {
    if (m_mesh.vertices.empty()) return 0.0f;
    glm::vec3 lo(m_mesh.vertices.front() * scale), hi = lo;
    for (const glm::vec3& v : m_mesh.vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    const glm::vec3 size = hi - lo;
    return size.x * size.y * size.z;
}

}  // namespace engine
