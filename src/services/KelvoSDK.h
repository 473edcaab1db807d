#pragma once
// Entry point of the local services layer (the publisher's services, run on
// this machine: no vendor SDK behind it).
//
// The application calls Initialize once at start, before any other Kelvo call
// that should write files or answer authored values; before it, every module
// answers built-in defaults and keeps its records in memory only. Shutdown
// brings every module back to that state (tests; pending rewarded requests are
// dropped without a report). Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Preferences.h"
#include "services/ServicesSettings.h"

namespace Kelvo {

class KelvoSDK {
  public:
    // Preference key set at the end of the installation's first Initialize.
    static constexpr std::string_view kFirstSessionDoneKey = "kv_first_session_done";
    // The installation's play time in whole minutes, created at 0 by the first
    // Initialize; the application adds to it each time it returns to the foreground.
    static constexpr std::string_view kPlayTimeKey = "playtime";

    // Starts the layer: keeps `settings` and `dataFolder` (where the event
    // files and the user override files live), decides the first-connection
    // flag from `prefs` (the marker key, and the play-time key when missing,
    // are stored and saved at once), and loads the remote values:
    // settings.remoteDefaults, then <dataFolder>/remote_config.json, then `remoteOverrides` (KEY, VALUE text
    // pairs from the command line). Then it starts the ad revenue modules
    // (KVImpressions, KVSocialRevenueReporter, KVSocialLtvTracker,
    // KVAttributionLtvTracker), which keep `prefs` until Shutdown: it must
    // outlive the layer. Calling it again restarts the layer.
    static void Initialize(const ServicesSettings& settings, std::filesystem::path dataFolder,
                           engine::Preferences& prefs,
                           const std::vector<std::pair<std::string, std::string>>& remoteOverrides = {});
    static void Shutdown();
    static bool IsInitialized();

    // True during the installation's first session: the Initialize of this run
    // found no marker in the preferences.
    static bool IsFirstConnection();

    static const ServicesSettings& Settings();
    // Empty before Initialize.
    static const std::filesystem::path& DataFolder();
};

}  // namespace Kelvo
