#include "app/GameRunner.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "core/AppEnvironment.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "scenes/GameScenes.h"
#include "services/KVRemoteConfig.h"

namespace Vantor::App {
namespace {

bool Interrupted(const RunOptions& options) { return options.interrupted && options.interrupted(); }

void RunHeadless(engine::Runtime& runtime, const RunOptions& options) {
    if (options.frames > 0) {
        for (std::uint64_t i = 0; i < options.frames && !runtime.quitRequested() && !Interrupted(options); ++i)
            runtime.Frame(runtime.headlessFrameTime());
        return;
    }
    const double end = options.seconds;
    while (!runtime.quitRequested() && !Interrupted(options) &&
           (end <= 0.0 || engine::Time::unscaledTimeAsDouble() + 1e-9 < end))
        runtime.Frame(runtime.headlessFrameTime());
}

// Real-time frames, paced to the target frame rate.
void RunRealTime(engine::Runtime& runtime, const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!runtime.quitRequested() && !Interrupted(options)) {
        const auto now = Clock::now();
        runtime.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        const std::chrono::duration<double> frame(runtime.headlessFrameTime());
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frame));
    }
}

}  // namespace

std::optional<std::pair<std::string, std::string>> SplitRemoteAssignment(const std::string& text) {
    return Kelvo::KVRemoteConfig::SplitAssignment(text);
}

void ApplyFolderOverrides(const RunOptions& options) {
    engine::Paths::SetDataDirOverride(options.dataDir);
    engine::Paths::SetConfigDirOverride(options.configDir);
}

std::filesystem::path ContentFolder(const RunOptions& options) {
    if (options.contentDir) return *options.contentDir;
    if (const char* env = std::getenv("CORNHOLE_CONTENT_DIR"); env && *env) return env;
    return CORNHOLE_CONTENT_DIR;
}

int RunGame(const RunOptions& options) {
    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(engine::WallClock::UtcSeconds()));
    engine::Random::InitState(seed);

    engine::Preferences prefs(engine::Paths::ConfigPath() / "prefs.json");
    const AppEnvironment environment{ContentFolder(options), engine::Paths::PersistentDataPath(), &prefs,
                                     options.remoteOverrides};
    engine::Runtime runtime;
    Scenes::RegisterGameScenes(runtime, environment);
    runtime.LoadSceneNow(0);

    if (options.headless) {
        RunHeadless(runtime, options);
    } else {
        engine::Log::Info("No window in this build yet: running in real time until interrupted (Ctrl+C)");
        RunRealTime(runtime, options);
    }
    const auto frames = engine::Time::frameCount();
    const double simulated = engine::Time::unscaledTimeAsDouble();
    runtime.Shutdown();
    std::cout << "cornhole: quit after " << frames << " frames (" << simulated << " s), data in "
              << environment.dataFolder.string() << "\n";
    return 0;
}

}  // namespace Vantor::App
