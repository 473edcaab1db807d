#pragma once
// The "sim" command of the program: a balance report measured by playing the
// real game headless on a fixed seed.
//
// JSON form: one object with three members, in this order (members keep the
// order written: boards, types, zone values and difficulties as listed).
//   "throws":  for each board variant ("standard", "big") and each opponent
//              throw type ("Bad", "Good", "VeryGood", "Perfect"), the share
//              from 0 to 1 of the throws that ended with each zone value "0".."4"
//              (match/ThrowSimulation.h);
//   "player":  the same shares for straight classic swipes of the player on
//              the standard board, thrown through the input path with a small
//              human jitter, at the shortest forward length the game throws
//              ("350"), the best length ("best") and the longest ("800");
//   "winRate": for each difficulty ("VeryEasy" … "God"), the share of whole
//              classic matches won by the mid-skill scripted swiper
//              (app/AutoplayMatch.h).
#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/AutoplayMatch.h"
#include "match/ThrowSimulation.h"

namespace Vantor::App {

struct SimOptions {
    std::uint64_t seed = 1;
    std::int32_t throws = 1000;  // per board variant and throw type, and per player swipe length
    std::int32_t matches = 80;   // whole matches per difficulty
    bool json = false;           // one JSON object instead of the readable table
};

// The player's straight swipes, by forward length.
struct PlayerSwipeResult {
    float bestForward = ScriptedSwiper::kBestForward;
    ZoneTally shortest;  // 350
    ZoneTally best;
    ZoneTally longest;  // 800
};

struct SimReport {
    ThrowSimulationResult throws;
    PlayerSwipeResult player;
    WinRates winRate;
};

// The player's swipes of the report: `swipes` per length with the human jitter.
PlayerSwipeResult SimulatePlayerSide(std::int32_t swipes, std::uint64_t seed);

nlohmann::ordered_json SimReportJson(const SimReport& report);
// The same numbers as readable tables, in percent.
void PrintSimTable(std::ostream& out, const SimReport& report, const SimOptions& options);

// Runs the simulation and prints the report. Exit codes: 0 printed, 1 the
// game could not be run headless or a match never ended, 2 a count below 1
// (the reason goes to `err`).
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
