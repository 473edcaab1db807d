// The win popup's gauge through a block of five levels and its collect count-down.
#include <gtest/gtest.h>

#include <vector>

#include "screens/WinPopup.h"

namespace {

using Vantor::Scene::MainScene::UI::WinPopup;

// Checks the popup's two calculations directly, with no scene or popup object, from tables of
// inputs and expected results. The gauge depends on the level's place in its block of five: level
// 8 is 8 % 5 = 3, so it fills from 75 to 100 percent, while 4, 9 and 14 show none.
TEST(WinPopupGauge, FillsOneQuarterPerWonLevelOfABlock) {
    struct Case {
        std::int32_t levelIndex;
        bool tournament;
        bool shown;
        float from, to;
        std::int32_t fromPercent, toPercent;
    };
    const std::vector<Case> cases = {
        {0, false, true, 0.0f, 0.25f, 0, 25},
        {1, false, true, 0.25f, 0.5f, 25, 50},
        {2, false, true, 0.5f, 0.75f, 50, 75},
        {3, false, true, 0.75f, 1.0f, 75, 100},
        {4, false, false, 0, 0, 0, 0},
        {5, false, true, 0.0f, 0.25f, 0, 25},
        {8, false, true, 0.75f, 1.0f, 75, 100},
        {9, false, false, 0, 0, 0, 0},
        {13, false, true, 0.75f, 1.0f, 75, 100},
        {14, false, false, 0, 0, 0, 0},
        {2, true, false, 0, 0, 0, 0},
        {-1, false, false, 0, 0, 0, 0},  // a level from a template
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelIndex << (c.tournament ? " tournament" : ""));
        const WinPopup::GaugeSteps steps = WinPopup::GaugeFor(c.levelIndex, c.tournament);
        EXPECT_EQ(steps.shown, c.shown);
        // A hidden gauge is judged by its flag alone; the zeros in those rows are just filler.
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(steps.fromRatio, c.from);
        EXPECT_FLOAT_EQ(steps.toRatio, c.to);
        EXPECT_EQ(steps.fromPercent, c.fromPercent);
        EXPECT_EQ(steps.toPercent, c.toPercent);
    }
}

TEST(WinPopupCollect, CountDownLabelRoundsHalvesToEvenAndStopsAtZero) {
    struct Case {
        float remaining, amount;
        std::int64_t label;
    };
    // The label is remaining times amount, rounded: 0.5 x 5 = 2.5 goes down to 2, but 0.5 x 7 =
    // 3.5 goes up to 4. A remaining share of -0.02, just past the end, would give -3 and has to
    // show 0.
    const std::vector<Case> cases = {
        {1.0f, 150.0f, 150}, {0.5f, 150.0f, 75}, {0.5f, 5.0f, 2},     {0.5f, 7.0f, 4},
        {0.1f, 3.0f, 0},     {0.0f, 150.0f, 0},  {-0.02f, 150.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " x " << c.amount);
        EXPECT_EQ(WinPopup::CountDownLabel(c.remaining, c.amount), c.label);
    }
}

}  // namespace
