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

// Built active, so that it listens to the match from now on; the UI manager hides it.
GamePanel* BuildGamePanel(engine::GameObject* parent);
// Built inactive; its creation hook runs when it is first opened.
LeaveGamePopup* BuildLeaveGamePopup(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
