/*
 * Checks what sphere overlaps and raycasts in the physics world report: which colliders are found,
 * how a tag or trigger filter narrows them, and which child collider and body a hit names. The
 * tests build a small scene from game objects, query the world and compare the colliders or
 * objects that come back. They query without calling Steps first, except for the one that moves a
 * block after a step. The ray cases share one scene and run from a table whose rows give a ray, a
 * filter and the expected hit.
 */
#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

using namespace physicstest;
using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::QueryFilter;
using engine::Rigidbody;
using engine::SphereCollider;

namespace {

class QueryTest : public PhysicsTest {
  protected:
    // Compares objects by address, so two with the same name stay distinct. It tolerates other
    // entries in the list; tests that care about extra results check the size as well.
    static bool Has(const std::vector<Collider*>& found, GameObject* go) {
        return std::ranges::any_of(found, [go](Collider* c) { return &c->gameObject() == go; });
    }
};

TEST_F(QueryTest, OverlapSphereFindsRealOverlapsOnly) {
    // A cube turned 45° about y: its box reaches 0.71 from the centre along x,
    // its surface only 0.5 along the diagonal.
    GameObject* cube =
        Make("cube", {0.0f, 0.0f, 0.0f}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    cube->AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject* zone = Make("zone", {5.0f, 0.0f, 0.0f});
    zone->SetTag("Score1");
    zone->AddComponent<BoxCollider>(glm::vec3(1.0f))->SetTrigger(true);
    GameObject* ball = Ball("ball", {-5.0f, 0.0f, 0.0f});
    Body(ball).SetUseGravity(false);

    // The sphere's centre lies 0.63 from the origin and the face 0.5, which leaves a gap of 0.13:
    // radius 0.1 misses and 0.15 touches. The point, about (0.45, 0, 0.45), is inside the cube's
    // axis-aligned bounds, so a query that tested bounds alone would wrongly report the cube at
    // 0.1.
    const float d = 0.5f + 0.1f + 0.03f;  // sphere of 0.1 just past the cube's face, along the diagonal
    const glm::vec3 nearFace = glm::vec3(d, 0.0f, d) / std::sqrt(2.0f);
    EXPECT_TRUE(world().OverlapSphere(nearFace, 0.1f).empty());
    EXPECT_TRUE(Has(world().OverlapSphere(nearFace, 0.15f), cube));
    EXPECT_TRUE(Has(world().OverlapSphere({0.75f, 0.0f, 0.0f}, 0.1f), cube));  // the corner along x

    // These two spheres lie wholly inside the zone and the ball, so containment counts as overlap
    // even when no surfaces cross.
    EXPECT_TRUE(Has(world().OverlapSphere({5.3f, 0.2f, 0.0f}, 0.1f), zone));
    EXPECT_TRUE(Has(world().OverlapSphere({-5.4f, 0.0f, 0.0f}, 0.2f), ball));
    const std::vector<Collider*> all = world().OverlapSphere({0.0f, 0.0f, 0.0f}, 6.0f);
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(QueryTest, OverlapSphereFiltersByTagAndTriggers) {
    GameObject* zone = Make("zone", {0.0f, 0.0f, 0.0f});
    zone->SetTag("Score3");
    zone->AddComponent<BoxCollider>(glm::vec3(1.0f))->SetTrigger(true);
    GameObject* block = Make("block", {0.6f, 0.0f, 0.0f});
    block->SetTag("Score1");
    block->AddComponent<BoxCollider>(glm::vec3(0.4f));
    // The zone ends at x = 0.5 and the block starts at 0.4, so this point is inside both and only
    // the filter decides which one is returned.
    const glm::vec3 p(0.45f, 0.0f, 0.0f);
    EXPECT_EQ(world().OverlapSphere(p, 0.1f).size(), 2u);
    const std::vector<Collider*> holes = world().OverlapSphere(p, 0.1f, QueryFilter{"Score3"});
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(&holes.front()->gameObject(), zone);
    // The false excludes triggers, which drops the zone and leaves the solid block.
    const std::vector<Collider*> solids = world().OverlapSphere(p, 0.1f, QueryFilter{"", false});
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(&solids.front()->gameObject(), block);
}

TEST_F(QueryTest, OverlapSphereNamesTheChildOfACompound) {
    GameObject* bar = Make("bar", {0.0f, 0.0f, 0.0f});
    bar->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* left = GameObject::Create("left", bar);
    left->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    left->AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject* right = GameObject::Create("right", bar);
    right->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Collider* rightBox = right->AddComponent<BoxCollider>(glm::vec3(1.0f));
    // The right box ends at x = 1.5 and the sphere reaches back to 1.4, while the left box ends at
    // -0.5. The result must be the child's own collider, although both children belong to the body
    // on the bar.
    const std::vector<Collider*> found = world().OverlapSphere({1.6f, 0.0f, 0.0f}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), rightBox);
    EXPECT_EQ(found.front()->attachedRigidbody(), &Body(bar));
}

TEST_F(QueryTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    GameObject* block = Make("block", {0.0f, 0.0f, 0.0f});
    block->AddComponent<BoxCollider>(glm::vec3(1.0f));
    // This step runs with the block at its old place. No step follows the move, so the queries
    // themselves have to take up the new transform, or they would still find the block at the
    // origin.
    Steps(1);
    block->transform().SetPosition({10.0f, 0.0f, 0.0f});
    EXPECT_TRUE(world().OverlapSphere({0.0f, 0.0f, 0.0f}, 0.2f).empty());
    EXPECT_TRUE(Has(world().OverlapSphere({10.0f, 0.0f, 0.0f}, 0.2f), block));
}

// Rays down from 5 m above a floor whose top is at y = 0, with a tagged
// trigger slab at y = 2 above part of it.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    // Need not have unit length; distances are still measured in metres along the ray.
    glm::vec3 direction;
    float maxDistance;
    QueryFilter filter;
    const char* expectedObject;  // null: no hit
    // Not read when expectedObject is null.
    float expectedDistance;
};

class Rays : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    Floor(0.0f);
    GameObject* zone = Make("zone", {3.0f, 2.0f, 0.0f});
    zone->SetTag("Zone");
    zone->AddComponent<BoxCollider>(glm::vec3(2.0f, 0.2f, 2.0f))->SetTrigger(true);
    const std::optional<engine::RaycastHit> hit =
        world().Raycast(c.origin, c.direction, c.maxDistance, c.filter);
    if (!c.expectedObject) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), c.expectedObject);
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
    // The direction is normalized here because the hit distance does not scale with its length:
    // {0, -3, 0} from y = 5 must give 5, not 5/3.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.expectedDistance)), 0.0f,
                1e-3f);
    // The rays that hit come straight down onto a flat top, hence the upward normal. Neither the
    // floor nor the zone is expected to report a body.
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit->rigidbody, nullptr);
}

