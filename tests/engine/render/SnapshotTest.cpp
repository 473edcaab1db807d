// Render-to-texture: a cube drawn into an offscreen picture shows its colour
// at the centre and the background around it; the main frame drawn around a
// snapshot is unchanged; without a GL renderer the result is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Snapshot.h"
#include "engine/render/TextureStore.h"
#include "support/Screenshots.h"

namespace {

using namespace engine;

using testsupport::Near;
using testsupport::Rgb;

// Pixels are four bytes each, row after row, with alpha last: in a picture 64 wide, (1, 1) starts
// at byte 260 and its alpha is byte 263. The caller must keep x and y inside the picture.
int AlphaAt(const Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
}

// A root that is inactive from the start holding one cube at the origin.
GameObject* InactiveCube(const glm::vec4& color, float edge = 1.0f) {
    GameObject* root = GameObject::Create("SnapshotRoot");
    root->SetActive(false);
    GameObject* cube = GameObject::Create("Cube", root);
    cube->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(glm::vec3(edge))), Material{color});
    return root;
}

// One snapshot to draw and check. A background with alpha 0 is checked by its alpha alone, as its
// colour is not compared.
struct CubeCase {
    std::string name;
    glm::vec4 color;
    glm::vec4 background;
    int width, height;
};

class SnapshotCube : public ::testing::TestWithParam<CubeCase> {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is drawn without an
    // open context.
    void SetUp() override { ASSERT_TRUE(gl.open()); }
    Runtime runtime;
    // The main surface is 200 × 400, unlike any snapshot size used with it, so a picture that
    // wrongly took the surface's size would fail the size checks.
    testsupport::OffscreenGl gl{200, 400};
};

TEST_P(SnapshotCube, ShowsTheCubeColourAtTheCentreAndTheBackgroundAtTheCorners) {
    const CubeCase& c = GetParam();
    GameObject* root = InactiveCube(c.color);

    SnapshotRequest request;
    request.width = c.width;
    request.height = c.height;
    request.view.eye = {0.0f, 0.0f, -4.0f};  // straight at the front face
    request.background = c.background;
    // Ambient light alone, at full strength, shows the material colour as it is.
    request.lightColor = glm::vec3(0.0f);
    request.ambientLight = glm::vec3(1.0f);

    // The same request goes through both calls: the texture gives only its size through the store,
    // and the image gives the pixels to compare.
    const TextureId texture = RenderToTexture(*root, request);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(TextureStore::Current().width(texture), c.width);
    EXPECT_EQ(TextureStore::Current().height(texture), c.height);

    const Image image = RenderToImage(*root, request);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_TRUE(Near(testsupport::PixelFromTop(image, c.width / 2, c.height / 2), c.color, 2));
    EXPECT_EQ(AlphaAt(image, c.width / 2, c.height / 2), 255);
    // One pixel in from each edge; for the 48 × 120 case these are x = 1 or 46 and y = 1 or 118.
    // The cube must stay clear of them at every aspect ratio.
    const int corners[4][2] = {{1, 1}, {c.width - 2, 1}, {1, c.height - 2}, {c.width - 2, c.height - 2}};
    for (const auto& corner : corners) {
        const int alpha = AlphaAt(image, corner[0], corner[1]);
        EXPECT_EQ(alpha, testsupport::Channel(c.background.a)) << corner[0] << "," << corner[1];
        if (c.background.a > 0.0f) {
            EXPECT_TRUE(Near(testsupport::PixelFromTop(image, corner[0], corner[1]), c.background, 2));
        }
    }
    // The test owns the texture it asked for, so it hands it back while the renderer is still
    // there.
    TextureStore::Current().Release(texture);
}

