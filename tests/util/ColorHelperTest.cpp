/*
 * Tests a set of static colour functions: perceived brightness, the complementary colour and the
 * mean colour of an image. Brightness and complement are tried with bytes from 0 to 255 and with
 * floats from 0 to 1, and both forms have to agree. Alpha never affects a colour result here, and
 * the complement and the mean come out opaque whatever alpha went in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Image.h"
#include "util/ColorHelper.h"

using Vantor::Helpers::ColorHelper;

namespace {

TEST(ColorHelper, BrightnessWeighsGreenMostAndAgreesBetweenForms) {
    struct Case {
        glm::u8vec4 bytes;
        float expected;
    };
    // Brightness is the square root of the weighted squares. The weights 0.241, 0.691 and 0.068
    // add up to 1, so white reaches 1. In the last case 51, 102 and 204 are 0.2, 0.4 and 0.8 of
    // 255; their weighted squares add up to 0.16372, whose root is about 0.405.
    const std::vector<Case> cases = {
        {{0, 0, 0, 255}, 0.0f},
        {{255, 255, 255, 0}, 1.0f},  // alpha ignored
        {{255, 0, 0, 255}, std::sqrt(0.241f)},
        {{0, 255, 0, 255}, std::sqrt(0.691f)},
        {{0, 0, 255, 255}, std::sqrt(0.068f)},
        {{51, 102, 204, 255}, std::sqrt(0.241f * 0.04f + 0.691f * 0.16f + 0.068f * 0.64f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.bytes.r) << "," << int(c.bytes.g) << "," << int(c.bytes.b));
        EXPECT_NEAR(ColorHelper::GetBrightness(c.bytes), c.expected, 1e-5f);
        EXPECT_NEAR(ColorHelper::GetBrightness(glm::vec4(c.bytes) / 255.0f), c.expected, 1e-5f);
    }
}

TEST(ColorHelper, ComplementaryColourIsOpaqueInBothForms) {
    EXPECT_EQ(ColorHelper::GetComplementaryColor(glm::vec4(0, 0, 0, 1)), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(ColorHelper::GetComplementaryColor(glm::u8vec4(0, 0, 0, 255)), glm::u8vec4(255, 255, 255, 255));
    const glm::vec4 c = ColorHelper::GetComplementaryColor(glm::vec4(0.25f, 0.5f, 1.0f, 0.2f));
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Bytes are taken from 255: 128 gives 127, and the alpha of 3 is replaced by 255.
    EXPECT_EQ(ColorHelper::GetComplementaryColor(glm::u8vec4(10, 128, 250, 3)),
              glm::u8vec4(245, 127, 5, 255));
}

TEST(ColorHelper, DominantColourIsTheMeanOfEveryPixel) {
    // Two by two: red, green, blue and white, with alphas that must not count.
    engine::Image image{2, 2, {255, 0, 0, 10, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 128}};
    // Each colour channel is full in two of the four pixels, its own and the white one, hence 0.5.
    const glm::vec4 mean = ColorHelper::GetDominantColor(image);
    EXPECT_NEAR(mean.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mean.g, 0.5f, 1e-6f);
    EXPECT_NEAR(mean.b, 0.5f, 1e-6f);
    EXPECT_EQ(mean.a, 1.0f);

    // A wide strip: every row and column is read, not only the first row.
    engine::Image strip{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0)};
    // Green in pixels 3 to 5 of six averages 0.5; the first row alone would give 0.
    for (int i = 3; i < 6; ++i) strip.rgba[static_cast<std::size_t>(i) * 4 + 1] = 255;  // second row green
    EXPECT_NEAR(ColorHelper::GetDominantColor(strip).g, 0.5f, 1e-6f);

    // With no pixels to average, the result is opaque black.
    EXPECT_EQ(ColorHelper::GetDominantColor(engine::Image{}), glm::vec4(0, 0, 0, 1));
}

}  // namespace
