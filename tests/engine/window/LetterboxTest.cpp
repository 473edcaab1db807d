/*
 * Pins down how LetterboxRect places the largest centred rectangle of a given ratio inside a
 * window. Two tables drive it, one with the engine's reference size and one with other references,
 * and both expect whole-pixel results. A last test covers the overload without arguments, which
 * takes the window size from the global Screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"

namespace {

struct LetterboxCase {
    int width, height;
    engine::PixelRect expected;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

// The rectangle is streamed on failure to show the numbers. Calling the four-argument form with
// the engine's constants must agree with the short form.
TEST_P(Letterbox, FitsTheReferenceRatioCentredWithBarsOutside) {
    const LetterboxCase& c = GetParam();
    const engine::PixelRect r = engine::LetterboxRect(c.width, c.height);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // The fit for a given reference is the same computation.
    EXPECT_EQ(engine::LetterboxRect(c.width, c.height, engine::kReferenceWidth, engine::kReferenceHeight), r);
}

// The fitted side is rounded to the nearest pixel and the bar offset is rounded down. For 200 x
// 400 the width is 400 * 1242 / 2688 = 184.8, so 185, and the 15 pixels left over give an offset
// of 7. A window side of 0 gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    LetterboxWindows, Letterbox,
    ::testing::Values(LetterboxCase{414, 896, {0, 0, 414, 896}},       // the default window, exact ratio
                      LetterboxCase{1242, 2688, {0, 0, 1242, 2688}},   // the reference itself
                      LetterboxCase{1000, 896, {293, 0, 414, 896}},    // wide: bars left and right
                      LetterboxCase{414, 1200, {0, 152, 414, 896}},    // tall: bars top and bottom
                      LetterboxCase{1080, 1920, {96, 0, 887, 1920}},   // 16:9 phone is wider than 9:19.5
                      LetterboxCase{1170, 2532, {0, 0, 1170, 2532}},   // 2532 * 1242 / 2688 ≈ 1169.9
                      LetterboxCase{200, 400, {7, 0, 185, 400}},       // odd bar split
                      LetterboxCase{1920, 1080, {710, 0, 499, 1080}},  // landscape desktop
                      LetterboxCase{0, 896, {0, 0, 0, 0}},             // minimised
                      LetterboxCase{414, 0, {0, 0, 0, 0}}));

// The reference sides are doubles, which allows fractional ratios and a NaN entry. The name
// becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
struct ReferenceFitCase {
    const char* name;
    int width, height;
    double referenceWidth, referenceHeight;
    engine::PixelRect expected;
};

class LetterboxReference : public ::testing::TestWithParam<ReferenceFitCase> {};

TEST_P(LetterboxReference, FitsAnyReferenceRatioByTheSameRule) {
    const ReferenceFitCase& c = GetParam();
    const engine::PixelRect r = engine::LetterboxRect(c.width, c.height, c.referenceWidth, c.referenceHeight);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// For a 621 x 1344 reference in 1000 x 600, the width is 600 * 621 / 1344 = 277 and the offset is
// 723 / 2, rounded down to 361. Zero, negative and NaN references give an empty rectangle at the
// origin.
INSTANTIATE_TEST_SUITE_P(
    References, LetterboxReference,
    ::testing::Values(ReferenceFitCase{"SquareInWide", 1000, 600, 1000, 1000, {200, 0, 600, 600}},
                      ReferenceFitCase{"LandscapeInWide", 1000, 600, 2000, 1000, {0, 50, 1000, 500}},
                      ReferenceFitCase{"OnlyTheRatioCounts", 1000, 600, 621, 1344, {361, 0, 277, 600}},
                      ReferenceFitCase{"FractionalReference", 300, 300, 1.5, 1, {0, 50, 300, 200}},
                      ReferenceFitCase{"ZeroReferenceSide", 414, 896, 0, 2688, {0, 0, 0, 0}},
                      ReferenceFitCase{"NegativeReferenceSide", 414, 896, 1242, -2688, {0, 0, 0, 0}},
                      ReferenceFitCase{"NotANumber", 414, 896, std::nan(""), 2688, {0, 0, 0, 0}},
                      ReferenceFitCase{"EmptyWindow", 0, 600, 1000, 1000, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ReferenceFitCase>& p) { return std::string(p.param.name); });

TEST(LetterboxScreen, FollowsTheScreenSize) {
    engine::Screen::SetSize(1000, 896);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(engine::LetterboxRect(), (engine::PixelRect{293, 0, 414, 896}));
    engine::Screen::SetSize(414, 896);
    EXPECT_EQ(engine::LetterboxRect(), (engine::PixelRect{0, 0, 414, 896}));
}

}  // namespace
