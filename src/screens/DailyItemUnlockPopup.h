#pragma once
// The daily gift: one random locked shop item. The main panel's daily gift
// button opens it with claim type VIP and an item drawn by
// GameManager::SelectRandomUnlockableContent, then calls Init.
//
// It claims like ItemUnlockPopup; the gift is used up (the saved daily gift
// date is set) only by the claim. Closing it with its close button leaves the
// gift available. Its buttons carry the daily gift's names (kClaimBtnName ...).
// Main thread only.
#include "screens/ItemUnlockPopup.h"

namespace Vantor::Scene::MainScene::UI {

class DailyItemUnlockPopup : public ItemUnlockPopup {
  public:
    static constexpr const char* kAutoEquipBtnName = "DailyItemPopUp_autoEquipBtn";
    static constexpr const char* kClaimRVBtnName = "DailyItemPopUp_RV_ClaimBtn";
    static constexpr const char* kClaimBtnName = "DailyItemPopUp_VIP_ClaimBtn";
    static constexpr const char* kLoseItBtnName = "DailyItemPopUp_NoThanksBtn";

    void Init(ClaimType type, const UnlockableContentScriptable& content,
              Vantor::UI::AUIManager* uiManager) override;
    void UnlockItem() override;
    void OnClickLoseBtn() override;

    void Awake() override;
};

}  // namespace Vantor::Scene::MainScene::UI
