#pragma once
// The quit confirmation the main-scene UI manager opens when the player backs
// out of the root panel: accepting quits the game, declining (or closing it
// any other way) returns to the game.
#include "ui/AConfirmPopup.h"

namespace Vantor::Scene::MainScene::UI {

class LeaveGamePopup : public Vantor::UI::AConfirmPopup {
  public:
    void OnEnable() override;
    // onConfirm's listeners, then the application quits.
    void OnAcceptButtonPressed() override;
    // onDecline's listeners, then the popup closes.
    void OnDeclineButtonPressed() override;
};

}  // namespace Vantor::Scene::MainScene::UI
