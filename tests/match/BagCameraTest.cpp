// The bag camera's three states, driven frame by frame on a bare runtime.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "match/BagCamera.h"
#include "match/Cornbag.h"

using Vantor::BagCamera;
using Vantor::BagCameraState;
using Vantor::Cornbag;

namespace {

// A fixed step lets the tests work out the exact position expected after each frame.
constexpr double kFrame = 1.0 / 60.0;

// Sets up a camera and two bags on a runtime of its own. The runtime is a member, so it exists
// before SetUp creates any object.
struct BagCameraTest : ::testing::Test {
    engine::Runtime runtime;
    BagCamera* camera = nullptr;
    Cornbag* bag = nullptr;
    Cornbag* other = nullptr;
    const glm::vec3 start{0.0f, 1.6f, -1.0f};

    void SetUp() override {
        auto* object = engine::GameObject::Create("Camera");
        // The position is set before the component is added, because ResetCamera is expected to
        // return to this pose.
        object->transform().SetPosition(start);
        camera = object->AddComponent<BagCamera>();
        bag = engine::GameObject::Create("Bag")->AddComponent<Cornbag>();
        other = engine::GameObject::Create("Other")->AddComponent<Cornbag>();
        bag->transform().SetPosition({0.2f, 1.0f, 0.5f});
    }
    glm::vec3 eye() const { return camera->transform().position(); }
    void Frame() { runtime.Frame(kFrame); }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(BagCameraTest, WaitingKeepsTheCameraRigidlyBehindTheBagLookingAtIt) {
    camera->SetTarget(bag);
    Frame();
    const glm::vec3 bagAt = bag->transform().position();
    ExpectNear(eye(), bagAt + camera->m_waitCameraPosOffset);
    const glm::vec3 looking = camera->transform().forward();
    // The camera aims at the bag plus a look offset, not at the bag's own position. The difference
    // is normalized because forward is a unit vector.
    ExpectNear(looking, glm::normalize(bagAt + camera->m_waitCameralookAtOffSet - eye()));
    // The bag jumps 0.3 sideways and the camera must cover all of it in one frame; a damped follow
    // would lag behind.
    bag->transform().SetPosition(bagAt + glm::vec3(0.3f, 0.0f, 0.0f));
    Frame();
    ExpectNear(eye(), bag->transform().position() + camera->m_waitCameraPosOffset);
}

TEST_F(BagCameraTest, ThrowingClosesAFixedShareOfTheGapEachFrame) {
    camera->SetTarget(bag);
    Frame();
    camera->Throw();
    bag->transform().SetPosition({0.0f, 2.0f, 4.0f});
    // Read before the frame runs, because the expected step is a share of the gap as it was at
    // that moment.
    const glm::vec3 before = eye();
    const glm::vec3 goal = bag->transform().position() + camera->m_throwCameraPosOffset;
    Frame();
    // The share is rate times frame time. A rate of 3, for example, gives 0.05, so a gap of 1
    // shrinks to 0.95 in one frame.
    const float k = camera->m_moveDamp * static_cast<float>(kFrame);
    ExpectNear(eye(), before + (goal - before) * k);

    // 1000 / 60 is about 16.7, so the share must be capped at 1; uncapped, the camera would shoot
    // far past the goal.
    camera->m_moveDamp = 1000.0f;  // rate × frame time ≥ 1: one frame reaches the follow point
    Frame();
    ExpectNear(eye(), goal);
    EXPECT_EQ(camera->m_bagCameraState, BagCameraState::Throw);
}

TEST_F(BagCameraTest, StopOnlyForTheFollowedBagAndThenTheCameraStaysPut) {
    camera->SetTarget(bag);
    camera->Throw();
    Frame();
    camera->Stop(other);  // a resting bag hit again: nothing
    EXPECT_EQ(camera->m_bagCameraState, BagCameraState::Throw);
    EXPECT_EQ(camera->m_targetCornbag.Get(), bag);

    camera->Stop(bag);
    EXPECT_EQ(camera->m_bagCameraState, BagCameraState::Stop);
    EXPECT_EQ(camera->m_targetCornbag.Get(), nullptr);
    const glm::vec3 stoppedAt = eye();
    const glm::quat turned = camera->transform().rotation();
    // The bag is moved far away so that a camera still following it would visibly shift during the
    // 30 frames, half a second.
    bag->transform().SetPosition({1.0f, 0.0f, 9.0f});
    for (int i = 0; i < 30; ++i) Frame();
    ExpectNear(eye(), stoppedAt);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(BagCameraTest, ResetRestoresTheCreationPoseAndAFixedPointIsApproachedWithoutTurning) {
    camera->SetTarget(bag);
    Frame();
    camera->ResetCamera();
    // Checked without running a frame, so the reset has to take effect within the call.
    ExpectNear(eye(), start);
    EXPECT_EQ(camera->m_targetCornbag.Get(), nullptr);

    auto* point = engine::GameObject::Create("Point");
    point->transform().SetPosition({0.0f, 0.0f, 5.0f});
    const glm::quat turned = camera->transform().rotation();
    // The target is now a plain object instead of a bag. The camera uses the same wait offset but
    // closes the gap by the damped share, starting from the reset pose, and keeps its rotation.
    camera->SetTarget(point);
    Frame();
    const glm::vec3 goal = point->transform().position() + camera->m_waitCameraPosOffset;
    const float k = camera->m_moveDamp * static_cast<float>(kFrame);
    ExpectNear(eye(), start + (goal - start) * k);
    EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), turned)), 1.0f, 1e-6f);

    camera->SetTarget(bag);
    camera->ReplaceCamera();  // at once, without a frame
    ExpectNear(eye(), bag->transform().position() + camera->m_waitCameraPosOffset);
}
