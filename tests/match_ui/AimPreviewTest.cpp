// What a swipe would do, read before the finger lifts: the preview agrees with
// the swipe rules (same verdict, same throw direction), its power and aim
// follow the forward and sideways lengths, and each rejection reason has its hint.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "match/PlayerCornbagScript.h"
#include "match_ui/AimFeedback.h"

namespace {

using Vantor::PlayerCornbagScript;
using Verdict = PlayerCornbagScript::SwipeVerdict;
using Vantor::Scene::MainScene::UI::AimFeedback;

constexpr glm::vec2 kPhone{414.0f, 896.0f};  // a third of the reference screen
constexpr glm::vec2 kTablet{1536.0f, 2048.0f};
constexpr glm::vec2 kFrom{200.0f, 60.0f};

struct PreviewCase {
    const char* name;
    std::int32_t control;
    glm::vec2 screen;
    glm::vec2 by;  // window pixels from kFrom
    float duration;
    Verdict verdict;
    float power;  // expected, ±0.01
    float aim;
};

class SwipePreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(SwipePreview, AgreesWithTheSwipeRules) {
    const PreviewCase& c = GetParam();
    const glm::vec2 to = kFrom + c.by;
    const auto preview = PlayerCornbagScript::PreviewSwipe(kFrom, to, c.duration, c.control, c.screen);
    const std::optional<glm::vec2> thrown =
        PlayerCornbagScript::EvaluateSwipe(kFrom, to, c.duration, c.control, c.screen);
    EXPECT_EQ(preview.verdict, c.verdict);
    EXPECT_EQ(thrown.has_value(), preview.verdict == Verdict::Throw);
    if (thrown) {
        EXPECT_EQ(preview.direction, *thrown) << "a throw previews exactly the direction thrown";
    }
    EXPECT_NEAR(preview.power, c.power, 0.01f);
    EXPECT_NEAR(preview.aim, c.aim, 0.01f);
}

// Classic on the phone: window pixels × 3 are reference pixels, × 0.8 the
// scaled lengths; forward counts up to 800 (power 1), sideways up to ±400.
// The tablet is letterboxed on its height: 2688 ÷ 2048 reference pixels per
// window pixel. Swipe control: fractions of the screen, × 0.6.
constexpr float kBest = 640.0f / 3.0f;  // window pixels on the phone
constexpr float kBestPower = 512.0f / 800.0f;
constexpr float kControlUnit = 0.6f / 896.0f / (800.0f / 2688.0f);  // power per window pixel
// clang-format off
const PreviewCase kCases[] = {
    {"BestStraight",        0, kPhone,  {0.0f, kBest},          0.2f,  Verdict::Throw,     kBestPower, 0.0f},
    {"ShortestThrowIsRaisedToTheFloor",
                            0, kPhone,  {0.0f, 320.0f / 3.0f},  0.2f,  Verdict::Throw,     350.0f / 800.0f, 0.0f},
    {"LongestIsCapped",     0, kPhone,  {0.0f, 600.0f},         0.3f,  Verdict::Throw,     1.0f, 0.0f},
    {"RightHalfway",        0, kPhone,  {250.0f / 3.0f, kBest}, 0.2f,  Verdict::Throw,     kBestPower, 0.5f},
    {"FarLeftIsCapped",     0, kPhone,  {-400.0f, kBest},       0.2f,  Verdict::Throw,     kBestPower, -1.0f},
    {"TooShortShowsItsShortfall",
                            0, kPhone,  {0.0f, 100.0f},         0.2f,  Verdict::TooShort,  240.0f / 800.0f, 0.0f},
    {"TooSlow",             0, kPhone,  {0.0f, kBest},          1.6f,  Verdict::TooSlow,   kBestPower, 0.0f},
    {"SlowestAllowed",      0, kPhone,  {0.0f, kBest},          1.5f,  Verdict::Throw,     kBestPower, 0.0f},
    {"ShortBeatsSlow",      0, kPhone,  {0.0f, 30.0f},          3.0f,  Verdict::TooShort,  72.0f / 800.0f, 0.0f},
    {"Downward",            0, kPhone,  {0.0f, -200.0f},        0.2f,  Verdict::NotUpward, 0.0f, 0.0f},
    {"Flat",                0, kPhone,  {150.0f, 0.0f},         0.2f,  Verdict::NotUpward, 0.0f, 0.0f},
    {"Tap",                 0, kPhone,  {0.0f, 0.0f},           0.05f, Verdict::NotUpward, 0.0f, 0.0f},
    {"TabletBest",          0, kTablet, {0.0f, 640.0f * 2048.0f / 2688.0f},
                                                                0.2f,  Verdict::Throw,     kBestPower, 0.0f},
    {"SwipeControlBest",    1, kPhone,  {0.0f, 272.0f},         0.2f,  Verdict::Throw,     272.0f * kControlUnit, 0.0f},
    {"SwipeControlTooShort",1, kPhone,  {0.0f, 130.0f},         0.2f,  Verdict::TooShort,  130.0f * kControlUnit, 0.0f},
    {"SwipeControlTooSlow", 1, kPhone,  {0.0f, 272.0f},         2.0f,  Verdict::TooSlow,   272.0f * kControlUnit, 0.0f},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Swipes, SwipePreview, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Growing a swipe never lowers its power: the arc only lengthens as the finger goes up.
TEST(SwipePreviewGrowth, PowerRisesWithTheForwardLength) {
    float last = -1.0f;
    for (float dy = 1.0f; dy <= 400.0f; dy += 7.0f) {
        const auto preview =
            PlayerCornbagScript::PreviewSwipe(kFrom, kFrom + glm::vec2(0.0f, dy), 0.3f, 0, kPhone);
        EXPECT_GE(preview.power, last) << dy;
        last = preview.power;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST(SwipeRejectHint, EachReasonHasItsText) {
    struct Case {
        Verdict verdict;
        const char* text;
    };
    const Case cases[] = {
        {Verdict::TooShort, "Swipe longer"},
        {Verdict::TooSlow, "Faster"},
        {Verdict::NotUpward, "Swipe up"},
        {Verdict::Throw, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AimFeedback::HintFor(c.verdict), c.text);
}

}  // namespace
