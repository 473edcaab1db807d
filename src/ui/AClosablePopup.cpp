/*
 * Turns a press of the close button into Close and, when the popup closes, raises onClosed once
 * for its current listeners.
 */
#include "ui/AClosablePopup.h"

#include "ui/PushButton.h"

namespace Vantor::UI {

AClosablePopup::~AClosablePopup() = default;

PushButton* AClosablePopup::closeButton() const {
    return m_closeButton.Get();
}

void AClosablePopup::Awake() {
    if (PushButton* button = m_closeButton.Get())
        m_closeClick = button->onClick.Subscribe([this] { OnCloseButtonPressed(); });
}

void AClosablePopup::OnDestroy() {
    m_closeClick.Reset();
}

void AClosablePopup::OnCloseButtonPressed() {
    Close();
}

void AClosablePopup::OnClose() {
    // Clearing after the call also drops a listener added meanwhile.
    onClosed.Invoke();
    onClosed.Clear();
}

}  // namespace Vantor::UI
