// The balance of the opponent's throws, measured by throwing real bags at the
// real level world on a fixed seed: each throw type ends where its name says
// on both board variants.
#include <gtest/gtest.h>

#include <string>

#include "match/ThrowSimulation.h"

namespace {

using Vantor::ThrowType;
using Vantor::ZoneTally;

TEST(ZoneTally, SharesOfTheCounts) {
    ZoneTally tally;
    EXPECT_EQ(tally.share(0), 0.0) << "no throws: no shares";
    tally.counts = {2, 3, 1, 4, 0};
    EXPECT_EQ(tally.throws(), 10);
    EXPECT_DOUBLE_EQ(tally.share(3), 0.4);
    EXPECT_DOUBLE_EQ(tally.scoringShare(), 0.8);
    EXPECT_EQ(tally.share(5), 0.0);
    tally.counts = {0, 0, 0, 0, 5};  // the zero-point zone does not score
    EXPECT_EQ(tally.scoringShare(), 0.0);
}

// Straight throws far short and far long land on the lawn on both boards; one
// down the middle at the board's length scores.
TEST(ThrowSimulation, FixedThrowsEndInTheirZones) {
    for (std::int32_t board : {0, 1}) {
        SCOPED_TRACE(board);
        const std::vector<std::int32_t> values = Vantor::SimulateFixedThrows(
            board, {{0.0f, 300.0f}, {0.0f, 800.0f}, {0.0f, 470.0f + 40.0f * static_cast<float>(board)}});
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], 0);
        EXPECT_EQ(values[1], 0);
        EXPECT_GE(values[2], 1);
        EXPECT_LE(values[2], 3);
    }
}

TEST(ThrowSimulation, TheSameSeedGivesTheSameTally) {
    const ZoneTally a = Vantor::SimulateOpponentThrows(0, ThrowType::VeryGood, 12, 99, 4);
    const ZoneTally b = Vantor::SimulateOpponentThrows(0, ThrowType::VeryGood, 12, 99, 4);
    EXPECT_EQ(a.throws(), 12);
    EXPECT_EQ(a.counts, b.counts);
}

// The bars of the opponent's throws. The full tool measures 1,000 throws per
// type; a smaller count here, whose measured shares on this seed clear each
// bar by several points.
TEST(ThrowSimulation, EachTypeMeetsItsBarOnBothBoards) {
    Vantor::ThrowSimulationOptions options;
    options.seed = 2024;
    options.throwsPerType = 80;
    const Vantor::ThrowSimulationResult result = Vantor::SimulateAllOpponentThrows(options);
    for (const auto& [name, tallies] :
         {std::pair{"standard", result.standard}, std::pair{"big", result.big}}) {
        SCOPED_TRACE(name);
        const auto& bad = tallies[static_cast<std::size_t>(ThrowType::Bad)];
        const auto& good = tallies[static_cast<std::size_t>(ThrowType::Good)];
        const auto& veryGood = tallies[static_cast<std::size_t>(ThrowType::VeryGood)];
        const auto& perfect = tallies[static_cast<std::size_t>(ThrowType::Perfect)];
        for (const ZoneTally* t : {&bad, &good, &veryGood, &perfect}) EXPECT_EQ(t->throws(), 80);
        EXPECT_GE(perfect.share(3), 0.50);
        EXPECT_GE(perfect.scoringShare(), 0.95);
        EXPECT_GE(veryGood.scoringShare(), 0.85);
        EXPECT_GE(good.scoringShare(), 0.75);
        EXPECT_GE(bad.share(0), 0.70);
        // The better types score more often than the worse ones.
        EXPECT_GT(good.scoringShare(), bad.scoringShare());
        EXPECT_GT(perfect.share(3), good.share(3));
    }
}

}  // namespace
