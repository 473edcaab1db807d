#pragma once
// How a surface looks: a colour (multiplying the main texture), lit by the sun
// and the ambient light unless unlit. Colours are 0..1 and used as given (no
// gamma conversion), so palette values show as written. An alpha below 1
// draws the surface blended, after the opaque ones.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TextureStore.h"

namespace engine {

struct Material {
    glm::vec4 color{1.0f};
    TextureId mainTexture = 0;           // 0: plain white
    glm::vec2 textureScale{1.0f, 1.0f};  // texture repeats across the surface
    bool unlit = false;                  // full colour regardless of light (glow, signs)
    bool fog = true;                     // fades into the fog colour with distance

    bool transparent() const { return color.a < 1.0f; }
};

// 0xRRGGBB as a 0..1 colour.
constexpr glm::vec3 ColorFromHex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f};
}
constexpr glm::vec4 ColorFromHex(unsigned rgb, float alpha) {
    const glm::vec3 c = ColorFromHex(rgb);
    return {c.r, c.g, c.b, alpha};
}

}  // namespace engine
