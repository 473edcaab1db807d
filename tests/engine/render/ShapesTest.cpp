// Procedural meshes: closed surfaces, outward normals and windings, volumes
// that match the shapes' formulas, and the board's hole where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/mesh/Shapes.h"

namespace {

using engine::Mesh;
namespace shapes = engine::shapes;
// The expected volumes are doubles, but pi comes in as a float. Its relative error is about 3e-8,
// far below the tightest tolerance used here.
constexpr float kPi = glm::pi<float>();

using PointKey = std::tuple<long, long, long>;
// Turns a position into whole steps of 1e-5, so 0.5 becomes 50000. Corners that a mesh stores
// several times with different normals then share one key, and the edge count sees them as joined.
PointKey Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// Counts, over welded positions, how often each directed edge appears. A
// closed surface with consistent winding has every directed edge once and its
// reverse once.
::testing::AssertionResult IsClosed(const Mesh& mesh) {
    std::map<std::pair<PointKey, PointKey>, int> edges;
    // Reads whole triples, so the index count must be a multiple of three. The solids test asserts
    // that before it calls any of these helpers.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const PointKey a = Weld(mesh.vertices[mesh.indices[i + k]].position);
            // The modulo closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0, in
            // winding order.
            const PointKey b = Weld(mesh.vertices[mesh.indices[i + (k + 1) % 3]].position);
            if (a == b) return ::testing::AssertionFailure() << "degenerate triangle at index " << i;
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        // A count of 2 means two triangles run along the same edge in the same direction, so one
        // of them is flipped or too many triangles meet there.
        if (count != 1) return ::testing::AssertionFailure() << "directed edge used " << count << " times";
        // Looks up with find, since operator[] would insert the missing twin into the map being
        // walked and hide the opening.
        auto twin = edges.find({edge.second, edge.first});
        if (twin == edges.end()) return ::testing::AssertionFailure() << "open edge (no reverse twin)";
    }
    return ::testing::AssertionSuccess();
}

// Signed volume by the divergence theorem: positive when the windings face out.
double SignedVolume(const Mesh& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[i]].position);
        const glm::dvec3 b(mesh.vertices[mesh.indices[i + 1]].position);
        const glm::dvec3 c(mesh.vertices[mesh.indices[i + 2]].position);
        // Each triangle and the origin span a tetrahedron of signed volume a·(b×c)/6; the corners
        // (1,0,0), (0,1,0), (0,0,1) give 1/6. Over a closed surface the parts outside the solid
        // cancel, so the origin need not lie inside it. The corners are widened to double first to
        // keep rounding out of the sum.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Every corner's normal is a unit vector on the same side as its triangle's
// winding normal.
::testing::AssertionResult NormalsMatchWinding(const Mesh& mesh) {
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& n = mesh.vertices[mesh.indices[i + k]].normal;
            if (std::abs(glm::length(n) - 1.0f) > 1e-3f)
                return ::testing::AssertionFailure() << "normal not unit at triangle " << i / 3;
            // Only the sign counts, so smooth normals on round shapes may lean away from the flat
            // facet by anything short of a right angle.
            if (glm::dot(face, n) <= 0.0f)
                return ::testing::AssertionFailure() << "normal against the winding at triangle " << i / 3;
        }
    }
    return ::testing::AssertionSuccess();
}

// One row of the solids test. The mesh is held as a function, so it is built inside the test body
// and not while the tests are being registered.
struct SolidCase {
    std::string name;
    std::function<Mesh()> build;
    double volume;     // expected, from the shape's formula
    double tolerance;  // relative (facets cut a little off round shapes)
    bool starShaped;   // every normal points away from the origin
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, so it has to stay
// in the same namespace as SolidCase.
void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.name;
}

// Splits the shape into an inner box shrunk by r on each side, six slabs of thickness r, twelve
// quarter cylinders that make three whole ones, and eight corner pieces that make one sphere. For
// {1, 0.5, 2} and r = 0.1 the inner box is 0.8 × 0.3 × 1.8, and the parts are 0.432 + 0.444 +
// 0.0911 + 0.0042, about 0.971.
double RoundedBoxVolume(glm::dvec3 s, double r) {
    const glm::dvec3 in = s - 2.0 * r;
    return in.x * in.y * in.z + 2.0 * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           kPi * r * r * (in.x + in.y + in.z) + 4.0 / 3.0 * kPi * r * r * r;
}

