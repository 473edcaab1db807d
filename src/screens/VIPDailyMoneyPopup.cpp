/*
 * Pays the money gift on its one button and shows the amount beforehand. Label and payment read
 * the same configured bonus, and ShowBonus refreshes the label at creation and on each enable.
 * CanClick and SetBlocker guard the payment against a repeated press.
 */
#include "screens/VIPDailyMoneyPopup.h"

#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace Vantor::Scene::MainScene::UI {

void VIPDailyMoneyPopup::Awake() {
    // Only the close button: it is the claim.
    AClosablePopup::Awake();
    ShowBonus();
}

void VIPDailyMoneyPopup::OnEnable() {
    ItemUnlockPopup::OnEnable();
    ShowBonus();
}

void VIPDailyMoneyPopup::ShowBonus() {
    engine::Text* text = m_moneyText.Get();
    // Without the manager the text keeps what it had.
    if (text == nullptr || !ApplicationManager::isInitialized()) return;
    text->SetText("+" + std::to_string(ApplicationManager::config().game.vipDailyMoneyBonus));
}

void VIPDailyMoneyPopup::Init(ClaimType type, const UnlockableContentScriptable& content,
                              Vantor::UI::AUIManager* uiManager) {
    ShowClaimButton();
    m_uiManager = uiManager;
    m_claimType = type;
    m_unlockItemType = content.contentType;
}

void VIPDailyMoneyPopup::OnCloseButtonPressed() {
    if (!CanClick()) return;
    // Raised before paying, so the CanClick test above turns away the next press.
    SetBlocker(true);
    if (ApplicationManager::isInitialized()) {
        ApplicationManager::AddSoftCurrency(ApplicationManager::config().game.vipDailyMoneyBonus);
        ApplicationManager::datas().UpdateLastDailyVipGiftDate();
    } else {
        // Nothing is paid or dated here, yet the burst and the delayed close still run.
        engine::Log::Error("VIPDailyMoneyPopup - no application manager: the money gift cannot be paid");
    }
    if (engine::ParticleSystem* ps = m_claimPS.Get()) ps->Restart();
    StartDelayedClose(kCloseDelay);
}

}  // namespace Vantor::Scene::MainScene::UI
