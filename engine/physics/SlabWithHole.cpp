// Triangulation: the top face is cut into one wedge per hole segment, from
// the hole's edge out to the slab's rim along the rays through the segment's
// ends. Each wedge, with any rim corner inside it, is a convex polygon, so a
// fan from the wedge's first hole vertex covers it. The bottom face repeats the
// top; the rim and the hole's wall are quads between the two faces.
#include "engine/physics/SlabWithHole.h"

#include "engine/physics/ConvexPiecesCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float AngleOf(const glm::vec2& d) {
    const float a = std::atan2(d.y, d.x);
    return a < 0.0f ? a + kTwoPi : a;
}

class MeshBuilder {
  public:
    explicit MeshBuilder(TriangleMesh& mesh) : m_mesh(mesh) {}
    std::uint32_t Add(const glm::vec3& v) {
        m_mesh.vertices.push_back(v);
        return static_cast<std::uint32_t>(m_mesh.vertices.size() - 1);
    }
    // A triangle facing `outward`; slivers (a corner on a ray) are dropped.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3& pa = m_mesh.vertices[a];
        const glm::vec3 n = glm::cross(m_mesh.vertices[b] - pa, m_mesh.vertices[c] - pa);
        if (glm::length(n) < 1e-10f) return;
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    const glm::vec3& At(std::uint32_t i) const { return m_mesh.vertices[i]; }

  private:
    TriangleMesh& m_mesh;
};

}  // namespace

bool SlabWithHole::valid() const {
    const float rim = 1e-3f;
    return width > 0.0f && length > 0.0f && thickness > 0.0f && holeRadius > 0.0f &&
           std::abs(holeCenter.x) + holeRadius + rim < width * 0.5f &&
           std::abs(holeCenter.y) + holeRadius + rim < length * 0.5f;
}

TriangleMesh MakeSlabWithHoleMesh(const SlabWithHole& slab) {
    TriangleMesh mesh;
    if (!slab.valid()) {
        Log::Warning("SlabWithHole: the hole does not fit inside the slab");
        return mesh;
    }
    const int n = std::max(slab.segments, 8);
    const float hw = slab.width * 0.5f;
    const float hl = slab.length * 0.5f;
    const glm::vec2 h = slab.holeCenter;

    auto rayToRim = [&](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        float t = std::numeric_limits<float>::max();
        if (d.x > 1e-7f) t = std::min(t, (hw - h.x) / d.x);
        if (d.x < -1e-7f) t = std::min(t, (-hw - h.x) / d.x);
        if (d.y > 1e-7f) t = std::min(t, (hl - h.y) / d.y);
        if (d.y < -1e-7f) t = std::min(t, (-hl - h.y) / d.y);
        return h + d * t;
    };
    struct Corner {
        float angle;
        glm::vec2 point;
    };
    std::vector<Corner> corners;
    for (const glm::vec2 c : {glm::vec2(hw, hl), glm::vec2(-hw, hl), glm::vec2(-hw, -hl), glm::vec2(hw, -hl)})
        corners.push_back({AngleOf(c - h), c});
    std::ranges::sort(corners, {}, &Corner::angle);

    // The rim, in angle order: the ray point of each segment, then the corners
    // that fall inside that segment's wedge.
    std::vector<glm::vec2> rim;
    std::vector<std::size_t> wedgeStart;
    const float step = kTwoPi / static_cast<float>(n);
    const float eps = 1e-5f;
    for (int i = 0; i < n; ++i) {
        const float a0 = step * static_cast<float>(i);
        const float a1 = step * static_cast<float>(i + 1);
        wedgeStart.push_back(rim.size());
        rim.push_back(rayToRim(a0));
        for (const Corner& c : corners)
            if (c.angle > a0 + eps && c.angle < a1 - eps) rim.push_back(c.point);
    }
    const std::size_t m = rim.size();
    const float top = 0.0f;
    const float bottom = -slab.thickness;

    MeshBuilder b(mesh);
    std::vector<std::uint32_t> holeTop, holeBottom, rimTop, rimBottom;
    for (int i = 0; i < n; ++i) {
        const float a = step * static_cast<float>(i);
        const glm::vec2 p = h + slab.holeRadius * glm::vec2(std::cos(a), std::sin(a));
        holeTop.push_back(b.Add({p.x, top, p.y}));
        holeBottom.push_back(b.Add({p.x, bottom, p.y}));
    }
    for (const glm::vec2& p : rim) {
        rimTop.push_back(b.Add({p.x, top, p.y}));
        rimBottom.push_back(b.Add({p.x, bottom, p.y}));
    }

    const glm::vec3 up(0, 1, 0);
    for (int i = 0; i < n; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const std::size_t next = (ui + 1) % static_cast<std::size_t>(n);
        const std::size_t first = wedgeStart[ui];
        const std::size_t last = next == 0 ? m : wedgeStart[next];  // one past the wedge's own rim points
        for (std::size_t k = first; k < last; ++k) {
            const std::size_t k1 = (k + 1) % m;
            b.Triangle(holeTop[ui], rimTop[k], rimTop[k1], up);
            b.Triangle(holeBottom[ui], rimBottom[k], rimBottom[k1], -up);
        }
        const std::size_t closing = last % m;
        b.Triangle(holeTop[ui], rimTop[closing], holeTop[next], up);
        b.Triangle(holeBottom[ui], rimBottom[closing], holeBottom[next], -up);

        // The hole's wall faces the hole's axis.
        const glm::vec3 mid = (b.At(holeTop[ui]) + b.At(holeTop[next])) * 0.5f;
        const glm::vec3 inward(h.x - mid.x, 0.0f, h.y - mid.z);
        b.Quad(holeTop[ui], holeTop[next], holeBottom[next], holeBottom[ui], inward);
    }
    // The rim's wall faces away from the slab's centre.
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t k1 = (k + 1) % m;
        const glm::vec3 p = b.At(rimTop[k]), q = b.At(rimTop[k1]);
        glm::vec3 outward(q.z - p.z, 0.0f, p.x - q.x);
        const glm::vec3 mid = (p + q) * 0.5f;
        if (glm::dot(outward, glm::vec3(mid.x, 0.0f, mid.z)) < 0.0f) outward = -outward;
        b.Quad(rimTop[k], rimTop[k1], rimBottom[k1], rimBottom[k], outward);
    }
    return mesh;
}