class Solids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solids, AreClosedWithOutwardNormalsAndTheRightVolume) {
    const SolidCase& c = GetParam();
    const Mesh mesh = c.build();
    // These checks are fatal because the helpers below index without bounds checks. An empty mesh
    // would also pass IsClosed and NormalsMatchWinding, as their loops would have nothing to
    // reject.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    EXPECT_TRUE(IsClosed(mesh));
    EXPECT_TRUE(NormalsMatchWinding(mesh));
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance);
    // The winding checks compare normals with triangles, while this one compares them with the
    // solid's position around the origin. It cannot hold for the board slab: the wall on the far
    // side of the hole faces back towards the origin.
    if (c.starShaped) {
        for (const auto& v : mesh.vertices)
            ASSERT_GT(glm::dot(v.normal, v.position), 0.0f) << "inward normal";
    }
}

// Uses the layout's default sizes. The BoardSlab row spells out 0.61, 1.22 and 0.076 as literals,
// so a change of the defaults has to be carried over there.
const engine::shapes::HoleLayout kBoard{};

// The result becomes part of the test's name, so each SolidCase name must be unique and hold only
// letters, digits or underscores.
std::string SolidName(const ::testing::TestParamInfo<SolidCase>& solid) {
    return solid.param.name;
}

// Flat solids get tight tolerances and round ones looser ones: a 64-sided prism inside a cylinder
// has about 0.16 % less volume, well within the 1 % allowed. The capsule's 1.5 is its full height,
// so its straight part is 1.5 − 2 × 0.25 = 1.0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Solids,
    ::testing::Values(
        SolidCase{"Box",
                  [] {
                      return shapes::Box({1, 2, 3});
                  },
                  6.0, 1e-5, true},
        SolidCase{"FlatBox",
                  [] {
                      return shapes::Box({0.61f, 0.02f, 1.22f});
                  },
                  0.61 * 0.02 * 1.22, 1e-4, true},
        SolidCase{"RoundedBox",
                  [] {
                      return shapes::RoundedBox({1, 0.5f, 2}, 0.1f, 6);
                  },
                  RoundedBoxVolume({1, 0.5, 2}, 0.1), 0.01, true},
        SolidCase{"RoundedBoxFullRadius",
                  [] {
                      // With the radius at half the edge the inner box shrinks to nothing and only
                      // the sphere of radius 0.5 is left, hence 0.5³ = 0.125 in the expected
                      // volume.
                      return shapes::RoundedBox({1, 1, 1}, 0.5f, 8);
                  },
                  4.0 / 3.0 * kPi * 0.125, 0.03, true},
        SolidCase{"Cylinder", [] { return shapes::Cylinder(0.5f, 2.0f, 64); }, kPi * 0.25 * 2.0, 0.01, true},
        SolidCase{"Capsule", [] { return shapes::Capsule(0.25f, 1.5f, 48, 16); },
                  kPi * 0.0625 * 1.0 + 4.0 / 3.0 * kPi * 0.015625, 0.02, true},
        SolidCase{"Sphere", [] { return shapes::Sphere(1.0f, 64, 32); }, 4.0 / 3.0 * kPi, 0.01, true},
        SolidCase{"BoardSlab", [] { return shapes::BoardSlab(kBoard, 0.02f, 96); },
                  (0.61 * 1.22 - kPi * 0.076 * 0.076) * 0.02, 0.001, false},
        // A pillow: thinner than a full slab, thicker than its rim.
        SolidCase{"Bag", [] { return shapes::Bag(0.152f, 0.04f, 8); }, 0.152 * 0.152 * 0.04 * 0.72, 0.15,
                  true}),
    SolidName);

TEST(Shapes, BagIsThickestInTheMiddleAndFitsItsSize) {
    const Mesh bag = shapes::Bag(0.152f, 0.04f, 8);
    // Starts inside out, so the first vertex sets both bounds.
    glm::vec3 low(1e9f), high(-1e9f);
    float rimTop = 0.0f;
    for (const auto& v : bag.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        // The bag reaches 0.076 from its centre in x and z, so this picks the vertices close to
        // the four corners. Their highest point must stay under 0.014, against 0.02 in the middle.
        if (std::abs(v.position.x) > 0.07f && std::abs(v.position.z) > 0.07f)
            rimTop = std::max(rimTop, v.position.y);
    }
    EXPECT_NEAR(high.x - low.x, 0.152f, 1e-4f);
    EXPECT_NEAR(high.z - low.z, 0.152f, 1e-4f);
    EXPECT_NEAR(high.y - low.y, 0.04f, 1e-4f);
    EXPECT_LT(rimTop, 0.7f * 0.02f);  // the corners are flatter than the middle
}

