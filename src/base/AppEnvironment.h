#pragma once
// What the program hands to the scenes it builds: where the authored content
// and the player's files are, the preferences store, the remote-value
// overrides of the command line and the cheat-menu switch. Owned by the caller (main or a test) and
// outliving the Runtime that uses it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Preferences.h"

namespace Vantor {

struct AppEnvironment {
    std::filesystem::path contentDir;  // content/ with game_config.json, catalogue.json, …
    std::filesystem::path dataFolder;  // persistent data folder (product.sav, event logs)
    engine::Preferences* prefs = nullptr;
    std::vector<std::pair<std::string, std::string>> remoteOverrides;  // KEY, VALUE
    // The debug cheat menu is built in the main scene (the --cheats flag);
    // off, nothing of it exists.
    bool cheats = false;
    // The loading screen's splash covers the start until the menu answers
    // (the program sets it; tests that want it ask for it).
    bool splash = false;
};

}  // namespace Vantor
