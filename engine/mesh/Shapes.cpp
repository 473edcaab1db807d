// Procedural solids. Each builder emits triangles whose winding follows the
// Mesh convention (cross(b - a, c - a) points outward); the round shapes
// compute exact normals from their analytic surface. Texture coordinates read
// unmirrored from outside, with v = 0 at the top.
#include "engine/mesh/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::shapes {

namespace {

constexpr float kPi = glm::pi<float>();

// k / n as a float, for sample positions along a round.
template <typename I>
float Ratio(I k, I n) {
    return static_cast<float>(k) / static_cast<float>(n);
}

// A face of a box: two edge directions spanning it, with the outward normal
// = cross(u, v). Seen from outside (the engine's axes are left-handed), u
// points to the viewer's left, so texture u runs against it and pictures are
// not mirrored.
struct Face {
    glm::vec3 normal, u, v;
};
const std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

// Coordinates across [-half, half] for one axis of a rounded box grid: the
// rounded band near each end is split into `segments` steps, the flat middle
// into `middle` steps.
std::vector<float> RoundedSamples(float half, float radius, int segments, int middle) {
    std::vector<float> s;
    const float inner = half - radius;
    auto push = [&s](float value) {
        if (s.empty() || value > s.back() + 1e-7f) s.push_back(value);
    };
    for (int k = 0; k <= segments; ++k) push(-half + radius * Ratio(k, segments));
    for (int k = 1; k < middle; ++k) push(-inner + 2.0f * inner * Ratio(k, middle));
    for (int k = 0; k <= segments; ++k) push(inner + radius * Ratio(k, segments));
    return s;
}

// A grid over each face of the box [-half, half], mapped through `place`,
// which turns a point on the box surface into a vertex position and normal.
template <typename Place>
Mesh BoxGrid(const glm::vec3& half, float radius, int segments, int middle, Place place) {
    Mesh mesh;
    for (const Face& face : kFaces) {
        const glm::vec3 au = glm::abs(face.u), av = glm::abs(face.v), an = glm::abs(face.normal);
        const float hu = glm::dot(au, half), hv = glm::dot(av, half), hn = glm::dot(an, half);
        const std::vector<float> su = RoundedSamples(hu, radius, segments, middle);
        const std::vector<float> sv = RoundedSamples(hv, radius, segments, middle);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (float b : sv)
            for (float a : su) {
                const glm::vec3 q = face.normal * hn + face.u * a + face.v * b;
                glm::vec3 position, normal;
                place(q, position, normal);
                mesh.AddVertex(position, normal, {(1.0f - a / hu) * 0.5f, (1.0f - b / hv) * 0.5f});
            }
        const auto columns = static_cast<std::uint32_t>(su.size());
        for (std::uint32_t j = 0; j + 1 < sv.size(); ++j)
            for (std::uint32_t i = 0; i + 1 < columns; ++i) {
                const std::uint32_t v00 = base + j * columns + i;
                mesh.AddQuad(v00, v00 + 1, v00 + columns + 1, v00 + columns);
            }
    }
    return mesh;
}

// Rings of a sphere split at the equator, the two halves `gap` apart along y.
Mesh SphereWithGap(float radius, float gap, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    if (rings % 2) ++rings;  // an equator ring is needed to split at
    Mesh mesh;
    const int columns = segments + 1;
    // Ring r = 0 is the north pole, r = rings the south pole; the equator ring
    // is emitted twice (once per half) when there is a gap.
    std::vector<int> ringStart;
    for (int r = 0; r <= rings; ++r) {
        const int copies = (r == rings / 2 && gap > 0.0f) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            ringStart.push_back(static_cast<int>(mesh.vertices.size()));
            const float polar = kPi * Ratio(r, rings);
            const bool upper = (r < rings / 2) || (r == rings / 2 && copy == 0);
            const float shift = upper ? gap * 0.5f : -gap * 0.5f;
            for (int c = 0; c < columns; ++c) {
                const float azimuth = 2.0f * kPi * Ratio(c, segments);
                const glm::vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                                  std::sin(polar) * std::cos(azimuth)};
                mesh.AddVertex(n * radius + glm::vec3(0, shift, 0), n,
                               {1.0f - Ratio(c, segments), Ratio(r, rings)});
            }
        }
    }
    for (std::size_t k = 0; k + 1 < ringStart.size(); ++k) {
        const auto top = static_cast<std::uint32_t>(ringStart[k]);
        const auto bottom = static_cast<std::uint32_t>(ringStart[k + 1]);
        const bool northPole = k == 0, southPole = k + 2 == ringStart.size();
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(segments); ++c) {
            // Looking from outside, azimuth grows to the right (+x from +z), polar downward.
            const std::uint32_t t0 = top + c, t1 = top + c + 1, b0 = bottom + c, b1 = bottom + c + 1;
            if (northPole)
                mesh.AddTriangle(t0, b0, b1);
            else if (southPole)
                mesh.AddTriangle(t0, b0, t1);
            else
                mesh.AddQuad(t0, b0, b1, t1);
        }
    }
    return mesh;
}

