// Item pictures: each kind's model rendered into a texture and shown at shop
// button size (220 × 220 px) over a grey backdrop, the way a button would
// show it. The pictures are written to /tmp/cornhole_item_<kind>.png for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "match/ItemPictures.h"
#include "support/Screenshots.h"

namespace {

using namespace Vantor;

using testsupport::Near;
using testsupport::Rgb;

constexpr int kButton = 220;  // shop button picture size in window pixels
// A pixel within one step of this grey counts as empty, so a model surface of exactly this colour
// would not be seen by the checks.
constexpr glm::vec4 kBackdrop{0.5f, 0.5f, 0.5f, 1.0f};

// A main camera at the origin looking along +z, where a model built at the
// origin would show if it joined the scene.
void AddMainCamera() {
    // The camera stands 4 units behind the origin and 1 above it, so a model left at the origin
    // would be in front of it.
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 1.0f, -4.0f});
    eye->AddComponent<engine::Camera>();
}

// Pattern and second colour keep their defaults, so items made here differ only in kind, model
// name and main colour.
UnlockableContentScriptable Item(UnlockableContentType type, std::string model, glm::vec4 color) {
    UnlockableContentScriptable item;
    // The name has to be copied before model is moved into contentToLoad below; in the other order
    // it would read a moved-from string.
    item.name = model;
    item.contentType = type;
    item.contentToLoad = std::move(model);
    item.color = color;
    return item;
}

class ItemPicturesGl : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        // The pictures are kept in static state that outlives a test, so each test starts with an
        // empty cache and renders its own.
        ItemPictures::Clear();
    }
    // TearDown runs before the fixture's members are destroyed, so the cache is emptied while the
    // GL context still exists.
    void TearDown() override { ItemPictures::Clear(); }

    // The sprite drawn as a UI picture at button size over the backdrop,
    // read back as a kButton × kButton picture (rows from the top).
    engine::Image AtButtonSize(const engine::Sprite& sprite) {
        engine::OverlayList& overlay = engine::DrawLists::Current().overlay;
        // The backdrop goes in first so that the picture blends over it; its transparent parts
        // then show the grey.
        overlay.AddRect({0.0f, 0.0f, kButton, kButton}, kBackdrop);
        overlay.AddRect({0.0f, 0.0f, kButton, kButton}, glm::vec4(1.0f), sprite.texture);
        gl.renderer().RenderFrame();
        const engine::Image window = gl.renderer().ReadPixels();
        engine::Image crop{kButton, kButton, {}};
        // Each pixel takes four bytes, so the offsets below are counted in bytes per window row.
        const std::size_t row = static_cast<std::size_t>(window.width) * 4;
        // The rectangle at the window's top ends up in the last rows of the read-back: a window
        // 720 high is cropped from row 500 on. The window must be at least kButton wide and high.
        const std::size_t top = static_cast<std::size_t>(window.height - kButton);
        for (std::size_t y = 0; y < kButton; ++y) {
            const auto begin = window.rgba.begin() + static_cast<std::ptrdiff_t>((top + y) * row);
            // Only the first 220 pixels of the row are taken, which is 880 bytes.
            crop.rgba.insert(crop.rgba.end(), begin, begin + kButton * 4);
        }
        return crop;
    }

    // A tolerance of one step absorbs rounding when the float grey is turned into a byte.
    static bool IsBackdrop(Rgb pixel) { return Near(pixel, kBackdrop, 1); }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
};

// The name serves both as the test's suffix and in the picture's file name, so it must be unique
// and made of letters, digits or underscores.
struct KindCase {
    std::string name;
    UnlockableContentScriptable item;
};

// Adding the parameter interface here keeps the base fixture free of parameters, so the TEST_F
// cases below can share it.
class ItemPictureOfKind : public ItemPicturesGl, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ItemPictureOfKind, IsCentredWholeAndFillsTheButton) {
    const KindCase& c = GetParam();
    const engine::Sprite sprite = ItemPictures::PictureOf(c.item);
    ASSERT_FALSE(sprite.empty());
    EXPECT_EQ(engine::TextureStore::Current().width(sprite.texture), ItemPictures::kPictureSize);
    EXPECT_EQ(engine::TextureStore::Current().height(sprite.texture), ItemPictures::kPictureSize);

