/*
 * Paints federation flags, and the emblems, banners and board art built around them, as pixels and
 * hands them out as cached sprites. A flag is a pure colour function: ColorAt tests the charge,
 * then the layout, for one point. Each painter wraps that function in a sampler that maps picture
 * coordinates to flag units, Supersample turns it into an antialiased image, and Stamp inks the
 * name on top where there is one. The sprite getters go through Cached, which paints only when no
 * sprite is kept under the same kind, size and look.
 */
#include "ui/FlagPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/render/TextureStore.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/TextRenderer.h"
#include "ui/UiKit.h"

namespace Vantor::UI {
namespace {

constexpr int kSamples = 4;  // per pixel side: 16 samples per pixel
constexpr float kPi = 3.14159265358979f;

// ---- shapes, in flag units (x from the hoist 0 .. aspect, y from the top 0 .. 1) ----

// The corners of a five-pointed star of radius 1 centred on the origin, one point up.
const std::array<glm::vec2, 10>& UnitStar() {
    // Even corners are the points, odd ones the notches, 36 degrees apart. The start angle of -90
    // degrees puts corner 0 at (0, -1), which is up because y runs down. 0.382 is the notch radius
    // of a regular pentagram, whose edges line up across the star.
    static const std::array<glm::vec2, 10> corners = [] {
        std::array<glm::vec2, 10> c;
        for (int i = 0; i < 10; ++i) {
            const float radius = i % 2 == 0 ? 1.0f : 0.382f;
            const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
            c[static_cast<std::size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
        }
        return c;
    }();
    return corners;
}

// Whether (x, y) lies inside the five-pointed star of outer radius r centred
// at (cx, cy), one point up.
bool InStar(float x, float y, float cx, float cy, float r) {
    // Cheap bounding-box rejection: most points of a flag are outside the star and skip the
    // ten-edge loop.
    if (std::abs(x - cx) > r || std::abs(y - cy) > r) return false;
    const glm::vec2 p{(x - cx) / r, (y - cy) / r};
    const auto& corners = UnitStar();
    bool inside = false;
    // Even-odd test: each edge crossed by a ray running from the point towards +x flips the
    // result. The first condition holds only when the edge's ends lie on different sides of p.y,
    // so b.y - a.y is not zero in the division.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const glm::vec2 a = corners[i], b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Compares squared distances, which avoids a root; a point exactly on the rim counts as outside.
bool InDisc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

// A missing colour falls back to the last one given, and an empty list to white, so layouts may
// ask for any index. With two colours, index 2 yields colour 1. The reference may point into the
// flag, so it must not outlive it.
const glm::vec4& Pick(const FlagDesign& flag, std::size_t index) {
    static const glm::vec4 kWhite{1.0f};
    if (flag.colors.empty()) return kWhite;
    return flag.colors[std::min(index, flag.colors.size() - 1)];
}

std::size_t Band(float t, std::size_t count) {
    if (count == 0) return 0;
    const auto band = static_cast<std::size_t>(std::max(0.0f, t) * static_cast<float>(count));
    return std::min(band, count - 1);
}

// The layout's colour, before the charge.
glm::vec4 LayoutColor(const FlagDesign& flag, float x, float y, float a) {
    const std::size_t n = flag.colors.size();
    switch (flag.layout) {
        case FlagLayout::HorizontalBands:
            return Pick(flag, Band(y, n));
        case FlagLayout::VerticalBands:
            return Pick(flag, Band(x / a, n));
        // Distances are in flag heights on both axes, so the two arms come out equally thick. With
        // three colours the outer cross is 0.25 thick and the inner 0.125; with two, the single
        // cross is 0.2. The inner cross is tested first because the outer one contains it.
        case FlagLayout::NordicCross: {
            // The upright sits towards the hoist; a third colour is a narrower inner cross.
            const float cx = a * 0.36f;
            const float dx = std::abs(x - cx), dy = std::abs(y - 0.5f);
            const bool inner = n >= 3;
            const float outer = inner ? 0.125f : 0.1f;
            if (inner && (dx < 0.0625f || dy < 0.0625f)) return Pick(flag, 2);
            if (dx < outer || dy < outer) return Pick(flag, 1);
            return Pick(flag, 0);
        }
        case FlagLayout::CentredCross:
            return std::abs(x - a / 2.0f) < 0.1f || std::abs(y - 0.5f) < 0.1f ? Pick(flag, 1) : Pick(flag, 0);
        // Dividing by the norm turns the offset from each diagonal into a perpendicular distance,
        // so the arms stay 0.2 thick whatever the aspect. For aspect 1.5 the norm is about 1.80.
        case FlagLayout::Saltire: {
            const float norm = std::sqrt(1.0f + a * a);
            const float d1 = std::abs(x - y * a) / norm;
            const float d2 = std::abs(x - (1.0f - y) * a) / norm;
            return std::min(d1, d2) < 0.1f ? Pick(flag, 1) : Pick(flag, 0);
        }
        // A third colour fills the lower half of the disc; otherwise the disc has one colour.
        case FlagLayout::Disc:
            if (InDisc(x, y, a / 2.0f, 0.5f, 0.3f)) return n >= 3 && y > 0.5f ? Pick(flag, 2) : Pick(flag, 1);
            return Pick(flag, 0);
        // The centre sits below 0.5 because a star reaches further up than down: with radius 0.36
        // it spans about 0.17 to 0.82, which is nearly even around the middle.
        case FlagLayout::Star:
            return InStar(x, y, a / 2.0f, 0.53f, 0.36f) ? Pick(flag, 1) : Pick(flag, 0);
        case FlagLayout::CantonStar: {
            // With a fourth colour the field is seven stripes and the canton covers four of them.
            const bool striped = n >= 4;
            // The striped canton's height of 4/7 ends exactly on a stripe boundary. At aspect 1.5
            // it is 0.66 wide and 0.571 high, giving a star radius of about 0.206.
            const float cw = a * (striped ? 0.44f : 0.5f);
            const float ch = striped ? 4.0f / 7.0f : 0.5f;
            if (x < cw && y < ch) {
                const float r = std::min(cw, ch) * 0.36f;
                return InStar(x, y, cw / 2.0f, ch / 2.0f + r * 0.08f, r) ? Pick(flag, 2) : Pick(flag, 1);
            }
            // Even stripes take colour 0, so both the top and the bottom of the seven do.
            if (striped) return Band(y, 7) % 2 == 0 ? Pick(flag, 0) : Pick(flag, 3);
            return Pick(flag, 0);
        }
        // The dividing line runs from the bottom of the hoist to the top of the fly; colour 0 is
        // on the hoist side.
        case FlagLayout::DiagonalSplit:
            return x / a + y < 1.0f ? Pick(flag, 0) : Pick(flag, 1);
        // The triangle spans the whole hoist and its point reaches 0.45 of the length at
        // mid-height. The colours after the first form horizontal bands behind it: with three
        // colours, y = 0.7 is in band 1 of 2 and takes colour 2.
        case FlagLayout::HoistTriangle:
            if (x < a * 0.45f * (1.0f - 2.0f * std::abs(y - 0.5f))) return Pick(flag, 0);
            return Pick(flag, 1 + Band(y, n > 1 ? n - 1 : 1));
        case FlagLayout::Border:
            // The smallest distance to the four edges decides, giving a border of equal thickness
            // all round.
            return std::min({x, a - x, y, 1.0f - y}) < 0.1f ? Pick(flag, 1) : Pick(flag, 0);
        case FlagLayout::Diamond: {
            // Half-diagonals of the diamond. The sum of the scaled distances is 1 on its outline,
            // and the disc is tested first because it lies on top.
            const float hx = a / 2.0f - 0.1f, hy = 0.42f;
            if (InDisc(x, y, a / 2.0f, 0.5f, 0.2f)) return Pick(flag, 2);
            if (std::abs(x - a / 2.0f) / hx + std::abs(y - 0.5f) / hy < 1.0f) return Pick(flag, 1);
            return Pick(flag, 0);
        }
    }
    // Reached only by a layout value that matches no case above.
    return Pick(flag, 0);
}

// ---- picture buffer: premultiplied floats, one pixel = 16 samples averaged ----

glm::vec4 Over(const glm::vec4& below, const glm::vec4& above) {
    // Takes and returns straight alpha: the colours are weighted by their coverage and divided by
    // the combined alpha. Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75. The zero
    // check avoids dividing by nothing when both are transparent.
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 rgb = (glm::vec3(above) * above.a + glm::vec3(below) * below.a * (1.0f - above.a)) / a;
    return {rgb, a};
}

// A picture whose pixel is the average of `sample` (straight alpha) over a
// 4 × 4 grid inside it; u, v run 0..1 across the picture, v down. The pixel
// corners are sampled once (shared between neighbours); a pixel whose corners
// and centre agree is filled with that colour, only the others (edges) take
// the full grid.
engine::Image Supersample(int width, int height, const std::function<glm::vec4(float, float)>& sample) {
    engine::Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const auto stride = static_cast<std::size_t>(width) + 1;
    // One more corner than pixels in each direction, hence the stride of width + 1. The far row
    // and column are pulled in by 0.01 pixel below, so the sampler is never asked for exactly 1.
    std::vector<glm::vec4> corners(stride * (static_cast<std::size_t>(height) + 1));
    for (int cy = 0; cy <= height; ++cy)
        for (int cx = 0; cx <= width; ++cx)
            corners[static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx)] =
                sample(std::min(static_cast<float>(cx), w - 0.01f) / w,
                       std::min(static_cast<float>(cy), h - 0.01f) / h);
    constexpr float kStep = 1.0f / static_cast<float>(kSamples);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const std::size_t c0 = static_cast<std::size_t>(py) * stride + static_cast<std::size_t>(px);
            const glm::vec4& first = corners[c0];
            const glm::vec4 centre =
                sample((static_cast<float>(px) + 0.5f) / w, (static_cast<float>(py) + 0.5f) / h);
            glm::vec4 pixel = first;
            // An exact comparison: it suits flat colours, where equal areas return identical
            // values. A sampler with a gradient would send nearly every pixel through the full
            // grid.
            if (corners[c0 + 1] != first || corners[c0 + stride] != first ||
                corners[c0 + stride + 1] != first || centre != first) {
                // Weighting by alpha keeps transparent samples from tinting the edge. Eight opaque
                // white and eight clear black samples sum to alpha 0.5 and, after the division
                // below, stay white; a plain average of the colours would turn grey.
                glm::vec4 sum{0.0f};  // premultiplied
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and
                        // 0.875 of the pixel.
                        const float u =
                            (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * kStep) / w;
                        const float v =
                            (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * kStep) / h;
                        const glm::vec4 c = sample(u, v);
                        sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                    }
                sum /= static_cast<float>(kSamples * kSamples);
                pixel = {sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f), sum.a};
            }
            const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(px)) *
                                  4;
            // Stored with straight alpha; adding 0.5 rounds to the nearest byte instead of cutting
            // off.
            for (int c = 0; c < 4; ++c)
                image.rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    std::clamp(pixel[static_cast<glm::length_t>(c)], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return image;
}

// Draws `text` in `color` (League Spartan Black) centred on (cx, cy) of the
// picture, at `pixelSize` or smaller so that it fits `maxWidth` pixels. Only
// pixels where `inside` holds (picture pixel coordinates) are inked. Nothing
// is drawn when the font cannot be read.
void Stamp(engine::Image& image, const std::string& text, int pixelSize, int maxWidth, float cx, float cy,
           const glm::vec4& color, const std::function<bool(int, int)>& inside = {}) {
    if (text.empty() || image.empty()) return;
    engine::TextLayoutRequest request;
    request.text = text;
    request.family = Kit::Font::Black;
    request.pixelSize = pixelSize;
    glm::ivec2 size = engine::TextRenderer::Measure(request);
    // Scales the size by the overshoot and measures again, since width need not follow size
    // exactly. Size 40 measuring 300 against a limit of 200 becomes 26. Integer division rounds
    // down, so every pass lowers the size and the loop ends; at 8 or below it stops shrinking,
    // even if the text is still wider.
    while (size.x > maxWidth && request.pixelSize > 8) {
        request.pixelSize = std::max(8, request.pixelSize * maxWidth / std::max(1, size.x));
        size = engine::TextRenderer::Measure(request);
        if (size.x > maxWidth) --request.pixelSize;
    }
    const engine::Image mask = engine::TextRenderer::Render(request, engine::HorizontalAlign::Center);
    if (mask.empty()) return;
    const int left = static_cast<int>(std::lround(cx - static_cast<float>(mask.width) / 2.0f));
    const int top = static_cast<int>(std::lround(cy - static_cast<float>(mask.height) / 2.0f));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int px = left + x, py = top + y;
            // Text may reach past the picture, where left or top can be negative; those pixels are
            // skipped before any index is formed.
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            // An empty function means no restriction.
            if (inside && !inside(px, py)) continue;
            // Only the mask's alpha byte is read, as coverage; the ink's colour comes from
            // `color`, whose alpha scales it.
            const std::size_t m = (static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                                   static_cast<std::size_t>(x)) *
                                      4 +
                                  3;
            const float ink = static_cast<float>(mask.rgba[m]) / 255.0f * color.a;
            if (ink <= 0.0f) continue;
            const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(px)) *
                                  4;
            const glm::vec4 below{static_cast<float>(image.rgba[i]) / 255.0f,
                                  static_cast<float>(image.rgba[i + 1]) / 255.0f,
                                  static_cast<float>(image.rgba[i + 2]) / 255.0f,
                                  static_cast<float>(image.rgba[i + 3]) / 255.0f};
            const glm::vec4 mixed = Over(below, {glm::vec3(color), ink});
            for (int c = 0; c < 4; ++c)
                image.rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    std::clamp(mixed[static_cast<glm::length_t>(c)], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
}

// ---- the emblem's shield (u, v over the square picture, v down) ----

constexpr float kShieldHalfWidth = 0.41f;
constexpr float kShieldTop = 0.05f;
constexpr float kShieldShoulder = 0.5f;  // where the sides start curving in
constexpr float kShieldTip = 0.95f;
constexpr float kShieldCorner = 0.09f;
constexpr float kBandTop = 0.66f;  // the name band below the flag

// Tests the shield outline shrunk by `inset`, so nested calls with growing insets give concentric
// rims. The tip retreats 1.4 times as fast as the sides and top. An inset of 0.06 leaves a
// half-width of 0.35, a top of 0.11 and a tip of 0.866.
bool InShield(float u, float v, float inset) {
    const float hw = kShieldHalfWidth - inset;
    const float top = kShieldTop + inset;
    const float tip = kShieldTip - inset * 1.4f;
    const float dx = std::abs(u - 0.5f);
    if (v < top || v > tip || dx > hw) return false;
    if (v <= kShieldShoulder) {
        // Rounded top corners.
        const float r = std::max(0.0f, kShieldCorner - inset * 0.5f);
        // dx is already mirrored about the centre line, so one quarter disc serves both top
        // corners.
        if (v < top + r && dx > hw - r) return InDisc(dx, v, hw - r, top + r, r);
        return true;
    }
    // Below the shoulder the side follows a quarter ellipse: full width at t = 0, which joins the
    // straight side without a step, and zero width at the tip.
    const float t = (v - kShieldShoulder) / (tip - kShieldShoulder);
    return dx < hw * std::sqrt(std::max(0.0f, 1.0f - t * t));
}

// Text form of all that ColorAt reads from the design. Four decimals are much finer than the 1/255
// step of the stored pixels. The colour list comes last, so designs with different numbers of
// colours get different keys.
std::string DesignKey(const FlagDesign& flag) {
    std::string key =
        std::to_string(static_cast<int>(flag.layout)) + "|" + std::to_string(static_cast<int>(flag.charge));
    auto add = [&key](const glm::vec4& c) {
        char text[48];
        // Components between 0 and 1 take 28 characters, well within the buffer.
        std::snprintf(text, sizeof text, "|%.4f,%.4f,%.4f,%.4f", static_cast<double>(c.r),
                      static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
        key += text;
    };
    add(flag.chargeColor);
    for (const glm::vec4& c : flag.colors) add(c);
    return key;
}

// Part of the cache key: emblem and board art build their look text the same way, and only the
// kind sets them apart at equal sizes.
enum class Kind { Flag, Emblem, Banner, BoardArt };

using CacheKey = std::tuple<Kind, int, int, std::string>;
// Created on first use and shared by every getter, so the limit covers all kinds together.
engine::SpriteCache<CacheKey>& Cache() {
    static engine::SpriteCache<CacheKey> cache(FlagPictures::kMaxCachedPictures);
    return cache;
}

// `look` must name everything `paint` reads besides the size; otherwise a changed design would get
// the old sprite. `paint` runs at most once, before this returns, so callers may capture by
// reference.
engine::Sprite Cached(Kind kind, int width, int height, const std::string& look,
                      const std::function<engine::Image()>& paint) {
    const CacheKey key{kind, width, height, look};
    if (std::optional<engine::Sprite> kept = Cache().Find(key)) return *kept;
    // The headless store keeps sizes only: nothing would ever show the pixels.
    engine::Image image;
    if (engine::TextureStore::headless() && width > 0 && height > 0) {
        image.width = width;
        image.height = height;
    } else {
        image = paint();
    }
    engine::TextureStore& store = engine::TextureStore::Current();
    // An empty picture gets texture 0 and size 0 by 0. It is cached as well, so the same request
    // doesn't paint again.
    engine::Sprite sprite = engine::Sprite::FromTexture(image.empty() ? 0 : store.Create(image));
    sprite.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    Cache().Put(key, sprite);
    return sprite;
}

}  // namespace

glm::vec4 FlagPictures::ColorAt(const FlagDesign& flag, float x, float y, float aspect) {
    // Keeps the layouts that divide by the aspect away from zero.
    const float a = std::max(aspect, 0.01f);
    // The charge lies over the layout, so it is tested first and its colour ends the search.
    if (flag.charge == FlagCharge::Disc && InDisc(x, y, a / 2.0f, 0.5f, 0.2f)) return flag.chargeColor;
    if (flag.charge == FlagCharge::Star && InStar(x, y, a / 2.0f, 0.52f, 0.26f)) return flag.chargeColor;
    return LayoutColor(flag, x, y, a);
}

engine::Image FlagPictures::PaintFlag(const FlagDesign& flag, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Scaling u by the aspect gives flag units, where one unit is the flag's height on both axes;
    // discs and stars stay undistorted. A 90 by 60 picture has aspect 1.5.
    return Supersample(width, height, [&](float u, float v) { return ColorAt(flag, u * aspect, v, aspect); });
}

engine::Image FlagPictures::PaintEmblem(const FederationInfo& info, int size) {
    if (size <= 0) return {};
    const glm::vec4 gold = Kit::Palette::Gold;
    const glm::vec4 goldEdge = Kit::Palette::GoldShadow;
    const glm::vec4 band = Kit::Palette::Ink;
    // The flag fills the shield's inner top, a little wider than high.
    constexpr float kInner = 0.06f;
    // With the inset of 0.06 the flag starts at (0.15, 0.11), is 0.55 high and 0.7 wide, so its
    // aspect is about 1.27.
    const float flagLeft = 0.5f - (kShieldHalfWidth - kInner);
    const float flagTop = kShieldTop + kInner;
    const float flagHeight = kBandTop - flagTop;
    const float aspect = (2.0f * (kShieldHalfWidth - kInner)) / flagHeight;
    // Works from the outside in: each test that fails returns the layer reached so far. The insets
    // give the edge up to 0.012, gold to 0.038, white to 0.054, the fine line to 0.06, then the
    // flag and name band. Reordering the tests would hide layers.
    engine::Image image = Supersample(size, size, [&](float u, float v) {
        glm::vec4 c{0.0f};
        // Testing at v - 0.018 moves the shadow down by that much, so it shows only below the
        // shield's outline.
        if (InShield(u, v - 0.018f, 0.0f)) c = {0.0f, 0.0f, 0.0f, 0.28f};  // drop shadow
        if (!InShield(u, v, 0.0f)) return c;
        c = Over(c, goldEdge);
        if (!InShield(u, v, 0.012f)) return c;
        c = gold;
        if (!InShield(u, v, 0.038f)) return c;
        c = Kit::Palette::White;
        if (!InShield(u, v, kInner - 0.006f)) return c;
        // A fine dark line parts the white rim from white parts of the flag.
        if (!InShield(u, v, kInner)) return glm::mix(Kit::Palette::White, Kit::Palette::Ink, 0.3f);
        // Both axes are divided by the flag's height, as flag units require; the right edge, u =
        // 0.85, maps to 0.7 / 0.55, which is the aspect.
        if (v < kBandTop)
            return FlagPictures::ColorAt(info.flag, (u - flagLeft) / flagHeight, (v - flagTop) / flagHeight,
                                         aspect);
        if (v < kBandTop + 0.014f) return gold;
        return band;
    });
    const float s = static_cast<float>(size);
    // At v = 0.77 the inner shield is only about 0.47 wide, just under the text limit of 0.5, so
    // the pixel test keeps long names off the rim.
    Stamp(image, engine::TextRenderer::ToUpper(info.shortName), static_cast<int>(s * 0.15f),
          static_cast<int>(s * 0.5f), s * 0.5f, s * 0.77f, Kit::Palette::White, [s](int x, int y) {
              return InShield((static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s, kInner);
          });
    return image;
}

engine::Image FlagPictures::PaintBanner(const FederationInfo& info, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    constexpr float kStrip = 0.26f;  // of the height
    // The flag gets the upper 0.74 of the height, so its aspect is larger than the banner's: 300
    // by 200 gives 300 / 148, about 2.03.
    const float flagAspect = w / (h * (1.0f - kStrip));
    const glm::vec4 strip = Kit::Palette::Ink;
    engine::Image image = Supersample(width, height, [&](float u, float v) {
        // Stretches the flag's share of v back to 0..1; values from 1 on belong to the gold line
        // and the strip.
        const float flagV = v / (1.0f - kStrip);
        if (flagV < 1.0f) return FlagPictures::ColorAt(info.flag, u * flagAspect, flagV, flagAspect);
        if (v < 1.0f - kStrip + 0.02f) return Kit::Palette::Gold;
        return strip;
    });
    const std::string name = engine::TextRenderer::ToUpper(info.name.empty() ? info.shortName : info.name);
    // The centre, at about 0.88 of the height, is the middle of the strip below the gold line,
    // which ends at 0.76.
    Stamp(image, name, static_cast<int>(h * kStrip * 0.62f), static_cast<int>(w * 0.92f), w * 0.5f,
          h * (1.0f - kStrip * 0.46f), Kit::Palette::White);
    return image;
}

engine::Image FlagPictures::PaintBoardArt(const FederationInfo& info, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    constexpr float kFrame = 0.06f;  // of the width
    // Converts the frame from a share of the width to a share of the height, so it is equally
    // thick in pixels. On 200 by 400 it is 12 pixels on each side, a frameV of 0.03.
    const float frameV = kFrame * w / h;
    const float innerW = 1.0f - 2.0f * kFrame, innerH = 1.0f - 2.0f * frameV;
    // The flag lies along the board, its hoist at the far end, so bands run the board's length.
    const float aspect = (innerH * h) / (innerW * w);
    engine::Image image = Supersample(width, height, [&](float u, float v) {
        if (u < kFrame || u > 1.0f - kFrame || v < frameV || v > 1.0f - frameV) return Kit::Palette::White;
        // Turns the flag a quarter clockwise: its x follows v from the hoist at the picture's top,
        // and its top edge lies along the right side.
        return FlagPictures::ColorAt(info.flag, (v - frameV) / innerH * aspect, 1.0f - (u - kFrame) / innerW,
                                     aspect);
    });
    // The short name near the thrower's end, on a dark plaque for contrast.
    const float plaqueTop = h * 0.78f, plaqueBottom = h * 0.9f;
    // Written straight into the finished pixels, so its edges fall on whole pixels. It must come
    // before the stamp, which blends the letters over what is already there.
    for (int y = static_cast<int>(plaqueTop); y < static_cast<int>(plaqueBottom); ++y)
        for (int x = static_cast<int>(w * 0.18f); x < static_cast<int>(w * 0.82f); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            const glm::vec4 ink = Kit::Palette::Ink;
            for (int c = 0; c < 3; ++c)
                image.rgba[i + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(ink[static_cast<glm::length_t>(c)] * 255.0f + 0.5f);
            image.rgba[i + 3] = 255;
        }
    // The text limit of 0.6 of the width leaves a margin inside the plaque, which spans 0.64.
    Stamp(image, engine::TextRenderer::ToUpper(info.shortName),
          static_cast<int>((plaqueBottom - plaqueTop) * 0.8f), static_cast<int>(w * 0.6f), w * 0.5f,
          (plaqueTop + plaqueBottom) * 0.5f, Kit::Palette::White);
    return image;
}

// The key leaves out the names because none is painted; federations with the same design share one
// sprite per size.
engine::Sprite FlagPictures::Flag(const FederationInfo& info, int width, int height) {
    return Cached(Kind::Flag, width, height, DesignKey(info.flag),
                  [&] { return PaintFlag(info.flag, width, height); });
}

engine::Sprite FlagPictures::MiniFlag(const FederationInfo& info) {
    return Flag(info, kMiniFlagWidth, kMiniFlagHeight);
}

engine::Sprite FlagPictures::Emblem(const FederationInfo& info) {
    return Cached(Kind::Emblem, kEmblemSize, kEmblemSize, DesignKey(info.flag) + "|" + info.shortName,
                  [&] { return PaintEmblem(info, kEmblemSize); });
}

// Both names are in the key because the painter uses the short one when the full name is empty.
engine::Sprite FlagPictures::Banner(const FederationInfo& info) {
    return Cached(Kind::Banner, kBannerWidth, kBannerHeight,
                  DesignKey(info.flag) + "|" + info.name + "|" + info.shortName,
                  [&] { return PaintBanner(info, kBannerWidth, kBannerHeight); });
}

engine::Sprite FlagPictures::BoardArt(const FederationInfo& info) {
    return Cached(Kind::BoardArt, kBoardArtWidth, kBoardArtHeight,
                  DesignKey(info.flag) + "|" + info.shortName,
                  [&] { return PaintBoardArt(info, kBoardArtWidth, kBoardArtHeight); });
}

// Empties the cache for all kinds; the next request for any picture paints it again.
void FlagPictures::Clear() {
    Cache().Clear();
}

std::size_t FlagPictures::CachedCount() {
    return Cache().size();
}

}  // namespace Vantor::UI