// One square, one wide and one tall picture, so a swap of width and height would show.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotCube,
    ::testing::Values(
        CubeCase{"RedOnTransparent", {0.9f, 0.1f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 64, 64},
        CubeCase{"GreenOnBlue", {0.1f, 0.8f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}, 96, 64},
        CubeCase{"YellowOnGreyTall", {0.95f, 0.85f, 0.1f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, 48, 120}),
    [](const ::testing::TestParamInfo<CubeCase>& p) { return p.param.name; });

TEST(SnapshotLight, StudioLightBrightensTheFaceItShinesOn) {
    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};
    ASSERT_TRUE(gl.open());
    GameObject* root = InactiveCube({0.5f, 0.5f, 0.5f, 1.0f});
    SnapshotRequest request;
    request.width = request.height = 32;
    request.view.eye = {0.0f, 0.0f, -4.0f};
    request.ambientLight = glm::vec3(0.2f);
    request.lightColor = glm::vec3(1.0f);
    // The direction is the way the light travels: +z runs from the eye at z = -4 towards the cube
    // and strikes the face the eye sees.
    request.lightDirection = {0.0f, 0.0f, 1.0f};  // onto the front face
    const Rgb lit = testsupport::PixelFromTop(RenderToImage(*root, request), 16, 16);
    request.lightDirection = {0.0f, 0.0f, -1.0f};  // onto the back face
    const Rgb unlit = testsupport::PixelFromTop(RenderToImage(*root, request), 16, 16);
    // The face shows colour × (ambient + light): 0.5 × (0.2 + 1.0) = 0.6. With the light turned
    // round only the ambient part is left, 0.5 × 0.2 = 0.1.
    EXPECT_TRUE(Near(lit, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f), 2));
    EXPECT_TRUE(Near(unlit, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f), 2));
}

// A main scene (camera, blue box) drawn with and without a snapshot of a red
// cube that sits right in front of the main camera.
class SnapshotAndMainFrame : public ::testing::Test {
  protected:
    // Puts the main camera at z = -5 and the blue box at the origin, with the red snapshot cube at
    // z = -3 between them. If the main frame ever drew that cube, it would cover the middle of the
    // box.
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.0f, 0.0f, -5.0f});
        eye->AddComponent<Camera>();
        GameObject* box = GameObject::Create("Box");
        box->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(glm::vec3(1.0f))),
                                        Material{{0.1f, 0.2f, 0.9f, 1.0f}});
        snapshotRoot = InactiveCube({0.9f, 0.1f, 0.1f, 1.0f}, 0.5f);
        // Moves the root, and the cube goes with it as its child; the snapshot view below is aimed
        // at the same point.
        snapshotRoot->transform().SetPosition({0.0f, 0.0f, -3.0f});
        request.width = request.height = 48;
        request.view.eye = {0.0f, 0.0f, -6.0f};
        request.view.target = {0.0f, 0.0f, -3.0f};
    }

    // Pixels of the box's centre, the sky above it and a letterbox bar.
    static std::vector<Rgb> Probes(const Image& image) {
        // The coordinates are fixed for the 200 × 400 surface. The box's centre must stay first,
        // because a test reads it as probe 0.
        return {testsupport::PixelFromBottom(image, 100, 200), testsupport::PixelFromBottom(image, 100, 380),
                testsupport::PixelFromBottom(image, 2, 200)};
    }

    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};
    GameObject* snapshotRoot = nullptr;
    SnapshotRequest request;
};

TEST_F(SnapshotAndMainFrame, TheFrameDrawnAfterASnapshotIsUnchanged) {
    // Draws the main scene once before any snapshot, to have something to compare with. The second
    // frame must match it with no tolerance at all.
    const std::vector<Rgb> before = Probes(gl.Shoot(runtime));
    ASSERT_FALSE(RenderToImage(*snapshotRoot, request).empty());
    const std::vector<Rgb> after = Probes(gl.Shoot(runtime));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Near(after[i], before[i], 0)) << "probe " << i;
    // Equal frames alone would not do, since the cube could show in both. The box has red 0.1,
    // about 26 of 255, and the snapshot cube 0.9, about 230, so 100 separates them.
    EXPECT_LT(after[0].r, 100) << "the snapshot's cube shows in the main view";
}

