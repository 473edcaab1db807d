#pragma once
// Remote configuration values, served locally.
//
// Every key answers, in order of precedence:
//   1. a command-line override (KEY=VALUE, integer or decimal text),
//   2. the user file <data folder>/remote_config.json ({"KEY": number}),
//   3. the key's registered default (content/remote_defaults.json, or
//      OverrideDefaultValue),
//   4. 0, with a warning the first time the key is asked.
// Bad override values and a corrupt user file are logged and ignored. A key
// of the user file or of the command line that no registered default names
// is kept but warned about, once per key for the whole process (a typing
// mistake would otherwise go unnoticed).
// Values are kept as numbers; GetIntValue rounds to the nearest integer and
// clamps to the 32-bit range.
//
// The values are fixed by KelvoSDK::Initialize; the init scene then calls
// NotifyInitialized one frame after start, which raises Callbacks::OnInitialized
// and then Callbacks::OnEngineRemoteSettingsUpdated, once per Initialize.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/RemoteValueSource.h"
#include "engine/core/Event.h"

namespace Kelvo {

class KVRemoteConfig {
  public:
    struct Callbacks {
        // The module has its values (argument: always true here).
        static inline engine::Event<bool> OnInitialized;
        // The engine-level "remote settings updated" notice, raised right after
        // OnInitialized.
        static inline engine::Event<> OnEngineRemoteSettingsUpdated;
    };

    using Assignment = std::pair<std::string, std::string>;

    // Replaces every value: registered defaults, then the user file (skipped
    // when absent), then the command-line pairs. Called by KelvoSDK::Initialize.
    static void Load(const std::map<std::string, double, std::less<>>& defaults,
                     const std::filesystem::path& userFile, const std::vector<Assignment>& commandLine);
    // Forgets every value and default and re-arms NotifyInitialized.
    static void Reset();

    static std::int32_t GetIntValue(std::string_view key);
    static double GetDoubleValue(std::string_view key);
    // Registers (or replaces) the default of a key; an override still wins.
    static void OverrideDefaultValue(std::string_view key, double value);

    // These values seen as the configuration's remote source (lives for the run).
    static const Vantor::RemoteValueSource& Source();

    // Raises both notices, the first time it is called after Load or Reset.
    static void NotifyInitialized();
    static bool IsInitialized();  // NotifyInitialized has raised the notices

    // Splits "KEY=VALUE" at the first '='; nullopt when there is none or the
    // key is empty. The value is checked later, by Load.
    static std::optional<Assignment> SplitAssignment(std::string_view text);
    // Reads integer or decimal text ("3", "-1", "0.25"); nullopt for anything
    // else, including trailing characters, infinities and NaN.
    static std::optional<double> ParseNumber(std::string_view text);
};

}  // namespace Kelvo
