/*
 * Works out colour figures channel by channel, with one brightness formula shared by the float and
 * byte overloads.
 */
#include "util/ColorHelper.h"

#include <cmath>

#include "engine/render/Image.h"

namespace Vantor::Helpers {

namespace {
float Brightness(float r, float g, float b) {
    // The weights add up to 1, so a grey returns its own level in the units given: 0.5 gives 0.5
    // and 255 gives 255.
    return std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}
}  // namespace

float ColorHelper::GetBrightness(const glm::vec4& color) {
    return Brightness(color.r, color.g, color.b);
}

float ColorHelper::GetBrightness(const glm::u8vec4& color) {
    // Dividing after the root equals scaling each channel first, since the formula grows in
    // proportion to its input.
    return Brightness(color.r, color.g, color.b) / 255.0f;
}

glm::vec4 ColorHelper::GetDominantColor(const engine::Image& texture) {
    if (texture.empty()) return {0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t pixels =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
    float r = 0.0f, g = 0.0f, b = 0.0f;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Alpha is skipped, so transparent pixels count in full. A picture half pure red and half
        // pure blue gives (0.5, 0, 0.5), a colour found in neither half.
        r += texture.rgba[i * 4 + 0] / 255.0f;
        g += texture.rgba[i * 4 + 1] / 255.0f;
        b += texture.rgba[i * 4 + 2] / 255.0f;
    }
    const float count = static_cast<float>(pixels);
    return {r / count, g / count, b / count, 1.0f};
}

glm::vec4 ColorHelper::GetComplementaryColor(const glm::vec4& color) {
    return {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f};
}

glm::u8vec4 ColorHelper::GetComplementaryColor(const glm::u8vec4& color) {
    return {static_cast<std::uint8_t>(255 - color.r), static_cast<std::uint8_t>(255 - color.g),
            static_cast<std::uint8_t>(255 - color.b), 255};
}

}  // namespace Vantor::Helpers
