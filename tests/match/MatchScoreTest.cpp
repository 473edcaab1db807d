/*
 * Checks the score keeping of a match on its own, without a game or a scene. A table of cases
 * feeds reports of side, bag and value into a fresh score, then compares the points of each bag,
 * both totals, the lead and the winner. Side 0 is the player and side 1 the opponent. A separate
 * test covers reports outside the match and the reset between attempts. Reset comes first in both,
 * since it sets how many bags each side has.
 */
#include "match/MatchScore.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Vantor::MatchScore;

struct Report {
    std::int32_t side, bag, value;
};

// The expected points are listed by bag index, with 0 for a bag that never reported.
struct ScoreCase {
    const char* name;
    std::vector<Report> reports;  // in the order the bags report them
    std::vector<std::int32_t> playerPoints, opponentPoints;
    bool playerWins;
};

class MatchScoreCases : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(MatchScoreCases, TotalsAreTheCurrentPointsOfEachBag) {
    MatchScore score;
    score.Reset(4);
    for (const Report& r : GetParam().reports) EXPECT_TRUE(score.Record(r.side, r.bag, r.value));
    EXPECT_EQ(score.Points(0), GetParam().playerPoints);
    EXPECT_EQ(score.Points(1), GetParam().opponentPoints);
    std::int32_t player = 0, opponent = 0;
    // The expected totals are summed from the lists of points, so a case cannot contradict itself.
    for (std::int32_t p : GetParam().playerPoints) player += p;
    for (std::int32_t p : GetParam().opponentPoints) opponent += p;
    EXPECT_EQ(score.Total(0), player);
    EXPECT_EQ(score.Total(1), opponent);
    EXPECT_EQ(score.Lead(), player - opponent);
    EXPECT_EQ(score.PlayerWins(), GetParam().playerWins);
}

// A bag's latest report replaces its earlier one: values 1 and then 3 for the same bag total 3,
// not 4. A report of 4 counts as 0 points.
INSTANTIATE_TEST_SUITE_P(
    Matches, MatchScoreCases,
    ::testing::Values(
        ScoreCase{"NothingScoredIsATieForThePlayer", {}, {0, 0, 0, 0}, {0, 0, 0, 0}, true},
        ScoreCase{"BoardBandAndHoleCountTheirValue",
                  {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 0}},
                  {1, 3, 0, 0},
                  {2, 0, 0, 0},
                  true},
        ScoreCase{"TheZeroPointZoneCountsNothing", {{0, 0, 4}, {1, 0, 1}}, {0, 0, 0, 0}, {1, 0, 0, 0}, false},
        ScoreCase{"AKnockedBagCountsOnceAtItsNewValue",
                  {{0, 0, 1}, {1, 0, 1}, {0, 0, 3}},
                  {3, 0, 0, 0},
                  {1, 0, 0, 0},
                  true},
        ScoreCase{"ABagKnockedOffTheBoardLosesItsPoints",
                  {{1, 0, 3}, {0, 0, 1}, {1, 0, 0}},
                  {1, 0, 0, 0},
                  {0, 0, 0, 0},
                  true},
        ScoreCase{"ATieGoesToThePlayer",
                  {{0, 0, 3}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}},
                  {3, 0, 0, 0},
                  {1, 1, 1, 0},
                  true},
        ScoreCase{"AStrictlyHigherOpponentWins",
                  {{0, 0, 3}, {1, 0, 3}, {1, 1, 1}},
                  {3, 0, 0, 0},
                  {3, 1, 0, 0},
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MatchScore, RefusesReportsOutsideTheMatchAndResetsForANewAttempt) {
    MatchScore score;
    score.Reset(3);
    // Each report breaks one bound of a match with three bags: side below 0 or above 1, bag below
    // 0 or above 2.
    for (const Report& outside : {Report{-1, 0, 3}, Report{2, 0, 3}, Report{0, -1, 3}, Report{0, 3, 3}})
        EXPECT_FALSE(score.Record(outside.side, outside.bag, outside.value))
            << outside.side << "/" << outside.bag;
    EXPECT_EQ(score.Total(0), 0);
    // Reading a side that does not exist gives 0 or an empty list.
    EXPECT_EQ(score.Total(5), 0);
    EXPECT_TRUE(score.Points(-1).empty());

    EXPECT_TRUE(score.Record(0, 2, 3));
    EXPECT_TRUE(score.IsScored(0, 2));
    EXPECT_EQ(score.Value(0, 2), 3);
    score.Reset(3);
    EXPECT_FALSE(score.IsScored(0, 2));
    EXPECT_EQ(score.Total(0), 0);
    EXPECT_EQ(score.Points(0), (std::vector<std::int32_t>{0, 0, 0}));
}

}  // namespace
