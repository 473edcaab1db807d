#include "scenes/MainSceneUIManager.h"

#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "screens/MainSceneManager.h"

namespace Vantor::Scene::MainScene::UI {

MainSceneManager* MainSceneUIManager::mainSceneManager() const {
    return dynamic_cast<MainSceneManager*>(sceneManager());
}

void MainSceneUIManager::OnLeaveRootPanel() {
    OpenPopup<LeaveGamePopup>();
}

void MainSceneUIManager::OnBackPreviousPanel() {
    if (dynamic_cast<GamePanel*>(currentPanel())) {
        OpenPopup<LeaveGamePopup>();
        return;
    }
    AUIManager::OnBackPreviousPanel();
}

}  // namespace Vantor::Scene::MainScene::UI
