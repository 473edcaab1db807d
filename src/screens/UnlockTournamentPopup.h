#pragma once
// The popup that announces an unlocked tournament: the national one (content
// 0) or the international one (content 1), with a trophy, a burst of
// particles as it opens, and OK.
//
// Who calls it: the main panel (national) and the tournament page
// (international) open it through the UI manager and call Init right after.
// OK raises the click blocker and plays the closing animation (the card
// shrinks away, 0.3 s); at its end OnCloseAE raises `onClosePopupAction`,
// whose listener closes the popup and moves on (the main panel opens the
// tournament page). With no listener set the popup closes itself, so the
// player is never left behind the blocker. A second OK while the animation
// runs does nothing. Becoming inactive stops the animation and puts the card
// back.
//
// Editor fields are set by BuildUnlockTournamentPopup
// (screens/TournamentScreens.h) before the creation hook runs. Main thread only.
#include <array>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AClosablePopup.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class UnlockTournamentPopup : public Vantor::UI::AClosablePopup {
  public:
    static constexpr float kCloseDuration = 0.3f;

    std::function<void()> onClosePopupAction;

    // ---- editor fields ----
    engine::Ref<engine::GameObject> m_blockClickGO;
    std::array<engine::Ref<engine::GameObject>, 2> m_contentGOs;  // 0 national, 1 international
    engine::Ref<engine::ParticleSystem> m_openPS;
    engine::Ref<Vantor::UI::PushButton> m_okBtn;
    engine::Ref<engine::RectTransform> m_card;  // popped in on opening, shrunk by the closing animation
    bool m_isInternational = false;

    bool CanClick() const;
    void Init(bool isInternational);
    void OnClickOkBtn();
    void LaunchClosePopUp();
    // The end of the closing animation.
    void OnCloseAE();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SetBlocker(bool shown);

    engine::Subscription m_okClick;
    engine::Tween m_opening;
    engine::Sequence m_closing;
};

}  // namespace Vantor::Scene::MainScene::UI
