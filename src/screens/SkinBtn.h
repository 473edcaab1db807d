#pragma once
// The shop's button of one cosmetic item. A PushButton (click sound, haptic,
// "<name> clicked" analytics), bound to an item by SetButtonInfo: it shows the
// item's picture (or its colour as a swatch when no picture can be drawn), an
// equipped selector, and for a locked item the badge of the way to get it. A
// click on an unlocked item that is not equipped equips it; the unlock
// celebration (UnlockAndEquipNewItem) blocks the shop's touches for about
// 1.5 s, plays the flash and particles, and equips the item.
//
// All live buttons re-read their state on UpdateAllBtnAction, raised after
// every equip. The equip itself goes out as EquipUnlockableContentAction,
// which the composition root hands to GameManager::SetCurrentUnlockableContent.
// The button lives as long as its shop page; its subscriptions end with it.
// Built by BuildSkinBtn (editor fields set there). Main thread only.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "base/GameAssets.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"

namespace Vantor {

class SkinBtn : public UI::PushButton {
  public:
    // false when an unlock celebration starts, true when it ends.
    static inline engine::Event<bool> SetCanClickAction;
    // After every equip: each live button re-reads its state.
    static inline engine::Event<> UpdateAllBtnAction;
    // An effect item was clicked: the shop replays its effect preview.
    static inline engine::Event<> OnClickFxSkinBtn;
    // An item is to be equipped (type, index in its catalogue array).
    static inline engine::Event<UnlockableContentType, std::int32_t> EquipUnlockableContentAction;

    // Celebration timings, seconds.
    static constexpr float kFlashLead = 0.7f;
    static constexpr float kAfterEquip = 0.3f;
    static constexpr float kPunchDuration = 0.5f;

    // ---- editor fields ----
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> m_selector;
    engine::Ref<engine::GameObject> m_rvCache;  // kept hidden
    engine::Ref<engine::GameObject> m_trophyCache;
    engine::Ref<engine::GameObject> m_infoContainer;
    engine::Ref<engine::GameObject> m_lockContainer;
    engine::Ref<engine::GameObject> m_missionContainer;
    engine::Ref<engine::GameObject> m_VIPWeeklyContainer;
    engine::Ref<engine::GameObject> m_unlockFx;
    engine::Ref<engine::ParticleSystem> m_unlockPS;
    std::int32_t m_itemIndex = 0;
    const UnlockableContentScriptable* m_content = nullptr;  // an entry of the catalogue; may be null
    UnlockableContentType m_type = UnlockableContentType::BAG;
    ClaimType m_claimType = ClaimType::Shop;
    engine::Ref<UI::AUIManager> m_UIManager;
    // Shows the item's colour when no picture can be drawn; may be empty.
    engine::Ref<engine::UIImage> swatch;

    // Binds the button to a catalogue item and shows its state.
    void SetButtonInfo(const UnlockableContentScriptable& content, UI::AUIManager* UIManager);
    // Shows the item's state: info or the claim type's badge, selector when equipped.
    void UpdateBtnStatus();
    // The saved selection of the item's kind is this item.
    bool IsEquiped() const;
    bool IsUnlocked() const;
    // `otherItem` is this button's item (the same catalogue entry).
    bool CompareItem(const UnlockableContentScriptable& otherItem) const;
    // When `equip`, asks for the item to be equipped; then every button refreshes.
    void EquipItem(bool equip);
    // Reacts to a click (after the push button's own click handling).
    void OnClickBtn();
    // Starts the unlock celebration (the item is already unlocked by the caller).
    void UnlockAndEquipNewItem();
    bool isCelebrating() const { return m_celebrating; }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Coroutine CelebrationSequence();

    engine::Subscription m_updateAll;
    engine::Subscription m_clickSubscription;
    bool m_celebrating = false;
};

// The style kit's item button, 330 × 330 canvas units unless told (a 3-column
// grid on the 1242-wide reference canvas), named `name`, placed at `position`
// from `anchor`: a rounded card, the icon, the selector ring, small chips for
// the lock / trophy / mission / VIP weekly badges, the celebration flash and
// particles. A smaller button scales its parts with its width, keeping the
// chips' text readable (never below 80% of the full-size chips). Not bound to
// an item: call SetButtonInfo.
inline constexpr glm::vec2 kSkinBtnSize{330.0f, 330.0f};
SkinBtn* BuildSkinBtn(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size = kSkinBtnSize);

}  // namespace Vantor