    const engine::Image image = AtButtonSize(sprite);
    EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_item_" + c.name + ".png"));

    // Whole: nothing touches the edges.
    for (int i = 0; i < kButton; ++i)
        for (const auto& [x, y] :
             {std::pair{i, 0}, std::pair{i, kButton - 1}, std::pair{0, i}, std::pair{kButton - 1, i}})
            ASSERT_TRUE(IsBackdrop(testsupport::PixelFromTop(image, x, y))) << "cut at " << x << "," << y;

    // Centred and large: the bounds of the model's pixels.
    int left = kButton, right = -1, top = kButton, bottom = -1;
    // The bounds start inside out, so the first model pixel sets all four. If nothing was drawn,
    // right is still -1 and the check below stops the test.
    for (int y = 0; y < kButton; ++y)
        for (int x = 0; x < kButton; ++x)
            if (!IsBackdrop(testsupport::PixelFromTop(image, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing drawn";
    // The tolerance is a tenth of the button: bounds from 40 to 200 have their middle at 120,
    // which is 10 off and passes.
    EXPECT_NEAR((left + right) / 2, kButton / 2, 22) << "not centred across";
    EXPECT_NEAR((top + bottom) / 2, kButton / 2, 22) << "not centred down";
    // The longer side must reach 220 * 3 / 4 = 165 pixels, so a tall or flat model passes on one
    // side alone.
    EXPECT_GE(std::max(right - left, bottom - top), kButton * 3 / 4) << "too small to read on a button";

    // Lit: the model shows more than one shade of its surfaces.
    std::vector<int> shades;
    // Every fourth pixel in each direction is enough to find light and dark areas. Backdrop pixels
    // are skipped, or the grey would count as a shade.
    for (int y = top; y <= bottom; y += 4)
        for (int x = left; x <= right; x += 4)
            if (const Rgb p = testsupport::PixelFromTop(image, x, y); !IsBackdrop(p))
                shades.push_back(p.r + p.g + p.b);
    // The iterators from minmax_element may be dereferenced only when the list has entries.
    ASSERT_FALSE(shades.empty());
    const auto [darkest, brightest] = std::minmax_element(shades.begin(), shades.end());
    // The shades are sums of three channels, so 60 corresponds to about 20 steps in each.
    EXPECT_GT(*brightest - *darkest, 60) << "flat, unlit picture";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemPictureOfKind,
    ::testing::Values(
        KindCase{"bag", Item(UnlockableContentType::BAG, "bag_classic_red", {0.85f, 0.15f, 0.15f, 1.0f})},
        KindCase{"board",
                 Item(UnlockableContentType::BOARD, "board_pine_plank", {0.78f, 0.62f, 0.42f, 1.0f})},
        KindCase{"character",
                 Item(UnlockableContentType::CHARACTER, "character_rookie", {0.2f, 0.45f, 0.85f, 1.0f})},
        KindCase{"fx", Item(UnlockableContentType::FX, "fx_sparkle_trail", {1.0f, 0.8f, 0.2f, 1.0f})}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return p.param.name; });

// Both items are stored whole, so a pair may differ in colour, in kind or in both.
struct PairCase {
    std::string name;
    UnlockableContentScriptable first, second;
};

class DifferentItems : public ItemPicturesGl, public ::testing::WithParamInterface<PairCase> {};

TEST_P(DifferentItems, GiveDifferentPictures) {
    const PairCase& c = GetParam();
    const engine::Sprite first = ItemPictures::PictureOf(c.first);
    const engine::Sprite second = ItemPictures::PictureOf(c.second);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first.texture, second.texture);
    const engine::Image a = AtButtonSize(first);
    const engine::Image b = AtButtonSize(second);
    // The samples are the centre and four points 30 pixels away from it. Three of the five must
    // differ clearly, which leaves room for two that happen to match, such as highlights.
    int differing = 0;
    for (const auto& [x, y] : {std::pair{110, 110}, std::pair{80, 110}, std::pair{140, 110},
                               std::pair{110, 80}, std::pair{110, 140}})
        if (!Near(testsupport::PixelFromTop(a, x, y), testsupport::PixelFromTop(b, x, y), 30)) ++differing;
    EXPECT_GE(differing, 3);
}

// The first pair shares the kind and differs in colour, the second shares the colour and differs
// in kind, so each of the two has to show in the picture by itself.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DifferentItems,
    ::testing::Values(
        PairCase{"RedAndBlueBags",
                 Item(UnlockableContentType::BAG, "bag_classic_red", {0.85f, 0.15f, 0.15f, 1.0f}),
                 Item(UnlockableContentType::BAG, "bag_ocean_blue", {0.15f, 0.3f, 0.9f, 1.0f})},
        PairCase{"SameColourBagAndCharacter",
                 Item(UnlockableContentType::BAG, "bag_classic_red", {0.85f, 0.15f, 0.15f, 1.0f}),
                 Item(UnlockableContentType::CHARACTER, "character_rookie", {0.85f, 0.15f, 0.15f, 1.0f})}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return p.param.name; });

TEST_F(ItemPicturesGl, TheSameItemTwiceReturnsTheCachedPicture) {
    const auto item = Item(UnlockableContentType::BOARD, "board_galaxy", {0.3f, 0.2f, 0.6f, 1.0f});
    const engine::Sprite first = ItemPictures::PictureOf(item);
    ASSERT_FALSE(first.empty());
    // The copy has equal content at another address, so the cache has to recognise an item by its
    // values.
    const auto copy = item;
    EXPECT_EQ(ItemPictures::PictureOf(item).texture, first.texture);
    EXPECT_EQ(ItemPictures::PictureOf(copy).texture, first.texture);
}

TEST_F(ItemPicturesGl, AReleasedTextureIsRenderedAgain) {
    const auto item = Item(UnlockableContentType::BAG, "bag_lime_twist", {0.5f, 0.85f, 0.2f, 1.0f});
    const engine::Sprite first = ItemPictures::PictureOf(item);
    ASSERT_FALSE(first.empty());
    // The colour must be read before the release, while the first texture can still be drawn.
    const Rgb centre = testsupport::PixelFromTop(AtButtonSize(first), 110, 110);
    // The texture is released directly in the store, without telling ItemPictures, so its cached
    // entry now refers to a texture that no longer exists.
    engine::TextureStore::Current().Release(first.texture);

    const engine::Sprite again = ItemPictures::PictureOf(item);
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again.texture, first.texture);
    EXPECT_EQ(engine::TextureStore::Current().width(again.texture), ItemPictures::kPictureSize);
    // The new render has to reproduce the old centre colour almost exactly, which a blank or wrong
    // texture would not.
    EXPECT_TRUE(Near(testsupport::PixelFromTop(AtButtonSize(again), 110, 110), centre, 2));
}

