#include "scenes/MainSceneUIManager.h"

#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/LeaveMatchPopup.h"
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
        OpenPopup<LeaveMatchPopup>();
        return;
    }
    AUIManager::OnBackPreviousPanel();
}

void MainSceneUIManager::OnApplicationPause(bool paused) {
    // A match does not go on while the player is away: it waits behind its pause.
    if (paused && dynamic_cast<GamePanel*>(currentPanel()) && !activePopup()) OpenPopup<LeaveMatchPopup>();
}

}  // namespace Vantor::Scene::MainScene::UI
