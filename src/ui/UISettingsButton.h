#pragma once
// A two-state look for a settings button: the icon and the text of its
// PushButton follow SetState (the enabled picture and tooltip, or the
// disabled ones). The button is the PushButton on the same object, found when
// the component is created (or at the first SetState before that); without
// one the component logs and does nothing.
// The builder sets the four looks before the object first becomes active.
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIImage.h"

namespace Vantor::UI {
class PushButton;
}

class UISettingsButton : public engine::Component {
  public:
    // ---- editor fields ----
    engine::Sprite m_enabledImage;
    engine::Sprite m_disableImage;
    std::string m_enableTooltip;
    std::string m_disableTooltip;

    // Shows the enabled or the disabled look.
    void SetState(bool enabled);
    bool state() const { return m_enabled; }
    Vantor::UI::PushButton* button() const { return m_button.Get(); }

    void Awake() override;

  private:
    engine::Ref<Vantor::UI::PushButton> m_button;
    bool m_enabled = true;
};