TEST_F(SnapshotAndMainFrame, ASnapshotBetweenDrawAndReadBackLeavesTheBackBufferAsDrawn) {
    // Draws one frame and leaves it unread, so the snapshot falls between the drawing and the
    // second read-back. Both reads must then agree byte for byte.
    runtime.Frame(1.0 / 60.0);
    const Image drawn = gl.renderer().ReadPixels();
    ASSERT_FALSE(RenderToImage(*snapshotRoot, request).empty());
    const Image read = gl.renderer().ReadPixels();
    // Checked first, so that a failure of the comparison below can only mean different pixels.
    ASSERT_EQ(read.rgba.size(), drawn.rgba.size());
    EXPECT_TRUE(read.rgba == drawn.rgba) << "the snapshot drew into or changed the main framebuffer";
}

TEST(SnapshotWithoutGl, TheNullRendererGivesAnEmptyResult) {
    Runtime runtime;
    NullRenderer renderer;
    renderer.Attach(runtime);
    GameObject* root = InactiveCube({1.0f, 0.0f, 0.0f, 1.0f});
    // The request keeps its defaults, as the empty results must come from the lack of a renderer
    // and not from an unusual request.
    SnapshotRequest request;
    EXPECT_EQ(SnapshotRenderer::Current(), nullptr);
    EXPECT_TRUE(RenderToImage(*root, request).empty());
    EXPECT_EQ(RenderToTexture(*root, request), 0u);
}

TEST(SnapshotWithoutGl, DestroyingTheGlRendererUninstallsIt) {
    Runtime runtime;
    testsupport::OffscreenGl gl{64, 64};
    ASSERT_TRUE(gl.open());
    // The cast to the base type makes both sides the same pointer type. This also shows that
    // opening the context installs the renderer, without which the null check below would prove
    // nothing.
    EXPECT_EQ(SnapshotRenderer::Current(), static_cast<SnapshotRenderer*>(&gl.renderer()));
    // Ends the renderer while gl itself lives on. The installed pointer must be cleared with it,
    // or the RenderToTexture call below would reach a destroyed object.
    gl.DestroyRenderer();
    GameObject* root = InactiveCube({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(SnapshotRenderer::Current(), nullptr);
    EXPECT_EQ(RenderToTexture(*root, SnapshotRequest{}), 0u);
}

TEST(SnapshotFraming, FitsTheMeshesOfTheTreeInsideTheMargin) {
    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};
    ASSERT_TRUE(gl.open());
    // A long bar far from the origin: the framing must find and fit it.
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    GameObject* bar = GameObject::Create("Bar", root);
    bar->transform().SetLocalPosition({5.0f, 2.0f, 1.0f});
    bar->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box({3.0f, 0.4f, 0.4f})),
                                    Material{{1.0f, 1.0f, 1.0f, 1.0f}});
    SnapshotRequest request;
    request.width = request.height = 100;
    // Works out the view from the tree alone, looking along +z. The margin of 0.1 is 10 of the 100
    // pixels on each side, and the bar's width decides the fit as it is far wider than it is high.
    request.view = SnapshotView::Framing(*root, {0.0f, 0.0f, 1.0f}, 0.1f);
    const Image image = RenderToImage(*root, request);
    ASSERT_EQ(image.width, 100);
    EXPECT_EQ(AlphaAt(image, 50, 50), 255) << "the bar is centred";
    // Starts inside out. If no pixel of the row shows the bar, right - left stays at -101 and the
    // last check fails.
    int left = 100, right = -1;
    for (int x = 0; x < 100; ++x)
        if (AlphaAt(image, x, 50) > 0) {
            // Whatever has alpha above 0 counts as bar, so this relies on the request's default
            // background being fully transparent.
            left = std::min(left, x);
            right = std::max(right, x);
        }
    // A perfect fit would run from about pixel 10 to 89; the limits of 8 and 91 leave two pixels
    // for rounding at the edges.
    EXPECT_GE(left, 8) << "the bar reaches into the margin";
    EXPECT_LE(right, 91) << "the bar reaches into the margin";
    EXPECT_GT(right - left, 60) << "the bar is framed too small";
}

}  // namespace
