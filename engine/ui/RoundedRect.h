#pragma once
// Procedural rounded-rectangle pictures for panels and buttons.
//
// The picture is a white rounded rectangle (tinted by the image colour) with
// anti-aliased edges, optionally over a soft black drop shadow. It is small:
// the corners plus a few stretchable pixels, meant to be drawn as a Sliced
// UIImage. The shadow lies in the sprite's padding, so the image rectangle is
// the panel body and the shadow spills around it. Sizes are in picture pixels,
// which a UIImage shows at one canvas unit each by default. Main thread only.
#include <cstddef>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/ui/UIImage.h"

namespace engine {

struct RoundedRectStyle {
    float radius = 48.0f;
    bool shadow = false;
    float shadowBlur = 24.0f;              // width of the soft edge
    glm::vec2 shadowOffset{0.0f, -12.0f};  // y up, as on the canvas
    float shadowOpacity = 0.3f;
};

class RoundedRect {
  public:
    // The picture, and the sprite layout (borders and padding) that goes with it.
    static Image Render(const RoundedRectStyle& style, Sprite* layout = nullptr);
    // Renders the picture into a texture of the current store. Equal styles
    // share one texture while it lives in that store. At most
    // kMaxCachedStyles styles stay cached: well above what every screen of the
    // game builds at start together (screens are built up front and keep their
    // sprites, so a released style would be a live picture); past that the
    // style used longest ago is released
    // (engine/ui/SpriteCache.h), and the pictures of stores that are no longer
    // current are forgotten first.
    static Sprite Make(const RoundedRectStyle& style);
    // How many styles are cached now.
    static std::size_t CachedCount();

    static constexpr std::size_t kMaxCachedStyles = 1024;
};

}  // namespace engine
