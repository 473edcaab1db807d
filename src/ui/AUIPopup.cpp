/*
 * Turns activation changes into the static popup events; Close only runs its hook and deactivates
 * the object, leaving the closed event to OnDisable.
 */
#include "ui/AUIPopup.h"

#include "engine/core/GameObject.h"
#include "ui/AUIManager.h"

namespace Vantor::UI {

void AUIPopup::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}
AUIManager* AUIPopup::UIManager() const {
    return m_uiManager.Get();
}

void AUIPopup::OnEnable() {
    if (onPopupOpened.HasSubscribers()) onPopupOpened.Invoke(this);
}

void AUIPopup::OnDisable() {
    onPopupClosed.Invoke(this);
}

void AUIPopup::Close() {
    OnClose();
    gameObject().SetActive(false);
}

}  // namespace Vantor::UI
