#pragma once
// The real game booted headless with its main scene's screens, and the few
// steps the result-screen tests take in it: find an object by name, tap it
// where a finger would, open a popup.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "match_ui/GamePanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainSceneManager.h"
#include "screens/WinPopup.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace resultstest {

using testsupport::FindShown;

class ResultsScene : public ::testing::Test {
  protected:
    explicit ResultsScene(std::vector<std::pair<std::string, std::string>> remote = {})
        : game(folder.path(), std::move(remote)) {}

    void SetUp() override {
        game.Boot();
        game.Seconds(1.0);
        auto* manager = dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(
            Vantor::ApplicationManager::currentSceneManager());
        ASSERT_NE(manager, nullptr);
        sceneManager = manager;
        ui = dynamic_cast<Vantor::Scene::MainScene::UI::MainSceneUIManager*>(manager->UI());
        ASSERT_NE(ui, nullptr);
    }

    // The button of that name, active in the UI canvas, or null.
    Vantor::UI::PushButton* Button(std::string_view name) const {
        engine::GameObject* object = FindShown(&ui->gameObject(), name);
        return object != nullptr ? object->GetComponent<Vantor::UI::PushButton>() : nullptr;
    }
    // A finger tap on the centre of the named object (wherever it is, if it is active), then a frame.
    bool Tap(std::string_view name) {
        engine::GameObject* object = FindShown(&ui->gameObject(), name);
        if (object == nullptr) return false;
        engine::EventSystem::Tap(engine::RectTransform::Of(*object).screenCenter());
        game.Frames(1);
        return true;
    }

    // A finished match on the level at `index`: the match display up, then the win popup.
    Vantor::Scene::MainScene::UI::WinPopup* Win(std::int32_t index,
                                                std::vector<std::int32_t> player = {3, 1, 0, 1},
                                                std::vector<std::int32_t> opponent = {1, 0, 1, 0}) {
        Vantor::GameManager::Instance()->LoadLevel(index);
        game.Frames(3);
        ui->OpenPanel<Vantor::Scene::MainScene::UI::GamePanel>();
        auto* popup = ui->OpenPopup<Vantor::Scene::MainScene::UI::WinPopup>();
        if (popup != nullptr) popup->Init(player, opponent);
        return popup;
    }

    testsupport::ScratchFolder folder;
    coretest::GameHarness game;
    Vantor::Scene::MainScene::MainSceneManager* sceneManager = nullptr;
    Vantor::Scene::MainScene::UI::MainSceneUIManager* ui = nullptr;
};

}  // namespace resultstest
