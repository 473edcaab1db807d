#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Overrides {
    std::optional<fs::path> data;
    std::optional<fs::path> config;
};

Overrides& CommandLine() {
    static Overrides overrides;
    return overrides;
}

// An environment variable counts only when it is set and not empty.
std::optional<fs::path> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// The XDG base folders must be absolute; a relative value is ignored.
std::optional<fs::path> XdgEnv(const char* name) {
    auto value = Env(name);
    if (value && value->is_absolute()) return value;
    return std::nullopt;
}

fs::path Home() {
    if (auto home = Env("HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return fs::path(entry->pw_dir);
    }
    return fs::current_path();
}

// The data folder chosen by the flag or CORNHOLE_DATA_DIR, if any.
std::optional<fs::path> DataDirOverride() {
    if (CommandLine().data) return CommandLine().data;
    return Env("CORNHOLE_DATA_DIR");
}

fs::path Created(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("Paths: cannot create folder " + dir.string() + ": " + ec.message());
    return dir;
}

fs::path DataDir() {
    if (auto dir = DataDirOverride()) return *dir;
    if (auto xdg = XdgEnv("XDG_DATA_HOME")) return *xdg / "cornhole";
    return Home() / ".local" / "share" / "cornhole";
}

fs::path ConfigDir() {
    if (CommandLine().config) return *CommandLine().config;
    if (auto dir = Env("CORNHOLE_CONFIG_DIR")) return *dir;
    if (auto data = DataDirOverride()) return *data;
    if (auto xdg = XdgEnv("XDG_CONFIG_HOME")) return *xdg / "cornhole";
    return Home() / ".config" / "cornhole";
}

}  // namespace

// An empty path counts as not given, like an empty environment variable.
void Paths::SetDataDirOverride(std::optional<fs::path> dir) {
    CommandLine().data = dir && !dir->empty() ? std::move(dir) : std::nullopt;
}

void Paths::SetConfigDirOverride(std::optional<fs::path> dir) {
    CommandLine().config = dir && !dir->empty() ? std::move(dir) : std::nullopt;
}

fs::path Paths::PersistentDataPath() {
    return Created(DataDir());
}

fs::path Paths::ConfigPath() {
    return Created(ConfigDir());
}

}  // namespace engine
