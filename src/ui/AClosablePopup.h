#pragma once
// A popup the player may close: by its close button (m_closeButton, may be
// empty; set it before the creation hook runs) or by the back action.
// onClosed is one-shot: its listeners run on the next close and are dropped.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/AUIPopup.h"

namespace Vantor::UI {

class PushButton;

class AClosablePopup : public AUIPopup {
  public:
    ~AClosablePopup() override;

    engine::Ref<PushButton> m_closeButton;
    engine::Event<> onClosed;

    bool IsClosable() const override { return true; }
    // Creation: the close button's click runs OnCloseButtonPressed (virtually).
    void Awake() override;
    void OnDestroy() override;
    // The close button: Close().
    virtual void OnCloseButtonPressed();

  protected:
    AClosablePopup() = default;
    PushButton* closeButton() const;
    // Raises onClosed, then drops every onClosed listener.
    void OnClose() override;

  private:
    engine::Subscription m_closeClick;
};

}  // namespace Vantor::UI
