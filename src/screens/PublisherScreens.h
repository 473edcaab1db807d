#pragma once
// Builders of the publisher pieces of the main scene, called while the main
// scene's UI canvas is assembled (screens/MenuScreens.cpp, scenes/MainSceneUI.cpp).
// Each builds its object tree under `parent`, sets the component's editor
// fields and returns the component.
//   BuildSocialButtons: one block of the menu's two round social buttons (the
//     photo-sharing one on the left, the microblogging one on the right, above
//     the side buttons), built inactive; the rewarded block carries a "+300"
//     coin badge on each button. Object names: "InstagramButton",
//     "TwitterButton", or with "Rewarded" appended for the rewarded block.
//   BuildCrosspromoView: the cross-promotion card under `menuRoot` (inactive)
//     and its view component on a holder object under `parent` (active).
//   BuildGDPRPopup: the privacy consent overlay (inactive) over the whole canvas.
//   BuildNotifications: the authored notification requests (a daily-gift
//     reminder after 24 h, id 1, and a come-back reminder after 72 h, id 2)
//     and the trigger that schedules them when the game goes to the
//     background or quits.
// Main thread only.
namespace engine {
class GameObject;
}

namespace Vantor::UI {
class GDPRPopup;
}

namespace Vantor::Scene::MainScene::UI {

class CrosspromoView;
class MainPanel;
class NotificationKVTrigger;
class SocialButton;

SocialButton* BuildSocialButtons(engine::GameObject* parent, bool rewarded);
CrosspromoView* BuildCrosspromoView(engine::GameObject* parent, engine::GameObject* menuRoot,
                                    MainPanel* panel);
Vantor::UI::GDPRPopup* BuildGDPRPopup(engine::GameObject* parent);
NotificationKVTrigger* BuildNotifications(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
