#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

using namespace physicstest;
using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, CollisionEntersOnceStaysWhileTouchingAndExitsOnSeparation) {
    GameObject* floor = Floor(0.0f);
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    ContactLog* ballLog = Log(ball);
    ContactLog* floorLog = Log(floor);
    floorLog->SetPrefix("floor.");
    Steps(60);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(floorLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
    const int stays = ballLog->Count("CollisionStay");
    EXPECT_GT(stays, 20);
    Steps(10);
    EXPECT_EQ(ballLog->Count("CollisionStay"), stays + 10);  // every step while touching
    EXPECT_EQ(floorLog->Count("CollisionStay"), ballLog->Count("CollisionStay"));  // both sides, every step

    // The ball saw the floor below it, pushing up; the floor saw the opposite.
    const engine::Collision& hit = ballLog->firstEnter;
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, ball->GetComponent<Collider>());
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.02f);
    EXPECT_LT(hit.relativeVelocity.y, -2.0f);  // closing at about sqrt(2·g·0.5) m/s
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_EQ(floorLog->firstEnter.gameObject, ball);
    EXPECT_EQ(floorLog->firstEnter.rigidbody, &Body(ball));
    EXPECT_NEAR(floorLog->firstEnter.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_GT(floorLog->firstEnter.relativeVelocity.y, 2.0f);

    Body(ball).SetVelocity({0.0f, 6.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit"), 1);
    EXPECT_TRUE(ballLog->lastCollision.contacts.empty());
}

TEST_F(ContactTest, SleepingBodyKeepsReportingStay) {
    Floor(0.0f);
    GameObject* crate = Crate("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    ContactLog* log = Log(crate);
    Steps(150);
    ASSERT_TRUE(Body(crate).IsSleeping());
    const int stays = log->Count("CollisionStay");
    Steps(5);
    EXPECT_EQ(log->Count("CollisionStay"), stays + 5);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
}

TEST_F(ContactTest, TriggerReportsEnterStayExitAndDoesNotStopTheBody) {
    Floor(-5.0f);
    GameObject* zone = Make("zone", {0.0f, 0.0f, 0.0f});
    zone->SetTag("Zone");
    zone->AddComponent<BoxCollider>(glm::vec3(2.0f))->SetTrigger(true);
    ContactLog* zoneLog = Log(zone);
    zoneLog->SetPrefix("zone.");
    GameObject* ball = Ball("ball", {0.0f, 2.0f, 0.0f}, 0.25f);
    ContactLog* ballLog = Log(ball);
    Steps(30);  // falls about 1.2 m: now inside
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit"), 0);
    Steps(30);  // and through it
    EXPECT_EQ(ballLog->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_GT(ballLog->Count("TriggerStay"), 3);
    EXPECT_LT(ball->transform().position().y, -1.5f);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 0);  // a trigger is not a solid
    const std::string expected = "TriggerEnter:zone";
    EXPECT_NE(std::ranges::find(journal, expected), journal.end());
}

TEST_F(ContactTest, TriggersIgnoreStaticGeometry) {
    GameObject* floor = Floor(0.0f);
    GameObject* zone = Make("zone", {0.0f, 0.0f, 0.0f});
    zone->AddComponent<BoxCollider>(glm::vec3(2.0f))->SetTrigger(true);
    Log(zone);
    Log(floor);
    Steps(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world().bullet().getPairCache()->getNumOverlappingPairs(), 0);  // not even a broadphase pair
}

// A body near a trigger's corner: its bounding box overlaps the trigger in
// every case, but only a real overlap of the shapes (gap < 0) counts.
struct CornerCase {
    const char* name;
    bool sphere;  // else a cube turned 45° about y
    float gap;    // surface distance from the trigger's corner edge
    bool inside;
};

class TriggerCorner : public PhysicsTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(TriggerCorner, OnlyRealOverlapEnters) {
    const CornerCase& c = GetParam();
    GameObject* zone = Make("zone", {0.0f, 0.0f, 0.0f});
    zone->AddComponent<BoxCollider>(glm::vec3(1.0f))->SetTrigger(true);
    ContactLog* zoneLog = Log(zone);
    // Out along the xz diagonal from the trigger's vertical edge at (0.5, 0.5);
    // the turned cube faces that edge with a face 0.5 from its centre, like the
    // sphere, while its box reaches 0.71 out.
    const float along = (0.5f + c.gap) / std::sqrt(2.0f);
    const glm::vec3 center(0.5f + along, 0.0f, 0.5f + along);
    GameObject* body = Make("body", center, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    if (c.sphere)
        body->AddComponent<SphereCollider>(0.5f);
    else
        body->AddComponent<BoxCollider>(glm::vec3(1.0f));
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    const engine::Bounds a = zone->GetComponent<Collider>()->bounds();
    const engine::Bounds b = body->GetComponent<Collider>()->bounds();
    ASSERT_TRUE(a.max.x > b.min.x && a.max.z > b.min.z)
        << "the boxes must overlap for the case to mean anything";
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), c.inside ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerCorner,
                         ::testing::Values(CornerCase{"SphereNear", true, 0.004f, false},
                                           CornerCase{"SphereFar", true, 0.2f, false},
                                           CornerCase{"SphereInside", true, -0.01f, true},
                                           CornerCase{"CubeNear", false, 0.004f, false},
                                           CornerCase{"CubeFar", false, 0.2f, false},
                                           CornerCase{"CubeInside", false, -0.01f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Turning a collider off takes it out of the world: no notices, nothing to hit.
struct DisabledCase {
    const char* name;
    bool disableTrigger;
};

class DisabledCollider : public PhysicsTest, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledCollider, GetsNoEventsUntilEnabledAgain) {
    GameObject* floor = Floor(0.0f);
    GameObject* zone = Make("zone", {0.0f, 0.5f, 0.0f});
    zone->AddComponent<BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f))->SetTrigger(true);
    GameObject* ball = Ball("ball", {0.0f, 3.0f, 0.0f}, 0.25f);
    ContactLog* log = Log(ball);
    Collider* off = (GetParam().disableTrigger ? zone : floor)->GetComponent<Collider>();
    off->SetEnabled(false);
    EXPECT_FALSE(off->isInWorld());
    Steps(60);
    if (GetParam().disableTrigger) {
        EXPECT_EQ(log->Count("TriggerEnter"), 0);
        EXPECT_EQ(log->Count("CollisionEnter"), 1);  // still lands on the floor
    } else {
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_LT(ball->transform().position().y, -1.0f);  // fell through where the floor was
    }
    // Back on: a ball resting in the zone on the floor is seen at once.
    Body(ball).Teleport({0.0f, 0.25f, 0.0f}, glm::quat(1, 0, 0, 0));
    Body(ball).SetVelocity(glm::vec3(0.0f));
    off->SetEnabled(true);
    const int enters = log->Count(GetParam().disableTrigger ? "TriggerEnter" : "CollisionEnter");
    Steps(2);
    EXPECT_EQ(log->Count(GetParam().disableTrigger ? "TriggerEnter" : "CollisionEnter"), enters + 1);
}

INSTANTIATE_TEST_SUITE_P(Which, DisabledCollider,
                         ::testing::Values(DisabledCase{"Trigger", true}, DisabledCase{"Floor", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContactTest, DisablingAColliderMidContactEndsItWithoutExit) {
    GameObject* floor = Floor(0.0f);
    GameObject* ball = Ball("ball", {0.0f, 0.5f, 0.0f});
    ContactLog* log = Log(ball);
    Steps(5);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    floor->GetComponent<Collider>()->SetEnabled(false);
    journal.clear();
    Steps(3);
    EXPECT_TRUE(journal.empty());
}

// Destroys the object it hears about, from inside the notice.
class DestroyOther : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& c) override {
        engine::Runtime::Current().Destroy(c.gameObject);
    }
};

TEST_F(ContactTest, ObjectBeingDestroyedGetsNoCallbacks) {
    Floor(0.0f);
    GameObject* ball = Ball("ball", {0.0f, 0.5f, 0.0f});
    ContactLog* log = Log(ball);
    Steps(3);
    ASSERT_GT(log->Count("CollisionStay"), 0);
    runtime.Destroy(ball);
    journal.clear();
    runtime.Frame(3 * kStep);  // three physics steps before the end-of-frame destruction
    EXPECT_TRUE(journal.empty());
    Steps(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world().rigidbodyCount(), 0u);
}

TEST_F(ContactTest, ObjectDestroyedByTheFirstReceiverHearsNothing) {
    GameObject* floor = Floor(0.0f);
    floor->AddComponent<DestroyOther>();
    // The floor was created first, so it hears the notice first.
    GameObject* ball = Ball("ball", {0.0f, 0.6f, 0.0f});
    Log(ball);
    Steps(20);
    EXPECT_EQ(runtime.FindRoot("ball"), nullptr);
    EXPECT_TRUE(journal.empty());  // the ball's log never heard of the floor
}

TEST_F(ContactTest, CompoundReportsTheChildThatTouchesToBothObjects) {
    GameObject* floor = Floor(0.0f);
    // A tilted bar of two cubes: only the left one reaches the floor.
    GameObject* bar =
        Make("bar", {0.0f, 0.8f, 0.0f}, glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    bar->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* left = engine::GameObject::Create("left", bar);
    left->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    Collider* leftBox = left->AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject* right = engine::GameObject::Create("right", bar);
    right->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    right->AddComponent<BoxCollider>(glm::vec3(1.0f));
    ContactLog* barLog = Log(bar);
    barLog->SetPrefix("bar.");
    ContactLog* leftLog = Log(left);
    leftLog->SetPrefix("left.");
    ContactLog* rightLog = Log(right);
    ContactLog* floorLog = Log(floor);
    floorLog->SetPrefix("floor.");
    Body(bar).SetVelocity({0.0f, -1.0f, 0.0f});
    Steps(30);
    EXPECT_EQ(Body(bar).colliders().size(), 2u);
    EXPECT_EQ(barLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(leftLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(rightLog->Count("CollisionEnter"), 0);
    EXPECT_EQ(barLog->firstEnter.thisCollider, leftBox);
    EXPECT_EQ(floorLog->firstEnter.collider, leftBox);
    EXPECT_EQ(floorLog->firstEnter.gameObject, left);
    EXPECT_EQ(floorLog->firstEnter.rigidbody, &Body(bar));
}

TEST_F(ContactTest, TriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    GameObject* crate = Crate("crate", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f));
    Body(crate).SetUseGravity(false);
    GameObject* sensor = engine::GameObject::Create("sensor", crate);
    sensor->AddComponent<SphereCollider>(1.5f)->SetTrigger(true);
    ContactLog* sensorLog = Log(sensor);
    GameObject* ball = Ball("ball", {4.0f, 5.0f, 0.0f}, 0.25f);
    Body(ball).SetUseGravity(false);
    Steps(3);
    EXPECT_TRUE(journal.empty());  // the crate's own box is inside its sensor: not a notice
    Body(crate).SetVelocity({3.0f, 0.0f, 0.0f});
    Steps(60);  // the crate carries the sensor 3 m, over the ball
    EXPECT_EQ(sensorLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(journal.front(), "TriggerEnter:ball");
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), &Body(crate));
}

}  // namespace
