/*
 * Runs one showing of the item popup, from the reset on enabling, through the claim, to the end of
 * the close animation. Init stores which item is offered, and the claim later works from that
 * stored kind and index. The claim and the decline both end in LaunchClosePopUp, whose animation
 * leads to OnCloseAE, while the close button calls Close directly. The click blocker is the shared
 * guard: the press handlers test it through CanClick, and once a claim or an animated close has
 * raised it, it stays up until the next OnEnable.
 */
#include "screens/ItemUnlockPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "screens/TurningItemView.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kClosedScale = 0.85f;
constexpr int kPunchVibrato = 5;
constexpr float kPunchElasticity = 0.5f;

void Name(const engine::Ref<Vantor::UI::PushButton>& button, const std::string& name) {
    if (Vantor::UI::PushButton* b = button.Get()) b->gameObject().SetName(name);
}

}  // namespace

ItemUnlockPopup::~ItemUnlockPopup() = default;

// ---- creation and opening ----

void ItemUnlockPopup::Awake() {
    // The name tables below must be filled before Init, which copies from them onto the buttons.
    WireButtons(true);
    m_claimBtnNames = {"WinPopUp_Tournament_RV_ClaimBtn", "StatsPanel_RV_ClaimBtn"};
    m_autoEquipBtnNames = {"WinPopUp_Tournament_autoEquipBtn", "StatsPanel_autoEquipBtn"};
    m_loseItBtnNames = {"WinPopUp_Tournament_NoThanksBtn", "StatsPanel_NoThanksBtn"};
}

// The base creation runs here too, so a caller must not run it a second time. With withDecline
// false the decline button gets no handler, even when it is set.
void ItemUnlockPopup::WireButtons(bool withDecline) {
    AClosablePopup::Awake();
    if (Vantor::UI::PushButton* toggle = m_autoEquipBtn.Get())
        m_equipClick = toggle->onClick.Subscribe([this] { OnClickEquipBtn(); });
    if (Vantor::UI::PushButton* decline = m_loseItBtn.Get(); decline != nullptr && withDecline)
        m_loseClick = decline->onClick.Subscribe([this] { OnClickLoseBtn(); });
    if (Vantor::UI::PushButton* claim = m_claimVIPBtn.Get())
        m_claimClick = claim->onClick.Subscribe([this] { OnClickVIPClaimBtn(); });
}

// Undoes what the last showing left behind: the raised blocker, a group faded to 0 and an icon
// stopped in mid-punch.
void ItemUnlockPopup::OnEnable() {
    AClosablePopup::OnEnable();
    SetBlocker(false);
    // The tick is reset only when there is a toggle button; without one it keeps its state, and
    // AutoEquip still reads it.
    if (m_autoEquipBtn.Get() != nullptr)
        if (engine::GameObject* tick = m_tickAutoEquipGO.Get()) tick->SetActive(true);
    Utils::SetActive(m_loseItBtn, false);
    if (engine::ParticleSystem* ps = m_particleSystem.Get()) ps->Restart();
    if (engine::CanvasGroup* group = m_fadeGroup.Get()) group->SetAlpha(1.0f);
    if (engine::UIImage* icon = m_icon.Get()) icon->rectTransform().SetLocalScale({1.0f, 1.0f});
    m_opening.Kill();
    if (engine::RectTransform* card = m_popupCard.Get()) m_opening = Vantor::UI::Kit::PopIn(*card);
}

void ItemUnlockPopup::OnDisable() {
    m_opening.Kill();
    m_itemScaleTween.Kill();
    // LaunchClosePopUp does nothing while m_closing plays, so the sequence is ended and its handle
    // cleared here to let the next showing close.
    if (m_closing.IsPlaying()) m_closing.Kill();
    m_closing = {};
    AClosablePopup::OnDisable();
}

