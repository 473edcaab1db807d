#pragma once
// Runs the real init and main scenes headless on a scratch data folder, for
// scenario tests of the application spine.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AppEnvironment.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "flow/GameManager.h"
#include "scenes/GameScenes.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/DailyRewards.h"
#include "screens/MainSceneManager.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVConsent.h"
#include "services/KelvoSDK.h"
#include "ui/AUIManager.h"

namespace coretest {

class GameHarness {
  public:
    // A run on `folder` (the data folder and the preferences file); a second
    // harness on the same folder is the next launch of the same installation.
    explicit GameHarness(std::filesystem::path folder,
                         std::vector<std::pair<std::string, std::string>> remote = {},
                         std::filesystem::path content = CORNHOLE_CONTENT_DIR)
        : m_folder(std::move(folder)),
          m_prefs(std::make_unique<engine::Preferences>(m_folder / "prefs.json")) {
        engine::Random::InitState(1);
        m_environment = {std::move(content), m_folder, m_prefs.get(), std::move(remote)};
        Kelvo::KVAnalytics::ClearRecorded();
        Kelvo::KVAttribution::ClearRecorded();
    }
    ~GameHarness() {
        m_giftStamps.Reset();
        m_input.Reset();
        m_runtime.reset();
        Kelvo::KelvoSDK::Shutdown();
    }

    // Whether the gifts that open popups over the menu (the weekly VIP item,
    // the daily VIP money, the daily reward calendar) are due when the saved
    // game loads. They are on a fresh install; most scenarios want the menu
    // itself, so by default the harness marks them as taken just now. The
    // daily item gift (a button, not a popup) is left as the save has it.
    void SetMenuGiftsDue(bool due) { m_menuGiftsDue = due; }
    // Whether the privacy consent is answered "yes" before the first launch
    // on the folder (the default, so scenarios start on the menu itself); off,
    // the folder's preferences decide and a fresh folder shows the consent screen.
    void SetConsentAnswered(bool answered) { m_consentAnswered = answered; }
    // Whether the main scene gets the debug cheat menu, as the --cheats flag
    // gives it (off by default, like a run without the flag); before Boot.
    void SetCheats(bool on) { m_environment.cheats = on; }
    // Whether the start-up splash covers the menu until it answers, as in the
    // program (off by default, so scenarios tap the menu at once); before Boot.
    void SetSplash(bool on) { m_environment.splash = on; }

    // Builds the first scene (the init scene unless told) and runs `frames`
    // frames: five are enough for the main scene to be up.
    void Boot(int frames = 5, int firstScene = 0) {
        if (m_consentAnswered && !m_prefs->HasKey(Kelvo::KVConsent::kPrefKey))
            m_prefs->SetInt(Kelvo::KVConsent::kPrefKey, 1);
        m_giftStamps = Vantor::GameDatas::onLoadComplete.Subscribe([this] {
            if (m_menuGiftsDue || !Vantor::ApplicationManager::isInitialized()) return;
            Vantor::GameDatas& datas = Vantor::ApplicationManager::datas();
            datas.UpdateLastWeeklyVipGiftDate();
            datas.UpdateLastDailyVipGiftDate();
            m_prefs->SetString(Vantor::Scene::MainScene::UI::DailyRewards::PrefKey::LastClaim,
                               std::to_string(Vantor::ApplicationManager::utcTime()));
        });
        m_runtime = std::make_unique<engine::Runtime>();
        m_input = engine::Input::AttachTo(*m_runtime);
        m_drawing->Attach(*m_runtime);
        Vantor::Scenes::RegisterGameScenes(*m_runtime, m_environment);
        m_runtime->LoadSceneNow(firstScene);
        Frames(frames);
    }
    // Draws with `renderer` (a GL renderer, for pictures) instead of the
    // headless pass; before Boot, and `renderer` outlives the harness's runtime.
    void DrawWith(engine::Renderer& renderer) { m_drawing = &renderer; }
    void Frames(int count) { m_runtime->RunFrames(static_cast<std::uint64_t>(count)); }
    // Leaves the main scene without its screens and without the level the
    // menu loaded behind it, for tests that build their own lane or level.
    void ClearStage() {
        for (engine::GameObject* root : m_runtime->roots())
            if (root->GetComponentInChildren<Vantor::UI::AUIManager>()) m_runtime->Destroy(root);
        if (Vantor::GameManager* manager = Vantor::GameManager::Instance()) manager->RemoveCurrentLevel();
        Frames(1);
    }
    void Seconds(double seconds) { m_runtime->RunSeconds(seconds); }
    engine::Runtime& runtime() { return *m_runtime; }
    void Quit() { m_runtime->Shutdown(); }

    std::filesystem::path savePath() const { return m_folder / "product.sav"; }
    engine::Preferences& prefs() { return *m_prefs; }
    // Each atomic save replaces the file, so its inode tells one write from the next.
    std::optional<ino_t> saveInode() const {
        struct stat info {};
        if (::stat(savePath().c_str(), &info) != 0) return std::nullopt;
        return info.st_ino;
    }

  private:
    std::filesystem::path m_folder;
    std::unique_ptr<engine::Preferences> m_prefs;
    Vantor::AppEnvironment m_environment;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::NullRenderer m_renderer;  // the headless draw pass, as the program has it
    engine::Renderer* m_drawing = &m_renderer;
    engine::Subscription m_input;
    engine::Subscription m_giftStamps;
    bool m_menuGiftsDue = false;
    bool m_consentAnswered = true;
};

// A copy of the authored content with one value of game_config.json replaced
// (a JSON pointer such as "/application/enableAds").
inline std::filesystem::path ContentWith(const std::filesystem::path& into, const std::string& pointer,
                                         const nlohmann::json& value) {
    std::filesystem::copy(CORNHOLE_CONTENT_DIR, into, std::filesystem::copy_options::recursive);
    std::ifstream in(into / "game_config.json");
    nlohmann::json config = nlohmann::json::parse(in);
    config[nlohmann::json::json_pointer(pointer)] = value;
    std::ofstream(into / "game_config.json") << config.dump(2);
    return into;
}

// Counts the writes of the save file, checked once per frame.
class SaveWriteCounter {
  public:
    explicit SaveWriteCounter(GameHarness& game) : m_game(game), m_last(game.saveInode()) {}
    // Runs frames one by one and returns the frame offsets (1-based) at which a write happened.
    std::vector<int> RunFrames(int count) {
        std::vector<int> writes;
        for (int i = 1; i <= count; ++i) {
            m_game.Frames(1);
            auto now = m_game.saveInode();
            if (now != m_last) writes.push_back(i);
            m_last = now;
        }
        return writes;
    }

  private:
    GameHarness& m_game;
    std::optional<ino_t> m_last;
};

// The running main scene's manager and its UI manager (null before the main
// scene has started, or in another scene).
inline Vantor::Scene::MainScene::MainSceneManager* MainSceneManagerNow() {
    if (!Vantor::ApplicationManager::isInitialized()) return nullptr;
    return dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(
        Vantor::ApplicationManager::currentSceneManager());
}
inline Vantor::Scene::MainScene::UI::MainSceneUIManager* MainSceneUINow() {
    auto* manager = MainSceneManagerNow();
    return manager ? dynamic_cast<Vantor::Scene::MainScene::UI::MainSceneUIManager*>(manager->UI()) : nullptr;
}

}  // namespace coretest
