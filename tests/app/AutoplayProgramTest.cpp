// The program's --autoplay option on the real screens, headless: one line per
// match and the summary line last; a run cut short fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestFolders.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Points both data and configuration at the scratch folder, so a run neither reads nor changes
// saves kept elsewhere.
ProgramRun Cornhole(const std::string& arguments, const testsupport::ScratchFolder& folder) {
    const testsupport::ProgramResult result = testsupport::RunCornhole(
        arguments + " --data-dir " + folder.path().string() + " --config-dir " + folder.path().string());
    return {result.exitCode, result.lines()};
}

TEST(AutoplayProgram, PlaysAMatchAndEndsWithTheSummary) {
    testsupport::ScratchFolder folder;
    const ProgramRun run = Cornhole("--headless --autoplay 1 --seed 3", folder);
    EXPECT_EQ(run.exitCode, 0);
    // Two lines at least, so that the first and the last are different ones: the match and the
    // summary.
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines.front().rfind("match 1: level 0 \"", 0), 0u) << run.lines.front();
    // With exceptions turned off, bad JSON comes back as a discarded value and the next check can
    // print the offending line.
    const nlohmann::json summary = nlohmann::json::parse(run.lines.back(), nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << run.lines.back();
    EXPECT_EQ(summary.at("matches"), 1);
    // The single match must be counted under exactly one outcome, whichever the seed leads to.
    EXPECT_EQ(summary.at("won").get<int>() + summary.at("lost").get<int>() + summary.at("bonus").get<int>(),
              1);
    // The coins printed for the match are the summary's.
    EXPECT_NE(
        run.lines.front().find("coins " + std::to_string(summary.at("softCurrency").get<std::uint64_t>())),
        std::string::npos)
        << run.lines.front();
}

TEST(AutoplayProgram, ARunCutShortFails) {
    testsupport::ScratchFolder folder;
    // Sixty frames are too few to finish even the first of the two matches.
    const ProgramRun run = Cornhole("--headless --autoplay 2 --frames 60 --seed 3", folder);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    // The summary still comes last, and its count shows that no match was completed.
    EXPECT_EQ(run.lines.back().rfind("{\"matches\": 0, ", 0), 0u) << run.lines.back();
}

}  // namespace
