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

namespace Vantor::App {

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
    std::function<bool()> interrupted;  // polled once per frame; true ends the run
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

// Plays until the frame or time limit, a quit request or an interruption.
// Returns the process exit code.
int RunGame(const RunOptions& options);

}  // namespace Vantor::App
