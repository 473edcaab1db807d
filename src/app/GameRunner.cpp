/*
 * Takes one run of the game from its options to a process exit code. RunGame seeds the random
 * source, opens the window and renderer, claims the data folder, then builds the preferences,
 * environment and runtime and hands over to a headless or a windowed loop. Both loops step through
 * StepFrame, so the hooks see the same sequence in either. ApplyFolderOverrides has to be called
 * before RunGame, which looks its folders up early on.
 */
#include "app/GameRunner.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "base/AppEnvironment.h"
#include "core/ApplicationManager.h"
#include "data/SavedDatas.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/feedback/RumbleOutput.h"
#include "engine/input/Input.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScenes.h"
#include "services/KVRemoteConfig.h"

namespace Vantor::App {
namespace {

// Calling an empty std::function throws, so a callback that was not set is tested for first and
// counts as no interruption.
bool Interrupted(const RunOptions& options) {
    return options.interrupted && options.interrupted();
}

// One frame of `delta` seconds, or of the delta the hooks choose.
void StepFrame(engine::Runtime& runtime, const RunOptions& options, double delta) {
    runtime.Frame(options.hooks.frameDelta ? options.hooks.frameDelta(delta) : delta);
    if (options.hooks.frameEnded) options.hooks.frameEnded();
}

// One process per data folder, since a second one would overwrite the first
// one's progress: the folder's lock (nullopt, said on stderr, when another
// process holds it or it cannot be taken), then the leftovers of writes an
// earlier run did not finish.
std::optional<engine::FolderLock> ClaimDataFolder(const std::filesystem::path& dataFolder,
                                                  const std::filesystem::path& prefsFile) {
    // The lock comes before the clean-up: without it, the temporary files removed below could
    // belong to a write that another process is still making.
    engine::FolderLock::Outcome locked = engine::FolderLock::Acquire(dataFolder / kDataFolderLockName);
    if (!locked.lock.held()) {
        std::cerr << "cornhole: cannot use the data folder: " << locked.error
                  << (locked.heldElsewhere ? " (another cornhole is running on it; close it first)" : "")
                  << "\n";
        return std::nullopt;
    }
    engine::RemoveStaleTemporaryFiles(dataFolder / SavedDatas::FILENAME);
    engine::RemoveStaleTemporaryFiles(prefsFile);
    // The lock is a member of a local, which a return statement does not move by itself, hence the
    // std::move.
    return std::move(locked.lock);
}

// A frame limit wins over a time limit. With neither, the loop runs until a quit request or an
// interruption.
void RunHeadless(engine::Runtime& runtime, const RunOptions& options) {
    if (options.frames > 0) {
        for (std::uint64_t i = 0; i < options.frames && !runtime.quitRequested() && !Interrupted(options);
             ++i)
            StepFrame(runtime, options, runtime.headlessFrameTime());
        return;
    }
    const double end = options.seconds;
    // The 1e-9 absorbs rounding in a time built up from steps: ten steps of 0.1 add up to
    // 0.9999999999999999 in doubles, and without the margin an eleventh frame would run to reach
    // 1.0.
    while (!runtime.quitRequested() && !Interrupted(options) &&
           (end <= 0.0 || engine::Time::unscaledTimeAsDouble() + 1e-9 < end))
        StepFrame(runtime, options, runtime.headlessFrameTime());
}

// Frames in the window: real time, paced to the target frame rate, until the
// window closes; or, for a screenshot, the fixed headless frame time until the
// limit, then the last frame is saved. F12 saves a screenshot into the data
// folder at any time.
bool RunWindowed(engine::Runtime& runtime, engine::Window& window, engine::GlRenderer& renderer,
                 const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    const bool capture = options.screenshot.has_value();
    // Zero means no frame limit, and limitReached then looks at the seconds. A screenshot with
    // neither limit would never end, so it gets one frame.
    const std::uint64_t frameLimit =
        (capture && options.frames == 0 && options.seconds <= 0.0) ? 1 : options.frames;
    auto limitReached = [&](std::uint64_t framesRun) {
        if (frameLimit > 0) return framesRun >= frameLimit;
        return options.seconds > 0.0 && engine::Time::unscaledTimeAsDouble() + 1e-9 >= options.seconds;
    };
    // With no screenshot asked for there is nothing to fail, so the result starts as true.
    // Otherwise it stays false until the file is written.
    bool saved = !capture;
    bool paused = runtime.applicationPaused();
    auto last = Clock::now();
    for (std::uint64_t framesRun = 0; !limitReached(framesRun);) {
        const auto start = Clock::now();
        window.PumpEvents();
        if (runtime.applicationPaused() != paused) {
            paused = runtime.applicationPaused();
            engine::AudioOutput::SetPaused(paused);  // no sound while in the background
        }
        const double delta =
            capture ? runtime.headlessFrameTime() : std::chrono::duration<double>(start - last).count();
        // Measured from start to start, so the next delta also covers this frame's step, present
        // and sleep.
        last = start;
        StepFrame(runtime, options, delta);
        ++framesRun;
        if (window.TakeScreenshotRequest()) {
            const auto path = engine::NextScreenshotPath(engine::Paths::PersistentDataPath());
            if (renderer.SaveScreenshot(path)) engine::Log::Info("Screenshot saved: " + path.string());
        }
        // Worked out once, after the step and before Present, so that the loop knows this frame is
        // its last while it can still save it.
        const bool ending = limitReached(framesRun) || runtime.quitRequested() || Interrupted(options);
        if (ending && capture) {
            saved = renderer.SaveScreenshot(*options.screenshot);
            if (saved) std::cout << "cornhole: screenshot " << options.screenshot->string() << "\n";
        }
        window.Present();
        if (ending) break;
        if (!capture) {
            // The deadline counts from the frame's start, so work done is taken off the wait: with
            // a 16 ms budget and 10 ms of work it sleeps 6 ms. A deadline already past returns at
            // once, and a budget of zero means no wait here.
            const std::chrono::duration<double> budget(window.frameBudgetSeconds());
            if (budget.count() > 0.0)
                std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    return saved;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> SplitRemoteAssignment(const std::string& text) {
    return Kelvo::KVRemoteConfig::SplitAssignment(text);
}

void ApplyFolderOverrides(const RunOptions& options) {
    engine::Paths::SetApplicationFolderName(kApplicationFolderName);
    engine::Paths::SetFolderVariables("CORNHOLE_DATA_DIR", "CORNHOLE_CONFIG_DIR");
    engine::Paths::SetDataDirOverride(options.dataDir);
    engine::Paths::SetConfigDirOverride(options.configDir);
}

std::filesystem::path ContentFolder(const RunOptions& options) {
    if (options.contentDir) return *options.contentDir;
    // A variable that is set but empty counts as not set. The name returned below is a macro fixed
    // when the program is built, not this variable.
    if (const char* env = std::getenv("CORNHOLE_CONTENT_DIR"); env && *env) return env;
    return CORNHOLE_CONTENT_DIR;
}

int RunGame(const RunOptions& options) {
    // --verbose: the debug lines join the echo for this run.
    struct EchoLevelScope {
        // Initialised before the constructor's body runs, so it holds the level from before the
        // change. The destructor puts it back on every return path of RunGame.
        engine::LogLevel previous = engine::Log::echoLevel();
        explicit EchoLevelScope(bool verbose) {
            if (verbose) engine::Log::SetEchoLevel(engine::LogLevel::Debug);
        }
        ~EchoLevelScope() { engine::Log::SetEchoLevel(previous); }
    } echoLevel(options.verbose);
    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(engine::WallClock::UtcSeconds()));
    engine::Random::InitState(seed);

    // The window and the renderer outlive the runtime, so objects that free
    // textures on destruction still have their GL context.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GlRenderer* glRenderer = nullptr;
    if (options.headless) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        // Has to come before the window opens, since SDL reads this variable when it starts video.
        // The last argument, 0, keeps a value the user has set.
        if (options.screenshot) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.title = kWindowTitle;
        window = engine::Window::Open(settings);
        if (!window) {
            std::cerr << "cornhole: no window could be opened (try --headless)\n";
            return 1;
        }
        auto gl = std::make_unique<engine::GlRenderer>();
        // Kept because the windowed loop needs the GL type to save screenshots. It does not own
        // the renderer, which moves into `renderer` on the next line.
        glRenderer = gl.get();
        renderer = std::move(gl);
    }

    const std::filesystem::path dataFolder = engine::Paths::PersistentDataPath();
    const std::filesystem::path prefsFile = engine::Paths::ConfigPath() / "prefs.json";
    // Taken before the preferences are built on their file. Locals are destroyed in reverse order,
    // so the lock is let go after the runtime and the preferences are gone.
    std::optional<engine::FolderLock> lock = ClaimDataFolder(dataFolder, prefsFile);
    if (!lock) return kExitDataFolderInUse;
    // Declared before the subscription whose callback writes to it, so it is destroyed later. It
    // keeps the latest cause reported, and still being empty at the end means no cause came in.
    std::string unsaved;
    const engine::Subscription unsavedNotice =
        ApplicationManager::onProgressUnsaved.Subscribe([&unsaved](std::string cause) { unsaved = cause; });

    engine::Preferences prefs(prefsFile);
    AppEnvironment environment{ContentFolder(options), dataFolder, &prefs, options.remoteOverrides,
                               options.cheats};
    environment.splash = true;  // the splash until the menu answers (timing only when headless)
    engine::Runtime runtime;
    renderer->Attach(runtime);
    const engine::Subscription input = engine::Input::AttachTo(runtime);
    // Sound and rumble belong to the window; headless runs stay silent.
    engine::Subscription rumble;
    if (window) {
        engine::AudioOutput::Open();
        rumble = engine::RumbleOutput::Install();
    }
    if (options.hooks.started) options.hooks.started(runtime);
    Scenes::RegisterGameScenes(runtime, environment);
    runtime.RegisterScene(Scenes::kDemoSceneIndex, "DemoScene", Scenes::BuildDemoScene);
    runtime.LoadSceneNow(options.demo ? Scenes::kDemoSceneIndex : 0);

    bool ok = true;
    if (options.headless)
        RunHeadless(runtime, options);
    else
        ok = RunWindowed(runtime, *window, *glRenderer, options);
    // Both are read before the shutdown, so the closing message gives the figures of the run as
    // played.
    const auto frames = engine::Time::frameCount();
    const double simulated = engine::Time::unscaledTimeAsDouble();
    if (options.hooks.stopping) options.hooks.stopping();
    // Called here and not left to the destructor, so that a save failing on the way out can still
    // fill `unsaved` before it is read below.
    runtime.Shutdown();
    engine::AudioOutput::Close();
    std::cout << "cornhole: quit after " << frames << " frames (" << simulated << " s), data in "
              << environment.dataFolder.string() << "\n";
    if (!ok) return 1;
    if (!unsaved.empty()) {
        std::cerr << "cornhole: this run's progress is NOT saved: " << unsaved << "\n";
        return kExitUnsavedProgress;
    }
    return 0;
}

}  // namespace Vantor::App
