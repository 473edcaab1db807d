#pragma once
// The daily VIP money gift. The main panel opens it when the gift is due, and
// the weekly gift popup opens it as it closes; the game opens it without Init.
//
// Its one button is the close button, and that press is the claim: it adds
// the configured vipDailyMoneyBonus of soft currency, sets the saved daily VIP
// gift date, raises the click blocker at once and closes 1.5 s later with the
// close animation. A second press claims nothing. The money text reads "+"
// and the bonus (refreshed on each opening, so a remote value shows).
// Main thread only.
#include "engine/core/Object.h"
#include "screens/ItemUnlockPopup.h"

namespace engine {
class Text;
}

namespace Vantor::Scene::MainScene::UI {

class VIPDailyMoneyPopup : public ItemUnlockPopup {
  public:
    // ---- editor field ----
    engine::Ref<engine::Text> m_moneyText;

    void Init(ClaimType type, const UnlockableContentScriptable& content,
              Vantor::UI::AUIManager* uiManager) override;
    // The claim.
    void OnCloseButtonPressed() override;

    void Awake() override;
    void OnEnable() override;

  private:
    void ShowBonus();
};

}  // namespace Vantor::Scene::MainScene::UI
