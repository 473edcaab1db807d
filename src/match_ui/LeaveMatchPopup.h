#pragma once
// The pause of a match: the main-scene UI manager opens it when the player
// backs out of the match display or the application loses the foreground
// during a match. While it is open the game's time stands still (time scale
// 0: physics, the opponent's wait and every scaled timer stop, and the
// player's bag reads no touches), and the popup's own animations run on real
// time. RESUME (or closing it any other way) gives time back exactly where it
// was; LEAVE closes it and runs `leaveMatch`, which the scene links to the
// return to the menu: the match is dropped with no result, so the level is
// offered again and no counter of wins, losses or progression moves.
//
// Editor fields (m_acceptButton = LEAVE, m_declineButton = RESUME) are set by
// BuildLeaveMatchPopup (match_ui/MatchScreens.h) before the creation hook
// runs. Main thread only.
#include <functional>

#include "ui/AConfirmPopup.h"

namespace Vantor::Scene::MainScene::UI {

class LeaveMatchPopup : public Vantor::UI::AConfirmPopup {
  public:
    // Runs after LEAVE has closed the popup (time runs again by then).
    std::function<void()> leaveMatch;

    // Whether this popup is holding the game's time still.
    bool holdsTime() const { return m_holdsTime; }

    void OnEnable() override;
    void OnDisable() override;
    // onConfirm's listeners, then the popup closes and the match is left.
    void OnAcceptButtonPressed() override;
    // onDecline's listeners, then the popup closes and the match resumes.
    void OnDeclineButtonPressed() override;

  private:
    void ReleaseTime();

    bool m_holdsTime = false;
    float m_timeScaleBefore = 1.0f;
};

}  // namespace Vantor::Scene::MainScene::UI
