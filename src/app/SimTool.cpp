/*
 * Measures throws, swipes and win rates by playing many simulated ones, and reports them as a
 * table or JSON. SimUnits cuts the work into small units, each with its own seed; RunSimUnit plays
 * one, and MergeSimUnits adds the results up. RunSim does this in its own process for one job, or
 * hands unit numbers to worker processes that run RunSimWorker and answer with a line of JSON.
 * Since each side builds the same list from the same options, a number is enough to name a unit,
 * and results are stored by number whatever order they arrive in.
 */
#include "app/SimTool.h"

#include <array>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "app/AutoplaySession.h"
#include "app/GameRunner.h"
#include "app/SimWorkers.h"
#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Vantor::App {

namespace {

// Zone values run from 0 to 4. The same number sizes the counts array read back in
// ParseSimUnitResult, and PrintRow writes out one column for each, so all of these change
// together.
constexpr std::int32_t kZoneValues = 5;
// The two outer swipe lengths. Their labels "350" and "800" are written out by hand in
// kLengthNames, the JSON keys and the table, so a new value has to be carried there.
constexpr float kShortestForward = 350.0f;
constexpr float kLongestForward = 800.0f;

// The keys are the zone values as text, "0" to "4". An ordered object keeps them in the order of
// insertion.
nlohmann::ordered_json SharesJson(const ZoneTally& tally) {
    nlohmann::ordered_json shares = nlohmann::ordered_json::object();
    for (std::int32_t value = 0; value < kZoneValues; ++value)
        shares[std::to_string(value)] = tally.share(value);
    return shares;
}

nlohmann::ordered_json BoardJson(const BoardTallies& tallies) {
    nlohmann::ordered_json board = nlohmann::ordered_json::object();
    for (ThrowType type : kThrowTypes)
        board[std::string(ThrowTypeName(type))] = SharesJson(tallies[static_cast<std::size_t>(type)]);
    return board;
}

// The column widths match the heading lines in PrintSimTable, so both have to change together.
// Shares are fractions and are shown as percent: 0.253 becomes 25.3. With labels of at most 9
// characters a row takes 69 characters, well inside the buffer; a longer one would be cut off by
// snprintf, not overrun it.
void PrintRow(std::ostream& out, const char* first, const std::string& second, const ZoneTally& tally) {
    std::array<char, 160> line{};
    std::snprintf(line.data(), line.size(), "%-9s %-9s %7.1f %7.1f %7.1f %7.1f %7.1f %8.1f\n", first,
                  second.c_str(), 100.0 * tally.share(0), 100.0 * tally.share(1), 100.0 * tally.share(2),
                  100.0 * tally.share(3), 100.0 * tally.share(4), 100.0 * tally.scoringShare());
    out << line.data();
}

void PrintBoard(std::ostream& out, const char* name, const BoardTallies& tallies) {
    for (ThrowType type : kThrowTypes)
        PrintRow(out, name, std::string(ThrowTypeName(type)), tallies[static_cast<std::size_t>(type)]);
}

std::string LengthLabel(float forward) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(forward));
    return text.data();
}

