/*
 * Sends clicks and both setters through Set, which ignores unchanged values, stores the state and
 * updates the check object.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetCheck(GameObject* check) {
    m_check = check;
    ShowCheck();
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!m_isOn, true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) return;
    m_isOn = on;
    ShowCheck();
    // Runs last, so listeners find isOn and the check already updated.
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowCheck() {
    if (GameObject* check = m_check.Get()) check->SetActive(m_isOn);
}

}  // namespace engine
