// The flag painter: each layout puts its colours where they belong, edges
// are blended, the shipped flags all paint differently, and the sprite cache
// reuses live textures and paints released ones again.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/GameAssets.h"
#include "engine/render/TextureStore.h"
#include "ui/FlagPictures.h"

namespace {

using namespace Vantor;
using Vantor::UI::FlagPictures;

// Holds one pixel's channels as ints from 0 to 255, so they print as numbers and can go into
// EXPECT_NEAR. The defaulted comparison is what EXPECT_EQ uses.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints a failed pixel as, for
// example, 255,0,0,255.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << c.r << "," << c.g << "," << c.b << "," << c.a;
}

// The pixel under a point given as fractions of the picture (v down).
Rgba At(const engine::Image& image, float u, float v) {
    // The min keeps a fraction of 1 inside the picture: at width 300 it would give column 300, and
    // the last is 299. There is no lower clamp, so fractions must not be negative and the picture
    // must not be empty.
    const int x = std::min(image.width - 1, static_cast<int>(u * static_cast<float>(image.width)));
    const int y = std::min(image.height - 1, static_cast<int>(v * static_cast<float>(image.height)));
    // Rows follow each other from the top with four bytes a pixel. The centre of a 300 × 200
    // picture is x 150, y 100, so its bytes start at (100 × 300 + 150) × 4 = 120600.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// Converts a colour to the bytes expected in a painted picture. Adding 0.5 before the cast rounds
// to the nearest byte. Alpha is set to 255 whatever the colour's own alpha is.
Rgba Opaque(const glm::vec4& c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f), 255};
}