// The seed of part `part` of every board, type and length: the seed itself
// for the first part (a report of one part per board and type is the one a
// single long run gives), then a well-mixed value of the seed and the part.
std::uint64_t PartSeed(std::uint64_t seed, std::uint64_t part) {
    if (part == 0) return seed;
    // The steps and constants of the SplitMix64 generator. Unsigned arithmetic wraps modulo 2^64,
    // which the mixing depends on. Part 1 starts from the seed plus twice the first constant; the
    // shifts and products then spread neighbouring parts far apart.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (part + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr int kWorkerAnswers = 3;  // the answer descriptor of app/SimWorkers.h
// Indexed by SimUnit::length, in the same order as SwipeLength: 0 the shortest, 1 the best, 2 the
// longest.
constexpr std::array<const char*, 3> kLengthNames = {"350", "best", "800"};

// Adds counts instead of averaging shares, so parts of unequal size keep their weight: 10 of 100
// and 1 of 50 make 11 of 150, or 7.3 percent, where the mean of 10 and 2 percent would be 6.
void Add(ZoneTally& into, const ZoneTally& part) {
    for (std::size_t v = 0; v < into.counts.size(); ++v) into.counts[v] += part.counts[v];
}

// The game's own notices would bury the report; warnings and errors still show.
struct QuietLog {
    QuietLog() { engine::Log::SetEchoLevel(engine::LogLevel::Warning); }
    ~QuietLog() { engine::Log::SetEchoLevel(engine::LogLevel::Info); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

float SwipeLength(std::int32_t length) {
    if (length == 0) return kShortestForward;
    if (length == 2) return kLongestForward;
    // Also the answer for any number other than 0 and 2; SimUnits makes only 0, 1 and 2.
    return ScriptedSwiper::kBestForward;
}

SimUnitResult RunSwipes(const SimUnit& unit) {
    SimUnitResult result;
    // The session belongs to this unit alone and is booted from the unit's seed, which lets a unit
    // run in any process and in any order.
    HeadlessGameSession session(unit.seed, ContentFolder(RunOptions{}));
    if (!session.Boot()) {
        result.error = "the game could not be started headless";
        return result;
    }
    session.RemoveScreens();
    const SwipeAim aim{SwipeLength(unit.length), 0.0f, 12};
    result.tally = SimulatePlayerSwipes(aim, ScriptedSwiper::HumanJitter(), unit.count, unit.seed);
    // A unit from SimUnits asks for at least one swipe, so an empty tally means that none could be
    // thrown, not that none was wanted.
    if (result.tally.throws() == 0) result.error = "the player's swipes could not be thrown";
    return result;
}

// Match j of every difficulty starts from the same seed and the swiper draws
// its swipes first, so every difficulty meets the same swipes (as
// SimulateWinRates plays them); the let-the-player-win rule is kept out.
SimUnitResult RunMatches(const SimUnit& unit) {
    SimUnitResult result;
    HeadlessGameSession session(unit.seed, ContentFolder(RunOptions{}));
    if (!session.Boot()) {
        result.error = "the game could not be started headless";
        return result;
    }
    const std::vector<std::int32_t> classic = PrepareClassicMatches(session);
    // An empty list would also make the modulo below divide by zero.
    if (classic.empty()) {
        result.error = "the level list has no classic level";
        return result;
    }
    ScriptedSwiper* swiper = ScriptedSwiper::CreateMidSkill();
    swiper->aim = ScriptedSwiper::MidSkillAim();
    swiper->spread = ScriptedSwiper::MidSkillSpread();
    // j is the match's number in the whole run, not within this unit, so the seed and level of a
    // match do not depend on how the matches were cut into units.
    for (std::int32_t j = unit.first; j < unit.first + unit.count; ++j) {
        // With seed 1, match 5 starts from 1000003 + 5 = 1000008. The state is set anew for each
        // match, so the draws of one match do not shift those of the next.
        engine::Random::InitState(unit.seed * 1000003u + static_cast<std::uint64_t>(j));
        swiper->PrepareSwipes(ApplicationManager::config().game.throwCount());
        // Goes round the classic levels: with 3 of them, match 7 plays element 1.
        const MatchOutcome outcome =
            PlayClassicMatch(session, classic[static_cast<std::size_t>(j) % classic.size()],
                             static_cast<LevelDifficulty>(unit.difficulty));
        // An unfinished match still adds its totals here, but RunSim gives no report once there is
        // one.
        if (!outcome.finished) ++result.unfinished;
        if (outcome.won) ++result.won;
        result.playerTotal += outcome.playerTotal;
        result.opponentTotal += outcome.opponentTotal;
    }
    return result;
}

// Runs every unit in `jobs` worker processes and keeps each result by index.
std::string RunInWorkers(const SimOptions& options, std::int32_t jobs, const std::vector<SimUnit>& units,
                         std::vector<SimUnitResult>& results) {
    WorkerPool pool;
    pool.executable = options.executable;
    pool.workers = jobs;
    // The worker rebuilds its unit list from these options, and only unit numbers are sent to it.
    // An option that changes what SimUnits returns must therefore be passed on here, or the same
    // number would mean different work on each side.
    pool.arguments = {"sim",       "--worker",
                      "--seed",    std::to_string(options.seed),
                      "--throws",  std::to_string(options.throws),
                      "--matches", std::to_string(options.matches)};
    if (options.killUnit) {
        pool.arguments.push_back("--kill-unit");
        pool.arguments.push_back(std::to_string(*options.killUnit));
    }
    // The longest units first (matches, then swipes, then throws), so the
    // last ones to finish are short.
    auto cost = [&units](std::size_t i) {
        switch (units[i].kind) {
            case SimUnit::Kind::Matches:
                return 0;
            case SimUnit::Kind::PlayerSwipes:
                return 1;
            case SimUnit::Kind::OpponentThrows:
                return 2;
        }
        return 3;
    };
    std::vector<std::size_t> order(units.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts the numbers, not the units, so results keep their places. Being stable, the sort
    // leaves units of one kind in list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cost(a) < cost(b); });
    return RunUnitsInWorkers(
        pool, order,
        [&](std::size_t unit, const std::string& payload) -> std::string {
            std::optional<SimUnitResult> result = ParseSimUnitResult(payload);
            // An empty string accepts the answer and any other text is the failure. The quote
            // stops at 80 characters to keep the message short.
            if (!result) return "its result is not readable: '" + payload.substr(0, 80) + "'";
            results[unit] = std::move(*result);
            return {};
        },
        [&units](std::size_t unit) {
            return unit < units.size() ? DescribeSimUnit(units[unit]) : "unknown";
        });
}

}  // namespace

// Win rates and shares are written as fractions from 0 to 1, while the table shows percent.
nlohmann::ordered_json SimReportJson(const SimReport& report) {
    nlohmann::ordered_json throws = nlohmann::ordered_json::object();
    throws["standard"] = BoardJson(report.throws.standard);
    throws["big"] = BoardJson(report.throws.big);
    nlohmann::ordered_json player = nlohmann::ordered_json::object();
    player["350"] = SharesJson(report.player.shortest);
    player["best"] = SharesJson(report.player.best);
    player["800"] = SharesJson(report.player.longest);
    nlohmann::ordered_json winRate = nlohmann::ordered_json::object();
    for (std::size_t d = 0; d < kDifficulties; ++d)
        winRate[DifficultyName(static_cast<LevelDifficulty>(d))] = report.winRate.rate[d];
    // The JSON library makes an object from a braced list in which each element is a pair that
    // begins with a string.
    return nlohmann::ordered_json{{"throws", throws}, {"player", player}, {"winRate", winRate}};
}

void PrintSimTable(std::ostream& out, const SimReport& report, const SimOptions& options) {
    out << "Opponent throws: " << options.throws << " per board and type, seed " << options.seed << "\n";
    out << "Share of final zone values, in percent (3 = the hole, 4 = the zero-point zone)\n";
    out << "board     type            0       1       2       3       4   scored\n";
    PrintBoard(out, "standard", report.throws.standard);
    PrintBoard(out, "big", report.throws.big);

    out << "\nPlayer swipes: " << options.throws
        << " straight classic swipes per forward length, standard board, small jitter\n";
    out << "swipe     length          0       1       2       3       4   scored\n";
    PrintRow(out, "350", LengthLabel(kShortestForward), report.player.shortest);
    PrintRow(out, "best", LengthLabel(report.player.bestForward), report.player.best);
    PrintRow(out, "800", LengthLabel(kLongestForward), report.player.longest);

    out << "\nWin rate of the mid-skill swiper: " << report.winRate.matchesPerDifficulty
        << " classic matches per difficulty\n";
    out << "difficulty     won %   player  opponent (mean totals)\n";
    for (std::size_t d = 0; d < kDifficulties; ++d) {
        // The widths in this format belong to the heading printed just above the loop.
        std::array<char, 120> line{};
        std::snprintf(line.data(), line.size(), "%-12s %7.1f %8.2f %9.2f\n",
                      DifficultyName(static_cast<LevelDifficulty>(d)), 100.0 * report.winRate.rate[d],
                      report.winRate.playerMean[d], report.winRate.opponentMean[d]);
        out << line.data();
    }
}

// The result depends on the options alone, and its order is part of the contract between RunSim
// and its workers: throws by board and type, then swipes by length, then matches by difficulty.
std::vector<SimUnit> SimUnits(const SimOptions& options) {
    std::vector<SimUnit> units;
    // Cuts a total into runs of at most size: 250 in steps of 100 gives first 0, 100 and 200 with
    // counts 100, 100 and 50. Each count is at least 1, as the loop ends once first reaches the
    // total.
    auto parts = [](std::int32_t total, std::int32_t size, const std::function<void(SimUnit)>& add) {
        for (std::int32_t first = 0, part = 0; first < total; first += size, ++part) {
            SimUnit unit;
            unit.first = first;
            unit.count = std::min(size, total - first);
            unit.seed = part;  // replaced below by the part's seed
            add(unit);
        }
    };
    auto partSeed = [&options](std::uint64_t part) { return PartSeed(options.seed, part); };
    for (std::int32_t board : {0, 1})
        for (ThrowType type : kThrowTypes)
            parts(options.throws, kSimThrowsPerUnit, [&](SimUnit unit) {
                unit.kind = SimUnit::Kind::OpponentThrows;
                unit.board = board;
                unit.type = type;
                // Until this line the seed field holds the part number. Part 2 gets the same seed
                // for each board and type, so they are compared on equal terms.
                unit.seed = partSeed(unit.seed);
                units.push_back(unit);
            });
    for (std::int32_t length = 0; length < 3; ++length)
        parts(options.throws, kSimThrowsPerUnit, [&](SimUnit unit) {
            unit.kind = SimUnit::Kind::PlayerSwipes;
            unit.length = length;
            unit.seed = partSeed(unit.seed);
            units.push_back(unit);
        });
    for (std::int32_t difficulty = 0; difficulty < static_cast<std::int32_t>(kDifficulties); ++difficulty)
        parts(options.matches, kSimMatchesPerUnit, [&](SimUnit unit) {
            unit.kind = SimUnit::Kind::Matches;
            unit.difficulty = difficulty;
            unit.seed = options.seed;  // the session's; each match seeds itself from its number
            units.push_back(unit);
        });
    return units;
}

std::string DescribeSimUnit(const SimUnit& unit) {
    // Shown counting from 1 with both ends included: first 100 and count 50 read as "101-150".
    const std::string range = std::to_string(unit.first + 1) + "-" + std::to_string(unit.first + unit.count);
    switch (unit.kind) {
        case SimUnit::Kind::OpponentThrows:
            return std::string("opponent throws, ") + (unit.board == 0 ? "standard" : "big") + " board, " +
                   std::string(ThrowTypeName(unit.type)) + ", throws " + range;
        case SimUnit::Kind::PlayerSwipes:
            return std::string("player swipes, length ") +
                   kLengthNames[static_cast<std::size_t>(unit.length)] + ", swipes " + range;
        case SimUnit::Kind::Matches:
            return std::string("matches against ") +
                   DifficultyName(static_cast<LevelDifficulty>(unit.difficulty)) + ", matches " + range;
    }
    return "unknown";
}

// The one way a unit is played, both in a worker and in RunSim itself, so the number of jobs does
// not choose different code for the same unit.
SimUnitResult RunSimUnit(const SimUnit& unit) {
    switch (unit.kind) {
        case SimUnit::Kind::OpponentThrows: {
            SimUnitResult result;
            result.tally = SimulateOpponentThrows(unit.board, unit.type, unit.count, unit.seed);
            return result;
        }
        case SimUnit::Kind::PlayerSwipes:
            return RunSwipes(unit);
        case SimUnit::Kind::Matches:
            return RunMatches(unit);
    }
    // An unknown kind comes back as a result with an error, which RunSim reports like any other
    // failed unit.
    return SimUnitResult{{}, 0, 0, 0, 0, "unknown unit"};
}

// Must stay in step with ParseSimUnitResult. dump without an indent gives a single line, as line
// feeds inside strings are escaped. The error key is left out when there is none, and the parser
// takes its absence as success.
std::string SimUnitResultText(const SimUnitResult& result) {
    nlohmann::json line = nlohmann::json::object();
    line["counts"] = result.tally.counts;
    line["won"] = result.won;
    line["player"] = result.playerTotal;
    line["opponent"] = result.opponentTotal;
    line["unfinished"] = result.unfinished;
    if (!result.error.empty()) line["error"] = result.error;
    return line.dump();
}

std::optional<SimUnitResult> ParseSimUnitResult(const std::string& text) {
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) return std::nullopt;
    try {
        SimUnitResult result;
        result.tally.counts = line.at("counts").get<std::array<std::int32_t, kZoneValues>>();
        result.won = line.at("won").get<std::int32_t>();
        result.playerTotal = line.at("player").get<std::int32_t>();
        result.opponentTotal = line.at("opponent").get<std::int32_t>();
        result.unfinished = line.at("unfinished").get<std::int32_t>();
        if (line.contains("error")) result.error = line.at("error").get<std::string>();
        return result;
    } catch (const nlohmann::json::exception&) {
        // Reached when a key is missing, a value has the wrong type or counts has too few
        // elements. The caller gets no half-filled result.
        return std::nullopt;
    }
}

// Adds up whole numbers only, so the order of the units does not matter. Units without a result at
// the same index are passed over.
SimReport MergeSimUnits(const SimOptions& options, const std::vector<SimUnit>& units,
                        const std::vector<SimUnitResult>& results) {
    SimReport report;
    std::array<std::int32_t, kDifficulties> won{}, player{}, opponent{};
    for (std::size_t i = 0; i < units.size() && i < results.size(); ++i) {
        const SimUnit& unit = units[i];
        const SimUnitResult& result = results[i];
        switch (unit.kind) {
            case SimUnit::Kind::OpponentThrows: {
                BoardTallies& board = unit.board == 0 ? report.throws.standard : report.throws.big;
                Add(board[static_cast<std::size_t>(unit.type)], result.tally);
                break;
            }
            case SimUnit::Kind::PlayerSwipes:
                Add(unit.length == 0   ? report.player.shortest
                    : unit.length == 1 ? report.player.best
                                       : report.player.longest,
                    result.tally);
                break;
            case SimUnit::Kind::Matches: {
                const auto d = static_cast<std::size_t>(unit.difficulty);
                won[d] += result.won;
                player[d] += result.playerTotal;
                opponent[d] += result.opponentTotal;
                break;
            }
        }
    }
    // The divisor is the number of matches asked for, not the number found in the results, so the
    // rates hold only when every match unit is present. The lower bound of 1 avoids dividing by
    // zero for a caller that skips RunSim's checks.
    const double matches = static_cast<double>(std::max(options.matches, 1));
    report.winRate.matchesPerDifficulty = options.matches;
    for (std::size_t d = 0; d < kDifficulties; ++d) {
        report.winRate.rate[d] = static_cast<double>(won[d]) / matches;
        report.winRate.playerMean[d] = static_cast<double>(player[d]) / matches;
        report.winRate.opponentMean[d] = static_cast<double>(opponent[d]) / matches;
    }
    return report;
}

// Returns 2 for a bad option, before any work starts, 1 when a unit or worker failed or a match
// did not end, and 0 with a report. There is no partial report.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (options.throws < 1) {
        err << "sim: --throws must be at least 1\n";
        return 2;
    }
    if (options.matches < 1) {
        err << "sim: --matches must be at least 1\n";
        return 2;
    }
    if (options.jobs < 0) {
        err << "sim: --jobs must be 0 (one per core) or more\n";
        return 2;
    }
    const QuietLog quiet;
    const std::vector<SimUnit> units = SimUnits(options);
    std::vector<SimUnitResult> results(units.size());
    const std::int32_t jobs = options.jobs == 0 ? AvailableCores() : options.jobs;
    // One job needs no worker process. This is also taken when 0 was given and a single core is
    // available.
    if (jobs == 1) {
        for (std::size_t i = 0; i < units.size(); ++i) results[i] = RunSimUnit(units[i]);
    } else if (std::string failure = RunInWorkers(options, jobs, units, results); !failure.empty()) {
        err << "sim: " << failure << "; no report\n";
        return 1;
    }
    // Errors carried inside readable results are looked at only here, for both ways of running.
    // The first in list order is named, whichever finished first.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!results[i].error.empty()) {
            err << "sim: unit " << i << " (" << DescribeSimUnit(units[i]) << "): " << results[i].error
                << "\n";
            return 1;
        }
    }
    std::int32_t unfinished = 0;
    for (const SimUnitResult& result : results) unfinished += result.unfinished;
    // The means and rates divide by all matches, so a match cut short would distort them.
    if (unfinished > 0) {
        err << "sim: " << unfinished << " matches did not end\n";
        return 1;
    }
    const SimReport report = MergeSimUnits(options, units, results);
    if (options.json)
        out << SimReportJson(report).dump() << "\n";
    else
        PrintSimTable(out, report, options);
    return 0;
}

// Reads its requests from standard input and answers on a descriptor of its own, so text printed
// to standard output does not mix with the answers.
int RunSimWorker(const SimOptions& options) {
    const QuietLog quiet;
    const std::vector<SimUnit> units = SimUnits(options);
    return ServeUnits(STDIN_FILENO, kWorkerAnswers, [&](std::size_t index) {
        // SIGKILL cannot be caught, so the worker ends at once without answering for this unit,
        // which brings about a lost worker on demand.
        if (options.killUnit && *options.killUnit == index) ::raise(SIGKILL);
        // Tested before the list is read; a number past the end is answered with an error instead
        // of an access outside the vector.
        if (index >= units.size()) return SimUnitResultText(SimUnitResult{{}, 0, 0, 0, 0, "no such unit"});
        return SimUnitResultText(RunSimUnit(units[index]));
    });
}

}  // namespace Vantor::App
