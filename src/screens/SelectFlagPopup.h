#pragma once
// The popup in which the player picks a home federation (flag): a grid of
// flag buttons (TerritorySelector, one per entry of
// GameAssets::federationInfos, in list order), the chosen federation's emblem
// large at the top, CONFIRM and a close button.
//
// Opened through the UI manager, by the main panel after the name entry and
// by any screen that lets the player change the flag. The choice is saved in
// GameDatas::selectedFederationIndex the moment a flag is tapped; CONFIRM
// runs `onConfirmed` (the main panel refreshes its player card through it;
// set by the scene) and closes; closing another way keeps the choice.
// Without a chosen flag (−1, or an index the list does not hold) the emblem
// is transparent and CONFIRM hidden until the first tap.
//
// Editor fields are set by BuildSelectFlagPopup (screens/TournamentScreens.h)
// before the creation hook runs. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AClosablePopup.h"

class TerritorySelector;

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class SelectFlagPopup : public Vantor::UI::AClosablePopup {
  public:
    // ---- editor fields ----
    engine::Ref<Vantor::UI::PushButton> m_confirmBtn;
    std::vector<engine::Ref<TerritorySelector>> m_btns;         // indexed like federationInfos
    engine::Ref<engine::CanvasGroup> m_federationInfoCanvasGr;  // holds the chosen emblem
    engine::Ref<engine::UIImage> m_federationImg;               // the emblem
    engine::Ref<engine::Text> m_federationNameTxt;              // the chosen federation's name
    engine::Ref<engine::GameObject> m_hint;                     // shown in the emblem's place before a choice
    engine::Tween m_bounceTween;

    // Runs on CONFIRM, before the popup closes.
    std::function<void()> onConfirmed;

    void OnClickTerritory(std::int32_t index);
    void OnClickConfirm();

    // The federation marked in the popup, −1 for none.
    std::int32_t selectedIndex() const { return m_selected; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Shows the emblem and name of `index`, or hides them (and CONFIRM) for −1.
    void ShowChoice(std::int32_t index);
    void MarkButton(std::int32_t index, bool selected);

    std::int32_t m_selected = -1;
    engine::Subscription m_territoryClick;
    engine::Subscription m_confirmClick;
};

}  // namespace Vantor::Scene::MainScene::UI
