// The flag pictures' cache stays within its bound however many opponents are
// shown, and headless runs paint nothing while keeping the pictures' sizes.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextureStore.h"
#include "ui/FlagPictures.h"

namespace {

using Vantor::FederationInfo;
using Vantor::UI::FlagPictures;

// The short name differs for each index, while the colours repeat every ten: indices 3 and 13
// share their colours but not their names.
FederationInfo Opponent(int index) {
    FederationInfo info;
    info.shortName = "F" + std::to_string(index);
    info.flag.colors = {glm::vec4(static_cast<float>(index % 10) / 10.0f, 0.2f, 0.4f, 1.0f), glm::vec4(1.0f)};
    return info;
}

TEST(FlagPictureCache, ManyOpponentsKeepAtMostTheBound) {
    // The cache is static, so it is emptied first and the counts below come from this test alone.
    FlagPictures::Clear();
    engine::TextureStore& store = engine::TextureStore::Current();
    engine::Sprite first{}, latest{};
    // Thirty requests more than the bound force pictures out, the one from index 0 among them.
    for (int i = 0; i < static_cast<int>(FlagPictures::kMaxCachedPictures) + 30; ++i) {
        // The width grows with the index, so a texture's width tells which request made it.
        const engine::Sprite sprite = FlagPictures::Flag(Opponent(i), 30 + i, 20);
        if (i == 0) first = sprite;
        latest = sprite;
        ASSERT_LE(FlagPictures::CachedCount(), FlagPictures::kMaxCachedPictures) << i;
    }
    EXPECT_EQ(FlagPictures::CachedCount(), FlagPictures::kMaxCachedPictures);
    EXPECT_EQ(store.width(first.texture), 0) << "the picture used longest ago is released";
    // The last index is the bound plus 29. Taking 30 off this width gives that index back, so the
    // request below repeats the last one and must return the same texture.
    const int lastWidth = 30 + static_cast<int>(FlagPictures::kMaxCachedPictures) + 29;
    EXPECT_EQ(store.width(latest.texture), lastWidth);
    EXPECT_EQ(FlagPictures::Flag(Opponent(lastWidth - 30), lastWidth, 20).texture, latest.texture);
    FlagPictures::Clear();
    EXPECT_EQ(FlagPictures::CachedCount(), 0u);
    EXPECT_EQ(store.width(latest.texture), 0);
}

TEST(FlagPictureCache, HeadlessSpritesHaveThePicturesSizes) {
    // The sizes below have to hold with nothing painted, so the test stops in any other mode.
    ASSERT_TRUE(engine::TextureStore::headless());
    FlagPictures::Clear();
    const engine::Sprite art = FlagPictures::BoardArt(Opponent(3));
    ASSERT_FALSE(art.empty());
    EXPECT_EQ(art.size, glm::vec2(FlagPictures::kBoardArtWidth, FlagPictures::kBoardArtHeight));
    EXPECT_EQ(engine::TextureStore::Current().height(art.texture), FlagPictures::kBoardArtHeight);
    FlagPictures::Clear();
}

}  // namespace
