#pragma once
// Runs the game: opens the window (or none when headless), builds the runtime
// and the scenes, steps frames (simulated time when headless or taking a
// screenshot, real time in the window) and ends through the application's
// quit path, which saves. Used by main and by the end-to-end tests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace Vantor::App {

// What a recording or a replay (app/RecordingSession.h, app/Replay.h) hooks
// into a run; each is optional.
struct FrameHooks {
    // The runtime and its input exist; no scene is loaded yet.
    std::function<void(engine::Runtime&)> started;
    // Before each frame, after the window's events: the delta the run would
    // step; returns the delta to step.
    std::function<double(double)> frameDelta;
    std::function<void()> frameEnded;  // after each frame
    std::function<void()> stopping;    // after the last frame, before the runtime shuts down
};

struct RunOptions {
    bool headless = false;     // no window and no GL: the null renderer
    bool demo = false;         // the engine demo scene instead of the game
    std::uint64_t frames = 0;  // frames to run (0 = no limit)
    double seconds = 0.0;      // seconds to run (0 = no limit); simulated unless in a live window
    // Draws offscreen (SDL_VIDEODRIVER=offscreen unless set) on the fixed
    // frame time and writes the last frame here as a PNG (one frame when no
    // limit is given).
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::uint64_t> seed;  // random source seed; from the clock when absent
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configDir;
    std::optional<std::filesystem::path> contentDir;
    std::vector<std::pair<std::string, std::string>> remoteOverrides;
    bool cheats = false;                // builds the debug cheat menu in the main scene
    bool verbose = false;               // echoes the log's debug lines too
    std::function<bool()> interrupted;  // polled once per frame; true ends the run
    FrameHooks hooks;
};

// "KEY=VALUE" split at the first '='; nullopt without '=' or with an empty key.
std::optional<std::pair<std::string, std::string>> SplitRemoteAssignment(const std::string& text);

// The program's name where the system shows it: the folders under the user's
// data and config folders, and the window's title.
inline constexpr const char* kApplicationFolderName = "cornhole";
inline constexpr const char* kWindowTitle = "Cornhole";

// Names the program's folders and their environment variables
// (CORNHOLE_DATA_DIR, CORNHOLE_CONFIG_DIR) to the engine's path lookup and
// hands it the folder flags (before anything reads them).
void ApplyFolderOverrides(const RunOptions& options);

// The content folder: the flag, else $CORNHOLE_CONTENT_DIR, else the source tree's content/.
std::filesystem::path ContentFolder(const RunOptions& options);

// The lock file in the data folder that keeps a second run off it.
inline constexpr const char* kDataFolderLockName = "cornhole.lock";
// Exit codes of RunGame besides 0 (done) and 1 (no window, screenshot failed).
inline constexpr int kExitUnsavedProgress = 4;  // the run ended with progress not in the saved file
inline constexpr int kExitDataFolderInUse = 5;  // another process holds the data folder's lock

// Plays until the frame or time limit, a quit request or an interruption.
// Before anything reads the data folder it takes the folder's lock (another
// process holding it: a message naming that process on standard error, and
// kExitDataFolderInUse) and removes the temporary files that interrupted
// writes left. A run that ends with progress the saved file does not hold
// says so on standard error and returns kExitUnsavedProgress.
// Returns the process exit code.
int RunGame(const RunOptions& options);

}  // namespace Vantor::App
