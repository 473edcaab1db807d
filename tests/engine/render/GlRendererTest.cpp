// The GL renderer draws a small scene offscreen; pixels are read back at the
// places where each part of the scene must show.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace {

using namespace engine;

using testsupport::Near;
using testsupport::Rgb;

// A test fills the scene and the draw lists, calls DrawFrame, and only then uses At and PixelOf:
// the first reads the image taken by that call, the second the matrix and viewport of the
// renderer's last frame.
class GlRendererScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test draws without an open
        // context.
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
    }

    void AddBox(glm::vec3 position, glm::vec3 size, Material material) {
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition(position);
        box->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(size)), material);
    }

    // Draws one frame and reads it back (rows from the top).
    void DrawFrame() {
        image = gl.Shoot(runtime);
        // The pixel positions written into the tests hold only for a window of this size.
        ASSERT_EQ(image.width, 200);
        ASSERT_EQ(image.height, 400);
    }
    // Pixel at window coordinates with the origin at the bottom-left.
    Rgb At(int x, int y) const { return testsupport::PixelFromBottom(image, x, y); }
    // The window pixel where a world point lands in the letterboxed view.
    glm::ivec2 PixelOf(glm::vec3 world) const {
        const SceneFrame& f = gl.renderer().lastFrame();
        const glm::vec3 ndc = Project(f.viewProjection, world).ndc;
        // Maps -1..1 onto the viewport and adds its offset, cutting off the fraction: x = 0 gives
        // 7 + 92 = column 99.
        return {
            f.viewport.x + static_cast<int>((ndc.x + 1.0f) * 0.5f * static_cast<float>(f.viewport.width)),
            f.viewport.y + static_cast<int>((ndc.y + 1.0f) * 0.5f * static_cast<float>(f.viewport.height))};
    }

    // Members are destroyed in reverse order, so declaring the runtime before gl keeps it alive
    // until the renderer attached to it is gone.
    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};  // letterbox 185 × 400 at x = 7
    Image image;
};

