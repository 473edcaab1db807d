/*
 * Runs one item button of the shop, from the click through equipping to the unlock celebration,
 * and builds its widget tree. BuildSkinBtn assembles the parts and wires the fields, then
 * SetButtonInfo ties the button to one catalogue item and must run before the button can show a
 * meaningful state. Buttons stay in step through the static UpdateAllBtnAction: equipping on one
 * of them makes each subscribed button read its state again. That state is not stored here but
 * asked of GameManager by type and item index.
 */
#include "screens/SkinBtn.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "match/ItemPictures.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor {

namespace {

// A null reference counts as hidden. Only the object's own active flag is read, not that of its
// parents.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

void SkinBtn::Awake() {
    PushButton::Awake();
    m_updateAll = UpdateAllBtnAction.Subscribe([this] { UpdateBtnStatus(); });
}

// The subscriptions hold lambdas that capture this, so they must end with the button; otherwise a
// later UpdateAllBtnAction would call into a destroyed object.
void SkinBtn::OnDestroy() {
    PushButton::OnDestroy();
    m_clickSubscription.Reset();
    m_updateAll.Reset();
}

// Keeps the address of content, so the item must outlive the button. It must also be the
// catalogue's own element, not a copy, because its index is found by comparing addresses.
void SkinBtn::SetButtonInfo(const UnlockableContentScriptable& content, UI::AUIManager* UIManager) {
    m_UIManager = UIManager;
    m_content = &content;
    const engine::Sprite picture = ItemPictures::PictureOf(content);
    if (!m_icons.empty()) SetIcon(picture);
    // The swatch stands in for a missing picture: it takes the item's colour and shows only when
    // the picture is empty.
    if (swatch) {
        swatch->SetColor(content.color);
        swatch->gameObject().SetActive(picture.empty());
    }
    m_type = content.contentType;
    m_claimType = content.claimType;

    // Stays 0 when no catalogue entry has this address, so the button would then act for the first
    // item of its type.
    m_itemIndex = 0;
    const std::vector<UnlockableContentScriptable>& catalogue =
        ApplicationManager::assets().Catalogue(m_type);
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (&catalogue[i] == &content) {
            m_itemIndex = static_cast<std::int32_t>(i);
            break;
        }

    m_adButton = false;
    UpdateInteractableState();
    // Reads the type, claim type and index, so it has to come after all three are set.
    UpdateBtnStatus();
    m_clickSubscription = onClick.Subscribe([this] { OnClickBtn(); });
}

// At most one chip shows. An unlocked item hides them all; a locked one shows the chip of its
// claim type, so a locked Mission item shows only m_missionContainer. A locked item of a claim
// type not tested here shows none.
void SkinBtn::UpdateBtnStatus() {
    const bool unlocked = IsUnlocked();
    Utils::SetActive(m_infoContainer, unlocked);
    Utils::SetActive(m_rvCache, false);
    Utils::SetActive(m_lockContainer, !unlocked && m_claimType == ClaimType::Shop);
    Utils::SetActive(m_trophyCache, !unlocked && m_claimType == ClaimType::Tournament);
    Utils::SetActive(m_missionContainer, !unlocked && m_claimType == ClaimType::Mission);
    Utils::SetActive(m_VIPWeeklyContainer, !unlocked && m_claimType == ClaimType::VIP);
    Utils::SetActive(m_selector, IsEquiped());
}

bool SkinBtn::IsEquiped() const {
    // The item shown as equipped: the kind's first one stands in for an
    // equipped item today's catalogue does not hold.
    const GameManager* game = GameManager::Instance();
    return game != nullptr && game->CurrentUnlockableContentIndex(m_type) == m_itemIndex;
}

// Without a game manager the item counts as locked, so a click cannot equip it.
bool SkinBtn::IsUnlocked() const {
    GameManager* game = GameManager::Instance();
    if (!game) {
        engine::Log::Error("SkinBtn: no game manager to ask whether an item is unlocked");
        return false;
    }
    return game->IsContentUnlocked(m_type, m_itemIndex, m_claimType);
}

bool SkinBtn::CompareItem(const UnlockableContentScriptable& otherItem) const {
    return m_content == &otherItem;
}

// The equip event goes first so that the refresh after it can pick up the new equipped index. With
// equip false only the refresh happens.
void SkinBtn::EquipItem(bool equip) {
    if (equip) EquipUnlockableContentAction.Invoke(m_type, m_itemIndex);
    UpdateAllBtnAction.Invoke();
}

// The effect event comes before the equipped check, so clicking the equipped effect still raises
// it. It depends on what is visible: unlocked effects and locked Tournament ones raise it, a
// locked Shop effect does not.
void SkinBtn::OnClickBtn() {
    if (m_type == UnlockableContentType::FX && (IsShown(m_infoContainer) || IsShown(m_trophyCache)))
        OnClickFxSkinBtn.Invoke();
    if (IsEquiped()) return;
    if (IsUnlocked()) EquipItem(true);
}

void SkinBtn::UnlockAndEquipNewItem() {
    StartCoroutine(CelebrationSequence());
}

// Clicks are blocked from the first step to the last, and the closing Invoke(true) is the
// counterpart of the false sent here. The item is equipped in the middle, while the flash still
// covers the card, so it must already be unlocked when this starts.
engine::Coroutine SkinBtn::CelebrationSequence() {
    m_celebrating = true;
    SetCanClickAction.Invoke(false);
    Utils::SetActive(m_unlockFx, true);
    co_await engine::Seconds(kFlashLead);

    if (m_unlockPS) m_unlockPS->Play();
    EquipItem(true);
    co_await engine::Seconds(kAfterEquip);

    if (rectTransform) engine::UiTweens::PunchScale(*rectTransform, {0.2f, 0.2f}, kPunchDuration, 3, 0.3f);
    // Waits exactly as long as the punch lasts, so the flash goes once the scaling is over.
    co_await engine::Seconds(kPunchDuration);

    Utils::SetActive(m_unlockFx, false);
    co_await engine::NextFrame();

    m_celebrating = false;
    SetCanClickAction.Invoke(true);
}

// ---- the style kit's button ----

namespace {

namespace Kit = UI::Kit;

constexpr float kCardRadius = 40.0f;
// Added to the card radius for the outer shapes: 40 + 12 = 52 at full size keeps the ring equally
// thick around the corners.
constexpr float kRing = 12.0f;
const glm::vec4 kCard = Kit::Hex(0xF4F6FA);

// A small labelled chip at the bottom of the card, inactive until shown.
// `scale` is the chip's size against the full-size button's; its width stays
// inside the card (`maxWidth`).
engine::GameObject* Chip(engine::GameObject* card, std::string name, std::string label,
                         const glm::vec4& color, const glm::vec4& ink, float width, float scale,
                         float maxWidth) {
    // Only the width is capped; height, offset and font follow scale alone. At scale 0.8 a 260
    // wide chip asks for 208 and is 48 high.
    engine::GameObject* chip =
        Kit::MakeRect(card, std::move(name), Kit::Anchor::Bottom, {0.0f, 14.0f * scale},
                      {std::min(width * scale, maxWidth), 60.0f * scale});
    Kit::AddRounded(*chip, color, 30.0f * scale)->SetRaycastTarget(false);
    engine::Text* text = Kit::MakeText(chip, "Label", std::move(label), Kit::TextStyle::Small, ink);
    text->SetFontSize(34.0f * scale);
    text->SetBestFit(false);
    text->SetWordWrap(false);
    text->SetRaycastTarget(false);
    chip->SetActive(false);
    return chip;
}

// Emits nothing until Play is called, then a single burst of 24 particles, since the steady rate
// is 0 and looping is off.
engine::ParticleSystem* Sparkles(engine::GameObject* parent) {
    engine::GameObject* object =
        Kit::MakeRect(parent, "UnlockParticles", Kit::Anchor::Center, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.6f;
    ps->main.startLifetime = {0.5f, 0.9f};
    ps->main.startSpeed = {300.0f, 600.0f};
    ps->main.startSize = {18.0f, 34.0f};
    ps->main.startColor = Kit::Palette::Gold;
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 24}};
    ps->shape.type = engine::ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 60.0f;
    return ps;
}

}  // namespace

