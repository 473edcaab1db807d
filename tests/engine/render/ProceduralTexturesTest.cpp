// Procedural pictures: surfaces stay light greys that tile, the round ones
// fade out before their edge, and the texture cache builds each kind once per
// store and nothing while headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "engine/render/ProceduralTextures.h"
#include "engine/render/TextureStore.h"

namespace {

using namespace engine;

// Checks generated pictures byte by byte, then the cache that turns them into texture ids. Surface
// kinds are measured for brightness, contrast, opacity and a seam no rougher than their inside,
// while round kinds are probed for alpha at the middle and the edge. All pixel reads outside the
// brightness loop go through this lookup into rows of four-byte pixels, which does no bounds
// check. The cache tests share the globally installed TextureStore, so each installs the store it
// needs first, and the last one uninstalls its own.
int ValueAt(const Image& image, int x, int y, int channel) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + channel];
}

// Mean absolute step of channel 0 between row (or column) `a` and `b`.
double MeanStep(const Image& image, bool vertical, int a, int b) {
    // Averaging over the whole line keeps one noisy pixel from deciding the result; a uniform jump
    // of 3 levels gives 3.0.
    double sum = 0.0;
    const int count = vertical ? image.width : image.height;
    for (int i = 0; i < count; ++i)
        sum += vertical ? std::abs(ValueAt(image, i, a, 0) - ValueAt(image, i, b, 0))
                        : std::abs(ValueAt(image, a, i, 0) - ValueAt(image, b, i, 0));
    return sum / count;
}

// The step across the wrapped edge, and the largest step between neighbours inside.
std::pair<double, double> SeamAndLargestInside(const Image& image, bool vertical) {
    const int size = vertical ? image.height : image.width;
    double largest = 0.0;
    // Stops one short of the end, since the pair of last and first line is the seam. For size 4 it
    // compares 0-1, 1-2 and 2-3, and the seam is 3-0.
    for (int i = 0; i + 1 < size; ++i) largest = std::max(largest, MeanStep(image, vertical, i, i + 1));
    return {MeanStep(image, vertical, size - 1, 0), largest};
}

class SurfacePicture : public ::testing::TestWithParam<ProceduralTexture> {};

TEST_P(SurfacePicture, IsALightGreyPatternThatTiles) {
    const Image image = GenerateProceduralTexture(GetParam());
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height) * 4);
    // Starting at the opposite extremes lets the first pixel replace both. The range spans the
    // three colour channels together; alpha is checked apart.
    int low = 255, high = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            low = std::min<int>(low, image.rgba[i + c]);
            high = std::max<int>(high, image.rgba[i + c]);
        }
        ASSERT_EQ(image.rgba[i + 3], 255) << "surfaces are opaque";
    }
    // A multiplier of 190/255 is about 0.75, so the pattern takes away roughly a quarter of the
    // light at most.
    EXPECT_GE(low, 190) << "dark enough to muddy the colour it multiplies";
    EXPECT_GE(high - low, 12) << "no visible pattern";
    // Across the wrapped edge the picture changes no more than between any two neighbours inside.
    for (bool vertical : {false, true}) {
        const auto [seam, inside] = SeamAndLargestInside(image, vertical);
        // The half level of slack absorbs small differences between averaged steps.
        EXPECT_LE(seam, inside + 0.5) << (vertical ? "top/bottom" : "left/right") << " seam";
    }
    // A second generation has to give identical bytes, so no state may carry over from one call to
    // the next.
    EXPECT_EQ(GenerateProceduralTexture(GetParam()).rgba, image.rgba) << "deterministic";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfacePicture,
                         ::testing::Values(ProceduralTexture::WoodGrain, ProceduralTexture::Turf,
                                           ProceduralTexture::Sand, ProceduralTexture::Fabric));