// Whether a vertical ray at (x, z) crosses the one-sided plane's triangles,
// and how many times.
int CoverCount(const Mesh& mesh, float x, float z) {
    int hits = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        // Twice the signed area of p, q and the probe point in the xz plane; the sign tells on
        // which side of the edge p-q the point lies.
        auto side = [x, z](const glm::vec3& p, const glm::vec3& q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        // Accepts either winding. Zero counts as inside, so a point exactly on an edge shared by
        // two triangles is counted for both.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) ++hits;
    }
    return hits;
}

TEST(Shapes, BoardTopHasItsHoleCentredAcrossNearTheTopEdge) {
    const engine::shapes::HoleLayout layout;
    const Mesh top = shapes::PlaneWithHole(layout, 64);
    // The centre lies 0.229 in from the edge at z = 0.61, which puts it at z = 0.381.
    const glm::vec3 hole = layout.holeCenter();
    EXPECT_FLOAT_EQ(hole.x, 0.0f);
    EXPECT_NEAR(hole.z, 0.61f - 0.229f, 1e-6f);

    double area = 0.0;
    for (std::size_t i = 0; i < top.indices.size(); i += 3) {
        const glm::vec3& a = top.vertices[top.indices[i]].position;
        const glm::vec3& b = top.vertices[top.indices[i + 1]].position;
        const glm::vec3& c = top.vertices[top.indices[i + 2]].position;
        // The cross product serves twice: its y sign tells which way the triangle faces, and its
        // length is twice the triangle's area.
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(n.y, 0.0f) << "triangle " << i / 3 << " faces down";
        area += 0.5 * glm::length(n);
    }
    // The board's 0.7442 less the hole's 0.0181 leaves about 0.7261. The slack covers the hole
    // being a 64-sided polygon, which differs from the circle by only about 0.00003.
    EXPECT_NEAR(area, 0.61 * 1.22 - kPi * 0.076 * 0.076, 0.0005);
    for (const auto& v : top.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        // Keeps vertices out of the hole, but a triangle could still span it with all its corners
        // outside; the probes below rule that out.
        EXPECT_GE(glm::distance(v.position, hole), 0.076f - 1e-5f);
        EXPECT_LE(std::abs(v.position.x), 0.305f + 1e-6f);
        EXPECT_LE(std::abs(v.position.z), 0.61f + 1e-6f);
    }

    struct Probe {
        const char* where;
        float x, z;
        int covered;
    };
    // The rim probe is √(0.07² + 0.01²) ≈ 0.0707 from the centre, just within the radius of 0.076,
    // and the next one at 0.085 is just beyond it. The hole ends at z = 0.457, so z = 0.6 still
    // hits the strip before the edge.
    const Probe probes[] = {
        {"hole centre", hole.x, hole.z, 0},
        {"inside the hole rim", hole.x + 0.07f, hole.z + 0.01f, 0},
        {"just outside the hole", hole.x - 0.085f, hole.z, 1},
        {"board middle", 0.0f, 0.0f, 1},
        {"near the front corner", 0.3f, -0.6f, 1},
        {"between hole and top edge", 0.0f, 0.6f, 1},
        {"off the board", 0.4f, 0.0f, 0},
        {"beyond the top edge", 0.0f, 0.65f, 0},
    };
    for (const Probe& p : probes) EXPECT_EQ(CoverCount(top, p.x, p.z), p.covered) << p.where;
}

TEST(Shapes, AppendedMeshesKeepTheirOwnSubMeshes) {
    Mesh combined = shapes::Box({1, 1, 1});
    // Taken before Append, which makes the combined index list longer.
    const std::size_t boxIndices = combined.indices.size();
    EXPECT_EQ(combined.subMeshCount(), 1u);
    combined.Append(shapes::Sphere(0.5f, 8, 4));
    ASSERT_EQ(combined.subMeshCount(), 2u);
    EXPECT_EQ(combined.subMesh(0).firstIndex, 0u);
    EXPECT_EQ(combined.subMesh(0).indexCount, boxIndices);
    EXPECT_EQ(combined.subMesh(1).firstIndex, boxIndices);
    // Together with the start checks above, this shows that the two ranges meet and leave no index
    // uncovered.
    EXPECT_EQ(combined.subMesh(0).indexCount + combined.subMesh(1).indexCount, combined.indices.size());
    // The appended indices point at the appended vertices.
    for (std::uint32_t i = combined.subMesh(1).firstIndex; i < combined.indices.size(); ++i)
        EXPECT_GE(combined.indices[i], 24u);
    // Two meshes with equal contents still get different ids, so an id stands for one mesh object
    // and not for its shape.
    EXPECT_NE(shapes::Box({1, 1, 1}).id(), shapes::Box({1, 1, 1}).id());
}

}  // namespace
