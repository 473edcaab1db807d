// The bean bag's pieces: its top face's height, the printed panels that
// follow that face, and the seams (piping round the rim, stitches on both
// faces) that sit on the bag, closed and facing out.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/mesh/Shapes.h"

namespace {

using engine::Mesh;
namespace shapes = engine::shapes;

// With these sizes the bag reaches 0.076 from its centre in x and z, and 0.02 up and down at its
// middle. The limits in the tests below are all derived from these two numbers.
constexpr float kSide = 0.152f, kThick = 0.04f;

using PointKey = std::tuple<long, long, long>;
// Rounds to a grid of 1e-5 so that corners stored twice, with other normals or texture
// coordinates, compare equal: an x of 0.076 becomes 7600. Without it a hard edge between two faces
// would look open.
PointKey Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// Every directed edge once and its reverse once: closed pieces with one winding.
::testing::AssertionResult ClosedPieces(const Mesh& mesh) {
    // Two neighbours wound the same way run along their shared edge in opposite directions, so
    // each direction is counted once. The % 3 leads from the last corner back to the first.
    std::map<std::pair<PointKey, PointKey>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{Weld(mesh.vertices[mesh.indices[i + k]].position),
                     Weld(mesh.vertices[mesh.indices[i + (k + 1) % 3]].position)}];
    for (const auto& [edge, count] : edges) {
        // An edge whose ends weld to one point is its own reverse, so the open edge test below
        // could not catch it.
        if (edge.first == edge.second) return ::testing::AssertionFailure() << "degenerate triangle";
        if (count != 1) return ::testing::AssertionFailure() << "directed edge used " << count << " times";
        // Looked up with count, because operator[] would insert the missing reverse and so change
        // the map during the loop.
        if (!edges.count({edge.second, edge.first})) return ::testing::AssertionFailure() << "open edge";
    }
    return ::testing::AssertionSuccess();
}

// Each triangle's winding agrees with its corners' normals.
::testing::AssertionResult FacingOut(const Mesh& mesh) {
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        // The cross product points to the side from which the corners run anticlockwise. A
        // triangle without area gives a zero vector, which the <= below rejects too.
        const glm::vec3 face = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                          mesh.vertices[mesh.indices[i + 2]].position - a);
        for (int k = 0; k < 3; ++k)
            if (glm::dot(face, mesh.vertices[mesh.indices[i + k]].normal) <= 0.0f)
                return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces in";
    }
    return ::testing::AssertionSuccess();
}

TEST(BagShape, TopHeightMatchesTheBagsVerticesAndFallsTowardsTheRim) {
    const Mesh bag = shapes::Bag(kSide, kThick, 8);
    // 0.076 - 0.02 = 0.056: the square inside the rounded rim, where the vertices are compared
    // with the height function.
    const float middle = kSide * 0.5f - kThick * 0.5f;
    int checked = 0;
    for (const auto& v : bag.vertices) {
        const glm::vec3& p = v.position;
        if (p.y <= 0.0f || std::abs(p.x) > middle || std::abs(p.z) > middle) continue;
        EXPECT_NEAR(p.y, shapes::BagTopHeight(kSide, kThick, p.x, p.z), 1e-5f) << p.x << "," << p.z;
        // Counted because the loop skips vertices, and would pass without comparing anything if it
        // skipped them all.
        ++checked;
    }
    EXPECT_GT(checked, 20) << "too few top vertices to judge";
    EXPECT_FLOAT_EQ(shapes::BagTopHeight(kSide, kThick, 0.0f, 0.0f), kThick * 0.5f);
    // Starts at twice the height of the middle so that the first sample passes. The samples then
    // run from x = 0 to 0.05.
    float last = kThick;
    for (float x = 0.0f; x <= middle; x += 0.01f) {
        const float h = shapes::BagTopHeight(kSide, kThick, x, 0.0f);
        EXPECT_LT(h, last + 1e-7f) << "the top rises again at " << x;
        last = h;
    }
    // By the corner of the plump middle the fabric has already fallen well below the middle's height.
    EXPECT_LT(shapes::BagTopHeight(kSide, kThick, middle, middle), 0.6f * kThick * 0.5f) << "no soft rim";
}

