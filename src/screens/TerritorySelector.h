#pragma once
// A flag button of the flag popup: stands for one federation (`index` in
// GameAssets::federationInfos) and announces a tap through the static
// onClickTerritoryAction with that index. Its "selected" look (a gold frame
// and a slight lift, 0.15 s) is set by the popup through SetSelected.
//
// Built by BuildSelectFlagPopup (screens/TournamentScreens.h), which sets the
// editor fields before the creation hook runs. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

class TerritorySelector : public engine::Component {
  public:
    static inline engine::Event<std::int32_t> onClickTerritoryAction;

    // ---- editor fields ----
    std::int32_t index = 0;
    engine::Ref<Vantor::UI::PushButton> m_pushButton;
    engine::Ref<engine::UIImage> m_selectedFrame;  // shown while selected
    engine::Ref<engine::RectTransform> m_content;  // lifted while selected

    // Raises onClickTerritoryAction(index).
    void OnClickBtn();
    // Sets the "selected" look.
    void SetSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // Creation: the button's click runs OnClickBtn.
    void Awake() override;
    void OnDisable() override;

  private:
    void ApplyLook(bool animate);

    bool m_selected = false;
    engine::Subscription m_click;
    engine::Tween m_frameTween;
    engine::Tween m_liftTween;
};