// The handlers capture this, so the subscriptions are dropped before the object goes away.
void ItemUnlockPopup::OnDestroy() {
    m_equipClick.Reset();
    m_loseClick.Reset();
    m_claimClick.Reset();
    AClosablePopup::OnDestroy();
}

// ---- init ----

void ItemUnlockPopup::SetContent(ClaimType type, const UnlockableContentScriptable& content,
                                 Vantor::UI::AUIManager* uiManager) {
    m_uiManager = uiManager;
    m_claimType = type;
    const GameManager* game = GameManager::Instance();
    // An index of -1 marks an item that cannot be claimed. The popup still shows it, and
    // UnlockItem checks for the negative index before asking for an unlock.
    m_unlockableContentId = game != nullptr ? game->GetContentIndex(content) : -1;
    if (m_unlockableContentId < 0)
        engine::Log::Error("ItemUnlockPopup - \"" + content.name +
                           "\" is not in the catalogue: nothing to claim");
    m_unlockItemType = content.contentType;
    if (TurningItemView* view = m_itemView.Get()) {
        view->Show(content);
    } else if (engine::UIImage* icon = m_icon.Get()) {
        // Without an item view the icon becomes a plain swatch: the sprite is cleared and the
        // item's colour is used instead.
        icon->SetSprite({});
        icon->SetColor(content.color);
    }
    if (engine::Text* name = m_itemNameText.Get()) name->SetText(engine::TextRenderer::ToUpper(content.name));
}

void ItemUnlockPopup::ShowClaimButton() {
    Utils::SetActive(m_claimRVBtn, false);
    Utils::SetActive(m_claimVIPBtn, true);
}

void ItemUnlockPopup::Init(ClaimType type, const UnlockableContentScriptable& content,
                           Vantor::UI::AUIManager* uiManager) {
    m_uiManager = uiManager;
    if (type == ClaimType::Tournament || type == ClaimType::Mission) {
        // Turns the claim type into a table index: Tournament gives 0 and Mission gives 1. The
        // test above keeps other types out, since they would index outside the two entries.
        const auto at = static_cast<std::size_t>(static_cast<std::int32_t>(type) - 2);
        Name(m_autoEquipBtn, m_autoEquipBtnNames[at]);
        Name(m_claimVIPBtn, m_claimBtnNames[at]);
        Name(m_loseItBtn, m_loseItBtnNames[at]);
    } else {
        engine::Log::Warning(
            "ItemUnlockPopup - opened for a claim type other than Tournament or Mission: the "
            "buttons keep their names");
    }
    ShowClaimButton();
    SetContent(type, content, uiManager);
}

// ---- presses ----

bool ItemUnlockPopup::CanClick() const {
    const engine::GameObject* blocker = m_blockClickGO.Get();
    return blocker == nullptr || !blocker->activeSelf();
}

// Without a tick object the answer is false, and the claim does not ask for an equip.
bool ItemUnlockPopup::AutoEquip() const {
    const engine::GameObject* tick = m_tickAutoEquipGO.Get();
    return tick != nullptr && tick->activeSelf();
}

void ItemUnlockPopup::SetBlocker(bool on) {
    if (engine::GameObject* blocker = m_blockClickGO.Get()) blocker->SetActive(on);
}

// UnlockItem is virtual, so a derived popup can change what a claim gives and keep this guard.
void ItemUnlockPopup::OnClickVIPClaimBtn() {
    if (CanClick()) UnlockItem();
}

void ItemUnlockPopup::OnClickEquipBtn() {
    if (!CanClick()) return;
    if (engine::GameObject* tick = m_tickAutoEquipGO.Get()) tick->SetActive(!tick->activeSelf());
}

void ItemUnlockPopup::OnClickLoseBtn() {
    if (CanClick()) LaunchClosePopUp();
}

// Skips the close animation and OnCloseAE, so onClosePopupInTournamentAction is not raised from
// here.
void ItemUnlockPopup::OnCloseButtonPressed() {
    if (CanClick()) Close();
}

// ---- claim ----

