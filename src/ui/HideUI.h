#pragma once
// Debug toggle: each click of m_button flips m_isHidden, logs the new value
// ("True" / "False") and sets m_ui active exactly when m_isHidden is true, so
// the first click hides the target and the next shows it again.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Vantor {

class HideUI : public engine::Component {
  public:
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::GameObject> m_ui;
    bool m_isHidden = true;

    void Start() override;
    void OnDestroy() override { m_click.Reset(); }

  private:
    void OnClick();
    engine::Subscription m_click;
};

}  // namespace Vantor
