/*
 * Computes rounded boxes pixel by pixel from a signed distance and makes a texture for a style the
 * cache does not hold. Make looks up a key built from the style's fields; on a miss Render fills
 * the image and the sprite's layout, and Make adds the texture before storing the sprite. A new
 * style field that affects the picture must also go into the key, or different styles would share
 * one picture.
 */
#include "engine/ui/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include <glm/common.hpp>

#include "engine/ui/SpriteCache.h"

namespace engine {

namespace {

// Signed distance from p to a rounded box centred at the origin with half
// size `half` and corner radius r (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r) {
    // q is measured from the centre of the corner arc. The length term handles points beyond it,
    // the min term points deeper inside. With half 50 and r 10, p = (50, 0) gives q = (10, -40)
    // and 10 + 0 - 10 = 0: on the edge.
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

Image RoundedRect::Render(const RoundedRectStyle& style, Sprite* layout) {
    const float radius = std::max(style.radius, 0.0f);
    const int stretch = 4;  // middle pixels that the nine-slice stretches
    // The radius is rounded up so that the corners take whole pixels: 10.5 gives 11 * 2 + 4 = 26.
    const int bodySize = static_cast<int>(std::ceil(radius)) * 2 + stretch;

    // Room for the shadow on each side: blur plus offset (left, bottom, right, top).
    float padL = 0, padB = 0, padR = 0, padT = 0;
    if (style.shadow) {
        const float blur = std::max(style.shadowBlur, 0.0f);
        // Blur 24 with offset (0, -12) gives 24 left and right, 36 below and 12 above. An offset
        // larger than the blur leaves 0 on the far side, not a negative pad.
        padL = std::ceil(std::max(0.0f, blur - style.shadowOffset.x));
        padR = std::ceil(std::max(0.0f, blur + style.shadowOffset.x));
        padB = std::ceil(std::max(0.0f, blur - style.shadowOffset.y));
        padT = std::ceil(std::max(0.0f, blur + style.shadowOffset.y));
    }
    Image image;
    image.width = bodySize + static_cast<int>(padL + padR);
    image.height = bodySize + static_cast<int>(padB + padT);
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);

    const glm::vec2 half{static_cast<float>(bodySize) * 0.5f};
    // Body centre in picture coordinates with y up (row 0 is the top row).
    const glm::vec2 center{padL + half.x, padB + half.y};
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            const glm::vec2 p{static_cast<float>(col) + 0.5f,
                              static_cast<float>(image.height - 1 - row) + 0.5f};
            // Coverage falls over one pixel across the edge: distance -0.5 gives 1, 0 gives 0.5
            // and 0.5 gives 0.
            const float body = std::clamp(0.5f - RoundedBoxDistance(p - center, half, radius), 0.0f, 1.0f);
            float shadow = 0.0f;
            if (style.shadow) {
                const float d = RoundedBoxDistance(p - center - style.shadowOffset, half, radius);
                // At least 1 here, since smoothstep divides by the distance between its two edges,
                // which a blur of 0 would make equal.
                const float blur = std::max(style.shadowBlur, 1.0f);
                shadow = style.shadowOpacity * (1.0f - glm::smoothstep(-blur * 0.5f, blur, d));
            }
            // White body over black shadow, straight alpha.
            const float a = body + shadow * (1.0f - body);
            // Straight alpha needs the colour divided by the coverage: body 0.5 over shadow 0.2
            // gives a = 0.6 and white = 0.83. Where a is 0 the division is skipped.
            const float white = a > 0.0f ? body / a : 0.0f;
            std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(row) * image.width + col) * 4];
            const auto v = static_cast<std::uint8_t>(std::lround(white * 255.0f));
            px[0] = px[1] = px[2] = v;
            px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    if (layout) {
        const float corner = std::ceil(radius);
        layout->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
        layout->uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
        layout->padding = {padL, padB, padR, padT};
        // Borders count from the picture's edge, so they include the padding; between them remain
        // just the stretchable middle pixels.
        layout->border = {padL + corner, padB + corner, padR + corner, padT + corner};
    }
    return image;
}

namespace {
using StyleKey = std::tuple<float, bool, float, float, float, float>;
SpriteCache<StyleKey>& Styles() {
    static SpriteCache<StyleKey> cache(RoundedRect::kMaxCachedStyles);
    return cache;
}
}  // namespace

Sprite RoundedRect::Make(const RoundedRectStyle& style) {
    const StyleKey key{style.radius,         style.shadow,         style.shadowBlur,
                       style.shadowOffset.x, style.shadowOffset.y, style.shadowOpacity};
    if (std::optional<Sprite> kept = Styles().Find(key)) return *kept;
    Sprite sprite;
    const Image image = Render(style, &sprite);
    sprite.texture = TextureStore::Current().Create(image);
    Styles().Put(key, sprite);
    return sprite;
}

std::size_t RoundedRect::CachedCount() {
    return Styles().size();
}

}  // namespace engine
