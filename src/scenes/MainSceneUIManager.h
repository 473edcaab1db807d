#pragma once
// The main scene's UI manager: the framework's registry and open/close
// protocol (AUIManager) with the main scene's meaning of the back action:
// leaving the root panel opens the leave-game popup (whose acceptance quits)
// instead of quitting at once; backing out of the match display while a match
// is played, or the application losing the foreground then, pauses the match
// behind the leave-match popup (match_ui/LeaveMatchPopup.h). Built on the main
// scene's UI canvas object by the scene builder (scenes/MainSceneUI.h). Main
// thread only.
#include <string>

#include "ui/AUIManager.h"

namespace Vantor::Scene::MainScene {
class MainSceneManager;
}

namespace Vantor::Scene::MainScene::UI {

class MainSceneUIManager : public Vantor::UI::AUIManager {
  public:
    using AUIManager::AUIManager;

    std::string ClassName() const override { return "MainSceneUIManager"; }
    // The owner scene manager as the main scene's manager, or null.
    MainSceneManager* mainSceneManager() const;

  protected:
    void OnLeaveRootPanel() override;
    void OnBackPreviousPanel() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Vantor::Scene::MainScene::UI