// A disc closed with a centre fan; `ring` runs counter-clockwise seen from
// +y, and `reverse` flips the fan for a cap that faces down.
void AddCap(Mesh& mesh, const std::vector<glm::vec3>& ring, const glm::vec3& centre, const glm::vec3& normal,
            bool reverse) {
    const std::uint32_t mid = mesh.AddVertex(centre, normal, {0.5f, 0.5f});
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : ring) {
        const glm::vec3 d = p - centre;
        mesh.AddVertex(p, normal, {0.5f + d.x, 0.5f - d.z});
    }
    const auto n = static_cast<std::uint32_t>(ring.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = base + i, b = base + (i + 1) % n;
        if (reverse)
            mesh.AddTriangle(mid, b, a);
        else
            mesh.AddTriangle(mid, a, b);
    }
}

// The top face of a holed rectangle: for each angle around the hole centre,
// a point on the hole's rim and the point where that ray leaves the
// rectangle; the rectangle's corners are among the angles so the strip
// follows the outline exactly.
struct HoleRim {
    std::vector<glm::vec3> inner, outer;  // at y = 0, angle order (counter-clockwise from +y)
};
HoleRim MakeHoleRim(const HoleLayout& layout, int segments) {
    segments = std::max(segments, 8);
    const glm::vec3 c = layout.holeCenter();
    const float hx = layout.width * 0.5f, hz = layout.length * 0.5f;
    const float r = layout.holeDiameter * 0.5f;
    std::vector<float> angles;
    for (int i = 0; i < segments; ++i) angles.push_back(2.0f * kPi * Ratio(i, segments));
    // Angle measured as atan2(-z, x): counter-clockwise when seen from +y
    // (x right, -z up on the page).
    for (glm::vec2 corner :
         {glm::vec2{hx, hz}, glm::vec2{-hx, hz}, glm::vec2{-hx, -hz}, glm::vec2{hx, -hz}}) {
        float a = std::atan2(-(corner.y - c.z), corner.x - c.x);
        if (a < 0.0f) a += 2.0f * kPi;
        angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-6f; }),
                 angles.end());
    HoleRim rim;
    for (float a : angles) {
        const glm::vec3 dir{std::cos(a), 0.0f, -std::sin(a)};
        rim.inner.push_back(c + dir * r);
        // Distance along dir to the rectangle's boundary.
        float t = 1e9f;
        if (dir.x > 1e-7f) t = std::min(t, (hx - c.x) / dir.x);
        if (dir.x < -1e-7f) t = std::min(t, (-hx - c.x) / dir.x);
        if (dir.z > 1e-7f) t = std::min(t, (hz - c.z) / dir.z);
        if (dir.z < -1e-7f) t = std::min(t, (-hz - c.z) / dir.z);
        rim.outer.push_back(c + dir * t);
    }
    return rim;
}

glm::vec2 RectUv(const glm::vec3& p, const HoleLayout& layout) {
    return {p.x / layout.width + 0.5f, 0.5f - p.z / layout.length};
}