TEST(RoundPictures, AreOpaqueInTheMiddleAndClearAtTheEdge) {
    for (ProceduralTexture kind : {ProceduralTexture::Glow, ProceduralTexture::MoonFace}) {
        const Image image = GenerateProceduralTexture(kind);
        ASSERT_FALSE(image.empty());
        // Used for both x and y, which relies on the round pictures being square.
        const int mid = image.width / 2;
        EXPECT_GT(ValueAt(image, mid, mid, 3), 150) << static_cast<int>(kind);
        for (int x : {0, image.width - 1})
            for (int y : {0, image.height - 1})
                EXPECT_EQ(ValueAt(image, x, y, 3), 0) << static_cast<int>(kind);
        // The middle of a side is the rim point nearest the centre, so this asks more of the fade
        // than the corners do.
        EXPECT_EQ(ValueAt(image, 0, mid, 3), 0) << "the rim fades to nothing";
    }
}

// A store that only counts what it is asked to make.
class CountingStore final : public TextureStore {
  public:
    TextureId Create(const Image& image) override {
        ++created;
        // Counting up before use makes the first id 1, which leaves 0 free to mean no texture.
        sizes[++last] = image.width;
        return last;
    }
    void Update(TextureId, const Image&) override {}
    // The counter is not turned back, so a released id is never handed out again.
    void Release(TextureId id) override { sizes.erase(id); }
    // Looks the id up before at(), which would throw for an unknown or released one.
    int width(TextureId id) const override { return sizes.count(id) ? sizes.at(id) : 0; }
    int height(TextureId) const override { return 0; }

    int created = 0;
    TextureId last = 0;
    std::map<TextureId, int> sizes;
};

// Has to list every kind: the cache test compares the textures created from it with
// kProceduralTextureCount.
constexpr ProceduralTexture kAll[] = {ProceduralTexture::WoodGrain, ProceduralTexture::Turf,
                                      ProceduralTexture::Sand,      ProceduralTexture::Fabric,
                                      ProceduralTexture::Glow,      ProceduralTexture::MoonFace};

TEST(ProceduralTextureCache, BuildsNothingWhileHeadless) {
    TextureStore::Install(nullptr);
    ASSERT_TRUE(TextureStore::headless());
    for (ProceduralTexture kind : kAll) EXPECT_EQ(ProceduralTextureId(kind), 0u);
    EXPECT_EQ(CachedProceduralTextureCount(), 0u);
}

TEST(ProceduralTextureCache, BuildsEachKindOncePerStore) {
    CountingStore first;
    TextureStore::Install(&first);
    std::map<ProceduralTexture, TextureId> ids;
    // Three rounds over six kinds make 18 requests, yet the store may see 6 creations.
    for (int round = 0; round < 3; ++round)
        for (ProceduralTexture kind : kAll) {
            const TextureId id = ProceduralTextureId(kind);
            ASSERT_NE(id, 0u);
            // The first round records the ids, so the comparison below starts to tell something in
            // the second.
            if (round == 0) ids[kind] = id;
            EXPECT_EQ(id, ids[kind]) << "the cached id is handed out again";
        }
    EXPECT_EQ(first.created, static_cast<int>(kProceduralTextureCount));
    EXPECT_EQ(CachedProceduralTextureCount(), kProceduralTextureCount);

    // A new store (a new renderer) gets its own textures, not the old ids.
    CountingStore second;
    // New ids start at 101 while the first store gave out 1 to 6, so a stale id cannot pass for a
    // new one.
    second.last = 100;
    TextureStore::Install(&second);
    // Read before any request, so the change of store alone must have emptied the count.
    EXPECT_EQ(CachedProceduralTextureCount(), 0u);
    EXPECT_GT(ProceduralTextureId(ProceduralTexture::Turf), 100u);
    EXPECT_EQ(second.created, 1);
    EXPECT_EQ(first.created, static_cast<int>(kProceduralTextureCount));
    // Both stores are locals, so the installed pointer is cleared before they go out of scope.
    TextureStore::Install(nullptr);
    EXPECT_EQ(ProceduralTextureId(ProceduralTexture::Turf), 0u) << "headless again";
}

}  // namespace
