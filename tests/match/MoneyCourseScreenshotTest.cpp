// Every money bonus course of the shipped level lists drawn offscreen from the
// thrower's place: each coin shows bright gold and large enough to read from
// there, each money hole shows its gold coin sign, and the three-holes board
// its green rings. The pictures are also written to /tmp for a look.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "match/BoardBuilder.h"
#include "match/CollectibleMoney.h"
#include "match/CornholeMoney.h"
#include "match/Environments.h"
#include "match/MoneyCourse.h"
#include "support/Screenshots.h"

namespace Vantor {
// Test names and failures show the course by its name.
void PrintTo(const LevelTemplate& level, std::ostream* out) {
    *out << level.name;
}
}  // namespace Vantor

namespace {

using namespace Vantor;
using testsupport::Rgb;

// Runs while googletest expands the parameter list, before a test body starts. It hands back
// copies, because the GameAssets they come from dies when the call returns.
std::vector<LevelTemplate> ShippedCourses() {
    GameAssets assets;
    EXPECT_TRUE(assets.LoadLevelsFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "levels.json"));
    std::vector<LevelTemplate> courses;
    for (const auto* list : {&assets.classicLevels, &assets.alternativeLevels})
        for (const LevelTemplate& level : *list)
            if (level.m_levelType == LevelType::MoneyBonusLevel) courses.push_back(level);
    return courses;
}

// The order of use matters: SetUp attaches the renderer to the runtime, the test builds its scene
// and fills `image`, and only then can At and PixelOf be asked. Members die in reverse order, so
// the runtime outlives the GL object attached to it.
class MoneyCourseScreenshot : public ::testing::TestWithParam<LevelTemplate> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
    }
    Rgb At(glm::ivec2 p) const { return testsupport::PixelFromTop(image, p.x, p.y); }
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        return testsupport::PixelOfWorld(gl.renderer(), image, world);
    }
    // The last condition is not covered by the others: (205, 150, 100) meets the first three but
    // its red leads blue by only 105, too pale to count. (230, 170, 60) passes with a lead of 170,
    // and white fails on blue.
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 120 && c.r - c.b > 110; }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    engine::Image image;
};

TEST_P(MoneyCourseScreenshot, CoinsAndHolesReadFromTheThrowingLine) {
    const LevelTemplate& course = GetParam();
    engine::GameObject* root = engine::GameObject::Create("Level");
    const LevelSceneNodes nodes = BuildLevelScene(course, *root);
    // Stays empty for the other boards; the ring loop further down tests the same board kind
    // before it reads an entry.
    ThreeHolesBoard threeHoles;
    if (course.board == BoardKind::ThreeHoles)
        threeHoles = BuildThreeHolesBoard(*nodes.boardMeshParent.Get(), kDefaultBoardColor);
    else
        BuildBoard(*nodes.boardMeshParent.Get(), kDefaultBoardColor, course.boardZones);
    const PlacedMoney money = PlaceCourseMoney(course, *root);
    // The loops below walk only the money that was placed, so a missing coin or hole would go
    // unnoticed without this count.
    ASSERT_EQ(money.count(), course.money.size()) << "every shipped placement is valid";
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = course.view.fieldOfView;
    // Sizes in pixels depend on the view, so the camera takes the thrower's position and rotation
    // as well as the course's own field of view.
    cameraObject->transform().SetPosition(nodes.throwerView.Get()->transform().position());
    cameraObject->transform().SetRotation(nodes.throwerView.Get()->transform().rotation());

    std::string name = course.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    // Everything has to stand in the scene by now, since the colour checks below read this one
    // picture.
    image = gl.Shoot(runtime, "cornhole_course_" + name);

    for (const auto& ref : money.coins) {
        const CollectibleMoney* coin = ref.Get();
        ASSERT_NE(coin, nullptr);
        const glm::vec3 centre = coin->transform().position();
        SCOPED_TRACE(coin->gameObject().name() + " at z " + std::to_string(centre.z));
        EXPECT_TRUE(Gold(At(PixelOf(centre)))) << At(PixelOf(centre));
        const bool big = dynamic_cast<const CollectibleMoneyBig*>(coin) != nullptr;
        const float radius = big ? kBigCoinRadius : kCoinRadius;
        // Projects the coin's left and right edges and takes the difference in columns: edges at
        // 300 and 318 give 18, which just passes. The sign is kept, so a view that swapped left
        // and right would fail too.
        const int across =
            PixelOf(centre + glm::vec3(radius, 0, 0)).x - PixelOf(centre - glm::vec3(radius, 0, 0)).x;
        EXPECT_GE(across, 18) << "too small to read: " << across << " px";
    }
    // The board kind sits in the loop condition, so other boards make no turn at all.
    for (int i = 0; i < ThreeHolesBoard::kHoles && course.board == BoardKind::ThreeHoles; ++i) {
        // The green ring beside the hole, on the sloped top.
        const engine::GameObject* ring = threeHoles.holeRings[i].Get();
        ASSERT_NE(ring, nullptr);
        // Half the diameter reaches the hole's rim, and 0.036 more moves the sample out onto the
        // ring.
        const float across = BoardDimensions{}.top.holeDiameter * 0.5f + 0.036f;
        const Rgb green = At(PixelOf(ring->transform().position() + glm::vec3(across, 0.0f, 0.0f)));
        // Green is judged by its lead over red and blue instead of by brightness, which leaves
        // room for shading: (60, 130, 90) passes both checks.
        EXPECT_GT(green.g, green.r + 60) << "ring " << i << ": " << green;
        EXPECT_GT(green.g, green.b + 30) << "ring " << i << ": " << green;
    }
    for (const auto& ref : money.holes) {
        const CornholeMoney* hole = ref.Get();
        ASSERT_NE(hole, nullptr);
        const engine::GameObject* sign = hole->m_tfmToTween.Get()->FindChild("Sign");
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(Gold(At(PixelOf(sign->transform().position()))))
            << At(PixelOf(sign->transform().position()));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MoneyCourseScreenshot, ::testing::ValuesIn(ShippedCourses()),
                         [](const auto& tested) {
                             std::string name;
                             // Googletest wants unique names without spaces or punctuation, so two
                             // courses may not differ only in the characters dropped here. The
                             // cast matters because isalnum is undefined for negative char values.
                             for (char ch : tested.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

}  // namespace
