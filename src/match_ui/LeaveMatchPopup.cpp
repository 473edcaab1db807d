#include "match_ui/LeaveMatchPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

void LeaveMatchPopup::OnEnable() {
    AConfirmPopup::OnEnable();
    if (!m_holdsTime) {
        m_timeScaleBefore = engine::Time::timeScale();
        m_holdsTime = true;
    }
    engine::Time::SetTimeScale(0.0f);
    // The dialog box is the object's second child (after the veil).
    const auto& children = gameObject().children();
    if (children.size() > 1) Vantor::UI::Kit::PopIn(engine::RectTransform::Of(*children[1]));
}

void LeaveMatchPopup::OnDisable() {
    AConfirmPopup::OnDisable();
    ReleaseTime();
}

void LeaveMatchPopup::ReleaseTime() {
    if (!m_holdsTime) return;
    m_holdsTime = false;
    // Something else may have stopped time meanwhile (the social layer's own
    // screens do): give back only the pause this popup made.
    if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(m_timeScaleBefore);
}

void LeaveMatchPopup::OnAcceptButtonPressed() {
    AConfirmPopup::OnAcceptButtonPressed();
    onDecline.Clear();  // leaving is not resuming
    if (CloseOnce() && leaveMatch) leaveMatch();
}

void LeaveMatchPopup::OnDeclineButtonPressed() {
    AConfirmPopup::OnDeclineButtonPressed();
    CloseOnce();
}

}  // namespace Vantor::Scene::MainScene::UI
