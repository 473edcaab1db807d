#pragma once
// Builders of the menu's screens, called when the main scene's UI canvas is
// assembled (scenes/MainSceneUI.h). Each builds its object tree under
// `parent`, sets the screen's editor fields and returns the screen component;
// each works before the UI manager exists, whose creation registers them.
//   BuildMainPanel: the home screen, built inactive (its creation hook runs
//     when it is first opened). Button object names: "StartGameButton",
//     "ShopButton", "StatsButton", "SettingsButton", "TournamentButton",
//     "GiftButton", "DailyRewardButton".
//   BuildMoneyTopCanvas: the money bar, built active and slid out (hidden).
//   BuildOptionsTopCanvas: the options bar, built active and slid out.
// Main thread only.
namespace engine {
class GameObject;
}

namespace Vantor {
class MoneyTopCanvas;
class OptionsTopCanvas;
}  // namespace Vantor

namespace Vantor::Scene::MainScene::UI {

class MainPanel;

MainPanel* BuildMainPanel(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI

namespace Vantor {

MoneyTopCanvas* BuildMoneyTopCanvas(engine::GameObject* parent);
OptionsTopCanvas* BuildOptionsTopCanvas(engine::GameObject* parent);

}  // namespace Vantor
