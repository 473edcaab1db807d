// Redrawing a snapshot into a texture the caller already has: the picture
// replaces that texture's pixels and no texture is made; a texture that is
// gone or of another size, or no renderer at all, draws nothing and answers
// false.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Snapshot.h"
#include "engine/render/TextureStore.h"
#include "support/Screenshots.h"

namespace {

using namespace engine;

// Returns the root, not the cube, since the root is what the snapshot calls take. The root is
// switched off before the cube is added, so the cube never exists under an active parent. Each
// test has a Runtime in place before calling this.
GameObject* InactiveCube(const glm::vec4& color) {
    GameObject* root = GameObject::Create("SnapshotRoot");
    root->SetActive(false);
    GameObject* cube = GameObject::Create("Cube", root);
    cube->AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(glm::vec3(1.0f))), Material{color});
    return root;
}

// A texture store that keeps the pictures it is given, so a test can see what
// a texture holds and whether a new one was made.
class RecordingStore : public TextureStore {
  public:
    // An id is the picture's position plus one: the first picture gets id 1 and sits at
    // pictures[0]. That leaves 0 free to mean no texture.
    TextureId Create(const Image& image) override {
        if (image.empty()) return 0;
        pictures.push_back(image);
        ++created;
        return static_cast<TextureId>(pictures.size());
    }
    void Update(TextureId id, const Image& image) override {
        // Ignored calls are not counted, so updated tells how many pictures really reached a live
        // texture. The size is not compared here; a picture of another size would replace the old
        // one and show up in width and height.
        if (!Live(id) || image.empty()) return;
        pictures[id - 1] = image;
        ++updated;
    }
    void Release(TextureId id) override {
        // Empties the slot but keeps it in the list. Erasing it would shift the later pictures and
        // make their ids point at the wrong ones.
        if (Live(id)) pictures[id - 1] = {};
    }
    int width(TextureId id) const override { return Live(id) ? pictures[id - 1].width : 0; }
    int height(TextureId id) const override { return Live(id) ? pictures[id - 1].height : 0; }

    // The range checks come first, so id - 1 is only used as an index when the slot exists. An
    // empty picture marks a released texture.
    bool Live(TextureId id) const { return id >= 1 && id <= pictures.size() && !pictures[id - 1].empty(); }

    std::vector<Image> pictures;
    int created = 0;
    int updated = 0;
};

// A renderer that paints the whole picture in one grey level, a new one per draw.
class CountingRenderer : public SnapshotRenderer {
  public:
    Image RenderPicture(const GameObject&, const SnapshotRequest& request) override {
        ++draws;
        // The levels run 40, 80, 120 and so on, so a pixel tells which draw it came from. The
        // seventh draw would give 280, which wraps to 24 in a byte.
        const auto level = static_cast<std::uint8_t>(draws * 40);
        Image image{request.width, request.height, {}};
        image.rgba.assign(static_cast<std::size_t>(request.width * request.height * 4), level);
        return image;
    }
    int draws = 0;
};

// Installs the recording store and the counting renderer as the global ones for each test.
// TearDown takes both out again while they still exist, because the members are destroyed only
// afterwards and the globals would be left pointing at dead objects.
class IntoTexture : public ::testing::Test {
  protected:
    void SetUp() override {
        TextureStore::Install(&store);
        SnapshotRenderer::Install(&renderer);
        root = InactiveCube({1.0f, 0.0f, 0.0f, 1.0f});
        request.width = 32;
        request.height = 16;
    }
    void TearDown() override {
        SnapshotRenderer::Install(nullptr);
        TextureStore::Install(nullptr);
    }
    Runtime runtime;
    RecordingStore store;
    CountingRenderer renderer;
    GameObject* root = nullptr;
    SnapshotRequest request;
};

TEST_F(IntoTexture, EachRedrawReplacesThePixelsOfTheSameTexture) {
    const TextureId texture = RenderToTexture(*root, request);
    ASSERT_NE(texture, 0u);
    ASSERT_EQ(store.created, 1);
    for (int redraw = 1; redraw <= 3; ++redraw) {
        ASSERT_TRUE(RenderIntoTexture(*root, request, texture));
        // The first RenderToTexture was draw 1 with level 40, so redraw 1 must show 80, redraw 2
        // must show 120 and redraw 3 must show 160.
        EXPECT_EQ(store.pictures[texture - 1].rgba[0], static_cast<std::uint8_t>((redraw + 1) * 40))
            << "redraw " << redraw << " did not reach the texture";
    }
    EXPECT_EQ(store.created, 1) << "a redraw made a texture of its own";
    EXPECT_EQ(store.updated, 3);
}

