/*
 * Checks how the brain chooses among virtual cameras, moves the real camera to the chosen one and
 * blends when the choice changes, and how virtual cameras follow and face their targets. The tests
 * create virtual cameras with priorities, run frames of 1/60 s and read the result from the
 * brain's transform and the camera's lens. A change is made between frames and judged after the
 * next one. That frame starts a blend at weight 0, and each further frame moves it on by 1/60 s,
 * which is why many counts are one higher than the blend time suggests.
 */
#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace {

using engine::CameraBlendDefinition;
using engine::CameraBrain;
using engine::VirtualCamera;
using Style = CameraBlendDefinition::Style;

class CameraBrainTest : public ::testing::Test {
  protected:
    // Camera and brain sit on the same object, so the brain's transform is also the pose of the
    // real camera, which shown() reads.
    void SetUp() override {
        auto* holder = engine::GameObject::Create("Main Camera");
        camera = holder->AddComponent<engine::Camera>();
        brain = holder->AddComponent<CameraBrain>();
    }

    // Creation order matters to callers: each camera is enabled as it is made, and that order
    // decides between equal priorities.
    VirtualCamera* MakeCamera(const std::string& name, int priority, glm::vec3 position, float fov = 60.0f) {
        auto* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* vcam = object->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        vcam->fieldOfView = fov;
        return vcam;
    }
    // Frames of 1/60 s.
    void Frames(int count) { runtime.RunFrames(static_cast<std::uint64_t>(count)); }
    glm::vec3 shown() const { return brain->transform().position(); }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheHighestPriorityIsShownAndTheFirstCameraIsCutTo) {
    MakeCamera("Low", 5, {1, 0, 0}, 40);
    // The winner is neither the first nor the last camera created, so only its priority can
    // explain the choice.
    auto* high = MakeCamera("High", 20, {0, 3, -5}, 50);
    MakeCamera("Middle", 10, {2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    // The default blend is left as it is, yet the first camera appears at once, because there is
    // nothing to blend from.
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(shown(), glm::vec3(0, 3, -5));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(CameraBrainTest, OnEqualPrioritiesTheMostRecentlyEnabledWins) {
    auto* first = MakeCamera("First", 10, {0, 0, 0});
    auto* second = MakeCamera("Second", 10, {1, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), second);
    // Switching off and on within one frame is enough to make this camera the most recent,
    // although no frame saw it disabled.
    first->SetEnabled(false);
    first->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), first);
}

TEST_F(CameraBrainTest, NoLiveCameraLeavesTheCameraWhereItIs) {
    brain->transform().SetPosition({7, 7, 7});
    auto* only = MakeCamera("Only", 10, {1, 2, 3});
    // A camera on an inactive object is no candidate. With none left, the brain reports null and
    // does not write to the transform.
    only->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(shown(), glm::vec3(7, 7, 7));
}

struct BlendCase {
    std::string name;
    CameraBlendDefinition blend;
    // Counted after the frame that starts the blend, so 60 frames are one full second of blending.
    int framesAfterChange;  // of 1/60 s
    float expectedWeight;
    bool stillBlending;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes through the interface
// class alone.
class BlendProgressTest : public CameraBrainTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendProgressTest, PositionRotationAndFieldOfViewFollowTheBlendWeight) {
    const BlendCase& c = GetParam();
    brain->defaultBlend = c.blend;
    auto* from = MakeCamera("From", 10, {0, 0, 0}, 40);
    auto* to = MakeCamera("To", 5, {10, 0, 20}, 80);
    to->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    from->orthographicSize = 2.0f;
    to->orthographicSize = 6.0f;
    // Makes From the current camera. Without this frame, To would be the first camera ever shown
    // and would be cut to instead of blended.
    Frames(1);
    ASSERT_EQ(brain->activeVirtualCamera(), from);

    to->priority = 30;
    Frames(1);  // the change: the blend starts where the old camera is
    EXPECT_EQ(brain->activeVirtualCamera(), to);
    // isCut() has to hold for a zero duration as well as for the Cut style, since both rows expect
    // the target in this very frame.
    if (c.blend.isCut()) {
        EXPECT_EQ(shown(), glm::vec3(10, 0, 20));
    } else {
        EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
    }
    // The cut rows pass 0, so the checks below look at the same frame as those above.
    Frames(c.framesAfterChange);
    const float w = c.expectedWeight;
    EXPECT_EQ(brain->isBlending(), c.stillBlending);
    EXPECT_NEAR(brain->blendWeight(), w, 1e-3f);
    EXPECT_NEAR(shown().x, 10.0f * w, 1e-2f);
    EXPECT_NEAR(shown().z, 20.0f * w, 1e-2f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f + 40.0f * w, 1e-2f);
    EXPECT_NEAR(camera->orthographicSize, 2.0f + 4.0f * w, 1e-3f);  // the orthographic lens blends alike
    // One end is unrotated and the other is turned 90 degrees about the vertical axis, so the
    // total angle of the blended rotation is 90 times the weight.
    const float yawDegrees = glm::degrees(glm::angle(brain->transform().rotation()));
    EXPECT_NEAR(yawDegrees, 90.0f * w, 0.1f);
}

// EaseInOut follows 3t² - 2t³: 30 frames of a 2 s blend are t = 0.25, giving 0.1875 - 0.03125 =
// 0.15625, where Linear gives 0.25. The 1.5 s blend lasts 90 frames; the 91st leaves room for
// rounding in the summed time.
INSTANTIATE_TEST_SUITE_P(
    Blends, BlendProgressTest,
    ::testing::Values(BlendCase{"EaseInOutAtMidTime", {Style::EaseInOut, 2.0f}, 60, 0.5f, true},
                      BlendCase{"EaseInOutAtAQuarter", {Style::EaseInOut, 2.0f}, 30, 0.15625f, true},
                      BlendCase{"LinearAtAQuarter", {Style::Linear, 2.0f}, 30, 0.25f, true},
                      BlendCase{"EaseInOutDone", {Style::EaseInOut, 1.5f}, 91, 1.0f, false},
                      BlendCase{"ZeroSecondsCuts", {Style::EaseInOut, 0.0f}, 0, 1.0f, false},
                      BlendCase{"CutStyleCuts", {Style::Cut, 2.0f}, 0, 1.0f, false}),
    [](const auto& param) { return param.param.name; });

TEST_F(CameraBrainTest, ADisabledCameraHandsOverWithABlendFromWhereItWas) {
    brain->defaultBlend = {Style::Linear, 1.0f};
    auto* fallback = MakeCamera("Fallback", 1, {0, 0, 0});
    auto* shot = MakeCamera("Shot", 11, {8, 0, 0});
    Frames(1);
    ASSERT_EQ(brain->activeVirtualCamera(), shot);
    // The disabled camera still serves as the starting point: 30 frames into the 1 s blend the
    // view is half way from x = 8 to 0.
    shot->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), fallback);
    EXPECT_TRUE(brain->isBlending());
    Frames(30);
    EXPECT_NEAR(shown().x, 4.0f, 1e-2f);
    Frames(31);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromWhatIsShownWithoutAJump) {
    brain->defaultBlend = {Style::Linear, 1.0f};
    MakeCamera("A", 10, {0, 0, 0});
    auto* b = MakeCamera("B", 5, {10, 0, 0});
    auto* c = MakeCamera("C", 5, {0, 10, 0});
    Frames(1);
    b->priority = 20;
    Frames(31);  // half way to B
    // One frame starts the blend and 30 advance it. The next blend must begin from this mixed
    // pose; starting from B itself would jump to x = 10.
    const glm::vec3 halfway = shown();
    EXPECT_NEAR(halfway.x, 5.0f, 1e-2f);
    c->priority = 30;
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_NEAR(glm::distance(shown(), halfway), 0.0f, 1e-4f);
    Frames(61);
    EXPECT_EQ(shown(), glm::vec3(0, 10, 0));
}

