#include "app/SimTool.h"

#include <array>
#include <cstdio>
#include <string>

namespace Vantor::App {

namespace {

constexpr std::int32_t kZoneValues = 5;

nlohmann::json BoardJson(const BoardTallies& tallies) {
    nlohmann::json board = nlohmann::json::object();
    for (ThrowType type : kThrowTypes) {
        const ZoneTally& tally = tallies[static_cast<std::size_t>(type)];
        nlohmann::json shares = nlohmann::json::object();
        for (std::int32_t value = 0; value < kZoneValues; ++value)
            shares[std::to_string(value)] = tally.share(value);
        board[std::string(ThrowTypeName(type))] = shares;
    }
    return board;
}

void PrintBoard(std::ostream& out, const char* name, const BoardTallies& tallies) {
    for (ThrowType type : kThrowTypes) {
        const ZoneTally& tally = tallies[static_cast<std::size_t>(type)];
        std::array<char, 160> line{};
        std::snprintf(line.data(), line.size(), "%-9s %-9s %7.1f %7.1f %7.1f %7.1f %7.1f %8.1f\n", name,
                      std::string(ThrowTypeName(type)).c_str(), 100.0 * tally.share(0),
                      100.0 * tally.share(1), 100.0 * tally.share(2), 100.0 * tally.share(3),
                      100.0 * tally.share(4), 100.0 * tally.scoringShare());
        out << line.data();
    }
}

}  // namespace

nlohmann::json SimReportJson(const ThrowSimulationResult& result) {
    nlohmann::json throws = nlohmann::json::object();
    throws["standard"] = BoardJson(result.standard);
    throws["big"] = BoardJson(result.big);
    return nlohmann::json{{"throws", throws}};
}

void PrintSimTable(std::ostream& out, const ThrowSimulationResult& result, const SimOptions& options) {
    out << "Opponent throws: " << options.throws << " per board and type, seed " << options.seed << "\n";
    out << "Share of final zone values, in percent (3 = the hole, 4 = the zero-point zone)\n";
    out << "board     type            0       1       2       3       4   scored\n";
    PrintBoard(out, "standard", result.standard);
    PrintBoard(out, "big", result.big);
}

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (options.throws < 1) {
        err << "sim: --throws must be at least 1\n";
        return 2;
    }
    ThrowSimulationOptions simulation;
    simulation.seed = options.seed;
    simulation.throwsPerType = options.throws;
    const ThrowSimulationResult result = SimulateAllOpponentThrows(simulation);
    if (options.json)
        out << SimReportJson(result).dump() << "\n";
    else
        PrintSimTable(out, result, options);
    return 0;
}

}  // namespace Vantor::App
