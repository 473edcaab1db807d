#pragma once
// The weekly VIP gift: the next item of the weekly series. The main panel
// opens it when the weekly gift is due, with claim type VIP and
// GameManager::NextVipUnlockableContent (the first locked item of the
// series), then calls Init.
//
// It claims like ItemUnlockPopup, then sets the saved weekly gift date and
// moves the series on by exactly one. When it closes by itself (its close
// button, or the end of the claim) and the daily VIP money gift is due, the
// money popup opens next. Pushed aside by another popup, it opens nothing.
// Main thread only.
#include "screens/ItemUnlockPopup.h"

namespace Vantor::Scene::MainScene::UI {

class VIPWeeklyGiftPopup : public ItemUnlockPopup {
  public:
    void Init(ClaimType type, const UnlockableContentScriptable& content,
              Vantor::UI::AUIManager* uiManager) override;
    void UnlockItem() override;
    void OnCloseButtonPressed() override;
    void Close() override;

    void Awake() override;
    void OnDisable() override;

  private:
    // Set while the popup closes itself: the money popup may follow.
    bool m_closingItself = false;
};

}  // namespace Vantor::Scene::MainScene::UI