TEST_F(CameraBrainTest, TheBlendFollowsAMovingOutgoingCamera) {
    brain->defaultBlend = {Style::Linear, 1.0f};
    auto* moving = MakeCamera("Moving", 10, {0, 0, 0});
    auto* target = MakeCamera("Target", 5, {0, 0, 10});
    Frames(1);
    target->priority = 20;
    Frames(1);
    // The outgoing camera moves after the blend has begun. A pose stored at the start would leave
    // x at 0, while following it gives half of 4.
    moving->transform().SetPosition({4, 0, 0});
    Frames(30);
    // Half way between the outgoing camera where it is now and the target.
    EXPECT_NEAR(shown().x, 2.0f, 1e-2f);
    EXPECT_NEAR(shown().z, 5.0f, 1e-2f);
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefaultForTheirPair) {
    brain->defaultBlend = {Style::Linear, 2.0f};
    // The wildcard entry stands first and also matches Fade to Bag, yet the exact pair must win,
    // so the order of the list does not decide.
    brain->customBlends = {{"*", "Bag", {Style::Linear, 1.0f}}, {"Fade", "Bag", {Style::Cut, 0.0f}}};
    auto* fade = MakeCamera("Fade", 11, {0, 0, 0});
    auto* bag = MakeCamera("Bag", 5, {10, 0, 0});
    auto* other = MakeCamera("Other", 1, {20, 0, 0});
    Frames(1);
    // Dropping to 0 leaves Bag, with priority 5, as the highest.
    fade->priority = 0;  // Fade → Bag: the exact pair cuts
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), bag);
    EXPECT_EQ(shown(), glm::vec3(10, 0, 0));

    other->priority = 50;  // Bag → Other: the default, 2 s
    Frames(31);
    // 30 of 120 frames are a quarter of the way from x = 10 to 20.
    EXPECT_NEAR(shown().x, 12.5f, 1e-2f);
    other->priority = 1;  // Other → Bag: the wildcard entry, 1 s, from the pose shown
    // One frame to start and 60 for the 1 s entry. Under the 2 s default the blend would still be
    // running here.
    Frames(61);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(shown(), glm::vec3(10, 0, 0));
}

