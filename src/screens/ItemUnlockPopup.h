#pragma once
// The popup that hands the player one item: a mission's reward (opened by the
// statistics panel, claim type Mission) or a tournament's (embedded in the win
// popup, claim type Tournament). The gift popups derive from it
// (DailyItemUnlockPopup, VIPWeeklyGiftPopup, VIPDailyMoneyPopup).
//
// The opener opens it through the UI manager (or, embedded, makes it active)
// and calls Init right after. Each opening drops the click blocker, turns the
// auto-equip tick on, hides the decline button and plays the opening
// sparkles. The claim unlocks the item through the catalogue (nothing new when
// it is already owned), asks for it to be equipped while the tick is on
// (EquipUnlockableContentAction, which the scene links to
// GameManager::SetCurrentUnlockableContent), punches the item, plays the claim
// burst and closes 1.5 s later with the close animation (a short shrink and
// fade) whose end calls OnCloseAE. The blocker is up from the claim to the
// end, so a second press claims nothing; any press while it is up is ignored,
// and the back action cannot close the popup then either.
//
// OnCloseAE: a Tournament claim raises onClosePopupInTournamentAction and only
// makes the popup's object inactive (the win popup closes around it); every
// other claim type Close()s.
//
// Editor fields are set by the builder (screens/UnlockPopupScreens.h) before
// the creation hook runs. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "base/GameAssets.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AClosablePopup.h"
#include "ui/AUIManager.h"

namespace engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class TurningItemView;

class ItemUnlockPopup : public Vantor::UI::AClosablePopup {
  public:
    // Seconds between the claim and the close animation.
    static constexpr float kCloseDelay = 1.5f;
    // Length of the close animation.
    static constexpr float kCloseAnimationSeconds = 0.25f;
    // The item's punch on claim.
    static constexpr float kPunch = 0.15f;
    static constexpr float kPunchSeconds = 0.5f;

    // Asks for an item to be equipped: kind and catalogue index.
    static inline engine::Event<UnlockableContentType, std::int32_t> EquipUnlockableContentAction;
    // Raised instead of closing when a Tournament claim ends.
    engine::Event<> onClosePopupInTournamentAction;
    // Raised by a claim once the item is the player's (newly unlocked or
    // already owned); not raised when the claim could give nothing.
    engine::Event<> onItemClaimed;

    // ---- editor fields (and m_closeButton) ----
    engine::Ref<engine::GameObject> m_blockClickGO;        // active: presses are ignored
    engine::Ref<engine::GameObject> m_tickAutoEquipGO;     // shown: equip on claim
    engine::Ref<engine::ParticleSystem> m_particleSystem;  // on opening; may be empty
    engine::Ref<engine::ParticleSystem> m_claimPS;         // on claim; may be empty
    engine::Ref<engine::UIImage> m_icon;                   // the item's picture (punched on claim)
    engine::Ref<TurningItemView> m_itemView;               // turns the item's model in m_icon; may be empty
    engine::Ref<engine::Text> m_itemNameText;              // the item's name; may be empty
    engine::Ref<Vantor::UI::PushButton> m_autoEquipBtn;    // may be empty
    engine::Ref<Vantor::UI::PushButton> m_claimRVBtn;      // kept hidden; may be empty
    engine::Ref<Vantor::UI::PushButton> m_claimVIPBtn;     // the claim
    engine::Ref<Vantor::UI::PushButton> m_loseItBtn;       // decline, kept hidden; may be empty
    engine::Ref<engine::RectTransform> m_popupCard;        // popped in on opening, shrunk on close
    engine::Ref<engine::CanvasGroup> m_fadeGroup;          // faded out by the close animation

    // ---- state ----
    ClaimType m_claimType = ClaimType::Shop;
    std::int32_t m_unlockableContentId = -1;
    UnlockableContentType m_unlockItemType = UnlockableContentType::BAG;
    engine::Tween m_itemScaleTween;
    // Object names by claim type − Tournament (Tournament, Mission).
    std::array<std::string, 2> m_claimBtnNames;
    std::array<std::string, 2> m_loseItBtnNames;
    std::array<std::string, 2> m_autoEquipBtnNames;
    engine::Ref<Vantor::UI::AUIManager> m_uiManager;

    ~ItemUnlockPopup() override;

    virtual void Init(ClaimType type, const UnlockableContentScriptable& content,
                      Vantor::UI::AUIManager* uiManager);
    virtual void UnlockItem();
    virtual void OnClickLoseBtn();

    void OnClickVIPClaimBtn();
    void OnClickEquipBtn();
    // Blocker on, then the close animation.
    void LaunchClosePopUp();
    // The end of the close animation.
    void OnCloseAE();

    bool CanClick() const;
    bool AutoEquip() const;
    bool IsClosable() const override { return CanClick(); }
    // The close button; ignored while the blocker is up.
    void OnCloseButtonPressed() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // What every creation does: the close button (the closable popup's
    // creation), then the toggle, the decline and the claim buttons, each when set.
    void WireButtons(bool withDecline);
    // Stores the item and shows it (the part of Init every popup shares).
    void SetContent(ClaimType type, const UnlockableContentScriptable& content,
                    Vantor::UI::AUIManager* uiManager);
    // Hides the video claim and shows the claim button.
    void ShowClaimButton();
    // Blocker on, wait `delay`, LaunchClosePopUp.
    void StartDelayedClose(float delay);
    void SetBlocker(bool on);

  private:
    engine::Coroutine DelayedClose(float delay);

    engine::Subscription m_equipClick, m_loseClick, m_claimClick;
    engine::Tween m_opening;
    engine::Sequence m_closing;
};

}  // namespace Vantor::Scene::MainScene::UI
