#pragma once
// Builders of the item unlock popup and the three gift popups, called when
// the main scene's UI canvas is assembled. Each builds the popup's object tree
// under `parent` and returns the popup component with its object inactive;
// they work before the UI manager exists.
//
// Every popup: the dark veil, a white rounded card that pops in, a ribbon
// with the title, the round close button on the card's corner, a soft circular
// glow holding the item turning in 3D (screens/TurningItemView.h), the
// opening sparkles and the claim burst, and a full-screen click blocker over
// everything (inactive until a claim).
//   BuildItemUnlockPopup: "NEW ITEM!", the item's name, the auto-equip toggle
//     ("EQUIP" with its tick), the green CLAIM button, and the hidden video
//     claim and decline buttons. Buttons are named for a mission until Init.
//   BuildDailyItemUnlockPopup: the same as "DAILY GIFT", with the daily names.
//   BuildVIPWeeklyGiftPopup: the same as "VIP GIFT", without the hidden buttons.
//   BuildVIPDailyMoneyPopup: "VIP BONUS", a coin pile in the glow, the money
//     text and one green CLAIM button, which is the popup's close button.
// Main thread only.

namespace engine {
class GameObject;
}

namespace Vantor::Scene::MainScene::UI {

class ItemUnlockPopup;
class DailyItemUnlockPopup;
class VIPWeeklyGiftPopup;
class VIPDailyMoneyPopup;

// Object names of the buttons the builders name themselves (the claim-type
// names are set by the popups' Init).
namespace UnlockPopupNames {
inline constexpr const char* kItemClose = "ItemUnlockPopUp_CloseBtn";
inline constexpr const char* kDailyClose = "DailyItemPopUp_CloseBtn";
inline constexpr const char* kWeeklyClaim = "VIPWeeklyGiftPopUp_ClaimBtn";
inline constexpr const char* kWeeklyAutoEquip = "VIPWeeklyGiftPopUp_autoEquipBtn";
inline constexpr const char* kWeeklyClose = "VIPWeeklyGiftPopUp_CloseBtn";
inline constexpr const char* kMoneyClaim = "VIPDailyMoneyPopUp_ClaimBtn";
}  // namespace UnlockPopupNames

ItemUnlockPopup* BuildItemUnlockPopup(engine::GameObject* parent);
DailyItemUnlockPopup* BuildDailyItemUnlockPopup(engine::GameObject* parent);
VIPWeeklyGiftPopup* BuildVIPWeeklyGiftPopup(engine::GameObject* parent);
VIPDailyMoneyPopup* BuildVIPDailyMoneyPopup(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
