#pragma once
// Base of the overlays that stay above panels and popups (money bar, options
// bar). The UI manager only sets Visible; the base stores the flag, concrete
// overlays override both accessors to show and hide themselves. The manager
// never deactivates a top canvas's object. Main thread only.
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vantor::UI {

class AUIManager;

class AUITopCanvas : public engine::Component {
  public:
    void SetUIManager(AUIManager* manager);

    virtual bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    // The class the manager files this overlay under: its own class.
    virtual std::type_index GetType() const;

  protected:
    AUITopCanvas() = default;
    AUIManager* UIManager() const;

    bool m_visible = false;

  private:
    engine::Ref<AUIManager> m_uiManager;
};

}  // namespace Vantor::UI
