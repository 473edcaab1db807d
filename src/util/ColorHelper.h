#pragma once
// Colour helpers: perceived brightness, the mean colour of a picture and the
// complementary colour. Floating colours are linear RGBA in 0..1; byte
// colours are RGBA in 0..255.
#include <glm/gtc/type_precision.hpp>
#include <glm/vec4.hpp>

namespace engine {
struct Image;
}

namespace Vantor::Helpers {

class ColorHelper {
  public:
    // sqrt(0.241 r² + 0.691 g² + 0.068 b²), alpha ignored: 0 for black, 1 for white.
    static float GetBrightness(const glm::vec4& color);
    static float GetBrightness(const glm::u8vec4& color);
    // The mean red, green and blue over every pixel, alpha 1; opaque black for
    // an empty picture.
    static glm::vec4 GetDominantColor(const engine::Image& texture);
    // (1 − r, 1 − g, 1 − b), opaque.
    static glm::vec4 GetComplementaryColor(const glm::vec4& color);
    // (255 − r, 255 − g, 255 − b), opaque.
    static glm::u8vec4 GetComplementaryColor(const glm::u8vec4& color);
};

}  // namespace Vantor::Helpers
