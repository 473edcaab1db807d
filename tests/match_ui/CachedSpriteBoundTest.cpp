// Pictures drawn in code stay within their cache's bound.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "match_ui/MatchArt.h"

namespace {

namespace Art = Vantor::Scene::MainScene::UI::Art;

// Caches ten more pictures than the bound allows and checks the count after each one. The first
// key's texture must then be gone from the store, while the last key is still served. `draws` goes
// up only when the cache calls the callback, so it tells a hit from a redraw.
TEST(CachedSpriteBound, ManyKeysKeepAtMostTheBound) {
    engine::TextureStore& store = engine::TextureStore::Current();
    int draws = 0;
    auto draw = [&draws] {
        ++draws;
        engine::Image image;
        image.width = 6;
        image.height = 6;
        image.rgba.assign(6 * 6 * 4, 255);
        return image;
    };
    const engine::Sprite first = Art::CachedSprite("bound-0", draw);
    for (std::size_t i = 1; i < Art::kMaxCachedSprites + 10; ++i) {
        Art::CachedSprite("bound-" + std::to_string(i), draw);
        ASSERT_LE(Art::CachedSpriteCount(), Art::kMaxCachedSprites) << i;
    }
    EXPECT_EQ(store.width(first.texture), 0) << "the picture used longest ago is released";
    const int before = draws;
    // The loop's last `i` is the bound plus 9, so this repeats the newest key exactly.
    const std::string latest = "bound-" + std::to_string(Art::kMaxCachedSprites + 9);
    Art::CachedSprite(latest, draw);
    EXPECT_EQ(draws, before) << "the latest picture is still cached";
    Art::CachedSprite("bound-0", draw);
    EXPECT_EQ(draws, before + 1) << "the released one is drawn again";
}

}  // namespace