// Adds the holed face at height y facing up (or down).
void AddHoledFace(Mesh& mesh, const HoleRim& rim, const HoleLayout& layout, float y, bool up) {
    const glm::vec3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto n = static_cast<std::uint32_t>(rim.inner.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 in = rim.inner[i] + glm::vec3(0, y, 0), out = rim.outer[i] + glm::vec3(0, y, 0);
        mesh.AddVertex(in, normal, RectUv(in, layout));
        mesh.AddVertex(out, normal, RectUv(out, layout));
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t in0 = base + 2 * i, out0 = in0 + 1;
        const std::uint32_t in1 = base + 2 * ((i + 1) % n), out1 = in1 + 1;
        // Angles grow counter-clockwise seen from above.
        if (up)
            mesh.AddQuad(in0, out0, out1, in1);
        else
            mesh.AddQuad(in0, in1, out1, out0);
    }
}

}  // namespace

Mesh Box(const glm::vec3& size) {
    const glm::vec3 half = size * 0.5f;
    Mesh mesh;
    for (const Face& face : kFaces) {
        const glm::vec3 an = glm::abs(face.normal), au = glm::abs(face.u), av = glm::abs(face.v);
        const glm::vec3 c = face.normal * glm::dot(an, half);
        const glm::vec3 u = face.u * glm::dot(au, half), v = face.v * glm::dot(av, half);
        const std::uint32_t a = mesh.AddVertex(c - u - v, face.normal, {1, 1});
        const std::uint32_t b = mesh.AddVertex(c + u - v, face.normal, {0, 1});
        const std::uint32_t d = mesh.AddVertex(c + u + v, face.normal, {0, 0});
        const std::uint32_t e = mesh.AddVertex(c - u + v, face.normal, {1, 0});
        mesh.AddQuad(a, b, d, e);
    }
    return mesh;
}

Mesh RoundedBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    if (radius <= 0.0f) return Box(size);
    const glm::vec3 inner = half - glm::vec3(radius);
    return BoxGrid(half, radius, segments, 1,
                   [&](const glm::vec3& q, glm::vec3& position, glm::vec3& normal) {
                       const glm::vec3 core = glm::clamp(q, -inner, inner);
                       normal = glm::normalize(q - core);
                       position = core + normal * radius;
                   });
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    const float h = height * 0.5f;
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * Ratio(i, segments);
        const glm::vec3 n{std::sin(a), 0.0f, std::cos(a)};
        const float u = 1.0f - Ratio(i, segments);
        mesh.AddVertex(n * radius + glm::vec3(0, h, 0), n, {u, 0.0f});
        mesh.AddVertex(n * radius - glm::vec3(0, h, 0), n, {u, 1.0f});
        if (i < segments) {
            top.push_back(n * radius + glm::vec3(0, h, 0));
            bottom.push_back(n * radius - glm::vec3(0, h, 0));
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        const std::uint32_t t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        mesh.AddQuad(t0, b0, b1, t1);
    }
    // The azimuth runs from +z towards +x: counter-clockwise seen from +y.
    AddCap(mesh, top, {0, h, 0}, {0, 1, 0}, false);
    AddCap(mesh, bottom, {0, -h, 0}, {0, -1, 0}, true);
    return mesh;
}

Mesh Capsule(float radius, float height, int segments, int rings) {
    return SphereWithGap(radius, std::max(height - 2.0f * radius, 0.0f), segments, rings);
}

Mesh Sphere(float radius, int segments, int rings) {
    return SphereWithGap(radius, 0.0f, segments, rings);
}

Mesh Plane(float width, float length) {
    Mesh mesh;
    const float hx = width * 0.5f, hz = length * 0.5f;
    const glm::vec3 up{0, 1, 0};
    const std::uint32_t a = mesh.AddVertex({-hx, 0, -hz}, up, {0, 1});
    const std::uint32_t b = mesh.AddVertex({hx, 0, -hz}, up, {1, 1});
    const std::uint32_t c = mesh.AddVertex({hx, 0, hz}, up, {1, 0});
    const std::uint32_t d = mesh.AddVertex({-hx, 0, hz}, up, {0, 0});
    mesh.AddQuad(a, d, c, b);
    return mesh;
}

