// The loop of play end to end on the real screens, headless: the autoplay
// driver taps start, swipes every player bag through the input path and taps
// collect or no-thanks, three times. The screens visited follow the menu →
// match → result → menu order, and the saved file agrees with the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Autoplay.h"
#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/core/GameObject.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainSceneManager.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/AUIManager.h"
#include "ui/AUIPopup.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::App::AutoplayDriver;

// The panels made current and the popups opened, by class name, in order.
class ScreenLog {
  public:
    ScreenLog()
        : m_popups(Vantor::UI::AUIPopup::onPopupOpened.Subscribe([this](Vantor::UI::AUIPopup* popup) {
              visits.push_back(Vantor::UI::ClassNameOf(typeid(*popup)));
          })) {}
    void Poll(const Vantor::UI::AUIManager& ui) {
        const Vantor::UI::AUIPanel* panel = ui.currentPanel();
        if (panel == m_lastPanel) return;
        m_lastPanel = panel;
        if (panel) visits.push_back(Vantor::UI::ClassNameOf(panel->GetType()));
    }
    std::vector<std::string> visits;

  private:
    const Vantor::UI::AUIPanel* m_lastPanel = nullptr;
    engine::Subscription m_popups;
};

Vantor::SavedDatas ReadSaveFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Vantor::SaveFile::DecodeResult file = Vantor::SaveFile::Decode(bytes);
    EXPECT_TRUE(file.ok) << path;
    const Vantor::SavedDatasReadResult read = Vantor::SavedDatas::FromJson(file.text);
    EXPECT_TRUE(read.ok) << read.error;
    return read.record;
}

TEST(PlayLoop, ThreeMatchesThroughTheScreensAgreeWithTheSavedFile) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    ScreenLog screens;
    game.Boot();
    auto* scene =
        dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(scene, nullptr);
    Vantor::UI::AUIManager* ui = scene->UI();
    ASSERT_NE(ui, nullptr);

    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<AutoplayDriver>();
    std::ostringstream out, err;
    driver->options.matches = 3;
    driver->out = &out;
    driver->err = &err;
    object->SetActive(true);
    for (int frame = 0; frame < 60 * 900 && !driver->done(); ++frame) {
        game.Frames(1);
        screens.Poll(*ui);
    }
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error();

    const Vantor::App::AutoplaySummary& summary = driver->summary();
    EXPECT_EQ(summary.matches, 3);
    EXPECT_EQ(summary.won + summary.lost, 3);

    // Menu, match, the result of each match in turn, menu again.
    std::vector<std::string> expected{"MainPanel"};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("match ", 0) != 0) continue;
        const bool won = line.find(", won, ") != std::string::npos;
        expected.insert(expected.end(), {"GamePanel", won ? "WinPopup" : "LosePopup", "MainPanel"});
    }
    EXPECT_EQ(screens.visits, expected) << out.str();

    // A win pays three times the win reward; declining a loss pays nothing.
    const std::uint64_t winReward =
        3u * static_cast<std::uint64_t>(ApplicationManager::config().game.softCurrencyGain);
    EXPECT_EQ(summary.softCurrency, winReward * static_cast<std::uint64_t>(summary.won));

    // The record is written after the last change; the file holds the results.
    game.Seconds(2.0);
    const Vantor::SavedDatas saved = ReadSaveFile(game.savePath());
    EXPECT_EQ(saved.gameWonCount, static_cast<std::uint64_t>(summary.won));
    EXPECT_EQ(saved.gameLostCount, static_cast<std::uint64_t>(summary.lost));
    EXPECT_EQ(saved.softCurrency, summary.softCurrency);
    EXPECT_EQ(saved.throwCount, 12u) << "four bags a match, each thrown by a swipe";
}

}  // namespace
