#pragma once
// The real game run headless inside a tool: its own engine::Runtime with the
// input path and the null renderer, the game's scenes on a scratch data folder
// (created empty, removed at the end, so the player's own saved game is never
// touched), seeded with engine::Random::InitState(seed), stepped on the fixed
// headless frame time. Must be created with no Runtime current; only one
// exists at a time. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/AppEnvironment.h"
#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"

namespace engine {
class Runtime;
}

namespace Vantor::App {

class HeadlessGameSession {
  public:
    HeadlessGameSession(std::uint64_t seed, std::filesystem::path content,
                        std::vector<std::pair<std::string, std::string>> remote = {});
    ~HeadlessGameSession();
    HeadlessGameSession(const HeadlessGameSession&) = delete;
    HeadlessGameSession& operator=(const HeadlessGameSession&) = delete;

    // Builds the init scene and runs frames until the main scene's game
    // manager is up, then a few more so that the level the main menu loads
    // as it opens is in place; false when it is not up after `maxFrames`.
    bool Boot(int maxFrames = 600);
    // Removes the main scene's screens (the objects that carry its UI manager,
    // with every panel and popup under them): tools that drive levels through
    // the game manager themselves run the matches without the menu reloading
    // levels or the match display reporting results behind their back.
    void RemoveScreens();
    void Frames(int count = 1);
    engine::Runtime& runtime() { return *m_runtime; }
    const std::filesystem::path& folder() const { return m_folder; }

  private:
    std::filesystem::path m_folder;
    std::unique_ptr<engine::Preferences> m_prefs;
    AppEnvironment m_environment;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::NullRenderer m_renderer;
    engine::Subscription m_input;
};

}  // namespace Vantor::App