Mesh PlaneWithHole(const HoleLayout& layout, int segments) {
    Mesh mesh;
    AddHoledFace(mesh, MakeHoleRim(layout, segments), layout, 0.0f, true);
    return mesh;
}

Mesh BoardSlab(const HoleLayout& layout, float thickness, int segments) {
    const HoleRim rim = MakeHoleRim(layout, segments);
    Mesh mesh;
    AddHoledFace(mesh, rim, layout, 0.0f, true);
    AddHoledFace(mesh, rim, layout, -thickness, false);
    // Outer sides: one flat quad per rectangle edge, split at the rim points
    // so the edges match the faces' triangles.
    const auto n = static_cast<std::uint32_t>(rim.outer.size());
    const glm::vec3 down{0, -thickness, 0};
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 p0 = rim.outer[i], p1 = rim.outer[(i + 1) % n];
        const glm::vec3 mid = (p0 + p1) * 0.5f;
        glm::vec3 normal{0.0f};
        const float hx = layout.width * 0.5f, hz = layout.length * 0.5f;
        if (std::abs(mid.x - hx) < 1e-5f)
            normal = {1, 0, 0};
        else if (std::abs(mid.x + hx) < 1e-5f)
            normal = {-1, 0, 0};
        else if (std::abs(mid.z - hz) < 1e-5f)
            normal = {0, 0, 1};
        else
            normal = {0, 0, -1};
        const float u0 = Ratio(i, n), u1 = Ratio(i + 1, n);
        const std::uint32_t a = mesh.AddVertex(p0, normal, {u0, 0});
        const std::uint32_t b = mesh.AddVertex(p0 + down, normal, {u0, 1});
        const std::uint32_t c = mesh.AddVertex(p1 + down, normal, {u1, 1});
        const std::uint32_t d = mesh.AddVertex(p1, normal, {u1, 0});
        // p0 -> p1 runs counter-clockwise seen from above, so outward is to its right.
        mesh.AddQuad(a, b, c, d);
    }
    // The hole's wall faces the hole's axis.
    const glm::vec3 centre = layout.holeCenter();
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 p0 = rim.inner[i], p1 = rim.inner[(i + 1) % n];
        const glm::vec3 n0 = glm::normalize(centre - p0), n1 = glm::normalize(centre - p1);
        const float u0 = Ratio(i, n), u1 = Ratio(i + 1, n);
        const std::uint32_t a = mesh.AddVertex(p0, n0, {u0, 0});
        const std::uint32_t b = mesh.AddVertex(p0 + down, n0, {u0, 1});
        const std::uint32_t c = mesh.AddVertex(p1 + down, n1, {u1, 1});
        const std::uint32_t d = mesh.AddVertex(p1, n1, {u1, 0});
        mesh.AddQuad(a, d, c, b);
    }
    return mesh;
}

namespace {

// The shape of a bag: a slab of `side` × `thickness` × `side` whose edges are
// fully rounded (radius thickness / 2, so the rim is a half-round welt and
// the corners are round in plan), then squeezed in y so the filled middle
// keeps its thickness and the fabric thins steeply towards the rim.
struct BagForm {
    static constexpr float kRim = 0.3f;        // share of the thickness left at the rim
    static constexpr float kPlumpness = 3.0f;  // higher: flatter top, steeper fall at the rim

    glm::vec3 half, inner;
    float radius;

    BagForm(float side, float thickness)
        : half{side * 0.5f, thickness * 0.5f, side * 0.5f},
          inner{half - glm::vec3(thickness * 0.5f)},
          radius{thickness * 0.5f} {}

