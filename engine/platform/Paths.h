#pragma once
// Where the program keeps its files.
//
// The folders below the user's XDG folders are named after the program: the
// program calls Paths::SetApplicationFolderName once at start-up, before the
// first call to PersistentDataPath or ConfigPath (the engine itself knows no
// program's name). If it never does, they use the neutral name "engine-app"
// and the first path that needs the name logs a warning (again after each
// reset of the name), so a program that forgot is noticed but still runs.
// Paths that come from a flag or an environment variable need no name. The
// program also names its two folder variables (SetFolderVariables); until it
// does, no environment variable chooses a folder.
//
// Persistent data folder (the saved game, event logs): the --data-dir flag,
// else $<data variable>, else $XDG_DATA_HOME/<name>, else
// ~/.local/share/<name>.
// Config folder (the preferences file): the --config-dir flag, else
// $<config variable>, else the data folder when the data folder was
// overridden by the flag or $<data variable> (so a test run with its own
// data folder never touches the user's preferences), else
// $XDG_CONFIG_HOME/<name>, else ~/.config/<name>.
// Folders are created on first use of the accessor (a failure is logged and
// the path still returned); PersistentDataFolder gives the same path and
// creates nothing, for tools that only read. An empty environment variable or an empty flag
// path counts as not given; a relative XDG_* value is ignored, as the XDG base
// directory rules require. Main thread only.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Paths {
  public:
    // The name used when the program never sets one.
    static constexpr const char* kDefaultApplicationFolderName = "engine-app";

    // The name of the program's folder under the XDG folders ("mygame" gives
    // ~/.local/share/mygame). Called once by the program at start-up. An empty
    // name resets it to not set; a name that is not a single folder name
    // ("." or "..", or holding '/' or a NUL) is refused with a logged error and
    // the previous name kept.
    static void SetApplicationFolderName(std::string name);
    // The name in use: the one set, else kDefaultApplicationFolderName.
    static std::string applicationFolderName();
    // The environment variables that may choose the data and the config
    // folder ("MYGAME_DATA_DIR", "MYGAME_CONFIG_DIR"); empty names read none.
    // Called once by the program at start-up, with SetApplicationFolderName.
    static void SetFolderVariables(std::string dataVariable, std::string configVariable);

    // Command-line overrides (empty optional = not given). Call before use.
    static void SetDataDirOverride(std::optional<std::filesystem::path> dir);
    static void SetConfigDirOverride(std::optional<std::filesystem::path> dir);

    static std::filesystem::path PersistentDataPath();
    // The data folder's path, not created (it may not exist).
    static std::filesystem::path PersistentDataFolder();
    static std::filesystem::path ConfigPath();
};

}  // namespace engine