// The zone covers x from 2 to 4 with its top at 2.1, so a ray from y = 5 at x = 3 meets it after
// 2.9, and rays at x = 0 pass it by. A collider the filter rejects does not stop the ray: with the
// zone refused, the ray goes on to the floor at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(RayCase{"Floor", {0, 5, 0}, {0, -1, 0}, 100.0f, {}, "floor", 5.0f},
                      RayCase{"UnitLengthNotNeeded", {0, 5, 0}, {0, -3, 0}, 100.0f, {}, "floor", 5.0f},
                      RayCase{"TooShort", {0, 5, 0}, {0, -1, 0}, 4.5f, {}, nullptr, 0.0f},
                      RayCase{"AwayFromEverything", {0, 5, 0}, {0, 1, 0}, 100.0f, {}, nullptr, 0.0f},
                      RayCase{"TriggerInTheWay", {3, 5, 0}, {0, -1, 0}, 100.0f, {}, "zone", 2.9f},
                      RayCase{"TriggersExcluded", {3, 5, 0}, {0, -1, 0}, 100.0f, {"", false}, "floor", 5.0f},
                      RayCase{
                          "TagPassesOverOthers", {3, 5, 0}, {0, -1, 0}, 100.0f, {"Untagged"}, "floor", 5.0f},
                      RayCase{"TagMatchesNothing", {0, 5, 0}, {0, -1, 0}, 100.0f, {"Zone"}, nullptr, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(QueryTest, RaycastReportsTheBodyAndTheChildItHits) {
    GameObject* bar = Make("bar", {0.0f, 0.0f, 0.0f});
    bar->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* left = GameObject::Create("left", bar);
    left->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    Collider* leftBox = left->AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject* right = GameObject::Create("right", bar);
    right->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Collider* rightBox = right->AddComponent<SphereCollider>(0.5f);
    // The left box spans x from -1.5 to -0.5, so the ray from -5 enters it after 3.5.
    const auto fromLeft = world().Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(fromLeft.has_value());
    EXPECT_EQ(fromLeft->collider, leftBox);
    EXPECT_EQ(fromLeft->rigidbody, &Body(bar));
    EXPECT_NEAR(fromLeft->distance, 3.5f, 1e-3f);
    const auto fromAbove = world().Raycast({1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(fromAbove.has_value());
    EXPECT_EQ(fromAbove->collider, rightBox);
}

}  // namespace