    // The share of the full thickness left at (x, z).
    float Squeeze(float x, float z) const {
        auto fall = [](float t) { return 1.0f - std::pow(std::min(std::abs(t), 1.0f), kPlumpness); };
        return kRim + (1.0f - kRim) * fall(x / half.x) * fall(z / half.z);
    }
    // A point `q` on the surface of the box [-half, half] moved onto the bag.
    glm::vec3 Place(const glm::vec3& q) const {
        const glm::vec3 core = glm::clamp(q, -inner, inner);
        glm::vec3 p = core + glm::normalize(q - core) * radius;
        p.y *= Squeeze(p.x, p.z);
        return p;
    }
    // The bag's top point over (x, z) of the top face (|x|, |z| ≤ half), and
    // the surface's outward normal there (from nearby points).
    glm::vec3 Top(float x, float z) const { return Place({x, half.y, z}); }
    glm::vec3 TopNormal(float x, float z) const {
        const float e = 1e-4f;
        const glm::vec3 dx = Top(x + e, z) - Top(x - e, z);
        const glm::vec3 dz = Top(x, z + e) - Top(x, z - e);
        return glm::normalize(glm::cross(dz, dx));
    }
};

// Adds the quad (a, b, c, d), reversed when its winding faces against the
// normal stored at `a`: for surfaces whose outward side is known per vertex.
void AddQuadFacing(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const glm::vec3& pa = mesh.vertices[a].position;
    const glm::vec3 face = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (glm::dot(face, mesh.vertices[a].normal) >= 0.0f)
        mesh.AddQuad(a, b, c, d);
    else
        mesh.AddQuad(a, d, c, b);
}

// Appends `box` (a Box mesh) turned into the frame (along, up, across) and moved to `at`.
void AppendPlaced(Mesh& mesh, const Mesh& box, const glm::vec3& at, const glm::vec3& along,
                  const glm::vec3& up) {
    const glm::vec3 across = glm::cross(along, up);
    auto turn = [&](const glm::vec3& v) { return along * v.x + up * v.y + across * v.z; };
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const MeshVertex& v : box.vertices) mesh.AddVertex(at + turn(v.position), turn(v.normal), v.uv);
    // A mirroring frame would turn the faces inward: keep them outward.
    const bool mirrored = glm::dot(along, glm::cross(up, across)) < 0.0f;
    for (std::size_t i = 0; i < box.indices.size(); i += 3) {
        const std::uint32_t a = base + box.indices[i], b = base + box.indices[i + 1],
                            c = base + box.indices[i + 2];
        if (mirrored)
            mesh.AddTriangle(a, c, b);
        else
            mesh.AddTriangle(a, b, c);
    }
}

}  // namespace

Mesh Bag(float side, float thickness, int segments) {
    const BagForm form(side, thickness);
    segments = std::max(segments, 2);
    Mesh mesh = BoxGrid(form.half, form.radius, std::max(segments / 2, 2), segments,
                        [&](const glm::vec3& q, glm::vec3& position, glm::vec3& normal) {
                            position = form.Place(q);
                            normal = glm::vec3(0.0f, 1.0f, 0.0f);  // recomputed below
                        });
    mesh.RecomputeSmoothNormals();
    return mesh;
}

float BagTopHeight(float side, float thickness, float x, float z) {
    const BagForm form(side, thickness);
    return form.half.y * form.Squeeze(x, z);
}

Mesh BagPanel(float side, float thickness, glm::vec2 from, glm::vec2 to, float lift, int segments) {
    const BagForm form(side, thickness);
    const glm::vec2 low = glm::clamp(glm::min(from, to), glm::vec2(-form.half.x), glm::vec2(form.half.x));
    const glm::vec2 high = glm::clamp(glm::max(from, to), glm::vec2(-form.half.x), glm::vec2(form.half.x));
    Mesh mesh;
    if (high.x - low.x <= 0.0f || high.y - low.y <= 0.0f) return mesh;
    segments = std::max(segments, 1);
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (float face : {1.0f, -1.0f}) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int j = 0; j <= segments; ++j)
            for (int i = 0; i <= segments; ++i) {
                const float x = low.x + (high.x - low.x) * Ratio(i, segments);
                const float z = low.y + (high.y - low.y) * Ratio(j, segments);
                glm::vec3 normal = form.TopNormal(x, z);
                glm::vec3 position = form.Top(x, z) + normal * lift;
                position.y *= face;
                normal.y *= face;
                mesh.AddVertex(position, normal, {Ratio(i, segments), 1.0f - Ratio(j, segments)});
            }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
                const std::uint32_t v00 = base + j * columns + i;
                AddQuadFacing(mesh, v00, v00 + columns, v00 + columns + 1, v00 + 1);
            }
    }
    return mesh;
}

