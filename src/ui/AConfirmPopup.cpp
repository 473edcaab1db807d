/*
 * Wires the accept and decline buttons to overridable handlers and makes each close run the
 * decline handler first.
 */
#include "ui/AConfirmPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"

namespace Vantor::UI {

AConfirmPopup::~AConfirmPopup() = default;

PushButton* AConfirmPopup::confirmButton() const {
    return m_acceptButton.Get();
}
PushButton* AConfirmPopup::declineButton() const {
    return m_declineButton.Get();
}

void AConfirmPopup::Awake() {
    AClosablePopup::Awake();
    PushButton* accept = m_acceptButton.Get();
    PushButton* decline = m_declineButton.Get();
    // A missing button is only logged; the other one is still wired below.
    if (!accept || !decline)
        engine::Log::Error(ClassNameOf(typeid(*this)) + " (" + gameObject().name() +
                           ") - a confirmation popup needs its accept and decline buttons.");
    if (accept) m_acceptClick = accept->onClick.Subscribe([this] { OnAcceptButtonPressed(); });
    if (decline) m_declineClick = decline->onClick.Subscribe([this] { OnDeclineButtonPressed(); });
}

void AConfirmPopup::OnDestroy() {
    m_acceptClick.Reset();
    m_declineClick.Reset();
    AClosablePopup::OnDestroy();
}

void AConfirmPopup::OnDisable() {
    // Dropping both lists here keeps an unanswered listener from firing on the next opening.
    onConfirm.Clear();
    onDecline.Clear();
    AClosablePopup::OnDisable();
}

void AConfirmPopup::OnAcceptButtonPressed() {
    onConfirm.Invoke();
}

void AConfirmPopup::OnDeclineButtonPressed() {
    onDecline.Invoke();
    // OnClose calls this handler again after a press, and the cleared list makes that second call
    // silent.
    onDecline.Clear();
}

bool AConfirmPopup::CloseOnce() {
    if (m_closing || !gameObject().activeSelf()) return false;
    // Close declines through OnClose, so an overridden decline handler may call CloseOnce again;
    // the flag makes that inner call return false.
    m_closing = true;
    Close();
    m_closing = false;
    return true;
}

void AConfirmPopup::OnClose() {
    OnDeclineButtonPressed();
    AClosablePopup::OnClose();
}

}  // namespace Vantor::UI
