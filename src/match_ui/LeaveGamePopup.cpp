/*
 * Adds a pop-in to the confirmation dialog and ties its two answers to quitting and closing.
 */
#include "match_ui/LeaveGamePopup.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

void LeaveGamePopup::OnEnable() {
    AConfirmPopup::OnEnable();
    // The dialog box is the object's second child (after the veil).
    const auto& children = gameObject().children();
    // An object without a second child opens with no pop-in.
    if (children.size() > 1) Vantor::UI::Kit::PopIn(engine::RectTransform::Of(*children[1]));
}

void LeaveGamePopup::OnAcceptButtonPressed() {
    // The base call comes first, so the listeners have run before the application is told to quit.
    AConfirmPopup::OnAcceptButtonPressed();
    ApplicationManager::Quit();
}

void LeaveGamePopup::OnDeclineButtonPressed() {
    AConfirmPopup::OnDeclineButtonPressed();
    CloseOnce();
}

}  // namespace Vantor::Scene::MainScene::UI
