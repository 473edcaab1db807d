// Pictures drawn in code are made once per texture store and made again when
// their texture is gone.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "support/SizeStore.h"

using Vantor::Scene::MainScene::UI::Art::CachedSprite;

namespace {

using testsupport::SizeStore;

// Asks the picture cache for sprites through the fixture's Get and counts how often its callback
// runs, which tells a cached answer from a new drawing. The tests then change what the cache
// depends on: the key, the installed store, or the texture behind an id. Pictures are opaque
// white, four bytes a pixel, as only their size matters here.
engine::Image Picture(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
    return image;
}

class CachedSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::TextureStore::Install(&store); }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // `store`.
    void TearDown() override { engine::TextureStore::Install(nullptr); }

    engine::Sprite Get(const char* key, int width = 8, int height = 4) {
        return CachedSprite(key, [this, width, height] {
            ++draws;
            return Picture(width, height);
        });
    }

    SizeStore store;
    int draws = 0;
};

TEST_F(CachedSpriteTest, DrawsEachPictureOncePerStoreWithItsSize) {
    const engine::Sprite first = Get("once-a", 8, 4);
    const engine::Sprite again = Get("once-a", 8, 4);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(first.size, glm::vec2(8.0f, 4.0f));

    // Same default size as the first picture, so only the key can tell them apart.
    const engine::Sprite other = Get("once-b");
    EXPECT_EQ(draws, 2);
    EXPECT_NE(other.texture, first.texture);

    SizeStore second;
    engine::TextureStore::Install(&second);
    const engine::Sprite there = Get("once-a", 8, 4);
    EXPECT_EQ(draws, 3) << "another store needs its own texture";
    EXPECT_EQ(second.width(there.texture), 8);
}

TEST_F(CachedSpriteTest, DrawsAgainWhenTheTextureIsGoneOrHoldsAnotherPicture) {
    const engine::Sprite first = Get("stale", 8, 4);
    // The release goes straight to the store; the cache has to notice by itself.
    store.Release(first.texture);
    const engine::Sprite redrawn = Get("stale", 8, 4);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(store.width(redrawn.texture), 8);

    // The id now names a picture of another size, as in a new store at the same address.
    store.Update(redrawn.texture, Picture(2, 2));
    const engine::Sprite replaced = Get("stale", 8, 4);
    EXPECT_EQ(draws, 3);
    // A new id shows that the cache left the other picture's texture alone.
    EXPECT_NE(replaced.texture, redrawn.texture);
    EXPECT_EQ(store.height(replaced.texture), 4);
}

}  // namespace
