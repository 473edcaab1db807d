#pragma once
// Base of the dialogs drawn over the current panel. A popup announces itself
// through the static onPopupOpened when its object becomes active and through
// onPopupClosed when it becomes inactive; the UI manager listens to both to
// keep one registered popup active at a time. Subclasses that override
// OnEnable / OnDisable call the base version. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Vantor::UI {

class AUIManager;

class AUIPopup : public engine::Component {
  public:
    static inline engine::Event<AUIPopup*> onPopupOpened;
    static inline engine::Event<AUIPopup*> onPopupClosed;

    void SetUIManager(AUIManager* manager);

    void OnEnable() override;
    void OnDisable() override;
    // Whether the back action may close this popup (false unless overridden).
    virtual bool IsClosable() const { return false; }
    // OnClose(), then the popup's object becomes inactive (which tells the manager).
    virtual void Close();

  protected:
    AUIPopup() = default;
    // Runs first in Close(); empty in the base.
    virtual void OnClose() {}
    AUIManager* UIManager() const;

  private:
    engine::Ref<AUIManager> m_uiManager;
};

}  // namespace Vantor::UI
