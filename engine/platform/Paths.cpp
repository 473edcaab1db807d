#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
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

struct ApplicationFolder {
    std::string name;                          // empty: not set by the program
    bool warned = false;                       // the default name was reported since the last change
    std::string dataVariable, configVariable;  // empty: no variable chooses the folder
};

ApplicationFolder& Application() {
    static ApplicationFolder folder;
    return folder;
}

// The folder name under the XDG folders; reports once that the program never set it.
std::string FolderName() {
    ApplicationFolder& folder = Application();
    if (!folder.name.empty()) return folder.name;
    if (!folder.warned) {
        folder.warned = true;
        Log::Warning(std::string("Paths: the program set no application folder name; using \"") +
                     Paths::kDefaultApplicationFolderName + "\"");
    }
    return Paths::kDefaultApplicationFolderName;
}

// An environment variable counts only when it is named, set and not empty.
std::optional<fs::path> Env(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const char* value = std::getenv(name.c_str());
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

// The data folder chosen by the flag or the program's data variable, if any.
std::optional<fs::path> DataDirOverride() {
    if (CommandLine().data) return CommandLine().data;
    return Env(Application().dataVariable);
}

fs::path Created(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("Paths: cannot create folder " + dir.string() + ": " + ec.message());
    return dir;
}

fs::path DataDir() {
    if (auto dir = DataDirOverride()) return *dir;
    if (auto xdg = XdgEnv("XDG_DATA_HOME")) return *xdg / FolderName();
    return Home() / ".local" / "share" / FolderName();
}

fs::path ConfigDir() {
    if (CommandLine().config) return *CommandLine().config;
    if (auto dir = Env(Application().configVariable)) return *dir;
    if (auto data = DataDirOverride()) return *data;
    if (auto xdg = XdgEnv("XDG_CONFIG_HOME")) return *xdg / FolderName();
    return Home() / ".config" / FolderName();
}

}  // namespace

void Paths::SetApplicationFolderName(std::string name) {
    // One folder name: anything that could climb or split the path is refused.
    if (name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        Log::Error("Paths: \"" + name + "\" is not a folder name; the application folder stays \"" +
                   applicationFolderName() + "\"");
        return;
    }
    Application().name = std::move(name);
    Application().warned = false;
}

void Paths::SetFolderVariables(std::string dataVariable, std::string configVariable) {
    Application().dataVariable = std::move(dataVariable);
    Application().configVariable = std::move(configVariable);
}

std::string Paths::applicationFolderName() {
    const std::string& name = Application().name;
    return name.empty() ? kDefaultApplicationFolderName : name;
}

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

fs::path Paths::PersistentDataFolder() {
    return DataDir();
}

fs::path Paths::ConfigPath() {
    return Created(ConfigDir());
}

}  // namespace engine
