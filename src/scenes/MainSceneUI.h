#pragma once
// The main scene's UI canvas: every screen that exists, built by its own
// builder, registered with the main scene's UI manager (which is added to the
// canvas object last, so its creation registers them), and the links between
// screens that the screens leave to the scene, and (only in a run started
// with --cheats) the debug cheat menu over everything. Also the back action: the
// platform back (Escape on desktop) runs the UI manager's Back, except while
// the rewarded-video placeholder is up (it takes the back action itself).
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vantor::Scene::MainScene::UI {

class GamePanel;
class MainSceneUIManager;
class MoneyBonusPanel;
class SelectFlagPopup;

// Routes the platform back action to the UI manager on the same object.
class MainSceneBackAction : public engine::Component {
  public:
    void Update() override;
};

// Draw order of the UI canvas among the scene's canvases: above the level's
// opponent search, below the fade to black.
inline constexpr int kMainCanvasSortOrder = 100;

// Gives the match display its links to the screens it may not know: the win
// and lose popups it opens with the result, and the menu's player card.
void LinkMatchDisplay(GamePanel& panel, MainSceneUIManager& ui);

// Gives the money bonus display its way back to the menu it may not know: the
// path the result popups take (open the main panel, Init, root, uncover).
void LinkMoneyBonusPanel(MoneyBonusPanel& panel, MainSceneUIManager& ui);
// The flag choice's confirm refreshes the menu's player card.
void LinkSelectFlagPopup(SelectFlagPopup& popup, MainSceneUIManager& ui);

// Builds the canvas object "UICanvas" as a root of the active scene and
// returns its UI manager.
MainSceneUIManager* BuildMainSceneUI();

}  // namespace Vantor::Scene::MainScene::UI
