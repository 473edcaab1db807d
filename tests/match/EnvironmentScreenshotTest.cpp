// Each environment of the shipped level list drawn offscreen from the
// thrower's place, with the board on its anchor: the sky shows at the top in
// the level's own colours, the ground at the bottom, and the board about a
// third of the way down. The pictures are also written to /tmp for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "match/BoardBuilder.h"
#include "match/Environments.h"
#include "support/Screenshots.h"

namespace {

using namespace Vantor;

using testsupport::Channel;
using testsupport::Rgb;

enum class Ground { Grass, Sand };

struct Case {
    EnvironmentKind environment;
    Ground ground;
};

class EnvironmentScreenshot : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        ASSERT_TRUE(assets.LoadLevelsFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "levels.json"));
    }

    // The first shipped classic level played in that environment.
    const LevelTemplate* FirstLevelIn(EnvironmentKind environment) const {
        for (const LevelTemplate& level : assets.classicLevels)
            if (level.environment == environment) return &level;
        return nullptr;
    }

    Rgb At(int x, int yFromTop) const { return testsupport::PixelFromTop(image, x, yFromTop); }
    // Where a world point shows, in pixels from the top-left.
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        return testsupport::PixelOfWorld(gl.renderer(), image, world);
    }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    GameAssets assets;
    engine::Image image;
};

TEST_P(EnvironmentScreenshot, ShowsSkyGroundAndBoardInTheirPlaces) {
    const Case c = GetParam();
    const LevelTemplate* level = FirstLevelIn(c.environment);
    ASSERT_NE(level, nullptr) << "no classic level in " << ToString(c.environment);

    engine::GameObject* root = engine::GameObject::Create("Level");
    const LevelSceneNodes nodes = BuildLevelScene(*level, *root);
    const glm::vec4 pine{200.0f / 255.0f, 159.0f / 255.0f, 106.0f / 255.0f, 1.0f};
    BuildBoard(*nodes.boardMeshParent.Get(), pine, level->boardZones);
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = level->view.fieldOfView;
    cameraObject->transform().SetPosition(nodes.throwerView.Get()->transform().position());
    cameraObject->transform().SetRotation(nodes.throwerView.Get()->transform().rotation());

    image = gl.Shoot(runtime, "cornhole_environment_" + std::string(ToString(c.environment)));
    ASSERT_EQ(image.width, 414);
    ASSERT_EQ(image.height, 896);

    // The sky at the top: every channel between the level's top and horizon colours.
    const SkyBoxMaterial& sky = level->m_skyBoxMaterial;
    const Rgb top = At(207, 3);
    const int lows[3] = {std::min(Channel(sky.topColor.r), Channel(sky.horizonColor.r)),
                         std::min(Channel(sky.topColor.g), Channel(sky.horizonColor.g)),
                         std::min(Channel(sky.topColor.b), Channel(sky.horizonColor.b))};
    const int highs[3] = {std::max(Channel(sky.topColor.r), Channel(sky.horizonColor.r)),
                          std::max(Channel(sky.topColor.g), Channel(sky.horizonColor.g)),
                          std::max(Channel(sky.topColor.b), Channel(sky.horizonColor.b))};
    const int channels[3] = {top.r, top.g, top.b};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(channels[i], lows[i] - 6) << "sky " << top;
        EXPECT_LE(channels[i], highs[i] + 6) << "sky " << top;
    }

    // The ground under the thrower's feet.
    const Rgb ground = At(207, 880);
    if (c.ground == Ground::Grass) {
        EXPECT_GT(ground.g, ground.r + 25) << "grass " << ground;
        EXPECT_GT(ground.g, ground.b + 25) << "grass " << ground;
    } else {
        EXPECT_GT(ground.r, 170) << "sand " << ground;
        EXPECT_GE(ground.r, ground.g) << "sand " << ground;
        EXPECT_GT(ground.g, ground.b + 25) << "sand " << ground;
    }

    // The board's face, a third of the way down, in its wood colour.
    const BoardDimensions size;
    const glm::vec3 anchor = nodes.boardAnchor.Get()->transform().position();
    const glm::vec3 face = anchor + glm::vec3(0.0f, size.surfaceHeightAt(-0.25f) + 0.002f, -0.25f);
    const glm::ivec2 p = PixelOf(face);
    EXPECT_GT(p.y, image.height * 25 / 100) << "board too high on the screen";
    EXPECT_LT(p.y, image.height * 42 / 100) << "board too low on the screen";
    EXPECT_NEAR(p.x, 207, 3);
    const Rgb wood = At(p.x, p.y);
    EXPECT_GT(wood.r, wood.g + 15) << "board " << wood;
    EXPECT_GT(wood.g, wood.b + 15) << "board " << wood;
    EXPECT_GT(wood.r, 110) << "board " << wood;
    // The board stands out from the ground just in front of it.
    const Rgb before = At(p.x, std::min(image.height - 1, PixelOf(anchor + glm::vec3(0, 0, -1.2f)).y));
    EXPECT_GT(std::abs(before.r - wood.r) + std::abs(before.g - wood.g) + std::abs(before.b - wood.b), 60)
        << "board " << wood << " against " << before;
}

INSTANTIATE_TEST_SUITE_P(Environments, EnvironmentScreenshot,
                         ::testing::Values(Case{EnvironmentKind::Backyard, Ground::Grass},
                                           Case{EnvironmentKind::Park, Ground::Grass},
                                           Case{EnvironmentKind::Beach, Ground::Sand},
                                           Case{EnvironmentKind::Night, Ground::Grass},
                                           Case{EnvironmentKind::Stadium, Ground::Grass}),
                         [](const auto& tested) { return std::string(ToString(tested.param.environment)); });

}  // namespace
