/*
 * Adds the weekly series bookkeeping to the item popup and chains the daily money popup after it.
 * One flag, m_closingItself, links the steps: UnlockItem or the close button sets it, Close
 * consumes it, and OnDisable clears it when the popup is put away by other means.
 */
#include "screens/VIPWeeklyGiftPopup.h"

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "ui/AUIManager.h"

namespace Vantor::Scene::MainScene::UI {

void VIPWeeklyGiftPopup::Awake() {
    WireButtons(false);
}

void VIPWeeklyGiftPopup::Init(ClaimType type, const UnlockableContentScriptable& content,
                              Vantor::UI::AUIManager* uiManager) {
    ShowClaimButton();
    SetContent(type, content, uiManager);
}

void VIPWeeklyGiftPopup::UnlockItem() {
    ItemUnlockPopup::UnlockItem();
    if (!ApplicationManager::isInitialized()) {
        // Returning here does not set the flag, so this claim does not lead on to the money popup.
        engine::Log::Error("VIPWeeklyGiftPopup - no application manager: the weekly gift is not saved");
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    datas.UpdateLastWeeklyVipGiftDate();
    datas.weeklyVipGiftProgression(SaturatingAdd(datas.weeklyVipGiftProgression(), 1));
    // The claim ends with the close animation, which closes the popup itself.
    m_closingItself = true;
}

void VIPWeeklyGiftPopup::OnCloseButtonPressed() {
    if (!CanClick()) return;
    m_closingItself = true;
    Close();
}

// If only a parent is switched off, the object's own activeSelf is still true and the flag is
// kept.
void VIPWeeklyGiftPopup::OnDisable() {
    ItemUnlockPopup::OnDisable();
    // Closed by anything but itself (another popup, the back action after a
    // claim): the next opening starts afresh.
    if (!gameObject().activeSelf()) m_closingItself = false;
}

void VIPWeeklyGiftPopup::Close() {
    // Copied first: OnDisable clears the flag once the object goes inactive.
    const bool followWithMoney = m_closingItself;
    ItemUnlockPopup::Close();
    m_closingItself = false;
    if (!followWithMoney || !ApplicationManager::isInitialized() ||
        !ApplicationManager::datas().hasDailyVipGiftAvailable())
        return;
    // The manager given to Init comes first; UIManager() serves when there is none.
    Vantor::UI::AUIManager* ui = m_uiManager.Get() != nullptr ? m_uiManager.Get() : UIManager();
    if (ui == nullptr) {
        engine::Log::Warning("VIPWeeklyGiftPopup - no UI manager: the daily VIP money gift waits");
        return;
    }
    ui->OpenPopup<VIPDailyMoneyPopup>();
}

}  // namespace Vantor::Scene::MainScene::UI