TEST_F(CameraBrainTest, TheActivationEventNamesIncomingAndOutgoing) {
    brain->defaultBlend = {Style::Cut, 0.0f};
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> seen;
    // Subscribed before any camera exists, so the very first activation is recorded too.
    auto token = brain->onCameraActivated.Subscribe(
        [&](VirtualCamera* incoming, VirtualCamera* outgoing) { seen.emplace_back(incoming, outgoing); });
    auto* a = MakeCamera("A", 10, {0, 0, 0});
    Frames(2);
    auto* b = MakeCamera("B", 20, {0, 0, 0});
    Frames(2);
    b->gameObject().SetActive(false);
    // Both cameras go before the next frame, so the brain passes straight from b to none and a is
    // not activated in between.
    a->SetEnabled(false);
    Frames(2);
    // Six frames ran but only three changes took place, so the event fires once per change and not
    // once per frame.
    ASSERT_EQ(seen.size(), 3u);
    // The cast gives the pair the same type as the recorded ones; a bare nullptr would deduce a
    // different type.
    EXPECT_EQ(seen[0], std::make_pair(a, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(seen[1], std::make_pair(b, a));
    EXPECT_EQ(seen[2], std::make_pair(static_cast<VirtualCamera*>(nullptr), b));
}

TEST_F(CameraBrainTest, ADestroyedCameraIsNoLongerChosen) {
    auto* keep = MakeCamera("Keep", 1, {0, 0, 0});
    auto* gone = MakeCamera("Gone", 9, {5, 0, 0});
    brain->defaultBlend = {Style::Cut, 0.0f};
    Frames(1);
    // The whole object is destroyed, not just its component; after one more frame the brain must
    // have dropped it and fallen back to priority 1.
    runtime.Destroy(&gone->gameObject());
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), keep);
}

