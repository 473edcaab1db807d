// The cornhole program: the game (window or headless) and its file tools.
//
//   cornhole [--headless | --screenshot FILE] [--demo] [--frames N | --seconds S] [--seed S]
//            [--data-dir D] [--config-dir D] [--content-dir D] [--remote KEY=VALUE ...]
//            [--autoplay N] [--cheats] [--record FILE] [--verbose]
//   --autoplay N plays N whole matches through the screens with a scripted
//   player, prints one line per match and a JSON summary, then quits.
//   --cheats adds the debug cheat menu (without it nothing of the menu exists).
//   --record FILE writes the run's recording (seed, start files, input, state
//   hashes, results) for `cornhole replay`.
//   --verbose also echoes the log's debug lines (flow traces, service stubs).
//   With no mode flag the game opens its window; F12 saves a screenshot into
//   the data folder.
//   cornhole save show     prints the saved record as JSON
//   cornhole save reset    deletes the saved record
//   cornhole sim [--seed S] [--throws N] [--matches M] [--json] [--jobs J]
//                          throws opponent and player bags headless and plays
//                          whole matches: the share of each final zone by
//                          board and throw type, by player swipe length, and
//                          the win rate of a mid-skill player by difficulty,
//                          in J worker processes (default one per core; the
//                          report is the same for any J)
//   cornhole replay FILE [--screenshot OUT --frames N] [--window] [--force]
//                          plays a recording again in a scratch data folder
//                          (headless, or in the window at real speed) and
//                          compares: 0 the same, 1 diverged (names the frame),
//                          2 unusable or refused (other content or remote
//                          values; --force plays it anyway)
//   cornhole sheet URL [--out FILE] [--ca-file PEM] [--timeout S]
//                          downloads an online sheet as CSV (its /edit# link
//                          becomes the export link) and prints each row after
//                          the header as a JSON array of cells, or writes the
//                          locale file at FILE (any path you choose)
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/RecordingSession.h"
#include "app/Replay.h"
#include "app/SaveTool.h"
#include "app/SheetTool.h"
#include "app/SimTool.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) {
    g_interrupted = 1;
}

// --seconds: a number of seconds above 0 (no NaN nor infinity).
const CLI::Validator kFinitePositive(
    [](std::string& text) -> std::string {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
            return "needs a number of seconds above 0, got '" + text + "'";
        return {};
    },
    "POSITIVE");

