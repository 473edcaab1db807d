#pragma once
// Builders of the match screens: each builds its object tree under `parent`
// (the main scene's UI canvas) and returns the screen component. Both work
// before the UI manager exists, whose creation registers them.
namespace engine {
class GameObject;
}

namespace Vantor::Scene::MainScene::UI {

class GamePanel;
class LeaveGamePopup;
class LeaveMatchPopup;
class MoneyBonusPanel;

// Built active, so that it listens to the match from now on; the UI manager hides it.
GamePanel* BuildGamePanel(engine::GameObject* parent);
// The money bonus display: the money counter and the bags left at the top, the
// "BONUS LEVEL" banner, the veil and the collect button ("BonusCollectButton")
// of the result. Built inactive; its creation hook (which subscribes to the
// course's events) runs when the menu first opens it.
MoneyBonusPanel* BuildMoneyBonusPanel(engine::GameObject* parent);
// Built inactive; its creation hook runs when it is first opened.
LeaveGamePopup* BuildLeaveGamePopup(engine::GameObject* parent);
// The pause of a match ("LEAVE MATCH?": LEAVE, RESUME). Built inactive.
LeaveMatchPopup* BuildLeaveMatchPopup(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