// ---- virtual camera targets ----------------------------------------------------

TEST_F(CameraBrainTest, FollowAndLookAtPlaceTheCameraOnItsTargets) {
    auto* bag = engine::GameObject::Create("Bag");
    bag->transform().SetPosition({1, 0, 5});
    auto* vcam = MakeCamera("Follow", 10, {0, 0, 0});
    vcam->follow = bag;
    vcam->followOffset = {0, 2, -3};
    vcam->lookAt = bag;
    Frames(1);
    // The target at (1, 0, 5) plus the offset (0, 2, -3) gives (1, 2, 2). From there the target
    // lies along (0, -2, 3), which is the forward direction expected below.
    EXPECT_EQ(shown(), glm::vec3(1, 2, 2));
    const glm::vec3 forward = brain->transform().forward();
    const glm::vec3 expected = glm::normalize(glm::vec3(0, -2, 3));
    EXPECT_NEAR(glm::distance(forward, expected), 0.0f, 1e-5f);
    EXPECT_NEAR(brain->transform().right().y, 0.0f, 1e-5f);  // no roll
}

struct DampingCase {
    // A time constant in seconds; larger values make the camera trail further behind.
    float damping;
    float expectedFraction;  // of the way covered in one 1/60 s frame
};

class FollowDampingTest : public CameraBrainTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(FollowDampingTest, EachFrameClosesTheDampedShareOfTheDistance) {
    auto* target = engine::GameObject::Create("Target");
    auto* vcam = MakeCamera("Follow", 10, {0, 0, 0});
    vcam->follow = target;
    vcam->followDamping = GetParam().damping;
    Frames(1);  // the first update is rigid
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
    // Moved only after the rigid first update; otherwise the camera would start on the target and
    // show no damping.
    target->transform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_NEAR(shown().z, 10.0f * GetParam().expectedFraction, 1e-3f);
}

// The share covered is 1 - exp(-dt / damping). With damping equal to one frame it is about 0.632;
// with 0.5 s it is about 0.033, or 0.33 of the 10 units. Zero damping covers the whole way at
// once.
INSTANTIATE_TEST_SUITE_P(Damping, FollowDampingTest,
                         ::testing::Values(DampingCase{0.0f, 1.0f},
                                           DampingCase{1.0f / 60.0f, 1.0f - std::exp(-1.0f)},
                                           DampingCase{0.5f, 1.0f - std::exp(-1.0f / 30.0f)}));

struct LookCase {
    glm::vec3 direction;
    glm::vec3 forward;
    glm::vec3 right;
};

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

// Local +Z is forward and +X is right, so turning to face +X swings right round to -Z.
TEST_P(LookRotationTest, ForwardPointsAlongTheDirectionWithRightLevel) {
    const glm::quat q = engine::LookRotation(GetParam().direction);
    EXPECT_NEAR(glm::distance(q * glm::vec3(0, 0, 1), GetParam().forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(q * glm::vec3(1, 0, 0), GetParam().right), 0.0f, 1e-5f);
}

// The directions are not unit length, so the function has to normalize them. A zero direction has
// no heading and gives the unrotated pose. Looking straight down is parallel to the up axis, which
// leaves right undefined, and +X is expected in its place.
INSTANTIATE_TEST_SUITE_P(Directions, LookRotationTest,
                         ::testing::Values(LookCase{{0, 0, 5}, {0, 0, 1}, {1, 0, 0}},
                                           LookCase{{1, 0, 0}, {1, 0, 0}, {0, 0, -1}},
                                           LookCase{{0, 0, -2}, {0, 0, -1}, {-1, 0, 0}},
                                           LookCase{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                                           // straight down: still a valid, finite rotation
                                           LookCase{{0, -3, 0}, {0, -1, 0}, {1, 0, 0}}));

}  // namespace
