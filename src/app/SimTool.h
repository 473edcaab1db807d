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
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayMatch.h"
#include "match/ThrowSimulation.h"

namespace Vantor::App {

struct SimOptions {
    std::uint64_t seed = 1;
    std::int32_t throws = 1000;  // per board variant and throw type, and per player swipe length
    std::int32_t matches = 80;   // whole matches per difficulty
    bool json = false;           // one JSON object instead of the readable table
    // Worker processes (0: one per core the process may use; 1: everything in
    // this process). The report is the same whatever the number.
    std::int32_t jobs = 0;
    // The program the workers run (`sim --worker` with the same counts).
    std::filesystem::path executable = "/proc/self/exe";
    // Fault injection for the tests: a worker handed this unit kills itself.
    std::optional<std::size_t> killUnit;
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

nlohmann::ordered_json SimReportJson(const SimReport& report);
// The same numbers as readable tables, in percent.
void PrintSimTable(std::ostream& out, const SimReport& report, const SimOptions& options);

// The work of a report as a fixed list of independent units, in this order:
// the opponent's throws by board, type and part, the player's swipes by
// length and part, then the matches by difficulty and part. Each unit's seed
// comes from the options' seed and the unit's part alone (part 0 uses the seed
// itself; every board, type and length shares the seeds of its parts, and
// match j keeps its own seed, as in one long run), so what a unit yields never
// depends on where or when it runs. Throws and swipes come in parts of
// kSimThrowsPerUnit, matches in parts of kSimMatchesPerUnit; each swipe or
// match part plays in a fresh headless game session.
constexpr std::int32_t kSimThrowsPerUnit = 125;
constexpr std::int32_t kSimMatchesPerUnit = 10;

struct SimUnit {
    enum class Kind { OpponentThrows, PlayerSwipes, Matches };
    Kind kind = Kind::OpponentThrows;
    std::int32_t board = 0;             // OpponentThrows: cohortBoardSize
    ThrowType type = ThrowType::Bad;    // OpponentThrows
    std::int32_t length = 0;            // PlayerSwipes: 0 the shortest, 1 the best, 2 the longest
    std::int32_t difficulty = 0;        // Matches
    std::int32_t first = 0, count = 0;  // the part: throws, swipes or match numbers [first, first + count)
    std::uint64_t seed = 0;
};

// What one unit yields: the zone tally (throws and swipes), or the matches'
// wins, summed final totals and unfinished count. `error` is empty when the
// unit could be played.
struct SimUnitResult {
    ZoneTally tally;
    std::int32_t won = 0, playerTotal = 0, opponentTotal = 0, unfinished = 0;
    std::string error;
};

std::vector<SimUnit> SimUnits(const SimOptions& options);
// "opponent throws, big board, Good, throws 126-250" and the like.
std::string DescribeSimUnit(const SimUnit& unit);
// Plays one unit; must be called with no Runtime current.
SimUnitResult RunSimUnit(const SimUnit& unit);
// One line of JSON, and back (nullopt when the text is not such a line).
std::string SimUnitResultText(const SimUnitResult& result);
std::optional<SimUnitResult> ParseSimUnitResult(const std::string& text);
// Sums the units' results (in the list's order) into the report.
SimReport MergeSimUnits(const SimOptions& options, const std::vector<SimUnit>& units,
                        const std::vector<SimUnitResult>& results);

// Runs the simulation and prints the report. With jobs other than 1 the units
// run in worker processes of `executable`, handed out longest first; the
// results are merged in the list's order either way. Exit codes: 0 printed,
// 1 the game could not be run headless, a match never ended, or a worker
// failed or died (the message names the unit; nothing goes to `out`), 2 a
// count below 1 (the reason goes to `err`).
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

// The worker's side (`sim --worker`): the units of `options` are handed out on
// standard input and answered on file descriptor 3 (app/SimWorkers.h).
int RunSimWorker(const SimOptions& options);

}  // namespace Vantor::App