const glm::vec4 R{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 G{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 B{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 W{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Y{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 K{0.0f, 0.0f, 0.0f, 1.0f};
// Unlike the colours above, its channels fall between bytes: 0.55 × 255 = 140.25, so it is
// expected as 140, 89, 43.
const glm::vec4 Brown{0.55f, 0.35f, 0.17f, 1.0f};

// Builds a flag from the fields the tests vary; the others keep FlagDesign's defaults. Without
// further arguments the flag has no charge.
FlagDesign Design(FlagLayout layout, std::vector<glm::vec4> colors, FlagCharge charge = FlagCharge::None,
                  glm::vec4 chargeColor = glm::vec4(1.0f)) {
    FlagDesign flag;
    flag.layout = layout;
    flag.colors = std::move(colors);
    flag.charge = charge;
    flag.chargeColor = chargeColor;
    return flag;
}

TEST(FlagPainter, EachLayoutPutsItsColoursInPlace) {
    // A point in fractions of the picture, v down, and the colour expected there. Points must lie
    // clear of edges, because blended pixels would fail the exact comparison.
    struct Probe {
        float u, v;
        glm::vec4 color;
    };
    struct Case {
        const char* what;
        FlagDesign flag;
        std::vector<Probe> probes;
    };
    // The order of the colours depends on the layout. Crosses, disc, star, border and diamond take
    // the field first and then the figure, with a further colour for the inner cross, the disc's
    // lower half or the diamond's centre. The hoist triangle takes the triangle first, then the
    // upper and lower band. The canton takes field, canton and star, and a fourth colour turns the
    // field into stripes.
    const Case cases[] = {
        {"vertical tricolour",
         Design(FlagLayout::VerticalBands, {R, W, B}),
         {{0.15f, 0.5f, R}, {0.5f, 0.5f, W}, {0.85f, 0.5f, B}}},
        {"horizontal tricolour",
         Design(FlagLayout::HorizontalBands, {R, G, B}),
         {{0.5f, 0.15f, R}, {0.5f, 0.5f, G}, {0.5f, 0.85f, B}}},
        {"Nordic cross towards the hoist",
         Design(FlagLayout::NordicCross, {B, Y}),
         {{0.36f, 0.1f, Y}, {0.8f, 0.5f, Y}, {0.1f, 0.1f, B}, {0.8f, 0.85f, B}, {0.5f, 0.2f, B}}},
        {"Nordic cross with an inner cross",
         Design(FlagLayout::NordicCross, {R, W, B}),
         {{0.36f, 0.5f, B}, {0.42f, 0.1f, W}, {0.1f, 0.1f, R}}},
        {"centred cross",
         Design(FlagLayout::CentredCross, {W, R}),
         {{0.5f, 0.1f, R}, {0.1f, 0.5f, R}, {0.1f, 0.1f, W}, {0.9f, 0.9f, W}}},
        {"saltire",
         Design(FlagLayout::Saltire, {B, W}),
         {{0.5f, 0.5f, W}, {0.1f, 0.1f, W}, {0.9f, 0.1f, W}, {0.5f, 0.1f, B}, {0.1f, 0.5f, B}}},
        {"disc", Design(FlagLayout::Disc, {W, R}), {{0.5f, 0.5f, R}, {0.1f, 0.1f, W}, {0.5f, 0.1f, W}}},
        {"disc in two halves", Design(FlagLayout::Disc, {W, R, B}), {{0.5f, 0.35f, R}, {0.5f, 0.65f, B}}},
        {"star", Design(FlagLayout::Star, {B, W}), {{0.5f, 0.53f, W}, {0.1f, 0.1f, B}, {0.3f, 0.9f, B}}},
        {"canton with a star",
         Design(FlagLayout::CantonStar, {R, B, W}),
         {{0.05f, 0.05f, B}, {0.25f, 0.27f, W}, {0.8f, 0.8f, R}, {0.05f, 0.8f, R}}},
        {"canton over stripes",
         Design(FlagLayout::CantonStar, {R, B, W, W}),
         {{0.8f, 0.07f, R}, {0.8f, 0.2f, W}, {0.8f, 0.35f, R}, {0.05f, 0.5f, B}, {0.22f, 0.3f, W}}},
        {"diagonal split", Design(FlagLayout::DiagonalSplit, {R, B}), {{0.2f, 0.2f, R}, {0.8f, 0.8f, B}}},
        {"triangle at the hoist",
         Design(FlagLayout::HoistTriangle, {B, W, R}),
         {{0.05f, 0.5f, B}, {0.8f, 0.25f, W}, {0.8f, 0.75f, R}, {0.05f, 0.05f, W}}},
        {"border", Design(FlagLayout::Border, {W, R}), {{0.02f, 0.5f, R}, {0.5f, 0.97f, R}, {0.5f, 0.5f, W}}},
        {"diamond",
         Design(FlagLayout::Diamond, {G, Y, B}),
         {{0.5f, 0.5f, B}, {0.5f, 0.25f, Y}, {0.05f, 0.05f, G}, {0.95f, 0.95f, G}}},
        {"disc charge over bands",
         Design(FlagLayout::VerticalBands, {G, W, R}, FlagCharge::Disc, Brown),
         {{0.5f, 0.5f, Brown}, {0.5f, 0.1f, W}, {0.1f, 0.5f, G}}},
        {"star charge over a border",
         Design(FlagLayout::Border, {W, R}, FlagCharge::Star, B),
         {{0.5f, 0.52f, B}, {0.3f, 0.5f, W}}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to its failures, since the cases share the same assertions.
        SCOPED_TRACE(c.what);
        const engine::Image image = FlagPictures::PaintFlag(c.flag, 300, 200);
        // The size has to be right before At is used, because At indexes the bytes from it without
        // a bounds check.
        ASSERT_EQ(image.width, 300);
        ASSERT_EQ(image.height, 200);
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(image, p.u, p.v), Opaque(p.color)) << "at " << p.u << ", " << p.v;
    }
}

TEST(FlagPainter, EdgesAreBlended) {
    // Two bands over five pixels: the middle pixel is half of each.
    const engine::Image image = FlagPictures::PaintFlag(Design(FlagLayout::VerticalBands, {K, W}), 5, 2);
    // 0.5 × 5 = 2.5 selects pixel 2, which spans 2/5 to 3/5 of the width. The bands meet at 1/2,
    // so black and white each cover half of it, giving about 127.5.
    const Rgba middle = At(image, 0.5f, 0.5f);
    EXPECT_NEAR(middle.r, 128, 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(At(image, 0.0f, 0.5f), Opaque(K));
    // 0.99 × 5 = 4.95 selects pixel 4, the last one, which lies wholly in the white band.
    EXPECT_EQ(At(image, 0.99f, 0.5f), Opaque(W));
}

TEST(FlagPainter, EmptySizesPaintNothing) {
    FederationInfo info;
    // A side of zero or less must give an empty picture rather than an allocation of that size;
    // the painters below are held to the same rule.
    EXPECT_TRUE(FlagPictures::PaintFlag(info.flag, 0, 10).empty());
    EXPECT_TRUE(FlagPictures::PaintFlag(info.flag, 10, -1).empty());
    EXPECT_TRUE(FlagPictures::PaintEmblem(info, 0).empty());
    EXPECT_TRUE(FlagPictures::PaintBanner(info, 0, 10).empty());
    EXPECT_TRUE(FlagPictures::PaintBoardArt(info, 10, 0).empty());
}

TEST(FlagPainter, TheEmblemIsTheFlagOnAGoldShield) {
    FederationInfo info;
    info.shortName = "TST";
    info.flag = Design(FlagLayout::Disc, {W, R});
    const engine::Image emblem = FlagPictures::PaintEmblem(info, 320);
    ASSERT_EQ(emblem.width, 320);
    ASSERT_EQ(emblem.height, 320);
    EXPECT_EQ(At(emblem, 0.01f, 0.01f).a, 0);  // transparent around the shield
    EXPECT_EQ(At(emblem, 0.99f, 0.5f).a, 0);
    // Ranges are used here because the test asks only for a golden tone: strong red, fairly strong
    // green and little blue.
    const Rgba rim = At(emblem, 0.115f, 0.3f);
    EXPECT_GT(rim.r, 230);  // the gold rim
    EXPECT_GT(rim.g, 160);
    EXPECT_LT(rim.b, 100);
    // The flag fills the shield's top: its disc shows at the centre of that area.
    EXPECT_EQ(At(emblem, 0.5f, 0.385f), Opaque(R));
    // Pixel 64, 64 of the 320 is inside the shield but outside the disc, so the flag's white field
    // shows.
    EXPECT_EQ(At(emblem, 0.2f, 0.2f), Opaque(W));
}

TEST(FlagPainter, BannerAndBoardArtShowTheFlag) {
    FederationInfo info;
    info.name = "Test";
    info.shortName = "TST";
    info.flag = Design(FlagLayout::HorizontalBands, {R, B});
    const engine::Image banner = FlagPictures::PaintBanner(info, 512, 256);
    // The two bands stand one above the other, so a red point near the top and a blue one at 0.6
    // of the height show that the flag is upright.
    EXPECT_EQ(At(banner, 0.5f, 0.1f), Opaque(R));
    EXPECT_EQ(At(banner, 0.5f, 0.6f), Opaque(B));
    // The bottom left corner lies below the flag, on a plain dark ground. Dividing the bytes by
    // 255 lets Opaque turn them back into 31, 41, 55.
    EXPECT_EQ(At(banner, 0.02f, 0.95f), Opaque(glm::vec4(0x1F / 255.0f, 0x29 / 255.0f, 0x37 / 255.0f, 1.0f)));
    const engine::Image board = FlagPictures::PaintBoardArt(info, 256, 512);
    EXPECT_EQ(At(board, 0.01f, 0.5f), Opaque(W));  // the frame
    // The flag lies along the board: its top band runs down the right-hand side.
    EXPECT_EQ(At(board, 0.75f, 0.5f), Opaque(R));
    // Red on the right and blue on the left mean that the flag was turned a quarter clockwise: its
    // top edge became the right-hand one.
    EXPECT_EQ(At(board, 0.25f, 0.5f), Opaque(B));
}

TEST(FlagPainter, EveryShippedOpponentPaintsItsOwnPictures) {
    GameAssets assets;
    ASSERT_TRUE(assets.LoadFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "catalogue.json"));
    // Federations and nations go into the same two lists, so a nation that looks like a federation
    // is caught too.
    std::vector<std::pair<std::string, engine::Image>> flags, emblems;
    for (const auto* infos : {&assets.federationInfos, &assets.nationInfos})
        for (const FederationInfo& info : *infos) {
            // One size for all of them, so a difference in the bytes comes from the picture and
            // not from its dimensions.
            flags.emplace_back(info.name, FlagPictures::PaintFlag(info.flag, 96, 64));
            emblems.emplace_back(info.name, FlagPictures::PaintEmblem(info, 96));
        }
    // The pair loops below would pass on empty lists, so a minimum count is required first.
    ASSERT_GE(flags.size(), 32u);
    // Starting j after i compares each pair once and never a picture with itself: 32 pictures make
    // 32 × 31 ÷ 2 = 496 comparisons a list. Flags are compared with flags and emblems with
    // emblems.
    for (const auto* pictures : {&flags, &emblems})
        for (std::size_t i = 0; i < pictures->size(); ++i)
            for (std::size_t j = i + 1; j < pictures->size(); ++j)
                EXPECT_NE((*pictures)[i].second.rgba, (*pictures)[j].second.rgba)
                    << (*pictures)[i].first << " and " << (*pictures)[j].first << " look the same";
}

TEST(FlagSprites, LiveTexturesAreReusedAndReleasedOnesPaintedAgain) {
    // The sprite cache is shared by the whole process; emptying it keeps pictures from other tests
    // out of this one.
    FlagPictures::Clear();
    FederationInfo first, second;
    first.shortName = "ONE";
    first.flag = Design(FlagLayout::VerticalBands, {R, W});
    second.shortName = "TWO";
    second.flag = Design(FlagLayout::VerticalBands, {B, W});
    engine::TextureStore& store = engine::TextureStore::Current();

    const engine::Sprite mini = FlagPictures::MiniFlag(first);
    ASSERT_FALSE(mini.empty());
    EXPECT_EQ(store.width(mini.texture), FlagPictures::kMiniFlagWidth);
    EXPECT_EQ(store.height(mini.texture), FlagPictures::kMiniFlagHeight);
    // Asking again for the same record must return the same texture, while the other flag below
    // must get its own.
    EXPECT_EQ(FlagPictures::MiniFlag(first).texture, mini.texture);
    EXPECT_NE(FlagPictures::MiniFlag(second).texture, mini.texture);

    // Four further kinds of picture from the same record. The sizes below are listed in the same
    // order and are matched by index.
    const engine::Sprite kinds[] = {FlagPictures::Emblem(first), FlagPictures::Banner(first),
                                    FlagPictures::BoardArt(first), FlagPictures::Flag(first, 30, 20)};
    const glm::vec2 sizes[] = {{FlagPictures::kEmblemSize, FlagPictures::kEmblemSize},
                               {FlagPictures::kBannerWidth, FlagPictures::kBannerHeight},
                               {FlagPictures::kBoardArtWidth, FlagPictures::kBoardArtHeight},
                               {30.0f, 20.0f}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kinds[i].size, sizes[i]);
        // The record alone cannot identify a cached picture: the kind or size has to count as
        // well, or these would return the mini flag.
        EXPECT_NE(kinds[i].texture, mini.texture);
    }

    // A different look of the same record is a different picture.
    FederationInfo renamed = first;
    // Only the short name changes, not the flag, and still the cached emblem must not be reused.
    renamed.shortName = "UNO";
    EXPECT_NE(FlagPictures::Emblem(renamed).texture, kinds[0].texture);

    // Releases the texture directly in the store, without telling the cache. The next request must
    // notice that the remembered texture is gone and paint a new one, not hand out the dead
    // handle.
    store.Release(mini.texture);
    const engine::Sprite again = FlagPictures::MiniFlag(first);
    EXPECT_NE(again.texture, mini.texture);
    EXPECT_EQ(store.width(again.texture), FlagPictures::kMiniFlagWidth);

    FlagPictures::Clear();
    // Clearing the cache also releases its textures; the store answers 0 for the width of a
    // released one.
    EXPECT_EQ(store.width(again.texture), 0);
    EXPECT_EQ(store.width(kinds[0].texture), 0);
}

}  // namespace