namespace {

// The wedges of a slab's top face, each extruded down to the bottom face,
// shifted by `offset` in x and z.
void AddWedges(const SlabWithHole& slab, const glm::vec2& offset,
               std::vector<std::vector<glm::vec3>>& pieces) {
    const TriangleMesh mesh = MakeSlabWithHoleMesh(slab);
    const int n = std::max(slab.segments, 8);
    const std::size_t first = pieces.size();
    pieces.resize(first + static_cast<std::size_t>(n));
    const float step = kTwoPi / static_cast<float>(n);
    const glm::vec3 shift(offset.x, 0.0f, offset.y);
    // Every top-face triangle lies inside the wedge its centroid's angle names.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]];
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]];
        if (a.y != 0.0f || b.y != 0.0f || c.y != 0.0f) continue;  // top face only
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        const float angle = AngleOf(glm::vec2(centroid.x, centroid.z) - slab.holeCenter);
        const auto wedge = std::min(static_cast<std::size_t>(angle / step), static_cast<std::size_t>(n - 1));
        for (const glm::vec3& v : {a, b, c}) {
            pieces[first + wedge].push_back(v + shift);
            pieces[first + wedge].push_back(v + shift - glm::vec3(0.0f, slab.thickness, 0.0f));
        }
    }
}

void AddBlock(float x0, float x1, float z0, float z1, float thickness,
              std::vector<std::vector<glm::vec3>>& pieces) {
    if (x1 - x0 < 1e-4f || z1 - z0 < 1e-4f) return;
    std::vector<glm::vec3> block;
    for (const float x : {x0, x1})
        for (const float z : {z0, z1})
            for (const float y : {0.0f, -thickness}) block.emplace_back(x, y, z);
    pieces.push_back(std::move(block));
}

}  // namespace

std::vector<std::vector<glm::vec3>> MakeSlabWithHolePieces(const SlabWithHole& slab) {
    // Around the hole, a square cut into thin wedges; the rest of the slab in
    // four plain blocks, so bodies resting away from the hole lie on one
    // large flat piece with no seams under them.
    std::vector<std::vector<glm::vec3>> pieces;
    if (!slab.valid()) {
        Log::Warning("SlabWithHole: the hole does not fit inside the slab");
        return pieces;
    }
    const float hw = slab.width * 0.5f;
    const float hl = slab.length * 0.5f;
    const glm::vec2 h = slab.holeCenter;
    const float half = std::min({slab.holeRadius * 1.5f, hw - std::abs(h.x), hl - std::abs(h.y)});
    SlabWithHole square = slab;
    square.width = 2.0f * half;
    square.length = 2.0f * half;
    square.holeCenter = glm::vec2(0.0f);
    if (!square.valid()) {
        AddWedges(slab, glm::vec2(0.0f), pieces);
        return pieces;
    }
    AddWedges(square, h, pieces);
    const float t = slab.thickness;
    AddBlock(-hw, hw, -hl, h.y - half, t, pieces);                 // in front of the square
    AddBlock(-hw, hw, h.y + half, hl, t, pieces);                  // behind it
    AddBlock(-hw, h.x - half, h.y - half, h.y + half, t, pieces);  // beside it
    AddBlock(h.x + half, hw, h.y - half, h.y + half, t, pieces);
    return pieces;
}

ConvexPiecesCollider* AddSlabWithHoleCollider(GameObject& object, const SlabWithHole& slab) {
    return object.AddComponent<ConvexPiecesCollider>(MakeSlabWithHolePieces(slab));
}

}  // namespace engine