TEST_F(ItemPicturesGl, TheModelNeverShowsInTheMainScene) {
    gl.renderer().Attach(runtime);
    AddMainCamera();
    ASSERT_FALSE(ItemPictures::PictureOf(
                     Item(UnlockableContentType::CHARACTER, "character_sunny", {0.9f, 0.6f, 0.1f, 1.0f}))
                     .empty());
    // Two frames are checked so that a model left behind for only one of them is noticed too.
    for (int frame = 0; frame < 2; ++frame) {
        runtime.Frame(1.0 / 60.0);
        // Without a camera the lists below could be empty for that reason alone and would prove
        // nothing.
        ASSERT_TRUE(gl.renderer().lastFrame().hasCamera);
        EXPECT_TRUE(gl.renderer().lastFrame().opaque.empty()) << "frame " << frame;
        EXPECT_TRUE(gl.renderer().lastFrame().transparent.empty()) << "frame " << frame;
    }
}

// This test has no fixture to empty the cache. It uses the same red bag as the GL tests and relies
// on their TearDown, since a picture left over from them could be returned here.
TEST(ItemPicturesHeadless, GiveAnEmptyPicture) {
    engine::Runtime runtime;
    engine::NullRenderer renderer;
    renderer.Attach(runtime);
    AddMainCamera();
    const engine::Sprite sprite = ItemPictures::PictureOf(
        Item(UnlockableContentType::BAG, "bag_classic_red", {0.85f, 0.15f, 0.15f, 1.0f}));
    EXPECT_TRUE(sprite.empty());
    // After the frame the opaque list must be empty too, so the call may not leave a model in the
    // scene even when it gives no picture.
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(renderer.lastFrame().opaque.empty());
}

}  // namespace