// One frame holds every kind of drawing, laid out so that each has a spot of its own to sample.
// The colours are chosen so that the expected pixel can be worked out by hand.
TEST_F(GlRendererScene, DrawsSkyLitMeshesFogShadowsBillboardsAndOverlayInPlace) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 1, -3});
    eye->AddComponent<Camera>();

    auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = {0.2f, 0.2f, 0.2f};
    settings->skyTopColor = {0, 0, 1};
    settings->skyHorizonColor = {1, 1, 1};
    settings->fog = true;
    settings->fogColor = {1, 0, 1};
    // The fog begins beyond the near boxes and the sampled ground, so their colours stay unmixed.
    // Only the white box, about 93 units from the camera, lies past its end.
    settings->fogStartDistance = 50.0f;
    settings->fogEndDistance = 60.0f;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();  // shines along +z, into the boxes' fronts
    sun->color = {1, 1, 1};
    sun->intensity = 0.5f;

    // Unlit, so the ground is a plain 128 that the shadow and the additive billboard can be
    // measured against.
    Material grey{{0.5f, 0.5f, 0.5f, 1}};
    grey.unlit = true;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, 0, 10});
    ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Plane(40, 40)), grey);

    AddBox({0.6f, 0.25f, 2}, {0.5f, 0.5f, 0.5f}, Material{{1, 0, 0, 1}});  // lit red, right of centre
    Material green{{0, 1, 0, 1}};
    green.unlit = true;
    AddBox({-0.6f, 0.25f, 2}, {0.5f, 0.5f, 0.5f}, green);  // unlit green, left
    Material white{{1, 1, 1, 1}};
    white.unlit = true;
    AddBox({0, 1, 100}, {20, 20, 20}, white);  // far beyond the fog's end

    // Hangs half a unit above the ground and is sampled on the ground below it. With half opacity,
    // 128 drops to 64.
    auto* shadow = GameObject::Create("Shadowed")->AddComponent<BlobShadow>();
    shadow->transform().SetPosition({0, 0.5f, 4});
    shadow->radius = 0.3f;
    shadow->opacity = 0.5f;
    shadow->fadeHeight = 0.0f;

    DrawLists::Current().billboards.push_back({{0.0f, 1.8f, 2.0f}, 0.3f, 0.0f, {1, 1, 0, 1}});
    // The trailing true makes this one additive: its red of 0.5 joins the ground's 128 and reaches
    // 255, while green and blue stay at 128.
    DrawLists::Current().billboards.push_back({{0.0f, 0.5f, 8.0f}, 0.4f, 0.0f, {0.5f, 0, 0, 1}, 0, true});
    DrawLists::Current().overlay.AddRect({20, 20, 30, 30}, {0, 1, 1, 1});
    const glm::vec2 corners[4] = {{100, 20}, {140, 20}, {140, 50}, {100, 50}};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The quad spans columns 100 to 140 but the clip is only 20 wide, so the half from 120 on must
    // not show. Column 110 is sampled inside it and column 130 outside.
    DrawLists::Current().overlay.AddQuad(corners, uvs, {1, 1, 1, 1}, 0, {100, 20, 20, 30});

    DrawFrame();

    // The view covers columns 7 to 191, so columns 2 and 197 fall in the bars.
    EXPECT_TRUE(Near(At(2, 200), {0, 0, 0}, 3)) << "left bar";
    EXPECT_TRUE(Near(At(197, 200), {0, 0, 0}, 3)) << "right bar";

    // The box's centre is at z = 2 and it is 0.5 deep, so the face towards the camera is at 1.75.
    const glm::ivec2 red = PixelOf({0.6f, 0.25f, 1.75f});
    // The view's middle is column 99. The margin of 8 on this side and 7 on the other rules out a
    // point that merely sits near the centre.
    EXPECT_GT(red.x, 107) << "a point right of the camera shows on the right half";
    // The sun meets this face head on, so its full 0.5 counts: 0.7 x 255 is about 178.
    EXPECT_TRUE(Near(At(red.x, red.y), {178, 0, 0}, 3)) << "lambert: (ambient 0.2 + sun 0.5) x red";
    const glm::ivec2 greenAt = PixelOf({-0.6f, 0.25f, 1.75f});
    EXPECT_LT(greenAt.x, 92);
    EXPECT_TRUE(Near(At(greenAt.x, greenAt.y), {0, 255, 0}, 3)) << "unlit";

    // The front of the white box: its centre at 100 less half its size. Any white left in this
    // pixel would mean the fog was not complete.
    const glm::ivec2 far = PixelOf({0, 1, 90});
    EXPECT_TRUE(Near(At(far.x, far.y), {255, 0, 255}, 3)) << "past the fog's end only the fog colour shows";

    const glm::ivec2 groundAt = PixelOf({0, 0, 7});
    EXPECT_TRUE(Near(At(groundAt.x, groundAt.y), {128, 128, 128}, 3)) << "ground";
    const glm::ivec2 shadowAt = PixelOf({0, 0, 4});
    EXPECT_TRUE(Near(At(shadowAt.x, shadowAt.y), {64, 64, 64}, 3))
        << "blob shadow darkens the ground by half";

    const glm::ivec2 billboard = PixelOf({0, 1.8f, 2});
    EXPECT_TRUE(Near(At(billboard.x, billboard.y), {255, 255, 0}, 3)) << "billboard";
    const glm::ivec2 glow = PixelOf({0, 0.5f, 8});
    EXPECT_TRUE(Near(At(glow.x, glow.y), {255, 128, 128}, 3))
        << "additive billboard adds to the ground's grey";

    // Sky: the colour follows the elevation of the view ray through the pixel.
    const PixelRect& v = gl.renderer().lastFrame().viewport;
    // Halfway from the centre to the top right corner, a spot left free by the scene's objects.
    const float ndcX = 0.5f, ndcY = 0.5f;
    const int skyX = v.x + static_cast<int>((ndcX + 1) * 0.5f * static_cast<float>(v.width));
    const int skyY = v.y + static_cast<int>((ndcY + 1) * 0.5f * static_cast<float>(v.height));
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    // Rebuilds the view ray from the 60° field of view. The camera is not rotated, so the ray's y
    // is the elevation in the world too.
    const glm::vec3 ray = glm::normalize(glm::vec3(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f));
    // Red and green fade from the white horizon to the blue top with the square root of the
    // elevation, while blue stays full. Here ray.y is about 0.275, its root 0.524, and the level
    // 121.
    const int level = static_cast<int>(std::lround(255.0 * (1.0 - std::sqrt(ray.y))));
    EXPECT_TRUE(Near(At(skyX, skyY), {level, level, 255}, 4)) << "sky gradient";
    EXPECT_GT(At(skyX, 398).b, At(skyX, 398).r + 100) << "bluer towards the top";

    EXPECT_TRUE(Near(At(35, 35), {0, 255, 255}, 3)) << "overlay rect, origin bottom-left";
    EXPECT_TRUE(Near(At(110, 35), {255, 255, 255}, 3)) << "inside the clip";
    EXPECT_FALSE(Near(At(130, 35), {255, 255, 255}, 20)) << "clipped away";

    // Drawing empties the lists, so whatever should show again has to be added anew for the next
    // frame.
    EXPECT_TRUE(DrawLists::Current().overlay.empty());
    EXPECT_TRUE(DrawLists::Current().billboards.empty());
}