SkinBtn* BuildSkinBtn(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
    // Parts scale with the width; chips and their text no lower than 80%.
    const float s = size.x / kSkinBtnSize.x;
    // At s = 0.5 the ring shrinks to 6 but the chips stay at 0.8, which is why their width needs
    // the cap below.
    const float chipScale = std::max(s, 0.8f);
    const float ring = kRing * s;
    // A 200 wide button with a ring of 6 leaves 200 - 12 - 16 = 172: a 208 wide chip is cut to
    // that, a 152 wide one fits.
    const float chipRoom = size.x - 2.0f * ring - 16.0f;
    engine::GameObject* root = Kit::MakeRect(parent, std::move(name), anchor, position, size);
    // Off until the fields are wired at the end, so the button is never active half built.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::CanvasGroup>();

    engine::GameObject* body = Kit::MakeStretched(root, "Body");
    // Lies under the card, which is inset by the ring width, so only a gold border of the selector
    // remains visible.
    engine::GameObject* selector = Kit::MakeStretched(body, "Selector");
    Kit::AddRounded(*selector, Kit::Palette::Gold, (kCardRadius + kRing) * s)->SetRaycastTarget(false);
    engine::GameObject* card = Kit::MakeStretched(body, "Card", glm::vec4(ring));
    Kit::AddRounded(*card, kCard, kCardRadius * s, true);

    engine::GameObject* swatchObject =
        Kit::MakeRect(card, "Swatch", Kit::Anchor::Center, {0.0f, 30.0f * s}, {160.0f * s, 160.0f * s});
    auto* swatchImage = Kit::AddRounded(*swatchObject, Kit::Palette::Disabled, 36.0f * s);
    // Decorations leave raycasts so that they do not take the tap meant for the button.
    swatchImage->SetRaycastTarget(false);

    engine::GameObject* iconObject =
        Kit::MakeRect(card, "Icon", Kit::Anchor::Center, {0.0f, 30.0f * s}, {210.0f * s, 210.0f * s});
    auto* icon = iconObject->AddComponent<engine::UIImage>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    iconObject->SetActive(false);

    // Shown while unlocked: the item's picture alone, nothing over it.
    engine::GameObject* info = Kit::MakeStretched(card, "Info");

    engine::GameObject* lock =
        Chip(card, "Lock", "LOCKED", Kit::Palette::Ink, Kit::Palette::White, 190.0f, chipScale, chipRoom);
    engine::GameObject* trophy =
        Chip(card, "Trophy", "TROPHY", Kit::Palette::Gold, Kit::Palette::Ink, 190.0f, chipScale, chipRoom);
    engine::GameObject* mission = Chip(card, "Mission", "MISSION", Kit::Palette::PlayerBlue,
                                       Kit::Palette::White, 210.0f, chipScale, chipRoom);
    engine::GameObject* vip = Chip(card, "VIPWeekly", "VIP WEEKLY", Kit::Hex(0x8E44AD), Kit::Palette::White,
                                   260.0f, chipScale, chipRoom);
    engine::GameObject* rv =
        Chip(card, "RV", "VIDEO", Kit::Palette::Go, Kit::Palette::White, 190.0f, chipScale, chipRoom);

    // Created after the card so that it lies over it, with the particles following on top.
    engine::GameObject* flash = Kit::MakeStretched(body, "UnlockFlash");
    Kit::AddRounded(*flash, Kit::Hex(0xFFF4C2, 0.75f), (kCardRadius + kRing) * s)->SetRaycastTarget(false);
    flash->SetActive(false);
    engine::ParticleSystem* particles = Sparkles(body);

    auto* button = root->AddComponent<SkinBtn>();
    button->SetTransition(engine::Selectable::Transition::None);
    // Button animation works on the body while the celebration's punch scales the root, so the two
    // do not overwrite each other's scale.
    button->m_animationTransform = &engine::RectTransform::Of(*body);
    button->m_fadeGroup = group;
    button->m_icons.push_back(icon);
    button->rectTransform = &engine::RectTransform::Of(*root);
    button->m_selector = selector;
    button->m_rvCache = rv;
    button->m_trophyCache = trophy;
    button->m_infoContainer = info;
    button->m_lockContainer = lock;
    button->m_missionContainer = mission;
    button->m_VIPWeeklyContainer = vip;
    button->m_unlockFx = flash;
    button->m_unlockPS = particles;
    button->swatch = swatchImage;
    selector->SetActive(false);
    info->SetActive(false);
    root->SetActive(true);
    return button;
}

}  // namespace Vantor
