#pragma once
// A yes / no popup. The accept button raises onConfirm (the popup stays open:
// the subclass decides what follows); the decline button raises onDecline and
// drops its listeners. Closing by any route counts as declining, so onDecline
// fires at most once per opening. Hiding the popup drops the remaining
// onConfirm and onDecline listeners.
//
// Editor fields m_acceptButton and m_declineButton are required; set them
// (and m_closeButton) before the creation hook runs. Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/AClosablePopup.h"

namespace Vantor::UI {

class AConfirmPopup : public AClosablePopup {
  public:
    ~AConfirmPopup() override;

    engine::Ref<PushButton> m_acceptButton;
    engine::Ref<PushButton> m_declineButton;
    engine::Event<> onConfirm;
    engine::Event<> onDecline;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    virtual void OnAcceptButtonPressed();
    virtual void OnDeclineButtonPressed();

  protected:
    AConfirmPopup() = default;
    PushButton* confirmButton() const;
    PushButton* declineButton() const;
    // Declines (virtually), then the closable popup's close.
    void OnClose() final;
    // Closes the popup from an answer handler. Closing declines once more
    // (OnClose), so this closes only when the popup is shown and not already
    // inside a close; false when it did nothing.
    bool CloseOnce();

  private:
    bool m_closing = false;
    engine::Subscription m_acceptClick;
    engine::Subscription m_declineClick;
};

}  // namespace Vantor::UI