void ItemUnlockPopup::UnlockItem() {
    // Raised before anything is given, so a second press during the celebration is turned away by
    // CanClick.
    SetBlocker(true);
    if (m_unlockableContentId < 0) {
        engine::Log::Error("ItemUnlockPopup - no item to claim");
    } else if (GameManager* game = GameManager::Instance()) {
        // Already owned: nothing new is unlocked, the equip and the celebration still happen.
        const bool unlocked = game->UnlockContent(m_unlockItemType, m_unlockableContentId);
        // Comes after the unlock, so that listeners are asked to equip an item the unlock has
        // already dealt with.
        if (AutoEquip()) EquipUnlockableContentAction.Invoke(m_unlockItemType, m_unlockableContentId);
        const UnlockableContentScriptable* item =
            game->GetUnlockableContent(m_unlockItemType, m_unlockableContentId);
        // UnlockContent may return false for an item already owned; the second test then still
        // reports the claim. If neither holds, the event stays silent.
        if (unlocked || (item != nullptr && game->IsContentUnlocked(*item))) onItemClaimed.Invoke();
    } else {
        engine::Log::Error("ItemUnlockPopup - no game manager: the item cannot be unlocked");
    }

    // The punch, the burst and the delayed close also run when nothing could be unlocked, so the
    // popup does not stay open behind its blocker.
    if (engine::UIImage* icon = m_icon.Get()) {
        m_itemScaleTween.Kill();
        engine::RectTransform& rect = icon->rectTransform();
        rect.SetLocalScale({1.0f, 1.0f});
        m_itemScaleTween = engine::UiTweens::PunchScale(rect, {kPunch, kPunch}, kPunchSeconds, kPunchVibrato,
                                                        kPunchElasticity);
    }
    if (engine::ParticleSystem* ps = m_claimPS.Get()) ps->Restart();
    // The wait of 1.5 s and the animation of 0.25 s put OnCloseAE about 1.75 s after the claim.
    StartDelayedClose(kCloseDelay);
}

void ItemUnlockPopup::StartDelayedClose(float delay) {
    SetBlocker(true);
    StartCoroutine(DelayedClose(delay));
}

engine::Coroutine ItemUnlockPopup::DelayedClose(float delay) {
    co_await engine::Seconds(delay);
    LaunchClosePopUp();
}

// ---- closing ----

void ItemUnlockPopup::LaunchClosePopUp() {
    SetBlocker(true);
    // A second call during the animation must not restart it or bring a second OnCloseAE.
    if (m_closing.IsPlaying()) return;
    engine::RectTransform* card = m_popupCard.Get();
    engine::CanvasGroup* group = m_fadeGroup.Get();
    // With nothing to animate, the end step is called directly.
    if (card == nullptr && group == nullptr) {
        OnCloseAE();
        return;
    }
    // The opening tween works on the same card and would compete with the shrink.
    m_opening.Kill();
    // Both tweens are inserted at 0, so shrink and fade run side by side and the sequence
    // completes after 0.25 s.
    m_closing = engine::Tweens::NewSequence(this);
    if (card != nullptr)
        m_closing.Insert(0.0f, engine::UiTweens::Scale(*card, kClosedScale, kCloseAnimationSeconds)
                                   .SetEase(engine::Ease::InBack));
    if (group != nullptr)
        m_closing.Insert(0.0f, engine::UiTweens::Fade(*group, 0.0f, kCloseAnimationSeconds));
    m_closing.OnComplete([this] { OnCloseAE(); });
}

// Reached after a decline as well as a claim, so a declined Tournament item also raises the
// action. Listeners are called while the popup's object has not yet been made inactive.
void ItemUnlockPopup::OnCloseAE() {
    if (m_claimType == ClaimType::Tournament) {
        onClosePopupInTournamentAction.Invoke();
        gameObject().SetActive(false);
        return;
    }
    Close();
}

}  // namespace Vantor::Scene::MainScene::UI
