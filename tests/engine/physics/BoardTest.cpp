#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/SlabWithHole.h"
#include "support/PhysicsFixture.h"

using namespace physicstest;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CollisionDetection;
using engine::GameObject;
using engine::Rigidbody;
using engine::SlabWithHole;
using engine::TriangleMesh;

namespace {

// A regulation-sized board top: 0.61 × 1.22 × 0.02 m, a 0.152 m hole whose
// centre is 0.229 m from the top (+z) edge.
SlabWithHole BoardTop() {
    SlabWithHole slab;
    slab.width = 0.61f;
    slab.length = 1.22f;
    slab.thickness = 0.02f;
    slab.holeRadius = 0.076f;
    slab.holeCenter = {0.0f, 0.61f - 0.229f};
    slab.segments = 32;
    return slab;
}

float PolygonHoleArea(const SlabWithHole& s) {
    const float n = static_cast<float>(std::max(s.segments, 8));
    return 0.5f * n * s.holeRadius * s.holeRadius * std::sin(2.0f * std::numbers::pi_v<float> / n);
}

struct SlabCase {
    const char* name;
    SlabWithHole slab;
};

class SlabMesh : public ::testing::TestWithParam<SlabCase> {};

// Closed and wound outward: every edge is used once in each direction, the
// enclosed volume is the slab's less the hole, and the top face has the
// slab's area less the hole's.
TEST_P(SlabMesh, IsAClosedOutwardSolid) {
    const SlabWithHole& slab = GetParam().slab;
    const TriangleMesh mesh = engine::MakeSlabWithHoleMesh(slab);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    double volume = 0.0;
    double topArea = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        for (int k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
        const glm::dvec3 a(mesh.vertices[t[0]]), b(mesh.vertices[t[1]]), c(mesh.vertices[t[2]]);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        const glm::dvec3 n = glm::cross(b - a, c - a);
        if (n.y > 0.0 && std::abs(a.y) < 1e-6) topArea += glm::length(n) / 2.0;
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "edge " << edge.first << "-" << edge.second;
    }
    const double face = slab.width * slab.length - PolygonHoleArea(slab);
    EXPECT_NEAR(topArea, face, 1e-4);
    EXPECT_NEAR(volume, face * slab.thickness, 1e-5);
    // No vertex lies inside the hole.
    for (const glm::vec3& v : mesh.vertices) {
        const float r = glm::length(glm::vec2(v.x, v.z) - slab.holeCenter);
        EXPECT_GE(r, slab.holeRadius * std::cos(std::numbers::pi_v<float> / 8.0f) - 1e-5f);
    }
}

SlabWithHole Centred(int segments) {
    SlabWithHole s;
    s.width = 1.0f;
    s.length = 2.0f;
    s.thickness = 0.05f;
    s.holeRadius = 0.3f;
    s.segments = segments;
    return s;
}

SlabWithHole NearCorner() {
    SlabWithHole s = Centred(12);
    s.holeCenter = {0.45f - 0.3f - 0.01f, -0.9f + 0.3f + 0.01f};
    return s;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SlabMesh,
                         ::testing::Values(SlabCase{"Board", BoardTop()}, SlabCase{"Centred8", Centred(8)},
                                           SlabCase{"Centred40", Centred(40)},
                                           SlabCase{"NearCorner", NearCorner()}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SlabMeshInput, HoleThatDoesNotFitGivesNoTriangles) {
    SlabWithHole s = Centred(16);
    s.holeCenter = {0.3f, 0.0f};  // 0.3 + 0.3 > half the width
    EXPECT_FALSE(s.valid());
    EXPECT_TRUE(engine::MakeSlabWithHoleMesh(s).indices.empty());
    s.holeCenter = {0.0f, 0.0f};
    s.thickness = 0.0f;
    EXPECT_TRUE(engine::MakeSlabWithHoleMesh(s).vertices.empty());
}

// The board on grass: back edge 0.305 m up, front edge about 0.08 m, so the
// top slopes up toward +z by about 11°.
class BoardDrop : public PhysicsTest {
  protected:
    void SetUp() override {
        Floor(0.0f, "ground");
        const float slope = std::asin((0.305f - 0.08f) / 1.22f);
        board = Make("board", {0.0f, (0.305f + 0.08f) * 0.5f, 0.0f},
                     glm::angleAxis(-slope, glm::vec3(1.0f, 0.0f, 0.0f)));
        engine::AddSlabWithHoleCollider(*board, BoardTop());
    }
    // A point of the board's top face, given in the board's local x and z.
    glm::vec3 OnTop(float x, float z) const {
        return board->transform().localToWorldMatrix() * glm::vec4(x, 0, z, 1);
    }
    glm::vec3 ToBoard(const glm::vec3& world) const {
        return glm::inverse(board->transform().localToWorldMatrix()) * glm::vec4(world, 1.0f);
    }
    GameObject* board = nullptr;
};

struct DropCase {
    const char* name;
    std::function<void(GameObject&)> shape;  // adds the body's collider
    bool overHole;
};

class BoardDrops : public BoardDrop, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BoardDrops, FallThroughTheHoleOrStayOnTheBoard) {
    const DropCase& c = GetParam();
    const glm::vec3 target = c.overHole ? OnTop(0.0f, BoardTop().holeCenter.y) : OnTop(0.0f, -0.25f);
    GameObject* bag = Make("bag", target + glm::vec3(0.0f, 0.4f, 0.0f));
    c.shape(*bag);
    Rigidbody* body = bag->AddComponent<Rigidbody>();
    body->SetMass(0.43f);
    body->SetCollisionDetection(CollisionDetection::Continuous);
    Steps(180);
    const glm::vec3 local = ToBoard(bag->transform().position());
    if (c.overHole) {
        EXPECT_LT(local.y, -0.03f) << "the bag should be under the board";
        EXPECT_LT(bag->transform().position().y, 0.1f) << "and down on the ground";
    } else {
        EXPECT_GT(local.y, 0.0f);
        EXPECT_LT(local.y, 0.06f);
        EXPECT_NEAR(local.z, -0.25f, 0.1f);  // it may slide a little, not off the board
        EXPECT_LT(glm::length(body->velocity()), 0.05f);
    }
}

// Bag-sized shapes small enough for a 0.152 m round hole (a rigid 0.152 m
// square cannot pass it).
void SmallBox(GameObject& go) {
    go.AddComponent<BoxCollider>(glm::vec3(0.09f, 0.04f, 0.09f));
}
void LyingCapsule(GameObject& go) {
    // A round shape needs some rolling and spinning friction to come to rest
    // instead of rocking on its contact line.
    go.AddComponent<CapsuleCollider>(0.04f, 0.13f, CapsuleCollider::Direction::Z)
        ->SetMaterial({0.6f, 0.0f, 0.05f, 0.05f});
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardDrops,
                         ::testing::Values(DropCase{"BoxOverHole", SmallBox, true},
                                           DropCase{"BoxBeside", SmallBox, false},
                                           DropCase{"CapsuleOverHole", LyingCapsule, true},
                                           DropCase{"CapsuleBeside", LyingCapsule, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// A 0.152 × 0.04 m bag falling flat at 10 m/s onto a 2 cm board moves 17 cm a
// step: started where no step overlaps the board, it passes through unless
// swept.
enum class BoardKind { Box, Slab, TriangleMesh };
struct TunnelCase {
    const char* name;
    BoardKind board;
    bool continuous;
    bool twoPartBag = false;  // a bag of two colliders is swept by the world, not by Bullet
};

class FastBag : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBag, TunnelsOnlyWithoutContinuousCollision) {
    const TunnelCase& c = GetParam();
    GameObject* board = Make("board", {0.0f, 0.0f, 0.0f});
    board->transform().SetPosition({0.0f, 0.01f, 0.0f});  // top face at y = 0.01 for the slabs
    if (c.board == BoardKind::Slab) engine::AddSlabWithHoleCollider(*board, BoardTop());
    if (c.board == BoardKind::TriangleMesh)
        board->AddComponent<engine::MeshCollider>(engine::MakeSlabWithHoleMesh(BoardTop()));
    if (c.board == BoardKind::Box) {
        board->transform().SetPosition({0.0f, 0.0f, 0.0f});
        board->AddComponent<BoxCollider>(glm::vec3(0.61f, 0.02f, 1.22f));
    }
    GameObject* bag = Make("bag", {0.0f, 0.58f, -0.2f});
    if (c.twoPartBag) {
        for (const float x : {-0.038f, 0.038f}) {
            GameObject* half = GameObject::Create("half", bag);
            half->transform().SetLocalPosition({x, 0.0f, 0.0f});
            half->AddComponent<BoxCollider>(glm::vec3(0.076f, 0.04f, 0.152f));
        }
    } else {
        bag->AddComponent<BoxCollider>(glm::vec3(0.152f, 0.04f, 0.152f));
    }
    Rigidbody* body = bag->AddComponent<Rigidbody>();
    body->SetMass(0.43f);
    body->SetUseGravity(false);
    if (c.continuous) body->SetCollisionDetection(CollisionDetection::Continuous);
    body->SetVelocity({0.0f, -10.0f, 0.0f});
    Steps(20);
    if (c.continuous)
        EXPECT_GT(bag->transform().position().y, 0.0f);
    else
        EXPECT_LT(bag->transform().position().y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Boards, FastBag,
                         ::testing::Values(TunnelCase{"BoxDiscrete", BoardKind::Box, false},
                                           TunnelCase{"BoxContinuous", BoardKind::Box, true},
                                           TunnelCase{"SlabDiscrete", BoardKind::Slab, false},
                                           TunnelCase{"SlabContinuous", BoardKind::Slab, true},
                                           TunnelCase{"MeshDiscrete", BoardKind::TriangleMesh, false},
                                           TunnelCase{"MeshContinuous", BoardKind::TriangleMesh, true},
                                           TunnelCase{"TwoPartBagDiscrete", BoardKind::Slab, false, true},
                                           TunnelCase{"TwoPartBagContinuous", BoardKind::Slab, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardDrop, BagSlidesOverTheBoardWithoutCatchingOnEdges) {
    // Pushed up the slope across many triangles of the top face.
    GameObject* bag =
        Make("bag", OnTop(0.15f, -0.5f) + glm::vec3(0.0f, 0.03f, 0.0f), board->transform().rotation());
    bag->AddComponent<BoxCollider>(glm::vec3(0.12f, 0.04f, 0.12f));
    Rigidbody* body = bag->AddComponent<Rigidbody>();
    body->SetMass(0.43f);
    Steps(20);
    const glm::vec3 up = board->transform().rotation() * glm::vec3(0, 0, 1);
    body->SetVelocity(up * 2.0f);
    float highest = -1.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const glm::vec3 local = ToBoard(bag->transform().position());
        highest = std::max(highest, local.y);
    }
    EXPECT_LT(highest, 0.04f) << "a catch on an inner edge throws the bag up";
    EXPECT_GT(ToBoard(bag->transform().position()).z, -0.3f);
}

}  // namespace
