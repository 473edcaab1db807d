// The view convention: a camera looks along its transform's +z with +y up,
// and world points to its right show on the right half of the screen.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraMath.h"

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The quaternions are written with w first: (1, 0, 0, 0) is no rotation.
struct ViewCase {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
};

class CameraMath : public ::testing::TestWithParam<ViewCase> {
  protected:
    engine::Runtime runtime;
};

TEST_P(CameraMath, PointsAheadProjectOnTheSideTheyLieOn) {
    const ViewCase& c = GetParam();
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform().SetPosition(c.position);
    eye->transform().SetRotation(c.rotation);
    const engine::Transform& t = eye->transform();
    // Read from right to left: the view matrix takes a world point into the camera's space, then
    // the projection takes it to the screen.
    const glm::mat4 vp = engine::ProjectionMatrix(60.0f, 0.5f, 0.1f, 100.0f) * engine::ViewMatrix(t);

    // Five units ahead, one unit aside lands at about 0.69 in x and one unit up at about 0.35 in
    // y, well clear of the 0.1 asked for below. The two differ because the view is half as wide as
    // it is high.
    const glm::vec3 ahead = t.position() + t.forward() * 5.0f;
    const auto centre = engine::Project(vp, ahead);
    EXPECT_FALSE(centre.behind);
    EXPECT_NEAR(centre.ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.ndc.y, 0.0f, 1e-4f);

    const auto right = engine::Project(vp, ahead + t.right());
    const auto left = engine::Project(vp, ahead - t.right());
    const auto up = engine::Project(vp, ahead + t.up());
    EXPECT_GT(right.ndc.x, 0.1f);
    EXPECT_NEAR(right.ndc.y, 0.0f, 1e-4f);
    EXPECT_LT(left.ndc.x, -0.1f);
    EXPECT_GT(up.ndc.y, 0.1f);
    EXPECT_NEAR(up.ndc.x, 0.0f, 1e-4f);
    // Dividing by a negative depth would mirror such a point back onto the screen, so only the
    // flag tells it apart.
    EXPECT_TRUE(engine::Project(vp, t.position() - t.forward() * 5.0f).behind);

    // Depth grows with distance: near plane at -1, far plane at +1.
    EXPECT_NEAR(engine::Project(vp, t.position() + t.forward() * 0.1f).ndc.z, -1.0f, 1e-3f);
    EXPECT_NEAR(engine::Project(vp, t.position() + t.forward() * 100.0f).ndc.z, 1.0f, 1e-3f);
    // Depth is far from linear: about 0.962 at 5 units and 0.969 at 6.
    EXPECT_LT(centre.ndc.z, engine::Project(vp, ahead + t.forward()).ndc.z);
}

// A positive turn about y swings +z towards +x, and a positive turn about x tips it down. In the
// last case the tilt is applied first, then the turn.
INSTANTIATE_TEST_SUITE_P(
    CameraViews, CameraMath,
    ::testing::Values(
        ViewCase{"Unrotated", {0, 0, 0}, glm::quat(1, 0, 0, 0)},
        ViewCase{"Moved", {3, 1.6f, -8}, glm::quat(1, 0, 0, 0)},
        ViewCase{"TurnedRight", {0, 1, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))},
        ViewCase{"LookingDown", {0, 1.6f, -8}, glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0))},
        ViewCase{"TurnedAndTilted",
                 {1, 2, 3},
                 glm::angleAxis(glm::radians(-130.0f), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0))}),
    [](const ::testing::TestParamInfo<ViewCase>& view) { return std::string(view.param.name); });

// Uses fixed world axes, since the test above takes its directions from the transform and would
// not notice if those and the view matrix were mirrored together.
TEST(CameraMathWorld, UnturnedCameraShowsWorldXOnTheRightAndYUp) {
    engine::Runtime runtime;
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    const glm::mat4 vp =
        engine::ProjectionMatrix(60.0f, 1.0f, 0.1f, 100.0f) * engine::ViewMatrix(eye->transform());
    EXPECT_GT(engine::Project(vp, {1, 0, 5}).ndc.x, 0.0f);
    EXPECT_LT(engine::Project(vp, {-1, 0, 5}).ndc.x, 0.0f);
    EXPECT_GT(engine::Project(vp, {0, 1, 5}).ndc.y, 0.0f);
    // The vertical field of view: a point at half the angle sits on the top edge.
    EXPECT_NEAR(engine::Project(vp, {0, 5.0f * std::tan(glm::radians(30.0f)), 5}).ndc.y, 1.0f, 1e-4f);
}

}  // namespace
