// The bounded cache of generated pictures: what it hands back, what it
// releases when full, and the rounded-rectangle styles kept within their bound.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/SpriteCache.h"
#include "support/SizeStore.h"

namespace {

using testsupport::SizeStore;

// Gives each test a store of its own as the current one. TearDown uninstalls it before the
// fixture, and the store inside it, is destroyed, so the global pointer never outlives what it
// points to.
class SpriteCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::TextureStore::Install(&store); }
    void TearDown() override { engine::TextureStore::Install(nullptr); }

    // Creates the texture through the current store, not through the member, so after another
    // store is installed the new sprites belong to that one. The image carries a size but no
    // pixels, since the tests only read sizes back.
    engine::Sprite Make(int width = 8, int height = 4) {
        engine::Image image;
        image.width = width;
        image.height = height;
        engine::Sprite sprite = engine::Sprite::FromTexture(engine::TextureStore::Current().Create(image));
        sprite.size = {static_cast<float>(width), static_cast<float>(height)};
        return sprite;
    }

    SizeStore store;
};

TEST_F(SpriteCacheTest, PuttingPastTheCapacityReleasesTheSpriteUsedLongestAgo) {
    engine::SpriteCache<std::string> cache(3);
    const engine::Sprite a = Make(), b = Make(), c = Make();
    cache.Put("a", a);
    cache.Put("b", b);
    cache.Put("c", c);
    // Looking a key up counts as using it: the order from oldest to newest goes from a, b, c to b,
    // c, a, so putting d drops b.
    ASSERT_TRUE(cache.Find("a").has_value()) << "a is now the latest used";
    const engine::Sprite d = Make();
    cache.Put("d", d);

    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.Find("b").has_value()) << "b was used longest ago";
    EXPECT_EQ(store.width(b.texture), 0) << "its texture is released";
    for (const auto& [key, sprite] : {std::pair{"a", a}, std::pair{"c", c}, std::pair{"d", d}}) {
        const auto kept = cache.Find(key);
        ASSERT_TRUE(kept.has_value()) << key;
        EXPECT_EQ(kept->texture, sprite.texture) << key;
        EXPECT_EQ(store.width(sprite.texture), 8) << key;
    }

    // Many more: never more than the capacity, never more live textures.
    for (int i = 0; i < 50; ++i) cache.Put("k" + std::to_string(i), Make());
    EXPECT_EQ(cache.size(), 3u);
    // 54 textures were created in all, a to d and then 50 more, so 51 must have been released to
    // leave 3.
    EXPECT_EQ(store.live(), 3u);
}

TEST_F(SpriteCacheTest, ASpriteIsRefusedOnceItsTextureIsGoneOrItsStoreChanged) {
    engine::SpriteCache<int> cache(4);
    const engine::Sprite released = Make();
    cache.Put(1, released);
    // Released behind the cache's back; the cache still has the entry but must not hand out a dead
    // id.
    store.Release(released.texture);
    EXPECT_FALSE(cache.Find(1).has_value());

    const engine::Sprite resized = Make(8, 4);
    cache.Put(2, resized);
    // The id stays valid but now stands for a 2 × 2 picture instead of the 8 × 4 one that was
    // cached.
    store.Update(resized.texture, engine::Image{2, 2, {}});
    EXPECT_FALSE(cache.Find(2).has_value()) << "the id holds another picture now";
    cache.Put(2, Make());  // the replaced id is not released: it is another picture's
    EXPECT_EQ(store.width(resized.texture), 2);

    const engine::Sprite kept = Make();
    cache.Put(3, kept);
    SizeStore second;
    engine::TextureStore::Install(&second);
    EXPECT_FALSE(cache.Find(3).has_value()) << "another store knows other ids";
    // Four new sprites fill the capacity of 4 and push out what was cached under the first store.
    // Those evictions must not release ids in a store that is no longer current.
    for (int i = 10; i < 14; ++i) cache.Put(i, Make());
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(store.width(kept.texture), 8) << "the old store's textures are left alone";
    // The second store is a local declared after the cache, so it is destroyed first; putting the
    // first one back keeps the current store alive for the cache's destruction and for TearDown.
    engine::TextureStore::Install(&store);
}

TEST_F(SpriteCacheTest, ClearReleasesTheCurrentStoresTextures) {
    engine::SpriteCache<int> cache(4);
    const engine::Sprite a = Make(), b = Make();
    cache.Put(1, a);
    cache.Put(2, b);
    cache.Clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(store.live(), 0u);
}

TEST_F(SpriteCacheTest, RoundedRectanglesKeepAtMostTheirBoundOfStyles) {
    engine::RoundedRectStyle last;
    const std::size_t before = store.live();
    for (std::size_t i = 0; i < engine::RoundedRect::kMaxCachedStyles + 20; ++i) {
        // Steps of 0.5 give radii 2, 2.5, 3 and so on, so no style repeats and the loop asks for
        // 20 more than the bound.
        last.radius = 2.0f + static_cast<float>(i) * 0.5f;
        engine::RoundedRect::Make(last);
    }
    EXPECT_LE(engine::RoundedRect::CachedCount(), engine::RoundedRect::kMaxCachedStyles);
    // Counts textures as well as entries, since a style dropped without releasing its texture
    // would pass the check above.
    EXPECT_LE(store.live() - before, engine::RoundedRect::kMaxCachedStyles);
    const engine::Sprite again = engine::RoundedRect::Make(last);
    EXPECT_EQ(engine::RoundedRect::Make(last).texture, again.texture) << "the latest style is still cached";
    EXPECT_GT(store.width(again.texture), 0);
}

}  // namespace
