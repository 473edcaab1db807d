#pragma once
// The real game booted headless up to its main menu, and the steps the menu
// and scene-manager tests take in it: find a shown object by name, tap it
// where a finger would, watch the ad placeholder, press the back key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "match/Cornbag.h"
#include "match/Level.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/MoneyTopCanvas.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace menutest {

using testsupport::FindShown;

class MainScene : public ::testing::Test {
  public:
    explicit MainScene(std::vector<std::pair<std::string, std::string>> remote = {})
        : game(folder.path(), std::move(remote)) {}

    void SetUp() override {
        game.Boot();
        manager = dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(
            Vantor::ApplicationManager::currentSceneManager());
        ASSERT_NE(manager, nullptr);
        ui = dynamic_cast<Vantor::Scene::MainScene::UI::MainSceneUIManager*>(manager->UI());
        ASSERT_NE(ui, nullptr);
        panel = ui->GetPanel<Vantor::Scene::MainScene::UI::MainPanel>();
        ASSERT_NE(panel, nullptr);
        moneyBar = ui->GetTopCanvas<Vantor::MoneyTopCanvas>();
        ASSERT_NE(moneyBar, nullptr);
    }
    void TearDown() override { engine::Input::Reset(); }

    engine::Runtime& runtime() { return game.runtime(); }
    // A tap on the centre of the named object, searched among the shown
    // objects of every root; then a frame. False when nothing of that name shows.
    bool Tap(std::string_view name) {
        if (!testsupport::TapShown(runtime(), name)) return false;
        game.Frames(1);
        return true;
    }
    // One press of the platform back key, over two frames.
    void Back() {
        engine::Input::InjectKey(engine::Key::Escape, true);
        game.Frames(1);
        engine::Input::InjectKey(engine::Key::Escape, false);
        game.Frames(1);
    }
    Vantor::Level* CurrentLevel() const {
        Vantor::GameManager* gameManager = Vantor::GameManager::Instance();
        return gameManager ? gameManager->CurrentLevel() : nullptr;
    }

    testsupport::ScratchFolder folder;
    coretest::GameHarness game;
    Vantor::Scene::MainScene::MainSceneManager* manager = nullptr;
    Vantor::Scene::MainScene::UI::MainSceneUIManager* ui = nullptr;
    Vantor::Scene::MainScene::UI::MainPanel* panel = nullptr;
    Vantor::MoneyTopCanvas* moneyBar = nullptr;
};

}  // namespace menutest
