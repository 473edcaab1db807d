#pragma once
// The "sim" command of the program: a balance report measured by throwing real
// bags headless (match/ThrowSimulation.h) on a fixed seed.
//
// JSON form: one object whose "throws" member holds, for each board variant
// ("standard", "big") and each opponent throw type ("Bad", "Good", "VeryGood",
// "Perfect"), the share from 0 to 1 of the throws that ended with each zone
// value "0".."4". Other members of the report (the player's swipes, win rates
// by difficulty) sit beside "throws".
#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

#include "match/ThrowSimulation.h"

namespace Vantor::App {

struct SimOptions {
    std::uint64_t seed = 1;
    std::int32_t throws = 1000;  // per board variant and throw type
    bool json = false;           // one JSON object instead of the readable table
};

// {"throws": {"standard": {"Bad": {"0": share, …, "4": share}, …}, "big": {…}}}
nlohmann::json SimReportJson(const ThrowSimulationResult& result);
// The same numbers as a readable table: one row per board and type, the share
// of each zone value and of the throws that scored, in percent.
void PrintSimTable(std::ostream& out, const ThrowSimulationResult& result, const SimOptions& options);

// Runs the simulation and prints the report. Exit codes: 0 printed, 2 a count
// below 1 (the reason goes to `err`).
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
