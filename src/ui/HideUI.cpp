/*
 * Flips a flag on each button click and passes the new value to the target's active state,
 * skipping unset references.
 */
#include "ui/HideUI.h"

#include "engine/core/Log.h"

namespace Vantor {

void HideUI::Start() {
    if (engine::Button* button = m_button.Get()) m_click = button->onClick.Subscribe([this] { OnClick(); });
}

void HideUI::OnClick() {
    m_isHidden = !m_isHidden;
    engine::Log::Info(m_isHidden ? "True" : "False");
    if (engine::GameObject* target = m_ui.Get()) target->SetActive(m_isHidden);
}

}  // namespace Vantor
