/*
 * Answers numeric settings from two in-memory tables: values, filled from the user file and then
 * the command line, and defaults. Load rebuilds both, Lookup searches values before defaults, and
 * the typed getters turn a missing key into 0. NotifyInitialized raises the two events once per
 * Load or Reset, and IsInitialized reports that same flag. Source wraps the static getters and
 * events in an object for code that takes a RemoteValueSource.
 */
#include "services/KVRemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace Kelvo {
namespace {

using Table = std::map<std::string, double, std::less<>>;

// Load and Reset replace this as a whole, so the missing-key warnings and the notified flag start
// afresh together with the tables.
struct State {
    Table defaults;
    Table values;  // user file and command line
    std::set<std::string, std::less<>> warnedMissing;
    bool notified = false;
};

State& Get() {
    static State state;
    return state;
}

// Keys already reported as unknown; kept for the whole process (the services
// start again with a reloaded init scene) so each is reported once.
std::set<std::string, std::less<>>& WarnedUnknown() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

// A key no default names is read by nothing: most likely a typing mistake.
void WarnIfUnknown(const Table& defaults, const std::string& key, const std::string& where) {
    // The order matters: a key with a default returns before the insert, so it is not marked as
    // reported. The insert then fails for a key that was reported before, whichever source named
    // it.
    if (defaults.contains(key) || !WarnedUnknown().insert(key).second) return;
    engine::Log::Warning("KVRemoteConfig - unknown key \"" + key + "\" in " + where +
                         " (no remote value of that name); it is kept but nothing reads it");
}

void ReadUserFile(const std::filesystem::path& path, Table& values) {
    std::error_code ec;
    // With the error_code overload a failed check counts as an absent file instead of throwing.
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        engine::Log::Error("KVRemoteConfig - cannot read " + path.string() + ": " + read.error + "; ignored");
        return;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value, tested
    // below.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("KVRemoteConfig - " + path.string() + " is not a JSON object; ignored");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        // Entries are judged one by one, so a string or boolean loses only its own key and the
        // rest of the file still counts.
        if (value.is_number() && std::isfinite(value.get<double>())) {
            values[key] = value.get<double>();
        } else {
            engine::Log::Warning("KVRemoteConfig - " + path.string() + ": value of " + key +
                                 " is not a number; ignored");
        }
    }
}

std::optional<double> Lookup(std::string_view key) {
    State& state = Get();
    if (auto it = state.values.find(key); it != state.values.end()) return it->second;
    if (auto it = state.defaults.find(key); it != state.defaults.end()) return it->second;
    // The set belongs to State, so a key that is still missing is warned about again after the
    // next Load.
    if (state.warnedMissing.emplace(key).second)
        engine::Log::Warning("KVRemoteConfig - no value nor default for \"" + std::string(key) +
                             "\"; answering 0");
    return std::nullopt;
}

}  // namespace

void KVRemoteConfig::Load(const Table& defaults, const std::filesystem::path& userFile,
                          const std::vector<Assignment>& commandLine) {
    Get() = State{};
    State& state = Get();
    state.defaults = defaults;
    Table fromFile;
    ReadUserFile(userFile, fromFile);
    for (const auto& [key, value] : fromFile) {
        WarnIfUnknown(defaults, key, userFile.string());
        // File values go in before the command line, whose assignments below overwrite them. Among
        // repeated overrides the last valid one wins: A=1 then A=2 leaves 2.
        state.values[key] = value;
    }
    for (const auto& [key, text] : commandLine) {
        const auto number = ParseNumber(text);
        if (key.empty() || !number) {
            engine::Log::Warning("KVRemoteConfig - bad override \"" + key + "=" + text + "\"; ignored");
            continue;
        }
        WarnIfUnknown(defaults, key, "--remote");
        state.values[key] = *number;
    }
}

void KVRemoteConfig::Reset() {
    Get() = State{};
}

std::int32_t KVRemoteConfig::GetIntValue(std::string_view key) {
    const double value = Lookup(key).value_or(0.0);
    // Clamping comes before rounding, because std::lround has no defined result for a value
    // outside long, which is 32 bits wide on some platforms. Both limits are exact as doubles. So
    // 3e9 gives 2147483647, and 2.5 gives 3, as halves round away from zero.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(std::clamp(value, lo, hi)));
}

double KVRemoteConfig::GetDoubleValue(std::string_view key) {
    return Lookup(key).value_or(0.0);
}

void KVRemoteConfig::OverrideDefaultValue(std::string_view key, double value) {
    // Lasts until the next Load or Reset, which replaces the defaults table.
    Get().defaults[std::string(key)] = value;
}

void KVRemoteConfig::NotifyInitialized() {
    if (Get().notified) return;
    // Set before the events are raised, so a listener already sees IsInitialized as true and a
    // nested call returns at once.
    Get().notified = true;
    Callbacks::OnInitialized.Invoke(true);
    Callbacks::OnEngineRemoteSettingsUpdated.Invoke();
}

bool KVRemoteConfig::IsInitialized() {
    return Get().notified;
}

std::optional<KVRemoteConfig::Assignment> KVRemoteConfig::SplitAssignment(std::string_view text) {
    const auto equals = text.find('=');
    // Only the first '=' splits: "A=b=c" gives "A" and "b=c". "A=" passes with an empty value,
    // which ParseNumber later refuses.
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return Assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::optional<double> KVRemoteConfig::ParseNumber(std::string_view text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') return std::nullopt;
    // The fixed format takes no exponent: "1e3" stops at the 'e', so end differs from last and the
    // text is refused. "inf" and "nan" do parse here and are caught by the isfinite test.
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Holds no state of its own, so the one static instance in Source stays valid across Load and
// Reset.
class RemoteConfigSource final : public Vantor::RemoteValueSource {
  public:
    std::int32_t GetIntValue(std::string_view key) const override { return KVRemoteConfig::GetIntValue(key); }
    engine::Event<bool>& OnInitialized() const override { return KVRemoteConfig::Callbacks::OnInitialized; }
    engine::Event<>& OnEngineRemoteSettingsUpdated() const override {
        return KVRemoteConfig::Callbacks::OnEngineRemoteSettingsUpdated;
    }
};

}  // namespace

const Vantor::RemoteValueSource& KVRemoteConfig::Source() {
    static const RemoteConfigSource source;
    return source;
}

}  // namespace Kelvo