TEST_F(IntoTexture, RefusesATextureItCannotDrawInto) {
    const TextureId texture = RenderToTexture(*root, request);
    ASSERT_NE(texture, 0u);
    const TextureId released = RenderToTexture(*root, request);
    store.Release(released);
    // Two pictures have been drawn by now to make the textures, so the count is compared with this
    // value and not with zero.
    const int drawsBefore = renderer.draws;

    struct Case {
        std::string name;
        TextureId texture;
        int width, height;
    };
    // Each row departs from a good request, the live texture at 32 × 16, in one respect, so a
    // wrongly accepted row names its own cause. Id 99 lies past the two textures made above.
    const std::vector<Case> cases = {
        {"no texture", 0, 32, 16},
        {"unknown id", 99, 32, 16},
        {"released texture", released, 32, 16},
        {"other width", texture, 16, 16},
        {"other height", texture, 32, 32},
        {"empty picture", texture, 0, 0},
    };
    for (const Case& c : cases) {
        SnapshotRequest asked = request;
        asked.width = c.width;
        asked.height = c.height;
        EXPECT_FALSE(RenderIntoTexture(*root, asked, c.texture)) << c.name;
    }
    // The refusal has to come before the drawing; a picture drawn and then thrown away would raise
    // this count.
    EXPECT_EQ(renderer.draws, drawsBefore) << "a refused request was drawn";
    EXPECT_EQ(store.updated, 0);
    EXPECT_EQ(store.width(texture), 32) << "a refused request changed the texture";
}

TEST(IntoTextureWithoutGl, TheNullRendererDrawsNothing) {
    Runtime runtime;
    NullRenderer nullRenderer;
    nullRenderer.Attach(runtime);
    GameObject* root = InactiveCube({1.0f, 0.0f, 0.0f, 1.0f});
    SnapshotRequest request;
    // The texture is made at the request's own size, so a size mismatch cannot be the reason for
    // the refusal below.
    Image picture{request.width, request.height, {}};
    picture.rgba.assign(static_cast<std::size_t>(request.width * request.height * 4), 255);
    const TextureId texture = TextureStore::Current().Create(picture);
    // States the condition under test: no snapshot renderer is installed.
    ASSERT_EQ(SnapshotRenderer::Current(), nullptr);
    EXPECT_FALSE(RenderIntoTexture(*root, request, texture));
}

TEST(IntoTextureWithGl, RedrawsIntoTheSameLiveTexture) {
    Runtime runtime;
    testsupport::OffscreenGl gl{128, 128};
    ASSERT_TRUE(gl.open());
    GameObject* root = InactiveCube({0.0f, 0.6f, 0.2f, 1.0f});
    SnapshotRequest request;
    request.width = 64;
    request.height = 64;
    request.view.eye = {0.0f, 0.0f, -4.0f};
    const TextureId texture = RenderToTexture(*root, request);
    ASSERT_NE(texture, 0u);
    for (int turn = 0; turn < 3; ++turn) {
        // Turns the cube, the root's only child, by 0, 0.35 and 0.7 radians, so the scene changes
        // between redraws while the texture id stays the same.
        root->children()[0]->transform().SetLocalRotation(
            glm::angleAxis(0.35f * static_cast<float>(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
        EXPECT_TRUE(RenderIntoTexture(*root, request, texture)) << "turn " << turn;
    }
    EXPECT_EQ(gl.renderer().width(texture), 64);
    EXPECT_EQ(gl.renderer().height(texture), 64);
    // Asks for 32 wide while the texture is 64 wide.
    request.width = 32;
    EXPECT_FALSE(RenderIntoTexture(*root, request, texture));
    gl.renderer().Release(texture);
    // Puts the matching width back, so the release is the only reason left for the refusal that
    // follows.
    request.width = 64;
    EXPECT_FALSE(RenderIntoTexture(*root, request, texture));
}

}  // namespace
