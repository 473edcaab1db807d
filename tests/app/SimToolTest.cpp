// The "sim" command: the report's JSON shape and tables from a known result,
// the count checks, and the program printing one JSON object.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SimTool.h"
#include "support/RunProgram.h"

namespace {

using Vantor::ThrowType;

// Filled in by hand so that every expected share can be worked out without running a simulation.
// counts[i] is the number of throws worth i, so {9, 1, 0, 0, 0} gives 0.9 for "0". Entries not set
// here have no throws and serve as the empty case.
Vantor::App::SimReport KnownReport() {
    Vantor::App::SimReport report;
    auto& standard = report.throws.standard;
    standard[static_cast<std::size_t>(ThrowType::Bad)].counts = {9, 1, 0, 0, 0};
    standard[static_cast<std::size_t>(ThrowType::Perfect)].counts = {0, 2, 0, 6, 0};
    report.throws.big[static_cast<std::size_t>(ThrowType::VeryGood)].counts = {1, 2, 1, 0, 4};
    report.player.bestForward = 512.0f;
    report.player.shortest.counts = {10, 0, 0, 0, 0};
    report.player.best.counts = {1, 3, 0, 6, 0};
    report.player.longest.counts = {8, 2, 0, 0, 0};
    // The rates fall by an eighth per difficulty, from 1.0 for the first to 0.125 for the eighth.
    // Eighths are exact in binary, so they compare without rounding trouble.
    report.winRate.matchesPerDifficulty = 4;
    for (std::size_t d = 0; d < Vantor::App::kDifficulties; ++d)
        report.winRate.rate[d] = 1.0 - 0.125 * static_cast<double>(d);
    return report;
}

TEST(SimTool, JsonHoldsTheSharesOfEveryPartAndTheWinRates) {
    // ordered_json keeps keys in the order they were inserted, which is what lets the test check
    // that "throws" comes first; plain json would sort "player" ahead of it.
    const nlohmann::ordered_json report = Vantor::App::SimReportJson(KnownReport());
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report.begin().key(), "throws");
    const auto& throws = report.at("throws");
    for (const char* board : {"standard", "big"}) {
        ASSERT_TRUE(throws.contains(board)) << board;
        for (const char* type : {"Bad", "Good", "VeryGood", "Perfect"}) {
            ASSERT_TRUE(throws[board].contains(type)) << board << " " << type;
            const auto& shares = throws[board][type];
            ASSERT_EQ(shares.size(), 5u);
            // All five values must be present as numbers, including those no throw reached.
            for (const char* value : {"0", "1", "2", "3", "4"}) ASSERT_TRUE(shares[value].is_number());
        }
    }
    EXPECT_DOUBLE_EQ(throws["standard"]["Bad"]["0"].get<double>(), 0.9);
    EXPECT_DOUBLE_EQ(throws["standard"]["Perfect"]["3"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(throws["big"]["VeryGood"]["4"].get<double>(), 0.5);
    // No throws were recorded for this type, so a plain division would be 0/0; the share must be 0
    // instead.
    EXPECT_DOUBLE_EQ(throws["big"]["Good"]["0"].get<double>(), 0.0) << "no throws: shares of 0";

    const auto& player = report.at("player");
    ASSERT_EQ(player.size(), 3u);
    // The keys "350", "best" and "800" hold the shortest, best and longest tallies: 10 of 10, 6 of
    // 10 and 2 of 10 throws in the values checked.
    EXPECT_DOUBLE_EQ(player.at("350").at("0").get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(player.at("best").at("3").get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(player.at("800").at("1").get<double>(), 0.2);

    // Binding to plain json makes a converted copy, which the const reference keeps alive to the
    // end of the test. The rates are looked up by name, so losing the order doesn't matter.
    const nlohmann::json& winRate = report.at("winRate");
    const char* names[] = {"VeryEasy", "Easy", "Normal", "Hard", "VeryHard", "Pro", "Champion", "God"};
    ASSERT_EQ(winRate.size(), 8u);
    for (std::size_t d = 0; d < 8; ++d)
        EXPECT_DOUBLE_EQ(winRate.at(names[d]).get<double>(), 1.0 - 0.125 * static_cast<double>(d))
            << names[d];
}

TEST(SimTool, TablesHaveARowPerBoardTypeLengthAndDifficultyInPercent) {
    std::ostringstream out;
    Vantor::App::SimOptions options;
    options.seed = 4;
    options.throws = 10;
    Vantor::App::PrintSimTable(out, KnownReport(), options);
    const std::string text = out.str();
    // Rows are searched for as exact text, so changing a column width breaks this test. The last
    // column adds the shares of values 1 to 3 and leaves out 4: for "big VeryGood", 25.0 + 12.5 +
    // 0.0 = 37.5, although half the throws were worth 4.
    for (const char* row :
         {"standard  Bad          90.0    10.0     0.0     0.0     0.0     10.0",
          "big       VeryGood     12.5    25.0    12.5     0.0    50.0     37.5",
          "best      512          10.0    30.0     0.0    60.0     0.0     90.0",
          "800       800          80.0    20.0     0.0     0.0     0.0     20.0", "VeryEasy       100.0",
          "God             12.5", "seed 4", "4 classic matches per difficulty"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

TEST(SimTool, RefusesCountsBelowOne) {
    struct Case {
        std::int32_t throws, matches;
        const char* flag;
    };
    // One count is 0 and the other 1 in each case, so the message must name the flag that is
    // really at fault.
    for (const Case& c : {Case{0, 1, "--throws"}, Case{1, 0, "--matches"}}) {
        std::ostringstream out, err;
        Vantor::App::SimOptions options;
        options.throws = c.throws;
        options.matches = c.matches;
        EXPECT_EQ(Vantor::App::RunSim(options, out, err), 2) << c.flag;
        EXPECT_TRUE(out.str().empty());
        EXPECT_NE(err.str().find(c.flag), std::string::npos) << err.str();
    }
}

TEST(SimTool, ProgramPrintsOneJsonObject) {
    const testsupport::ProgramResult run =
        testsupport::RunCornhole("sim --seed 3 --throws 2 --matches 1 --json");
    ASSERT_NE(run.exitCode, -1);
    EXPECT_EQ(run.exitCode, 0);
    const std::string& output = run.output;
    // With exceptions turned off, bad JSON gives a discarded value, and the test can then show the
    // output. Extra text after the object also counts as a parse error.
    const nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << output;
    // The shares are rounded doubles, so their sum is compared with a small tolerance. With two
    // throws per group no tally is empty; an empty one would sum to 0.
    auto sumsToOne = [](const nlohmann::json& shares) {
        double sum = 0.0;
        for (const auto& [value, share] : shares.items()) sum += share.get<double>();
        return std::abs(sum - 1.0) < 1e-9;
    };
    for (const char* board : {"standard", "big"})
        for (const char* type : {"Bad", "Good", "VeryGood", "Perfect"})
            EXPECT_TRUE(sumsToOne(report["throws"][board][type])) << board << " " << type;
    for (const char* length : {"350", "best", "800"})
        EXPECT_TRUE(sumsToOne(report["player"][length])) << length;
    ASSERT_EQ(report["winRate"].size(), 8u);
    for (const auto& [name, rate] : report["winRate"].items()) {
        // One match per difficulty: each rate is a whole win or loss.
        const double r = rate.get<double>();
        EXPECT_TRUE(r == 0.0 || r == 1.0) << name << " " << r;
    }
}

}  // namespace
