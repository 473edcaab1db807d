#pragma once
// Base of the full-screen pages (main menu, shop, match display...). The UI
// manager registers a panel under GetType(), hands it the manager, and makes
// it active or inactive as the player moves between pages.
//
// Editor field: m_backButton (may be empty). Set it before the creation hook
// runs: build the panel's object inactive, add the panel, set the field, then
// activate it (or leave that to the manager's OpenPanel).
// Main thread only.
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Vantor::UI {

class AUIManager;
class PushButton;

class AUIPanel : public engine::Component {
  public:
    ~AUIPanel() override;

    engine::Ref<PushButton> m_backButton;

    void SetUIManager(AUIManager* manager);

    // Creation: the back button's click runs OnBackButtonPressed (virtually).
    void Awake() override;
    void OnDestroy() override;
    // Empty; pages override it to tidy up when hidden.
    void OnDisable() override {}
    // The back button: the manager's Back().
    virtual void OnBackButtonPressed();
    // The class the manager files this panel under: its own class.
    virtual std::type_index GetType() const;
    // Whether the back action may leave this panel (true unless overridden).
    virtual bool OnBackAction() { return true; }

  protected:
    AUIPanel() = default;
    AUIManager* UIManager() const;

  private:
    engine::Ref<AUIManager> m_uiManager;
    engine::Subscription m_backClick;
};

}  // namespace Vantor::UI