TEST_F(GlRendererScene, TexturesUploadWithTheTopRowAtVZero) {
    // The renderer installs itself as the current texture store, so textures made through the
    // store end up in it.
    ASSERT_EQ(&TextureStore::Current(), &gl.renderer());
    // Top row red, bottom row blue.
    const Image picture{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}};
    const TextureId id = TextureStore::Current().Create(picture);
    // Zero stands for no texture, which is also what an empty image gets below.
    ASSERT_NE(id, 0u);
    EXPECT_EQ(gl.renderer().width(id), 1);
    EXPECT_EQ(gl.renderer().height(id), 2);
    EXPECT_EQ(gl.renderer().Create(Image{}), 0u);

    // The two texels are stretched over rows 100 to 140, which puts their centres at rows 110 and
    // 130, the rows sampled below.
    DrawLists::Current().overlay.AddRect({60, 100, 40, 40}, {1, 1, 1, 1}, id);
    DrawFrame();
    // Linear filtering blends a little away from the texel centres.
    EXPECT_TRUE(Near(At(80, 130), {255, 0, 0}, 10)) << "upper half";
    EXPECT_TRUE(Near(At(80, 110), {0, 0, 255}, 10)) << "lower half";
    EXPECT_TRUE(Near(At(80, 300), {0, 0, 0}, 3)) << "no camera: the view stays black";

    // The same id takes a picture of another size: 3 x 1 pixels of four bytes make the 12 bytes.
    gl.renderer().Update(id, Image{3, 1, std::vector<std::uint8_t>(12, 200)});
    EXPECT_EQ(gl.renderer().width(id), 3);
    EXPECT_EQ(gl.renderer().height(id), 1);
    gl.renderer().Release(id);
    EXPECT_EQ(gl.renderer().width(id), 0);
    gl.renderer().Release(id);  // twice is harmless
    gl.DestroyRenderer();
    // Asks for the type of the current store instead of comparing addresses, as the renderer no
    // longer exists.
    EXPECT_EQ(dynamic_cast<GlRenderer*>(&TextureStore::Current()), nullptr)
        << "uninstalled with the renderer";
}

TEST_F(GlRendererScene, MeshTexturesReadTheRightWayRoundFromTheCamera) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition({0, 0, -3});
    eye->AddComponent<Camera>();
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    const Image picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    // White and unlit, so the texture's colours reach the screen unchanged.
    Material textured{{1, 1, 1, 1}, TextureStore::Current().Create(picture)};
    textured.unlit = true;
    struct Case {
        const char* shape;
        Mesh mesh;
    };
    Case cases[] = {{"box", shapes::Box({1, 1, 1})}, {"rounded box", shapes::RoundedBox({1, 1, 1}, 0.05f)}};
    for (Case& c : cases) {
        GameObject* object = GameObject::Create(c.shape);
        object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(c.mesh)), textured);
        DrawFrame();
        // Quarter points of the face towards the camera.
        const glm::ivec2 topLeft = PixelOf({-0.25f, 0.25f, -0.5f});
        const glm::ivec2 bottomRight = PixelOf({0.25f, -0.25f, -0.5f});
        EXPECT_TRUE(Near(At(topLeft.x, topLeft.y), {255, 0, 0}, 12)) << c.shape;
        // The face is square to the camera, so the other two corners share their columns and rows
        // with the two already projected.
        EXPECT_TRUE(Near(At(bottomRight.x, topLeft.y), {0, 255, 0}, 12)) << c.shape;
        EXPECT_TRUE(Near(At(topLeft.x, bottomRight.y), {0, 0, 255}, 12)) << c.shape;
        EXPECT_TRUE(Near(At(bottomRight.x, bottomRight.y), {255, 255, 255}, 12)) << c.shape;
        // The next shape goes in the same place, so this one is destroyed and a frame is run
        // before that one is added.
        runtime.Destroy(object);
        runtime.Frame(1.0 / 60.0);
    }
}

TEST_F(GlRendererScene, ScreenshotIsAPngOfTheWindowSize) {
    // Covers the whole window and is queued before the frame that draws it. No camera is needed
    // for the overlay.
    DrawLists::Current().overlay.AddRect({0, 0, 200, 400}, {1, 0.5f, 0, 1});
    runtime.Frame(1.0 / 60.0);
    testsupport::ScratchFolder folder;
    const auto path = folder.path() / "shot.png";
    ASSERT_TRUE(gl.renderer().SaveScreenshot(path));

    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // The 8 bytes of signature plus the 25 of the IHDR chunk: length, type, 13 bytes of data and
    // checksum. The data starts at byte 16, so the reads below stay in range.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    // PNG stores its numbers with the highest byte first: 0, 0, 1, 144 is 256 + 144 = 400.
    auto be32 = [&bytes](std::size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 200);  // IHDR width
    EXPECT_EQ(be32(20), 400);  // IHDR height
    EXPECT_EQ(bytes[24], 8);   // bit depth
    EXPECT_EQ(bytes[25], 6);   // RGBA
}

}  // namespace