// --seed: a whole number from 0 to 2^64 - 1, written in decimal.
const CLI::Validator kSeedText(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc{} || end != text.data() + text.size())
            return "needs a whole number from 0 to 18446744073709551615, got '" + text + "'";
        return {};
    },
    "0...2^64-1");

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Cornhole: swipe to throw bags at the board against a computer opponent."};
    cli.set_version_flag("--version", "cornhole 0.1.0");
    Vantor::App::RunOptions options;
    std::vector<std::string> remote;

    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window, on simulated time");
    auto* screenshot =
        cli.add_option("--screenshot", options.screenshot,
                       "Draw offscreen on simulated time and write the last frame to this PNG file");
    headless->excludes(screenshot);
    cli.add_flag("--demo", options.demo, "Open the engine demo scene instead of the game");
    auto* frames =
        cli.add_option("--frames", options.frames, "Frames to run, then quit")->check(CLI::PositiveNumber);
    auto* seconds =
        cli.add_option("--seconds", options.seconds,
                       "Seconds to run (simulated when headless or taking a screenshot), then quit")
            ->check(kFinitePositive);
    frames->excludes(seconds);
    cli.add_option("--seed", options.seed, "Seed of the random source")->check(kSeedText);
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved game and event logs");
    cli.add_option("--config-dir", options.configDir, "Folder of the preferences file");
    cli.add_option("--content-dir", options.contentDir, "Folder of the authored content");
    cli.add_option("--remote", remote, "Override a remote value, KEY=VALUE (repeatable)");
    cli.add_flag("--cheats", options.cheats,
                 "Add the debug cheat menu to the main scene (its CHEATS button, bottom left)");
    cli.add_flag("--verbose", options.verbose, "Also echo the debug lines of the log on standard error");
    Vantor::App::AutoplayOptions autoplayOptions;
    autoplayOptions.matches = 0;
    cli.add_option("--autoplay", autoplayOptions.matches,
                   "Play N whole matches through the screens with a scripted player, then quit")
        ->check(CLI::PositiveNumber);

    std::optional<std::filesystem::path> record;
    cli.add_option("--record", record, "Write a recording of the run to this file, for `cornhole replay`");

    Vantor::App::ReplayOptions replayOptions;
    auto* replay = cli.add_subcommand("replay", "Play a recording again and check it comes out the same");
    replay->add_option("file", replayOptions.file, "The recording")->required();
    auto* replayShot = replay->add_option("--screenshot", replayOptions.screenshot,
                                          "Draw offscreen and write the last frame played to this PNG file");
    replay->add_option("--frames", replayOptions.frames, "Stop after this frame")->check(CLI::PositiveNumber);
    replay->add_flag("--window", replayOptions.window, "Play in the window at real speed")
        ->excludes(replayShot);
    replay->add_flag("--force", replayOptions.force,
                     "Play a recording made with other content or remote values");
    replay->fallthrough();  // --content-dir and --remote may follow

    auto* save = cli.add_subcommand("save", "Read or reset the saved game file");
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "Print the saved record as JSON");
    auto* reset = save->add_subcommand("reset", "Delete the saved record");
    // The folder flags may follow the subcommand: cornhole save show --data-dir D
    for (auto* sub : {save, show, reset}) sub->fallthrough();

    Vantor::App::SimOptions simOptions;
    auto* sim = cli.add_subcommand(
        "sim", "Balance report: opponent throws, player swipes and win rates by difficulty, played headless");
    sim->add_option("--seed", simOptions.seed, "Seed of the random source");
    sim->add_option("--throws", simOptions.throws,
                    "Throws per board and throw type, and player swipes per length")
        ->check(CLI::PositiveNumber);
    sim->add_option("--matches", simOptions.matches, "Whole classic matches per opponent difficulty")
        ->check(CLI::PositiveNumber);
    sim->add_flag("--json", simOptions.json, "Print one JSON object");
    sim->add_option("--jobs", simOptions.jobs,
                    "Worker processes (default 0: one per core; 1: all in this process); the report is the "
                    "same for any number")
        ->check(CLI::NonNegativeNumber);
    // The workers the sim starts itself: units on standard input, results on descriptor 3.
    bool simWorker = false;
    sim->add_flag("--worker", simWorker, "Serve the sim's units to the process that started this one")
        ->group("");
    sim->add_option("--kill-unit", simOptions.killUnit, "Test aid: the worker handed this unit kills itself")
        ->group("");

    Vantor::App::SheetOptions sheetOptions;
    auto* sheet = cli.add_subcommand(
        "sheet", "Download an online sheet as CSV: print its rows as JSON arrays, or write a locale file");
    sheet->add_option("url", sheetOptions.url, "The sheet's link; /edit# becomes /export?format=csv&")
        ->required();
    sheet->add_option("--out", sheetOptions.out,
                      "Write the locale file here (any path you choose) instead of printing the rows");
    sheet
        ->add_option("--ca-file", sheetOptions.caFile,
                     "Verify the server with the certificates of this PEM file instead of the system's")
        ->check(CLI::ExistingFile);
    sheet
        ->add_option("--timeout", sheetOptions.timeoutSeconds, "Give up after this many seconds (default 60)")
        ->check(CLI::PositiveNumber);

    CLI11_PARSE(cli, argc, argv);
    // An empty folder would quietly mean the default one: the player's own files.
    for (const auto& [flag, folder] :
         {std::pair{"--data-dir", &options.dataDir}, std::pair{"--config-dir", &options.configDir},
          std::pair{"--content-dir", &options.contentDir}}) {
        if (*folder && (*folder)->empty()) {
            std::cerr << "cornhole: " << flag << " needs a folder, not an empty path"
                      << "\n";
            return 2;
        }
    }

    for (const std::string& assignment : remote) {
        auto pair = Vantor::App::SplitRemoteAssignment(assignment);
        if (!pair) {
            std::cerr << "--remote expects KEY=VALUE, got '" << assignment << "'\n";
            return 2;
        }
        options.remoteOverrides.push_back(*pair);
    }

    Vantor::App::ApplyFolderOverrides(options);
    if (*show) return Vantor::App::ShowSave(std::cout, std::cerr);
    if (*reset) return Vantor::App::ResetSave(std::cout, std::cerr);
    if (*sim && simWorker) return Vantor::App::RunSimWorker(simOptions);
    if (*sim) return Vantor::App::RunSim(simOptions, std::cout, std::cerr);
    if (*sheet) return Vantor::App::RunSheet(sheetOptions, std::cout, std::cerr);
    if (*replay) {
        replayOptions.contentDir = options.contentDir;
        replayOptions.remoteOverrides = options.remoteOverrides;
        return Vantor::App::RunReplay(replayOptions, std::cout, std::cerr);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    options.interrupted = [] { return g_interrupted != 0; };
    std::shared_ptr<Vantor::App::RecordingSession> recording;
    if (record) {
        std::string error;
        recording = Vantor::App::RecordingSession::Attach(options, *record, autoplayOptions.matches, error);
        if (!recording) {
            std::cerr << "cornhole: " << error << "\n";
            return 2;
        }
    }
    auto recorded = [&recording](int code) {
        if (recording && !recording->ok()) {
            std::cerr << "cornhole: " << recording->error() << "\n";
            return code == 0 ? 1 : code;
        }
        return code;
    };
    if (autoplayOptions.matches > 0) {
        const auto autoplay = Vantor::App::AttachAutoplay(options, autoplayOptions, std::cout, std::cerr);
        return recorded(
            Vantor::App::FinishAutoplay(*autoplay, Vantor::App::RunGame(options), std::cout, std::cerr));
    }
    return recorded(Vantor::App::RunGame(options));
}
