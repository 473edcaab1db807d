// The held bag following the finger on the lane: its model lifts and leans a
// little while the finger drags, the physics body never moves before the
// throw, a rejected swipe eases the model back to rest, and a throw starts
// from the rest pose exactly.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "match/PlayerCornbagScript.h"
#include "support/BagLane.h"

namespace {

using Vantor::PlayerCornbagScript;
using Verdict = PlayerCornbagScript::SwipeVerdict;

class HeldBag : public bagtest::BagLane {
  public:
    PlayerCornbagScript* bag = nullptr;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Verdict> rejected;
    engine::Subscription token;

    void SetUp() override {
        BagLane::SetUp();
        bag = PlayerBag(0);
        Frames(1);
        ASSERT_NE(bag->model(), nullptr);
        restPosition = bag->model()->transform().localPosition();
        restRotation = bag->model()->transform().localRotation();
        token = PlayerCornbagScript::OnSwipeRejected.Subscribe(
            [this](Verdict verdict, glm::vec2) { rejected.push_back(verdict); });
        manager->canInput = true;
    }
    // Finger down at the bottom of the 414 × 896 window, then up the screen by
    // `pixels` window pixels over `frames` frames, still held.
    void Drag(float pixels, int frames = 10, float sideways = 0.0f) {
        engine::Input::InjectFingerDown(0, kFrom);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            engine::Input::InjectFingerMove(0, kFrom + glm::vec2(sideways, pixels) * f);
            Frames(1);
        }
    }
    void Lift(glm::vec2 at) {
        engine::Input::InjectFingerUp(0, at);
        Frames(1);
    }
    bool AtRest() const {
        return bag->model()->transform().localPosition() == restPosition &&
               bag->model()->transform().localRotation() == restRotation;
    }
    static constexpr glm::vec2 kFrom{207.0f, 40.0f};
};

TEST_F(HeldBag, TheModelLiftsAndLeansWhileTheBodyStaysInTheHand) {
    const glm::vec3 body = bag->transform().position();
    Drag(180.0f, 10, 60.0f);  // up and to the right
    Frames(20);               // held still: the pose settles
    ASSERT_TRUE(bag->isSwipeHeld());
    const glm::vec3 lifted = bag->model()->transform().localPosition() - restPosition;
    EXPECT_GT(lifted.y, 0.5f * PlayerCornbagScript::kMaxLift);
    EXPECT_LE(lifted.y, PlayerCornbagScript::kMaxLift + 1e-5f) << "a few centimetres, no more";
    EXPECT_GT(lifted.x, 0.0f) << "towards the finger's side";
    EXPECT_LE(lifted.x, PlayerCornbagScript::kMaxShift + 1e-5f);
    EXPECT_NE(bag->model()->transform().localRotation(), restRotation) << "it leans";
    EXPECT_EQ(bag->transform().position(), body) << "the physics body is not moved";
    EXPECT_EQ(bag->m_rb->position(), body);
}

TEST_F(HeldBag, ARejectedSwipeEasesBackToRest) {
    Drag(60.0f);  // 180 reference pixels, 144 after scaling: too short
    Frames(10);
    EXPECT_GT(bag->modelOffset(), 0.005f);
    Lift(kFrom + glm::vec2(0.0f, 60.0f));
    ASSERT_EQ(rejected, std::vector<Verdict>{Verdict::TooShort});
    EXPECT_FALSE(bag->isSwipeHeld());
    EXPECT_FALSE(AtRest()) << "eased, not snapped";
    Seconds(1.0);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(bag->m_throwed);
}

TEST_F(HeldBag, AThrowStartsFromTheRestPoseWithTheBodyWhereItWasHandedOut) {
    const glm::vec3 body = bag->transform().position();
    bool restAtThrow = false;
    glm::vec3 bodyAtThrow{0.0f};
    auto thrown = Vantor::Cornbag::OnCornbagThrowed.Subscribe([&] {
        restAtThrow = AtRest();
        bodyAtThrow = bag->m_rb->position();
    });
    Drag(213.0f, 12);  // 640 reference pixels: a good throw
    ASSERT_GT(bag->modelOffset(), 0.005f);
    Lift(kFrom + glm::vec2(0.0f, 213.0f));
    ASSERT_TRUE(bag->m_throwed);
    EXPECT_TRUE(rejected.empty());
    EXPECT_TRUE(restAtThrow);
    EXPECT_EQ(bodyAtThrow, body);
}

// A finger that went down while input was off lifts with no swipe of its own,
// even after an earlier rejected swipe left its start behind.
TEST_F(HeldBag, AFingerDownWhileInputWasOffDoesNotReuseAnEarlierStart) {
    Drag(60.0f);
    Lift(kFrom + glm::vec2(0.0f, 60.0f));
    ASSERT_EQ(rejected.size(), 1u);
    manager->canInput = false;
    engine::Input::InjectFingerDown(0, kFrom + glm::vec2(0.0f, 300.0f));
    Frames(2);
    EXPECT_FALSE(bag->CurrentPreview().has_value()) << "nothing previews while input is off";
    manager->canInput = true;
    Frames(1);
    Lift(kFrom + glm::vec2(0.0f, 560.0f));  // far above the first start: a long throw if reused
    EXPECT_FALSE(bag->m_throwed);
    EXPECT_EQ(rejected.size(), 1u);
}

TEST_F(HeldBag, ThePreviewFollowsTheFingerUntilItLifts) {
    EXPECT_FALSE(bag->CurrentPreview().has_value());
    Drag(40.0f, 4);
    auto preview = bag->CurrentPreview();
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->verdict, Verdict::TooShort);
    engine::Input::InjectFingerMove(0, kFrom + glm::vec2(0.0f, 200.0f));
    Frames(1);
    preview = bag->CurrentPreview();
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->verdict, Verdict::Throw);
    EXPECT_NEAR(preview->power, 480.0f / 800.0f, 0.01f);
    EXPECT_NEAR(bag->swipeElapsed(), engine::Time::time() - bag->m_touchTimeStart, 1e-6f);
}

}  // namespace
