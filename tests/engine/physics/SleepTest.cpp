// Sleeping: static geometry sleeps so resting bodies cost nothing, yet a body
// asleep on it still wakes when that geometry moves or new geometry appears
// where it lies, and the sleep delay belongs to each world.
#include <functional>
#include <string>

#include "support/PhysicsFixture.h"

using namespace physicstest;
using engine::BoxCollider;
using engine::GameObject;

namespace {

class SleepTest : public PhysicsTest {
  protected:
    // A crate at rest, asleep, on a floor at y = 0.
    GameObject* SleepingCrate(GameObject*& floor) {
        floor = Floor(0.0f);
        GameObject* crate = Crate("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
        Steps(150);
        EXPECT_TRUE(Body(crate).IsSleeping());
        return crate;
    }
};

TEST_F(SleepTest, ARestingBodyStaysPutAndKeepsItsContactWhileAsleep) {
    GameObject* floor = nullptr;
    GameObject* crate = SleepingCrate(floor);
    ContactLog* log = Log(crate);
    const glm::vec3 rest = crate->transform().position();
    Steps(120);
    EXPECT_TRUE(Body(crate).IsSleeping());
    EXPECT_EQ(crate->transform().position(), rest);
    EXPECT_EQ(log->Count("CollisionStay"), 120);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
}

// What is done to the static world around a sleeping crate, and what the crate
// must do then.
struct Change {
    const char* name;
    std::function<void(GameObject& floor, GameObject& crate)> apply;
    float maxHeightAfter;  // the crate's centre within a second
};

class StaticChangeTest : public SleepTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StaticChangeTest, WakesTheBodiesThatLieWhereItHappens) {
    GameObject* floor = nullptr;
    GameObject* crate = SleepingCrate(floor);
    GetParam().apply(*floor, *crate);
    Steps(1);
    EXPECT_FALSE(Body(crate).IsSleeping());
    Steps(60);
    EXPECT_LT(crate->transform().position().y, GetParam().maxHeightAfter);
}

INSTANTIATE_TEST_SUITE_P(Sleep, StaticChangeTest,
                         ::testing::Values(
                             // The floor drops away: the crate falls after it.
                             Change{"FloorMovedDown",
                                    [](GameObject& floor, GameObject&) {
                                        floor.transform().SetPosition({0.0f, -2.5f, 0.0f});
                                    },
                                    -1.0f},
                             // The floor turns under the crate into a steep slope: the crate slides off.
                             Change{"FloorTilted",
                                    [](GameObject& floor, GameObject&) {
                                        floor.transform().SetRotation(
                                            glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1)));
                                    },
                                    0.0f},
                             // The floor is switched off and a lower one appears: the crate lands on it.
                             Change{"FloorReplaced",
                                    [](GameObject& floor, GameObject&) {
                                        floor.SetActive(false);
                                        GameObject* lower = GameObject::Create("lower");
                                        lower->transform().SetPosition({0.0f, -1.5f, 0.0f});
                                        lower->AddComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
                                    },
                                    -0.4f}),
                         [](const ::testing::TestParamInfo<Change>& change) {
                             return std::string(change.param.name);
                         });

TEST_F(SleepTest, ATriggerAppearingAroundASleepingBodyReportsIt) {
    GameObject* floor = nullptr;
    GameObject* crate = SleepingCrate(floor);
    ContactLog* crateLog = Log(crate);
    GameObject* zone = Make("zone", {0.0f, 0.5f, 0.0f});
    zone->AddComponent<BoxCollider>(glm::vec3(3.0f))->SetTrigger(true);
    ContactLog* zoneLog = Log(zone);
    zoneLog->SetPrefix("zone.");
    Steps(5);
    EXPECT_EQ(crateLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    Steps(150);  // back asleep inside the zone: still inside
    EXPECT_TRUE(Body(crate).IsSleeping());
    EXPECT_EQ(crateLog->Count("TriggerExit"), 0);
    const int stays = crateLog->Count("TriggerStay");
    Steps(3);
    EXPECT_EQ(crateLog->Count("TriggerStay"), stays + 3);
}

TEST_F(SleepTest, AMovedStaticColliderIsFoundWhereItNowIs) {
    GameObject* wall = Make("wall", {0.0f, 0.0f, 5.0f});
    wall->AddComponent<BoxCollider>(glm::vec3(2.0f, 2.0f, 0.2f));
    Steps(1);
    auto hit = world().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
    wall->transform().SetPosition({0.0f, 0.0f, 9.0f});
    Steps(1);
    hit = world().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 8.9f, 1e-3f);
    // Moved by its parent this time.
    GameObject* holder = Make("holder", {0.0f, 0.0f, 0.0f});
    wall->SetParent(holder, true);
    holder->transform().SetPosition({0.0f, 0.0f, -6.0f});
    Steps(1);
    hit = world().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.9f, 1e-3f);
}

// Each world has its own delay: a world that never lets bodies sleep leaves
// the next runtime's world with the default.
TEST(PhysicsSleepDelay, BelongsToItsWorld) {
    auto restingCrateSleeps = [](float delay, bool setDelay) {
        engine::Runtime runtime;
        engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
        if (setDelay) world.SetSleepDelay(delay);
        GameObject* floor = GameObject::Create("floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
        GameObject* crate = GameObject::Create("crate");
        crate->transform().SetPosition({0.0f, 0.5f, 0.0f});
        crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
        auto* body = crate->AddComponent<engine::Rigidbody>();
        for (int i = 0; i < 240; ++i) runtime.Frame(kStep);
        return body->IsSleeping();
    };
    EXPECT_FALSE(restingCrateSleeps(0.0f, true));
    EXPECT_TRUE(restingCrateSleeps(0.0f, false));  // the default, 1 s
    EXPECT_FALSE(restingCrateSleeps(10.0f, true));
    EXPECT_TRUE(restingCrateSleeps(0.5f, true));
}

}  // namespace
