// A camera's lens and its part of the window: the orthographic box, the view
// rectangle a camera's rect gives inside the letterboxed view, picking through
// that rectangle, and both renderers drawing (or recording) only inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"
#include "support/Screenshots.h"

namespace {

using namespace engine;

using testsupport::Near;

// ---- the orthographic box ----

TEST(OrthographicLens, ShowsABoxOfTheSizeWhateverTheDistance) {
    // Size 5 on a view twice as tall as wide: 5 m up to the top edge, 2.5 m
    // across to the side edge, at any depth between the clip planes.
    const glm::mat4 p = OrthographicMatrix(5.0f, 0.5f, 0.1f, 100.0f);
    struct Case {
        glm::vec3 view;
        glm::vec3 ndc;
    };
    const std::vector<Case> cases = {
        {{0, 5, 1}, {0, 1, 0}},        {{0, 5, 90}, {0, 1, 0}},       {{2.5f, 0, 30}, {1, 0, 0}},
        {{-2.5f, -5, 7}, {-1, -1, 0}}, {{1, 2, 50}, {0.4f, 0.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.x << "," << c.view.y << "," << c.view.z);
        const ProjectedPoint point = Project(p, c.view);
        EXPECT_FALSE(point.behind);
        EXPECT_NEAR(point.ndc.x, c.ndc.x, 1e-5f);
        EXPECT_NEAR(point.ndc.y, c.ndc.y, 1e-5f);
    }
    // Depth still runs from the near plane (-1) to the far plane (1).
    EXPECT_NEAR(Project(p, {0, 0, 0.1f}).ndc.z, -1.0f, 1e-4f);
    EXPECT_NEAR(Project(p, {0, 0, 100.0f}).ndc.z, 1.0f, 1e-4f);
}

TEST(OrthographicLens, TheCameraFlagChoosesTheLens) {
    Runtime runtime;
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    camera->orthographicSize = 2.0f;
    // Perspective: with 90° the top edge at distance d is d up.
    EXPECT_NEAR(Project(ProjectionMatrix(*camera, 1.0f), {0, 8, 8}).ndc.y, 1.0f, 1e-4f);
    camera->orthographic = true;
    EXPECT_NEAR(Project(ProjectionMatrix(*camera, 1.0f), {0, 8, 8}).ndc.y, 4.0f, 1e-4f);
    EXPECT_NEAR(Project(ProjectionMatrix(*camera, 1.0f), {0, 2, 8}).ndc.y, 1.0f, 1e-4f);
}

// ---- the view rectangle ----

struct RectCase {
    const char* name;
    glm::ivec2 window;
    glm::vec4 rect;
    PixelRect expected;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraViewRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(CameraViewRects, TheRectLiesInsideTheLetterboxedView) {
    const RectCase& c = GetParam();
    EXPECT_EQ(CameraViewRect(c.rect, c.window.x, c.window.y), c.expected);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Windows, CameraViewRects,
    ::testing::Values(
        RectCase{"WholeReferenceWindow", {414, 896}, {0, 0, 1, 1}, {0, 0, 414, 896}},
        RectCase{"WholeWideWindowIsTheLetterbox", {1000, 896}, {0, 0, 1, 1}, {293, 0, 414, 896}},
        RectCase{"WholeLandscapeWindow", {1280, 720}, {0, 0, 1, 1}, {473, 0, 333, 720}},
        RectCase{"LowerLeftQuarter", {414, 896}, {0, 0, 0.5f, 0.5f}, {0, 0, 207, 448}},
        RectCase{"CentredHalf", {400, 800}, {0.25f, 0.25f, 0.5f, 0.5f}, {100, 200, 200, 400}},
        RectCase{"LetterBoxOfNineBySixteen", {900, 1950}, {0, 0.0897436f, 1, 0.820513f}, {0, 175, 900, 1600}},
        RectCase{"ClippedByTheBars", {1000, 896}, {0, 0, 0.5f, 1}, {293, 0, 207, 896}},
        RectCase{"InsideABarOnly", {1000, 896}, {0, 0, 0.2f, 1}, {}},
        RectCase{"NoWidth", {414, 896}, {0.5f, 0, 0, 1}, {}},
        RectCase{"NegativeHeight", {414, 896}, {0, 0.5f, 1, -0.5f}, {}},
        RectCase{"NotANumber", {414, 896}, {kNaN, 0, 1, 1}, {}},
        RectCase{"EmptyWindow", {0, 0}, {0, 0, 1, 1}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A centred crop of the reference ratio, worked out in floats as a fitter does,
// covers exactly the letterboxed view the UI lies on, in windows of every shape.
TEST(CameraViewRect, ACropOfTheReferenceRatioIsTheLetterboxToThePixel) {
    const float target = static_cast<float>(kReferenceWidth) / static_cast<float>(kReferenceHeight);
    for (int width = 120; width <= 2600; width += 37) {
        for (int height = 120; height <= 2600; height += 41) {
            const float current = static_cast<float>(width) / static_cast<float>(height);
            glm::vec4 crop{0, 0, 1, 1};
            if (target < current) {
                const float r = target / current;
                crop = {(1 - r) / 2, 0, r, 1};
            } else {
                const float r = current / target;
                crop = {0, (1 - r) / 2, 1, r};
            }
            ASSERT_EQ(CameraViewRect(crop, width, height), LetterboxRect(width, height))
                << width << " x " << height;
        }
    }
}

// ---- picking through the view rectangle ----

struct PickCase {
    const char* name;
    bool orthographic;
    glm::vec4 rect;
    glm::ivec2 window;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraPicking : public ::testing::TestWithParam<PickCase> {
  protected:
    void SetUp() override {
        const PickCase& c = GetParam();
        eye = GameObject::Create("Eye");
        eye->transform().SetPosition({1, 2, -6});
        eye->transform().SetRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
        camera = eye->AddComponent<Camera>();
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 3.0f;
        camera->rect = c.rect;
    }
    Runtime runtime;
    GameObject* eye = nullptr;
    Camera* camera = nullptr;
};

TEST_P(CameraPicking, AWorldPointAndTheRayThroughItsPixelAgree) {
    const PickCase& c = GetParam();
    const PixelRect v = CameraViewRect(*camera, c.window.x, c.window.y);
    ASSERT_GT(v.width, 0);
    const glm::vec2 centre{static_cast<float>(v.x) + static_cast<float>(v.width) * 0.5f,
                           static_cast<float>(v.y) + static_cast<float>(v.height) * 0.5f};
    // The centre of the view rectangle looks straight ahead.
    const Ray ahead = ScreenPointToRay(*camera, centre, c.window.x, c.window.y);
    EXPECT_NEAR(glm::dot(ahead.direction, eye->transform().forward()), 1.0f, 1e-5f);
    const glm::vec3 aheadPoint = eye->transform().position() + eye->transform().forward() * 7.0f;
    const ScreenPoint shown = WorldToScreenPoint(*camera, aheadPoint, c.window.x, c.window.y);
    EXPECT_TRUE(shown.inView);
    EXPECT_NEAR(shown.pixel.x, centre.x, 1e-2f);
    EXPECT_NEAR(shown.pixel.y, centre.y, 1e-2f);

    // Points across the view come back along the ray through their pixel.
    for (const glm::vec3 offset :
         {glm::vec3(0.8f, 0.5f, 3), glm::vec3(-1.2f, -0.7f, 1), glm::vec3(0.3f, 1.1f, 9)}) {
        const glm::vec3 world = aheadPoint + eye->transform().rotation() * offset;
        const ScreenPoint at = WorldToScreenPoint(*camera, world, c.window.x, c.window.y);
        ASSERT_TRUE(at.inView) << offset.x << "," << offset.y;
        EXPECT_GE(at.pixel.x, static_cast<float>(v.x));
        EXPECT_LE(at.pixel.x, static_cast<float>(v.x + v.width));
        const Ray ray = ScreenPointToRay(*camera, at.pixel, c.window.x, c.window.y);
        const glm::vec3 toWorld = world - ray.origin;
        const float along = glm::dot(toWorld, ray.direction);
        EXPECT_LT(glm::length(toWorld - ray.direction * along), 1e-3f) << offset.x << "," << offset.y;
        if (c.orthographic) {
            EXPECT_NEAR(glm::dot(ray.direction, ahead.direction), 1.0f, 1e-5f);  // parallel rays
        }
    }
    // A pixel outside the view rectangle is outside the view.
    const glm::vec3 farRight = aheadPoint + eye->transform().right() * 100.0f;
    EXPECT_FALSE(WorldToScreenPoint(*camera, farRight, c.window.x, c.window.y).inView);
    EXPECT_TRUE(WorldToScreenPoint(*camera, eye->transform().position() - eye->transform().forward(),
                                   c.window.x, c.window.y)
                    .behind);
}

INSTANTIATE_TEST_SUITE_P(
    Lenses, CameraPicking,
    ::testing::Values(PickCase{"PerspectiveWhole", false, {0, 0, 1, 1}, {414, 896}},
                      PickCase{"PerspectiveUpperRight", false, {0.5f, 0.4f, 0.5f, 0.6f}, {414, 896}},
                      PickCase{"PerspectiveLetterboxed", false, {0, 0, 1, 1}, {1280, 720}},
                      PickCase{"OrthographicWhole", true, {0, 0, 1, 1}, {414, 896}},
                      PickCase{"OrthographicLowerBand", true, {0, 0.1f, 1, 0.5f}, {600, 800}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- the renderers ----

GameObject* AddCamera(glm::vec4 rect) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>()->rect = rect;
    return eye;
}

TEST(CameraViewport, TheNullRendererRecordsTheCamerasRectangle) {
    struct Case {
        NullRenderer::Gathering gathering;
        glm::vec4 rect;
        PixelRect expected;
        bool hasCamera;
    };
    const std::vector<Case> cases = {
        {NullRenderer::Gathering::Scene, {0, 0, 1, 1}, {293, 0, 414, 896}, true},
        {NullRenderer::Gathering::Scene, {0.3f, 0, 0.4f, 0.5f}, {300, 0, 400, 448}, true},
        {NullRenderer::Gathering::Nothing, {0.3f, 0, 0.4f, 0.5f}, {300, 0, 400, 448}, false},
        // Nothing to draw into: no camera, and the letterboxed view is kept.
        {NullRenderer::Gathering::Scene, {0, 0, 0.1f, 1}, {293, 0, 414, 896}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << "," << c.rect.z << "," << c.rect.w);
        Runtime runtime;
        NullRenderer renderer(c.gathering);
        renderer.Attach(runtime);
        Screen::SetSize(1000, 896);
        AddCamera(c.rect);
        runtime.Frame(1.0 / 60);
        EXPECT_EQ(renderer.lastFrame().viewport, c.expected);
        EXPECT_EQ(renderer.lastFrame().hasCamera, c.hasCamera);
        if (c.hasCamera) {
            // The projection takes the rectangle's own shape: its top-right
            // corner is where the view's top-right corner lands.
            const float aspect = static_cast<float>(c.expected.width) / static_cast<float>(c.expected.height);
            const float up = std::tan(glm::radians(30.0f)) * 10.0f;
            const ProjectedPoint corner = Project(renderer.lastFrame().viewProjection, {up * aspect, up, 10});
            EXPECT_NEAR(corner.ndc.x, 1.0f, 1e-4f);
            EXPECT_NEAR(corner.ndc.y, 1.0f, 1e-4f);
        }
        Screen::SetSize(414, 896);
    }
}

class CameraViewportGl : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
        settings->skyTopColor = {0, 0, 1};
        settings->skyHorizonColor = {0, 0, 1};
    }
    // An unlit wall of colour facing the camera, `size` metres across, at z = 10.
    void AddWall(glm::vec2 size, glm::vec4 colour) {
        Material material{colour};
        material.unlit = true;
        material.fog = false;
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0, 0, 10});
        wall->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box({size.x, size.y, 0.1f})),
                                         material);
    }
    testsupport::Rgb At(int x, int y) const { return testsupport::PixelFromBottom(image, x, y); }

    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};  // letterbox 185 × 400 at x = 7
    Image image;
};

// A camera drawing into the upper-right quarter of the view: its clear and
// its meshes stay inside; the rest of the window is black.
TEST_F(CameraViewportGl, DrawsOnlyInsideTheCamerasRectangle) {
    AddCamera({0.5f, 0.5f, 0.5f, 0.5f});
    AddWall({100, 100}, {1, 0, 0, 1});  // fills any view
    image = gl.Shoot(runtime, "cornhole_fit_engine_rect");
    const PixelRect v = gl.renderer().lastFrame().viewport;
    ASSERT_EQ(v, (PixelRect{100, 200, 92, 200}));  // x from 100 to the letterbox's right edge at 192
    EXPECT_TRUE(Near(At(146, 300), {255, 0, 0}, 3)) << "inside";
    EXPECT_TRUE(Near(At(v.x, v.y), {255, 0, 0}, 3)) << "the first pixel";
    EXPECT_TRUE(Near(At(v.x + v.width - 1, v.y + v.height - 1), {255, 0, 0}, 3)) << "the last pixel";
    for (const glm::ivec2 outside : {glm::ivec2(99, 300), glm::ivec2(146, 199), glm::ivec2(50, 100),
                                     glm::ivec2(192, 300), glm::ivec2(50, 399)})
        EXPECT_TRUE(Near(At(outside.x, outside.y), {0, 0, 0}, 3)) << outside.x << "," << outside.y;
}

// An orthographic camera of size 2 over a 185 × 400 view shows 4 m over 400
// rows, 100 pixels a metre both ways: a wall 2 m tall and 1 m wide covers rows
// 100 to 300 and 50 columns either side of the centre, whatever its distance.
TEST_F(CameraViewportGl, AnOrthographicCameraShowsTheWallAtItsSize) {
    GameObject* eye = AddCamera({0, 0, 1, 1});
    auto* camera = eye->GetComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2.0f;
    AddWall({1, 2}, {0, 1, 0, 1});
    image = gl.Shoot(runtime, "cornhole_fit_engine_ortho");
    const int centreX = 7 + 92;  // the view's middle column
    EXPECT_TRUE(Near(At(centreX, 200), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(centreX, 102), {0, 255, 0}, 3)) << "just inside the bottom edge at row 100";
    EXPECT_TRUE(Near(At(centreX, 97), {0, 0, 255}, 3)) << "sky below it";
    EXPECT_TRUE(Near(At(centreX, 297), {0, 255, 0}, 3)) << "just inside the top edge at row 300";
    EXPECT_TRUE(Near(At(centreX, 303), {0, 0, 255}, 3));
    const int edge = 50;
    EXPECT_TRUE(Near(At(centreX + edge - 3, 200), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(centreX + edge + 3, 200), {0, 0, 255}, 3));
    // Moved away, it keeps its size on the screen.
    eye->transform().SetPosition({0, 0, -40});
    image = gl.Shoot(runtime);
    EXPECT_TRUE(Near(At(centreX, 102), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(centreX + edge + 3, 200), {0, 0, 255}, 3));
}

}  // namespace
