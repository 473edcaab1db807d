#pragma once
// The real game booted headless with its match display (the one the main
// scene's UI holds, or one built on a canvas of its own when the scene has
// none) and the next classic level loaded: what the tests of the match
// screens drive. The result popup link records what it was asked to open.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MatchScreens.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace hudtest {

struct ResultShown {
    bool won = false;
    std::vector<std::int32_t> player, enemy;
};

class HudTest : public ::testing::Test {
  protected:
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    engine::GameObject* canvas = nullptr;
    Vantor::Scene::MainScene::UI::GamePanel* panel = nullptr;
    Vantor::ClassicLevel* level = nullptr;
    std::vector<ResultShown> results;
    // The result link the scene set, before the fixture records results instead.
    std::function<void(bool, const std::vector<std::int32_t>&, const std::vector<std::int32_t>&)>
        sceneOpensResult;
    // The match display alone on the screen, as during a match (no menu
    // button under the test's fingers); fixtures that show the menu clear it.
    bool aloneOnScreen = true;

    void SetUp() override {
        game.Boot();
        canvas = game.runtime().FindRoot("UICanvas");
        if (canvas) panel = canvas->GetComponentInChildren<Vantor::Scene::MainScene::UI::GamePanel>();
        if (!panel) {
            canvas = engine::GameObject::Create("HudCanvas");
            canvas->AddComponent<engine::Canvas>();
            panel = Vantor::Scene::MainScene::UI::BuildGamePanel(canvas);
        }
        if (aloneOnScreen) {
            for (engine::GameObject* screen : canvas->children())
                if (screen != &panel->gameObject()) screen->SetActive(false);
            panel->gameObject().SetActive(true);
        }
        sceneOpensResult = panel->openResultPopup;
        panel->openResultPopup = [this](bool won, const std::vector<std::int32_t>& p,
                                        const std::vector<std::int32_t>& e) {
            results.push_back({won, p, e});
        };
        LoadLevel();
    }
    void LoadLevel() {
        Vantor::GameManager::Instance()->LoadNextLevel();
        game.Frames(2);
        level = dynamic_cast<Vantor::ClassicLevel*>(Vantor::GameManager::Instance()->CurrentLevel());
        ASSERT_NE(level, nullptr) << "the next level is not a match";
    }
    Vantor::GameDatas& datas() { return Vantor::ApplicationManager::datas(); }
    Vantor::GameConfig::GameSettings& settings() { return Vantor::ApplicationManager::config().game; }
    static void Score(std::int32_t player, std::int32_t bag, std::int32_t score,
                      glm::vec3 at = glm::vec3(0.0f, 0.0f, 8.0f)) {
        Vantor::Cornbag::OnCornBagScoreAction.Invoke(player, bag, score, at);
    }
};

}  // namespace hudtest
