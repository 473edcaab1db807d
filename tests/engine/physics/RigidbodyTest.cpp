/*
 * Checks how a rigidbody moves under gravity, forces, drag, constraints, sleep and kinematic
 * control, and how it joins and leaves the physics world. A typical test builds objects, changes
 * the body or its transform, advances by fixed steps of 1/60 s and compares the result with a
 * value worked out by hand. Data runs both ways: a step writes the body's motion to the transform,
 * and a transform set from outside moves the body at the next step. Comparisons are often exact
 * where nothing may move, with tolerances where the solver or rounding plays a part.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

using namespace physicstest;
using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, DroppedBallFallsWithGravityAndComesToRestOnFloor) {
    Floor(0.0f);
    GameObject* ball = Ball("ball", {0.0f, 10.0f, 0.0f});
    Steps(60);  // one second, well before it reaches the floor
    const float t = 1.0f;
    EXPECT_NEAR(Body(ball).velocity().y, -kGravity * t, 1e-3f);
    // Semi-implicit Euler lags the exact parabola by g·dt·t/2 (about 8 cm here).
    EXPECT_NEAR(ball->transform().position().y, 10.0f - 0.5f * kGravity * t * t, 0.1f);
    // Four more seconds let the ball land and settle; its centre then rests one radius, 0.5, above
    // the floor.
    Steps(240);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(glm::length(Body(ball).velocity()), 0.05f);
}

TEST_F(RigidbodyTest, BodyDrivesItsTransformAndFollowsTeleports) {
    GameObject* ball = Ball("ball", {1.0f, 2.0f, 3.0f});
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({0.0f, 0.0f, 6.0f});
    Steps(10);
    // Ten steps at 6 m/s cover 1 m.
    EXPECT_NEAR(ball->transform().position().z, 3.0f + 1.0f, 1e-4f);
    // The teleport also sets z to 0, so the 0.1 found after one step is purely the kept velocity
    // of 6 m/s over 1/60 s.
    ball->transform().SetPosition({-5.0f, 0.0f, 0.0f});  // moved from outside
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(ball->transform().position().z, 0.1f, 1e-4f);  // velocity kept
    EXPECT_NEAR(Body(ball).position().x, -5.0f, 1e-5f);
}

// How each force mode changes the velocity of a 2 kg body: at once, after the
// next step, and after one more step.
struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 input;
    // Zero for the modes that act over a step, and already the full change for the two that act
    // immediately.
    glm::vec3 atOnce;
    glm::vec3 afterStep;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityOnceByTheExpectedAmount) {
    const ForceCase& c = GetParam();
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f}, 0.5f, 2.0f);
    Body(ball).SetUseGravity(false);
    // Runs a step with no force first, so the changes measured below start from a body at rest in
    // a running world.
    Steps(1);
    Body(ball).AddForce(c.input, c.mode);
    EXPECT_NEAR(glm::length(Body(ball).velocity() - c.atOnce), 0.0f, 1e-6f);
    Steps(1);
    EXPECT_NEAR(glm::length(Body(ball).velocity() - c.afterStep), 0.0f, 1e-6f);
    Steps(1);  // nothing more: the force lasted one step
    EXPECT_NEAR(glm::length(Body(ball).velocity() - c.afterStep), 0.0f, 1e-6f);
}

constexpr float kDt = static_cast<float>(kStep);
// Worked for the 2 kg body: a force of 120 over 1/60 s gives 120 / 60 / 2 = 1 m/s, and an impulse
// of 3 gives 3 / 2 = 1.5 m/s at once. Acceleration and VelocityChange ignore the mass, so 30 m/s²
// gives 0.5 m/s after the step and 4 stays 4.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(
        ForceCase{"Force",
                  ForceMode::Force,
                  {120.0f, 0, -60.0f},
                  {0, 0, 0},
                  {120.0f * kDt / 2, 0, -60.0f * kDt / 2}},
        ForceCase{"Acceleration", ForceMode::Acceleration, {0, 30.0f, 0}, {0, 0, 0}, {0, 30.0f * kDt, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, {3.0f, 0, 1.0f}, {1.5f, 0, 0.5f}, {1.5f, 0, 0.5f}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, 4.0f}, {0, 0, 4.0f}, {0, 0, 4.0f}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RigidbodyTest, ForceAddsToGravityForOneStepOnly) {
    GameObject* ball = Ball("ball", {0.0f, 50.0f, 0.0f}, 0.5f, 0.43f);
    Steps(1);
    // Taking differences between steps isolates the change made by each one. The first must hold
    // force and gravity together, the second gravity alone, which shows that the force was cleared
    // after its step.
    const float before = Body(ball).velocity().y;
    Body(ball).AddForce({0.0f, 20.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(Body(ball).velocity().y - before, (20.0f / 0.43f - kGravity) * kDt, 1e-4f);
    const float after = Body(ball).velocity().y;
    Steps(1);
    EXPECT_NEAR(Body(ball).velocity().y - after, -kGravity * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesOnKinematicOrAbsentBodiesAreIgnored) {
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f});
    Body(ball).SetKinematic(true);
    Body(ball).AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Steps(30);
    EXPECT_EQ(ball->transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));  // no gravity, no push
    // The body is released from kinematic while inactive, so it comes back as a dynamic one. An
    // impulse stored in the meantime would then show up as velocity, and with no step run after
    // reactivation, gravity cannot blur the check.
    ball->SetActive(false);
    Body(ball).AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Body(ball).SetKinematic(false);
    ball->SetActive(true);
    EXPECT_EQ(Body(ball).velocity(), glm::vec3(0.0f));
}

// Drag multiplies the velocity by 1 / (1 + drag·dt) each step.
class DragValues : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(DragValues, SlowBodyByTheStepFormula) {
    const float drag = GetParam();
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f});
    Rigidbody& body = Body(ball);
    body.SetUseGravity(false);
    body.SetDrag(drag);
    body.SetAngularDrag(drag);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 3.0f, 0.0f});
    Steps(30);
    // With drag 2 each step multiplies by 1 / (1 + 2/60), about 0.968, so 30 steps leave about
    // 0.374: 10 m/s becomes roughly 3.7 and 3 rad/s roughly 1.1. Drag 0 gives a factor of 1, so
    // the speed must not change.
    const float factor = std::pow(1.0f / (1.0f + drag * kDt), 30.0f);
    EXPECT_NEAR(body.velocity().x, 10.0f * factor, 1e-3f);
    EXPECT_NEAR(body.angularVelocity().y, 3.0f * factor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragValues, ::testing::Values(0.0f, 0.5f, 2.0f, 10.0f));

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f});
    Rigidbody& body = Body(ball);
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY);
    // The pushes act on frozen and free axes alike. The checks on z velocity and x spin prove that
    // they took effect, so the zeros on the frozen axes come from the constraints and not from a
    // push that was lost.
    body.AddForce({5.0f, 0.0f, 5.0f}, ForceMode::Impulse);
    body.AddTorque({2.0f, 2.0f, 2.0f}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(body.velocity().x, 0.0f);
    EXPECT_GT(body.velocity().z, 1.0f);
    EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-5f);
    EXPECT_GT(std::abs(body.angularVelocity().x), 0.1f);
    EXPECT_EQ(ball->transform().position().x, 0.0f);
}

TEST_F(RigidbodyTest, TorqueTurnsTheBodyAndItsTransform) {
    GameObject* crate = Crate("crate", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f));
    Body(crate).SetUseGravity(false);
    Body(crate).SetAngularDrag(0.0f);
    // VelocityChange sets the spin without regard to the crate's inertia, and with angular drag at
    // 0 it stays constant, so the angle is simply rate times time.
    Body(crate).AddTorque({0.0f, 1.5f, 0.0f}, ForceMode::VelocityChange);
    Steps(60);
    // 1.5 rad/s for one second about +y.
    const glm::quat q = crate->transform().rotation();
    EXPECT_NEAR(glm::angle(q), 1.5f, 1e-3f);
    EXPECT_NEAR(glm::axis(q).y, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndWakesWhenPushed) {
    Floor(0.0f);
    // Half the edge length is 0.5, so the crate starts exactly on the floor and has no fall to
    // settle from before it can sleep.
    GameObject* crate = Crate("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    Rigidbody& body = Body(crate);
    EXPECT_FALSE(body.IsSleeping());
    Steps(150);
    EXPECT_TRUE(body.IsSleeping());
    // The force must wake the body at once, before a step runs; a body still asleep would not pick
    // up the speed checked after the next step.
    body.AddForce({0.0f, 0.0f, 300.0f});
    EXPECT_FALSE(body.IsSleeping());
    Steps(1);
    EXPECT_GT(body.velocity().z, 1.0f);
    // Sleep has to clear the velocity the push just gave. The position is then compared exactly,
    // since a sleeping body may not drift at all.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    const glm::vec3 where = crate->transform().position();
    Steps(5);
    EXPECT_EQ(crate->transform().position(), where);
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndCarriesOthers) {
    GameObject* platform = Make("platform", {0.0f, 0.0f, 0.0f});
    platform->AddComponent<engine::BoxCollider>(glm::vec3(4.0f, 0.2f, 4.0f));
    platform->AddComponent<Rigidbody>()->SetKinematic(true);
    // The platform's top is at 0.1, so the crate should rest with its centre at 0.6; it starts 1
    // cm higher to avoid an initial overlap.
    GameObject* crate = Crate("crate", {0.0f, 0.61f, 0.0f}, glm::vec3(1.0f));
    Steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.6f, 0.01f);
    // The lift moves 1/60 m before each step. A single jump of 1 m would put the slab, from 0.9 to
    // 1.1, inside the crate, which spans 0.1 to 1.1, instead of carrying it up.
    for (int i = 1; i <= 60; ++i) {  // lift the platform by 1 m over one second
        platform->transform().SetPosition({0.0f, static_cast<float>(i) / 60.0f, 0.0f});
        Steps(1);
    }
    EXPECT_EQ(platform->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(crate->transform().position().y, 1.6f, 0.03f);
}

TEST_F(RigidbodyTest, SwitchingKinematicInTheWorldHoldsAndReleasesTheBody) {
    Floor(0.0f);
    GameObject* crate = Crate("crate", {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f));
    ContactLog* log = Log(crate);
    Steps(10);
    // The crate is caught in mid-air while falling, so both the held position and the zero
    // velocity show that its motion stopped.
    Body(crate).SetKinematic(true);
    const glm::vec3 held = crate->transform().position();
    Steps(30);
    EXPECT_EQ(crate->transform().position(), held);
    EXPECT_EQ(Body(crate).velocity(), glm::vec3(0.0f));
    Body(crate).SetKinematic(false);
    Steps(90);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    // One landing gives one enter event, and the single collider shows that switching back and
    // forth neither lost nor doubled the shape.
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(Body(crate).colliders().size(), 1u);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndReturnsWithItsVelocity) {
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f});
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({1.0f, 0.0f, 0.0f});
    Steps(1);
    // The Bullet count is taken as a baseline so the check is on the difference: deactivating must
    // remove exactly this body's object.
    const int objects = world().bulletObjectCount();
    ball->SetActive(false);
    EXPECT_EQ(world().rigidbodyCount(), 0u);
    EXPECT_EQ(world().bulletObjectCount(), objects - 1);
    const glm::vec3 where = ball->transform().position();
    Steps(10);
    EXPECT_EQ(ball->transform().position(), where);
    ball->SetActive(true);
    // Velocity survives the time outside the world, while position stood still during it. Six
    // steps at 1 m/s then add 0.1 m to the place where the ball was left.
    EXPECT_EQ(Body(ball).velocity(), glm::vec3(1.0f, 0.0f, 0.0f));
    Steps(6);
    EXPECT_NEAR(ball->transform().position().x, where.x + 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesTheWorld) {
    GameObject* ball = Ball("ball", {0.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(world().bulletObjectCount(), 1);
    runtime.Destroy(ball);
    // The counts are read after another step, so the test does not demand that the body be gone
    // the moment Destroy returns.
    Steps(1);
    EXPECT_EQ(world().bulletObjectCount(), 0);
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(RigidbodyTest, ColliderAddedAfterTheBodyJoinsItsShape) {
    Floor(0.0f);
    GameObject* crate = Make("crate", {0.0f, 3.0f, 0.0f});
    // The body exists before it has a shape, so the box added next has to be attached to it.
    // Resting at 0.2, half of the box's 0.4 height, shows that the body collides with that shape.
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<engine::BoxCollider>(glm::vec3(1.0f, 0.4f, 1.0f));
    Steps(120);
    EXPECT_NEAR(crate->transform().position().y, 0.2f, 0.01f);
    EXPECT_EQ(Body(crate).colliders().size(), 1u);
    EXPECT_EQ(world().bulletObjectCount(), 2);  // the floor and one body: the box is not a static object too
}

TEST_F(RigidbodyTest, ShapesFollowTheObjectsScale) {
    Floor(0.0f);
    GameObject* ball = Ball("ball", {0.0f, 1.5f, 0.0f});
    ball->transform().SetLocalScale(glm::vec3(2.0f));
    Steps(90);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.01f);  // radius 0.5 × 2
    // Shrinking the ball at rest leaves its centre at 1.0 with a radius of 0.5, so it has to drop
    // another half metre. A body that kept its old shape, or stayed asleep, would remain at 1.0.
    ball->transform().SetLocalScale(glm::vec3(1.0f));
    Steps(90);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

TEST(PhysicsWorldBinding, EachRuntimeGetsAFreshWorld) {
    {
        engine::Runtime first;
        engine::GameObject::Create("ball")->AddComponent<engine::SphereCollider>();
        first.RunFrames(3);
        EXPECT_EQ(engine::PhysicsWorld::Current().stepCount(), 3u);
        EXPECT_EQ(engine::PhysicsWorld::Current().colliderCount(), 1u);
    }
    engine::Runtime second;
    // Existing is asked before Current because it only looks, while Current creates the world when
    // there is none. The inner scope has already ended the first runtime, so a world found here
    // would be a leftover from it.
    EXPECT_EQ(engine::PhysicsWorld::Existing(), nullptr);
    engine::PhysicsWorld& fresh = engine::PhysicsWorld::Current();
    EXPECT_EQ(fresh.stepCount(), 0u);
    EXPECT_EQ(fresh.colliderCount(), 0u);
    second.RunFrames(2);
    EXPECT_EQ(fresh.stepCount(), 2u);  // stepped by the new runtime's fixed steps
}

}  // namespace
