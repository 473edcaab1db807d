#include "app/SimTool.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/AutoplaySession.h"
#include "app/GameRunner.h"
#include "engine/core/Log.h"

namespace Vantor::App {

namespace {

constexpr std::int32_t kZoneValues = 5;
constexpr float kShortestForward = 350.0f;
constexpr float kLongestForward = 800.0f;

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

}  // namespace

PlayerSwipeResult SimulatePlayerSide(std::int32_t swipes, std::uint64_t seed) {
    PlayerSwipeResult result;
    HeadlessGameSession session(seed, ContentFolder(RunOptions{}));
    if (!session.Boot()) return result;
    session.RemoveScreens();
    const SwipeSpread jitter = ScriptedSwiper::HumanJitter();
    auto straight = [](float forward) { return SwipeAim{forward, 0.0f, 12}; };
    result.shortest = SimulatePlayerSwipes(straight(kShortestForward), jitter, swipes, seed);
    result.best = SimulatePlayerSwipes(straight(result.bestForward), jitter, swipes, seed);
    result.longest = SimulatePlayerSwipes(straight(kLongestForward), jitter, swipes, seed);
    return result;
}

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
        std::array<char, 120> line{};
        std::snprintf(line.data(), line.size(), "%-12s %7.1f %8.2f %9.2f\n",
                      DifficultyName(static_cast<LevelDifficulty>(d)), 100.0 * report.winRate.rate[d],
                      report.winRate.playerMean[d], report.winRate.opponentMean[d]);
        out << line.data();
    }
}

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (options.throws < 1) {
        err << "sim: --throws must be at least 1\n";
        return 2;
    }
    if (options.matches < 1) {
        err << "sim: --matches must be at least 1\n";
        return 2;
    }
    // The game's own notices would bury the report; warnings and errors still show.
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    struct EchoReset {
        ~EchoReset() { engine::Log::SetEchoLevel(engine::LogLevel::Info); }
    } echoReset;
    SimReport report;
    ThrowSimulationOptions simulation;
    simulation.seed = options.seed;
    simulation.throwsPerType = options.throws;
    report.throws = SimulateAllOpponentThrows(simulation);
    report.player = SimulatePlayerSide(options.throws, options.seed);
    if (report.player.best.throws() == 0) {
        err << "sim: the game could not be started headless\n";
        return 1;
    }
    std::int32_t unfinished = 0;
    report.winRate = SimulateWinRates(ScriptedSwiper::MidSkillAim(), ScriptedSwiper::MidSkillSpread(),
                                      options.matches, options.seed, &unfinished);
    if (unfinished > 0) {
        err << "sim: " << unfinished << " matches did not end\n";
        return 1;
    }
    if (options.json)
        out << SimReportJson(report).dump() << "\n";
    else
        PrintSimTable(out, report, options);
    return 0;
}

}  // namespace Vantor::App