TEST(BagShape, PanelsLieJustOutsideTheFaceTheyCover) {
    struct Case {
        glm::vec2 from, to;
    };
    const Case cases[] = {
        {{-0.01f, -0.076f}, {0.01f, 0.076f}},  // a stripe across the whole bag
        {{0.0f, -0.2f}, {0.2f, 0.2f}},         // a half, clipped to the bag
        {{-0.025f, -0.025f}, {0.025f, 0.025f}},
    };
    const float lift = 0.0006f;
    for (const Case& c : cases) {
        const Mesh panel = shapes::BagPanel(kSide, kThick, c.from, c.to, lift, 6);
        ASSERT_FALSE(panel.indices.empty());
        EXPECT_TRUE(FacingOut(panel));
        int top = 0, bottom = 0;
        for (const auto& v : panel.vertices) {
            const glm::vec3& p = v.position;
            EXPECT_LE(std::abs(p.x), kSide * 0.5f + lift + 1e-5f);
            EXPECT_LE(std::abs(p.z), kSide * 0.5f + lift + 1e-5f);
            // The rectangle is first clipped to the bag, then widened by the lift: the half from x
            // = 0 to 0.2 may hold vertices from about -0.0006 to 0.0766.
            EXPECT_GE(p.x, std::max(c.from.x, -kSide * 0.5f) - lift - 1e-5f) << "outside its rectangle";
            EXPECT_LE(p.x, std::min(c.to.x, kSide * 0.5f) + lift + 1e-5f) << "outside its rectangle";
            (p.y > 0.0f ? top : bottom)++;
            // Another 0.004 in from the rim, at 0.052, since a gap measured straight up says
            // little about the distance to a steep face. On a gentle slope it is still a bit more
            // than the lift, hence the limit of twice the lift below.
            const float middle = kSide * 0.5f - kThick * 0.5f - 0.004f;
            if (std::abs(p.x) < middle && std::abs(p.z) < middle) {
                const float face = shapes::BagTopHeight(kSide, kThick, p.x, p.z);
                EXPECT_GT(std::abs(p.y), face) << "under the fabric at " << p.x << "," << p.z;
                EXPECT_LT(std::abs(p.y), face + 2.0f * lift) << "floating at " << p.x << "," << p.z;
            }
        }
        EXPECT_EQ(top, bottom) << "not printed alike on both faces";
    }
    EXPECT_TRUE(shapes::BagPanel(kSide, kThick, {0.1f, 0.0f}, {0.2f, 0.05f}).indices.empty())
        << "a rectangle off the bag prints nothing";
}

TEST(BagShape, SeamsAreClosedAndSitOnTheRimAndTheFaces) {
    const float radius = 0.0032f;
    const Mesh seams = shapes::BagSeams(kSide, kThick, radius);
    ASSERT_FALSE(seams.indices.empty());
    EXPECT_TRUE(ClosedPieces(seams));
    EXPECT_TRUE(FacingOut(seams));
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 low(1e9f), high(-1e9f);
    int stitches = 0;
    for (const auto& v : seams.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        const glm::vec3& p = v.position;
        // Off the rim's tube: a stitch, lying on a face of the bag.
        if (std::abs(p.y) > radius * 1.5f) {
            ++stitches;
            const float face = shapes::BagTopHeight(kSide, kThick, p.x, p.z);
            EXPECT_NEAR(std::abs(p.y), face, 0.003f) << "a stitch off the fabric at " << p.x << "," << p.z;
        }
    }
    EXPECT_GT(stitches, 0) << "no stitches";
    // The piping just proud of the rim, no further.
    EXPECT_GT(high.x, kSide * 0.5f);
    // The piping's outermost point lies between 0.076 and 0.0792, so the tube is partly sunk into
    // the rim and does not merely touch it.
    EXPECT_LT(high.x, kSide * 0.5f + radius);
    EXPECT_NEAR(high.x, -low.x, 1e-5f);
    EXPECT_NEAR(high.z, -low.z, 1e-5f);
    // The stitches follow the face below its highest point, which is 0.02 at the centre.
    EXPECT_LT(high.y, kThick * 0.5f);
}

}  // namespace
