/*
 * Adapts the item unlock popup to the daily gift: it gives the buttons their daily names and
 * records the gift date once the item is unlocked or declined. Both ways end in UseUpDailyGift.
 */
#include "screens/DailyItemUnlockPopup.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

void UseUpDailyGift() {
    if (ApplicationManager::isInitialized())
        ApplicationManager::datas().UpdateLastDailyGiftDate();
    else
        engine::Log::Error("DailyItemUnlockPopup - no application manager: the daily gift date is not saved");
}

}  // namespace

void DailyItemUnlockPopup::Awake() {
    // The daily names are fixed: the name tables of the base are not used.
    WireButtons(true);
}

void DailyItemUnlockPopup::Init(ClaimType type, const UnlockableContentScriptable& content,
                                Vantor::UI::AUIManager* uiManager) {
    // A button that is not set is skipped, so a popup lacking one of the four still initialises.
    const auto name = [](const engine::Ref<Vantor::UI::PushButton>& button, const char* text) {
        if (Vantor::UI::PushButton* b = button.Get()) b->gameObject().SetName(text);
    };
    name(m_autoEquipBtn, kAutoEquipBtnName);
    name(m_claimRVBtn, kClaimRVBtnName);
    name(m_claimVIPBtn, kClaimBtnName);
    name(m_loseItBtn, kLoseItBtnName);
    ShowClaimButton();
    SetContent(type, content, uiManager);
}

void DailyItemUnlockPopup::UnlockItem() {
    // The base class does the unlocking first; the date is recorded after it.
    ItemUnlockPopup::UnlockItem();
    UseUpDailyGift();
}

void DailyItemUnlockPopup::OnClickLoseBtn() {
    // Presses refused by CanClick neither close the popup nor use up the gift.
    if (!CanClick()) return;
    LaunchClosePopUp();
    UseUpDailyGift();
}

}  // namespace Vantor::Scene::MainScene::UI