Mesh BagSeams(float side, float thickness, float radius) {
    const BagForm form(side, thickness);
    Mesh mesh;
    // The piping: a tube round the rim, its middle a little inside the rim's
    // outline so it sits half sunk in the fabric.
    const float corner = form.radius - radius * 0.4f;
    std::vector<glm::vec3> path, outward;
    constexpr int kCornerSteps = 6, kEdgeSteps = 8;
    const glm::vec2 centres[4] = {{form.inner.x, form.inner.z},
                                  {-form.inner.x, form.inner.z},
                                  {-form.inner.x, -form.inner.z},
                                  {form.inner.x, -form.inner.z}};
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < kCornerSteps; ++s) {
            const float a = kPi * 0.5f * (static_cast<float>(k) + Ratio(s, kCornerSteps));
            const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
            path.push_back(glm::vec3(centres[k].x, 0.0f, centres[k].y) + out * corner);
            outward.push_back(out);
        }
        // Along the straight edge to the next corner.
        const float a = kPi * 0.5f * static_cast<float>(k + 1);
        const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
        const glm::vec3 start = glm::vec3(centres[k].x, 0.0f, centres[k].y) + out * corner;
        const glm::vec3 end = glm::vec3(centres[(k + 1) % 4].x, 0.0f, centres[(k + 1) % 4].y) + out * corner;
        for (int s = 0; s < kEdgeSteps; ++s) {
            path.push_back(start + (end - start) * Ratio(s, kEdgeSteps));
            outward.push_back(out);
        }
    }
    constexpr int kRound = 8;
    const auto count = static_cast<std::uint32_t>(path.size());
    for (std::uint32_t p = 0; p < count; ++p)
        for (int r = 0; r < kRound; ++r) {
            const float a = 2.0f * kPi * Ratio(r, kRound);
            const glm::vec3 n = outward[p] * std::cos(a) + glm::vec3(0.0f, std::sin(a), 0.0f);
            mesh.AddVertex(path[p] + n * radius, n, {Ratio(p, count), Ratio(r, kRound)});
        }
    for (std::uint32_t p = 0; p < count; ++p)
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(kRound); ++r) {
            const std::uint32_t next = (p + 1) % count, up = (r + 1) % kRound;
            AddQuadFacing(mesh, p * kRound + r, next * kRound + r, next * kRound + up, p * kRound + up);
        }
    // The stitches: short dashes along each edge of both faces, lying on the fabric.
    const Mesh dash = Box({0.0045f, 0.0009f, 0.0012f});
    const float inset = form.half.x - thickness * 0.3f;
    const float reach = form.inner.x - 0.004f;
    constexpr int kDashes = 11;
    for (int edge = 0; edge < 4; ++edge)
        for (int d = 0; d < kDashes; ++d) {
            const float t =
                -reach + 2.0f * reach * (static_cast<float>(d) + 0.5f) / static_cast<float>(kDashes);
            const bool alongX = edge < 2;
            const float sign = edge % 2 == 0 ? 1.0f : -1.0f;
            const float x = alongX ? t : sign * inset, z = alongX ? sign * inset : t;
            const glm::vec3 along = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
            for (float face : {1.0f, -1.0f}) {
                glm::vec3 n = form.TopNormal(x, z), at = form.Top(x, z) + n * 0.0002f;
                n.y *= face;
                at.y *= face;
                const glm::vec3 dir = glm::normalize(along - n * glm::dot(along, n));
                AppendPlaced(mesh, dash, at, dir, n);
            }
        }
    return mesh;
}

}  // namespace engine::shapes
