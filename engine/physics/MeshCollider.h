#pragma once
// A collider made of triangles.
//
// As it stands the mesh is static geometry or a trigger (a Bullet BVH triangle
// mesh, with internal-edge smoothing so shapes slide over shared edges without
// catching); as part of a Rigidbody's shape it is ignored with a logged error.
// With `convex` set, the convex hull of the vertices is used instead, which may
// move with a dynamic body. Triangles collide on both faces; a closed mesh
// wound counter-clockwise seen from outside gives the best edge smoothing.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    explicit MeshCollider(TriangleMesh mesh, bool convex = false)
        : m_mesh(std::move(mesh)), m_convex(convex) {}
    ~MeshCollider() override;

    const TriangleMesh& mesh() const { return m_mesh; }
    // Indices past the vertex list and incomplete triangles are dropped with a warning.
    void SetMesh(TriangleMesh mesh);
    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
    bool canBeDynamic() const override { return m_convex; }

  private:
    TriangleMesh m_mesh;
    bool m_convex = false;
};

}  // namespace engine
