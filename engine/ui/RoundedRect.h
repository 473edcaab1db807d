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
    // share one texture while it lives in that store; the texture is never
    // released (a game uses a handful of styles: the style kit's dozen).
    // Once kMaxCachedStyles entries are kept, those of stores that are no
    // longer current are forgotten; the current store's are kept, one per style.
    static Sprite Make(const RoundedRectStyle& style);

    static constexpr std::size_t kMaxCachedStyles = 64;
};

}  // namespace engine
