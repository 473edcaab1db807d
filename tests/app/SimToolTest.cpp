// The "sim" command: the report's JSON shape and table from a known result,
// the count check, and the program printing one JSON object.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SimTool.h"

namespace {

using Vantor::ThrowType;

Vantor::ThrowSimulationResult KnownResult() {
    Vantor::ThrowSimulationResult result;
    result.standard[static_cast<std::size_t>(ThrowType::Bad)].counts = {9, 1, 0, 0, 0};
    result.standard[static_cast<std::size_t>(ThrowType::Perfect)].counts = {0, 2, 0, 6, 0};
    result.big[static_cast<std::size_t>(ThrowType::VeryGood)].counts = {1, 2, 1, 0, 4};
    return result;
}

TEST(SimTool, JsonHoldsTheShareOfEveryZoneByBoardAndType) {
    const nlohmann::json report = Vantor::App::SimReportJson(KnownResult());
    ASSERT_TRUE(report.contains("throws"));
    const nlohmann::json& throws = report["throws"];
    for (const char* board : {"standard", "big"}) {
        ASSERT_TRUE(throws.contains(board)) << board;
        for (const char* type : {"Bad", "Good", "VeryGood", "Perfect"}) {
            ASSERT_TRUE(throws[board].contains(type)) << board << " " << type;
            const nlohmann::json& shares = throws[board][type];
            ASSERT_EQ(shares.size(), 5u);
            for (const char* value : {"0", "1", "2", "3", "4"}) ASSERT_TRUE(shares[value].is_number());
        }
    }
    EXPECT_DOUBLE_EQ(throws["standard"]["Bad"]["0"].get<double>(), 0.9);
    EXPECT_DOUBLE_EQ(throws["standard"]["Perfect"]["3"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(throws["big"]["VeryGood"]["4"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(throws["big"]["Good"]["0"].get<double>(), 0.0) << "no throws: shares of 0";
}

TEST(SimTool, TableHasARowPerBoardAndTypeInPercent) {
    std::ostringstream out;
    Vantor::App::SimOptions options;
    options.seed = 4;
    options.throws = 10;
    Vantor::App::PrintSimTable(out, KnownResult(), options);
    const std::string text = out.str();
    EXPECT_NE(text.find("seed 4"), std::string::npos);
    EXPECT_NE(text.find("standard  Bad          90.0    10.0     0.0     0.0     0.0     10.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("big       VeryGood     12.5    25.0    12.5     0.0    50.0     37.5"),
              std::string::npos)
        << text;
}

TEST(SimTool, RefusesACountBelowOne) {
    std::ostringstream out, err;
    Vantor::App::SimOptions options;
    options.throws = 0;
    EXPECT_EQ(Vantor::App::RunSim(options, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("--throws"), std::string::npos);
}

TEST(SimTool, ProgramPrintsOneJsonObject) {
    const std::string command = std::string(CORNHOLE_BINARY) + " sim --seed 3 --throws 2 --json 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << output;
    for (const char* board : {"standard", "big"}) {
        for (const char* type : {"Bad", "Good", "VeryGood", "Perfect"}) {
            double sum = 0.0;
            for (const auto& [value, share] : report["throws"][board][type].items())
                sum += share.get<double>();
            EXPECT_NEAR(sum, 1.0, 1e-9) << board << " " << type;
        }
    }
}

}  // namespace
