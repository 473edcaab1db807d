/*
 * Builds the small pictures and canvas objects the match screens are made of. Some pictures are
 * computed pixel by pixel (the ring and the coin) and go through one shared sprite cache, so
 * asking again for the same key normally reuses the texture. The bag, the face and the hand are
 * instead put together from tinted rounded shapes, as new child objects on each call. Children
 * made later draw over earlier ones, so the order of calls inside a figure is part of its look.
 */
#include "match_ui/MatchArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"

namespace Vantor::Scene::MainScene::UI::Art {
namespace {

// Discs are drawn from one rounded picture of this radius, scaled to the rectangle.
constexpr float kDiscPictureRadius = 32.0f;

constexpr int kRingPicture = 128;

// The pixels stay white and the shape is written into the alpha alone, so one texture can take any
// tint. `inner` is a fraction of the outer radius: 0.72 gives a band from about 46 to 64 pixels
// from the centre.
engine::Image RenderRing(float inner) {
    engine::Image image;
    image.width = image.height = kRingPicture;
    image.rgba.assign(static_cast<std::size_t>(kRingPicture * kRingPicture * 4), 255);
    const float half = static_cast<float>(kRingPicture) * 0.5f;
    for (int row = 0; row < kRingPicture; ++row)
        for (int col = 0; col < kRingPicture; ++col) {
            const float dx = static_cast<float>(col) + 0.5f - half;
            const float dy = static_cast<float>(row) + 0.5f - half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Anti-aliased over one pixel at both edges.
            const float outerCover = std::clamp(half - r + 0.5f, 0.0f, 1.0f);
            const float innerCover = std::clamp(r - inner * half + 0.5f, 0.0f, 1.0f);
            image.rgba[static_cast<std::size_t>((row * kRingPicture + col) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(outerCover * innerCover * 255.0f));
        }
    return image;
}

constexpr int kCoinPicture = 128;

// A coin seen from the front: the rim colour outside, the face inside, a
// lighter inner ring, a soft highlight at the top left, anti-aliased edges.
engine::Image RenderCoin() {
    engine::Image image;
    image.width = image.height = kCoinPicture;
    image.rgba.assign(static_cast<std::size_t>(kCoinPicture * kCoinPicture * 4), 0);
    const glm::vec4 rim = Palette::CoinRim, face = Palette::Coin;
    const glm::vec4 ring = glm::mix(face, glm::vec4(1.0f), 0.4f);
    const float r = static_cast<float>(kCoinPicture) * 0.5f;
    for (int row = 0; row < kCoinPicture; ++row)
        for (int col = 0; col < kCoinPicture; ++col) {
            const float dx = static_cast<float>(col) + 0.5f - r;
            const float dy = static_cast<float>(row) + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // With a radius of 64 the bands change at 38.4, 44.8 and 51.2 pixels: face, ring, face
            // again, then rim out to the edge.
            glm::vec4 c = d < r * 0.6f ? face : (d < r * 0.7f ? ring : (d < r * 0.8f ? face : rim));
            // Rows run downwards: the highlight sits up and to the left.
            const float shine = std::clamp(
                1.0f - std::sqrt((dx + r * 0.3f) * (dx + r * 0.3f) + (dy + r * 0.3f) * (dy + r * 0.3f)) /
                           (r * 0.45f),
                0.0f, 1.0f);
            // The highlight is centred 19.2 pixels left of and above the middle and reaches 28.8
            // pixels, far enough to cross the lighter ring, so it is confined to the inner face.
            if (d < r * 0.6f) c = glm::mix(c, glm::vec4(1.0f), 0.35f * shine);
            // Set last because the mixes above also blend alpha. The edge fades over the last
            // pixel inside the radius, so the disc ends within the picture.
            c.a = std::clamp(r - d, 0.0f, 1.0f);
            std::uint8_t* px = &image.rgba[static_cast<std::size_t>((row * kCoinPicture + col) * 4)];
            for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    return image;
}

}  // namespace

glm::vec4 SideColor(bool isPlayer) {
    return isPlayer ? kPlayerBlue : Vantor::BagTemplates::OpponentBagColor();
}

engine::Sprite CoinSprite() {
    return CachedSprite("match-coin", RenderCoin);
}

engine::UIImage* Coin(engine::GameObject& object) {
    auto* image = object.AddComponent<engine::UIImage>();
    image->SetSprite(CoinSprite());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// Needs `object` to have its fixed size already: corners and insets are worked out once from
// sizeDelta, and a later resize leaves them as they were. A stretched rectangle would give its
// difference from the parent instead of its size. For 96 by 96 the corner radius is about 23, the
// seam is 19.2 smaller and the cloth another 11.5 smaller.
void Bag(engine::GameObject& object, const glm::vec4& color) {
    const glm::vec2 size = engine::RectTransform::Of(object).sizeDelta();
    const float side = std::min(size.x, size.y);
    Rounded(object, side * 0.24f, color)->SetRaycastTarget(false);
    // The seam: a light band a little inside the edge, the cloth again inside it.
    engine::RectTransform& seam = Fill(&object, "Seam");
    seam.SetSizeDelta(glm::vec2(-side * 0.2f));
    Rounded(seam.gameObject(), side * 0.16f, glm::mix(color, glm::vec4(1.0f), 0.6f))->SetRaycastTarget(false);
    engine::RectTransform& cloth = Fill(&seam.gameObject(), "Cloth");
    cloth.SetSizeDelta(glm::vec2(-side * 0.12f));
    Rounded(cloth.gameObject(), side * 0.11f, color)->SetRaycastTarget(false);
}

namespace {
engine::SpriteCache<std::string>& Drawn() {
    static engine::SpriteCache<std::string> cache(kMaxCachedSprites);
    return cache;
}
}  // namespace

// On a hit `draw` is not called at all, so whatever changes the picture must be part of `key`; two
// pictures of one size under the same key would both show the first drawn.
engine::Sprite CachedSprite(const std::string& key, const std::function<engine::Image()>& draw) {
    if (std::optional<engine::Sprite> kept = Drawn().Find(key)) return *kept;
    const engine::Image image = draw();
    engine::Sprite sprite = engine::Sprite::FromTexture(engine::TextureStore::Current().Create(image));
    sprite.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    Drawn().Put(key, sprite);
    return sprite;
}

std::size_t CachedSpriteCount() {
    return Drawn().size();
}

// The thickness enters the key to a thousandth, so 0.72 becomes ring-720 and values that round
// alike share one texture. The colour stays out of the key because it is only a tint on the image.
engine::UIImage* Ring(engine::GameObject& object, float inner, const glm::vec4& color) {
    // One texture per thickness; a game uses one or two.
    const engine::Sprite sprite = CachedSprite("ring-" + std::to_string(std::lround(inner * 1000.0f)),
                                               [inner] { return RenderRing(inner); });
    auto* image = object.AddComponent<engine::UIImage>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

engine::RectTransform& Rect(engine::GameObject* parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    return engine::RectTransform::Of(
        *Vantor::UI::Kit::MakeRect(parent, std::move(name), anchor, position, size));
}

engine::RectTransform& Fill(engine::GameObject* parent, std::string name) {
    return engine::RectTransform::Of(*Vantor::UI::Kit::MakeStretched(parent, std::move(name)));
}

engine::Text* Label(engine::GameObject& object, const std::string& text, const char* font, float size,
                    const glm::vec4& color, engine::TextAnchor alignment) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFont(font);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetWordWrap(false);
    return label;
}

engine::UIImage* Rounded(engine::GameObject& object, float radius, const glm::vec4& color, bool shadow) {
    return Vantor::UI::Kit::AddRounded(object, color, radius, shadow);
}

engine::UIImage* Disc(engine::GameObject& object, const glm::vec4& color) {
    engine::RoundedRectStyle style;
    style.radius = kDiscPictureRadius;
    auto* image = object.AddComponent<engine::UIImage>();
    image->SetSprite(engine::RoundedRect::Make(style));
    image->SetType(engine::UIImage::Type::Sliced);
    // Borders far wider than any rectangle: the image shrinks them until the
    // corners meet, which draws a disc (a pill on a long rectangle).
    image->SetBorderScale(1000.0f);
    image->SetColor(color);
    return image;
}

// The parts are fractions of `size`: at 100 the skin is 88 wide, which leaves a rim of 6, and the
// eyes are 14 by 17.5, set 18 to each side and 8 above the centre. The skin starts white until the
// caller colours the returned image.
engine::UIImage* Face(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                      float size) {
    engine::RectTransform& headRect = Rect(parent, std::move(name), anchor, position, {size, size});
    engine::GameObject& head = headRect.gameObject();
    // A white rim (the head object itself) keeps the face readable on any colour.
    Disc(head, kWhite);
    engine::RectTransform& skinRect = Fill(&head, "Skin");
    skinRect.SetSizeDelta({-size * 0.12f, -size * 0.12f});
    auto* skin = Disc(skinRect.gameObject(), kWhite);
    const float eye = size * 0.14f;
    for (float side : {-1.0f, 1.0f})
        Disc(Rect(&head, side < 0 ? "LeftEye" : "RightEye", {0.5f, 0.5f}, {side * size * 0.18f, size * 0.08f},
                  {eye, eye * 1.25f})
                 .gameObject(),
             kInk);
    // The smile: the lower half of a ring.
    auto* smile = Ring(
        Rect(&head, "Smile", {0.5f, 0.5f}, {0.0f, -size * 0.04f}, {size * 0.5f, size * 0.5f}).gameObject(),
        0.72f, kInk);
    // The fill starts at the left end, runs counter-clockwise through the bottom to the right, and
    // stops at half. Clockwise would keep the upper half and turn the smile into a frown.
    smile->SetType(engine::UIImage::Type::Filled);
    smile->SetFillMethod(engine::UIImage::FillMethod::Radial360);
    smile->SetFillOrigin(engine::UIImage::FillOrigin::Left);
    smile->SetFillClockwise(false);
    smile->SetFillAmount(0.5f);
    return skin;
}

engine::GameObject* Hand(engine::GameObject* parent, std::string name, float size) {
    engine::RectTransform& root =
        Rect(parent, std::move(name), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.7f, size});
    engine::GameObject* hand = &root.gameObject();
    const glm::vec4 skin = Hex(0xFFD8B5);
    const glm::vec4 outline = Hex(0x8A5A33);
    auto part = [&](const char* partName, glm::vec2 position, glm::vec2 extent, float radius) {
        // A darker copy behind each part draws the outline.
        auto& back =
            Rect(hand, std::string(partName) + "Outline", {0.5f, 0.0f}, position, extent + glm::vec2(14.0f));
        // Both copies stand on the same bottom edge, so the 14 extra units show as 7 on each side
        // and 14 above.
        Rounded(back.gameObject(), radius + 7.0f, outline);
        auto& front = Rect(hand, partName, {0.5f, 0.0f}, position, extent);
        Rounded(front.gameObject(), radius, skin);
    };
    const float w = size * 0.7f;
    // Positions are the bottom centre of each part.
    part("Index", {-w * 0.2f, size * 0.38f}, {w * 0.24f, size * 0.6f}, w * 0.11f);
    part("Thumb", {-w * 0.44f, size * 0.16f}, {w * 0.22f, size * 0.32f}, w * 0.1f);
    // Made after the index and the thumb so that it covers their lower ends. At a size of 260 the
    // index starts about 99 above the bottom edge, while the palm reaches up to 143.
    part("Palm", {0.0f, 0.0f}, {w * 0.8f, size * 0.55f}, w * 0.2f);
    // Folded fingers along the top of the palm.
    for (int i = 0; i < 3; ++i) {
        // Each knuckle is 0.14 of the hand's width and they sit 0.15 apart, which leaves a thin
        // gap between them. They rise slightly above the palm: to 0.57 of the size against 0.55.
        auto& knuckle =
            Rect(hand, "Knuckle" + std::to_string(i), {0.5f, 0.0f},
                 {w * (0.02f + 0.15f * static_cast<float>(i)), size * 0.44f}, {w * 0.14f, size * 0.13f});
        Rounded(knuckle.gameObject(), w * 0.06f, Hex(0xF2C29B));
    }
    return hand;
}

}  // namespace Vantor::Scene::MainScene::UI::Art
