#include "ui/UISettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/PushButton.h"

void UISettingsButton::Awake() {
    m_button = gameObject().GetComponent<Vantor::UI::PushButton>();
    if (!m_button) engine::Log::Error("UISettingsButton - no PushButton on " + gameObject().name());
}

void UISettingsButton::SetState(bool enabled) {
    m_enabled = enabled;
    if (!m_button) m_button = gameObject().GetComponent<Vantor::UI::PushButton>();  // before creation
    Vantor::UI::PushButton* button = m_button.Get();
    if (!button) return;
    // A kit button always has an icon slot and a label; guard the hand-made ones.
    if (!button->m_icons.empty()) button->SetIcon(enabled ? m_enabledImage : m_disableImage);
    if (!button->m_texts.empty()) button->SetText(enabled ? m_enableTooltip : m_disableTooltip);
}
