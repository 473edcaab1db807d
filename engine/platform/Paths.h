#pragma once
// Where the game keeps its files.
//
// Persistent data folder (the saved game, event logs): the --data-dir flag,
// else $CORNHOLE_DATA_DIR, else $XDG_DATA_HOME/cornhole, else
// ~/.local/share/cornhole.
// Config folder (the preferences file): the --config-dir flag, else
// $CORNHOLE_CONFIG_DIR, else the data folder when the data folder was
// overridden by the flag or $CORNHOLE_DATA_DIR (so a test run with its own
// data folder never touches the user's preferences), else
// $XDG_CONFIG_HOME/cornhole, else ~/.config/cornhole.
// Folders are created on first use of the accessor (a failure is logged and
// the path still returned). An empty environment variable or an empty flag
// path counts as not given; a relative XDG_* value is ignored, as the XDG base
// directory rules require.
#include <filesystem>
#include <optional>

namespace engine {

class Paths {
  public:
    // Command-line overrides (empty optional = not given). Call before use.
    static void SetDataDirOverride(std::optional<std::filesystem::path> dir);
    static void SetConfigDirOverride(std::optional<std::filesystem::path> dir);

    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path ConfigPath();
};

}  // namespace engine
