/*
 * Plays the game's scenes with no window, for a tool that steps the frames itself. The constructor
 * makes a scratch folder, seeds the random source, then sets input and the null renderer on a new
 * runtime before the scenes are registered. Boot loads the first scene, and RemoveScreens and
 * Frames work on whatever is loaded by then.
 */
#include "app/AutoplaySession.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "scenes/GameScenes.h"
#include "services/KelvoSDK.h"
#include "ui/AUIManager.h"

namespace Vantor::App {
namespace {

constexpr int kSettleFrames = 30;

// mkdtemp writes the name it chose over the X's, so `pattern` is the new folder's path on success.
std::filesystem::path MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cornhole-tool-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        // No temporary folder could be made: fall back on a named one.
        std::filesystem::path fallback = std::filesystem::temp_directory_path() / "cornhole-tool";
        std::filesystem::create_directories(fallback);
        return fallback;
    }
    return pattern;
}

}  // namespace

HeadlessGameSession::HeadlessGameSession(std::uint64_t seed, std::filesystem::path content,
                                         std::vector<std::pair<std::string, std::string>> remote)
    : m_folder(MakeScratchFolder()), m_prefs(std::make_unique<engine::Preferences>(m_folder / "prefs.json")) {
    engine::Random::InitState(seed);
    m_environment = {std::move(content), m_folder, m_prefs.get(), std::move(remote)};
    m_runtime = std::make_unique<engine::Runtime>();
    m_input = engine::Input::AttachTo(*m_runtime);
    engine::Input::Reset();
    m_renderer.Attach(*m_runtime);
    Scenes::RegisterGameScenes(*m_runtime, m_environment);
}

HeadlessGameSession::~HeadlessGameSession() {
    engine::Input::Reset();
    m_input.Reset();
    // Goes while m_prefs and the scratch folder still exist, since the scenes were registered with
    // an environment that points at both.
    m_runtime.reset();
    Kelvo::KelvoSDK::Shutdown();
    std::error_code ignored;
    // The error_code form reports a failure instead of throwing out of the destructor.
    std::filesystem::remove_all(m_folder, ignored);
}

bool HeadlessGameSession::Boot(int maxFrames) {
    m_runtime->LoadSceneNow(0);
    // The settle frames are not counted here: Boot(600) can run up to 630.
    for (int i = 0; i < maxFrames; ++i) {
        Frames(1);
        if (GameManager::Instance() != nullptr) {
            // The main menu loads its level behind it as it opens: let that load end.
            Frames(kSettleFrames);
            return true;
        }
    }
    return false;
}

void HeadlessGameSession::RemoveScreens() {
    for (engine::GameObject* root : m_runtime->roots())
        if (root->GetComponentInChildren<Vantor::UI::AUIManager>()) m_runtime->Destroy(root);
    Frames(1);
}

void HeadlessGameSession::Frames(int count) {
    m_runtime->RunFrames(static_cast<std::uint64_t>(count));
}

}  // namespace Vantor::App
