/*
 * Builds the object trees of four gift popups: new item, daily gift, weekly VIP gift and daily VIP
 * coins. A Build function makes an inactive root carrying the popup's component, then passes that
 * component through small piece builders, which hang objects under the root and store the ones the
 * component works with in its m_ fields. Three popups share BuildItemLayout; the coin popup calls
 * BuildFrame directly and adds its own picture, text and button. The order of calls sets the order
 * of siblings, and so what lies on top, which is why the click blocker comes last. Effects are
 * configured here but not started.
 */
#include "screens/UnlockPopupScreens.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "screens/DailyItemUnlockPopup.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/TurningItemView.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "screens/VIPWeeklyGiftPopup.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace Kit = Vantor::UI::Kit;
using Kit::Anchor::Bottom;
using Kit::Anchor::Center;
using Kit::Anchor::Left;
using Kit::Anchor::Top;
using Kit::Anchor::TopRight;

namespace {

constexpr glm::vec2 kCardSize{1040.0f, 1640.0f};
// The glow's top offset and size also place what stands below it. The item name sits at -250 - 760
// - 20 = -1030 and the toggle at -250 - 760 - 190 = -1200, so changing either constant moves the
// texts and the toggle too, while the claim button stays tied to the bottom edge.
constexpr float kGlowTop = -250.0f;  // from the card's top edge
constexpr float kGlowSize = 760.0f;
// Smaller than the 660 unit disc, which is itself smaller than the 760 unit glow, so a rim of
// light stays visible around the item.
constexpr float kItemSize = 620.0f;
constexpr glm::vec4 kVipPurple = Kit::Hex(0x8E44AD);
constexpr glm::vec4 kGiftBlue = Kit::Palette::PlayerBlue;

// ---- pictures drawn in code ----

// A white disc whose alpha falls smoothly from the centre to the edge.
engine::Image GlowImage() {
    constexpr int kSize = 128;
    // All four channels start at 255 and the loop rewrites alpha alone. The picture stays pure
    // white, so SetColor can tint it to any accent.
    engine::Image image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4, 255)};
    const float half = 0.5f * kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances are measured from pixel centres and scaled so that 1 is the edge of the
            // disc. The half pixel keeps the picture symmetric: columns 63 and 64 lie at -0.0078
            // and +0.0078.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The curve gives 1 at the centre, 0.375 halfway out (alpha 96) and 0 at the edge,
            // where it also flattens out, so no rim shows. The cut at 1 is needed because the
            // formula rises again beyond it: a corner pixel has r of about 1.40 and would get an
            // alpha near 100.
            const float fall = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r) * (1.0f + r);
            image.rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(255.0f * fall));
        }
    return image;
}

engine::Sprite GlowSprite() {
    // The painting function itself is handed over, not a finished image. The glow and its heart
    // use the same key and differ in tint and size.
    return Art::CachedSprite("item-glow", GlowImage);
}

// ---- pieces ----

engine::RectTransform& RectOf(engine::GameObject* object) {
    return engine::RectTransform::Of(*object);
}

// A UI particle effect: not playing until asked, drawn in canvas units.
engine::ParticleSystem* UiEffect(engine::GameObject* parent, const char* name) {
    engine::GameObject* object = Kit::MakeRect(parent, name, Center, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    // These are the defaults both effects start from. With a steady rate of 0, an effect emits
    // nothing but the bursts its caller adds, unless the caller also sets a rate.
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.0f;
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.type = engine::ParticleSystem::ShapeType::Circle;
    ps->shape.randomDirection = true;
    return ps;
}

// Sparkles drifting out of the glow as the popup opens.
engine::ParticleSystem* OpeningSparkles(engine::GameObject* parent, const glm::vec4& tint) {
    engine::ParticleSystem* ps = UiEffect(parent, "OpeningSparkles");
    ps->main.duration = 1.2f;
    ps->main.startLifetime = {0.8f, 1.4f};
    ps->main.startSpeed = {120.0f, 360.0f};
    ps->main.startSize = {14.0f, 30.0f};
    ps->main.startColor = tint;
    ps->main.startColorMax = Kit::Palette::White;
    ps->main.drag = 0.8f;
    ps->shape.radius = 260.0f;
    // Over the 1.2 seconds this gives about 36 sparkles on top of the 24 released at the start.
    // The last ones can live another 1.4 seconds after emission ends.
    ps->emission.rateOverTime = 30.0f;
    ps->emission.bursts = {{0.0f, 24}};
    return ps;
}

// The claim burst: gold and white stars thrown out of the item.
engine::ParticleSystem* ClaimBurst(engine::GameObject* parent, const glm::vec4& tint) {
    engine::ParticleSystem* ps = UiEffect(parent, "ClaimBurst");
    ps->main.duration = 0.6f;
    ps->main.startLifetime = {0.7f, 1.2f};
    ps->main.startSpeed = {700.0f, 1500.0f};
    ps->main.startSize = {22.0f, 44.0f};
    ps->main.startColor = tint;
    ps->main.startColorMax = Kit::Palette::White;
    // The pull is downwards, so the stars shoot out and then fall. The steady rate stays at 0 from
    // UiEffect, which makes the 60 stars of the burst the whole effect.
    ps->main.gravity = {0.0f, -1600.0f, 0.0f};
    ps->main.drag = 1.0f;
    ps->shape.radius = 80.0f;
    ps->emission.bursts = {{0.0f, 60}};
    return ps;
}

// A ribbon with a darker lip across the top edge of the card, holding `title`.
void Ribbon(engine::GameObject* card, const char* title, const glm::vec4& color) {
    engine::GameObject* ribbon = Kit::MakeRect(card, "TitleRibbon", Top, {0.0f, 110.0f}, {760.0f, 210.0f});
    engine::GameObject* lip = Kit::MakeStretched(ribbon, "Lip");
    Kit::AddRounded(*lip, Kit::Darker(color), 56.0f, true);
    // The face is a later child than the lip and is inset by the lip's height, so it covers the
    // lip except for that strip.
    engine::GameObject* face = Kit::MakeStretched(ribbon, "Face", {0.0f, Kit::Layout::ButtonLip, 0.0f, 0.0f});
    Kit::AddRounded(*face, color, 56.0f);
    engine::Text* text = Kit::MakeText(face, "Title", title, Kit::TextStyle::Title, Kit::Palette::White);
    text->SetShadow({0.0f, 0.0f, 0.0f, 0.25f}, {0.0f, -6.0f});
    text->SetWordWrap(false);
    text->SetBestFit(true, 60.0f);
}

// The settings that vary between popups sharing the frame. The accent colours the ribbon, the
// disc, the glow and the sparkles.
struct Look {
    const char* rootName;
    const char* title;
    glm::vec4 accent;
    const char* closeName;  // null: no corner close button
};

// Borrowed pointers to the nested parts, for the builders that add to them: the card is a child of
// the root and the glow a child of the card.
struct Frame {
    engine::GameObject* root;
    engine::GameObject* card;
    engine::GameObject* glow;
};

// The parts every popup of the family has; the blocker is added last (on top).
Frame BuildFrame(engine::GameObject* parent, ItemUnlockPopup& popup, const Look& look) {
    engine::GameObject* root = &popup.gameObject();
    Kit::MakeVeil(root);
    // The group sits on the root, so one alpha fades the veil, the card and everything on them
    // together.
    popup.m_fadeGroup = root->AddComponent<engine::CanvasGroup>();

    // Opaque, so the menu never shows through the large open middle of the card.
    engine::UIImage* cardImage =
        Kit::MakePanel(root, "Card", Center, {0.0f, -20.0f}, kCardSize, Kit::Palette::White);
    engine::GameObject* card = &cardImage->gameObject();
    popup.m_popupCard = &RectOf(card);
    Ribbon(card, look.title, look.accent);

    engine::GameObject* glow = Kit::MakeRect(card, "Glow", Top, {0.0f, kGlowTop}, {kGlowSize, kGlowSize});
    // A pale disc of the accent under the soft glow: the item's stage.
    engine::GameObject* disc = Kit::MakeRect(glow, "Disc", Center, {0.0f, 0.0f}, {660.0f, 660.0f});
    // Decorations in the glow take no touches, so they cannot catch a tap meant for something
    // else.
    Art::Disc(*disc, glm::vec4(glm::vec3(look.accent), 0.12f))->SetRaycastTarget(false);
    auto* glowImage = glow->AddComponent<engine::UIImage>();
    glowImage->SetSprite(GlowSprite());
    glowImage->SetColor(glm::vec4(glm::vec3(look.accent), 0.75f));
    glowImage->SetRaycastTarget(false);
    // A brighter heart to the glow, so the item stands on light.
    engine::GameObject* heart = Kit::MakeRect(glow, "Heart", Center, {0.0f, 0.0f}, {460.0f, 460.0f});
    auto* heartImage = heart->AddComponent<engine::UIImage>();
    heartImage->SetSprite(GlowSprite());
    heartImage->SetColor(Kit::Hex(0xFFF6D8, 0.9f));
    heartImage->SetRaycastTarget(false);

    popup.m_particleSystem = OpeningSparkles(glow, look.accent);

    // Without a name no corner button is made and m_closeButton is not assigned here, so the
    // caller has to supply another way to close, as the coin popup does.
    if (look.closeName != nullptr)
        popup.m_closeButton =
            Kit::MakeIconButton(card, look.closeName, "\xE2\x9C\x95", TopRight, {36.0f, 36.0f}, 136.0f,
                                Kit::Palette::White, Kit::Palette::Ink);
    (void)parent;
    return {root, card, glow};
}

// The turning item in the glow; the burst plays over it.
void ItemPicture(ItemUnlockPopup& popup, engine::GameObject* glow, const glm::vec4& accent) {
    // Created before the burst under the same parent, which is what puts the burst on top.
    engine::GameObject* item = Kit::MakeRect(glow, "Item", Center, {0.0f, 0.0f}, {kItemSize, kItemSize});
    auto* image = item->AddComponent<engine::UIImage>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    auto* view = item->AddComponent<TurningItemView>();
    // The view draws through this image: it sets the turning model's texture, or a still picture
    // or plain colour when there is no model. m_icon below is the same image, so a sprite set
    // through either one replaces the other's.
    view->image = image;
    popup.m_icon = image;
    popup.m_itemView = view;
    popup.m_claimPS = ClaimBurst(glow, accent);
}

// The item's name under the glow.
void ItemName(ItemUnlockPopup& popup, engine::GameObject* card) {
    // The text is empty until an item is shown. Wrapping is off and best fit on, so a long name
    // shrinks to stay on its single line.
    engine::Text* name = Kit::MakeText(card, "ItemName", "", Kit::TextStyle::Title, Top,
                                       {0.0f, kGlowTop - kGlowSize - 20.0f}, {940.0f, 130.0f});
    name->SetFontSize(88.0f);
    name->SetWordWrap(false);
    name->SetBestFit(true, 48.0f);
    popup.m_itemNameText = name;
}

// The auto-equip toggle: a box with the tick and the "EQUIP" label.
void AutoEquipToggle(ItemUnlockPopup& popup, engine::GameObject* card, const char* name) {
    engine::GameObject* toggle =
        Kit::MakeRect(card, name, Top, {0.0f, kGlowTop - kGlowSize - 190.0f}, {380.0f, 120.0f});
    // Kept inactive until the button's fields are set, so the button is not enabled half
    // configured. Switching it on at the end still shows nothing while the popup's root is
    // inactive.
    toggle->SetActive(false);
    // Fully transparent but still a raycast target, which makes the box, the label and the gap
    // between them one touch area. The graphics inside opt out of raycasts so that touches land
    // here.
    toggle->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area

    engine::GameObject* box = Kit::MakeRect(toggle, "Box", Left, {20.0f, 0.0f}, {104.0f, 104.0f});
    Kit::AddRounded(*box, Kit::Hex(0xC9D1DB), 26.0f)->SetRaycastTarget(false);
    engine::GameObject* inner = Kit::MakeStretched(box, "Inner", glm::vec4(8.0f));
    Kit::AddRounded(*inner, Kit::Palette::White, 20.0f)->SetRaycastTarget(false);
    // The green square and its check mark form one subtree, so switching this object on or off
    // shows or hides both.
    engine::GameObject* tick = Kit::MakeStretched(inner, "Tick", glm::vec4(6.0f));
    Kit::AddRounded(*tick, Kit::Palette::Go, 16.0f)->SetRaycastTarget(false);
    engine::Text* mark =
        Kit::MakeText(tick, "Mark", "\xE2\x9C\x93", Kit::TextStyle::Button, Kit::Palette::White);
    mark->SetFontSize(76.0f);
    mark->SetRaycastTarget(false);
    popup.m_tickAutoEquipGO = tick;

    engine::Text* label =
        Kit::MakeText(toggle, "Label", "EQUIP", Kit::TextStyle::Button, Left, {160.0f, 0.0f},
                      {220.0f, 110.0f}, Kit::Palette::Ink, engine::TextAnchor::MiddleLeft);
    label->SetFontSize(72.0f);
    label->SetWordWrap(false);
    label->SetRaycastTarget(false);

    auto* button = toggle->AddComponent<Vantor::UI::PushButton>();
    button->SetTransition(engine::Selectable::Transition::None);
    // The press animation moves the box alone; the label and the touch area keep still.
    button->m_animationTransform = &RectOf(box);
    button->m_bounceOnClick = true;
    toggle->SetActive(true);
    popup.m_autoEquipBtn = button;
}

// The claim button, and (when asked) the hidden video claim and decline
// buttons in the same place.
void ClaimButtons(ItemUnlockPopup& popup, engine::GameObject* card, const char* claimName,
                  const char* videoName, const char* declineName) {
    // All the buttons made here share one position, so no more than one should be active at a
    // time. The plain claim button starts active and the others hidden; code that shows one of
    // those must hide the one in its place.
    Vantor::UI::PushButton* claim =
        Kit::MakeButton(card, claimName, "CLAIM", Bottom, {0.0f, 80.0f}, Kit::ButtonStyle::Main());
    popup.m_claimVIPBtn = claim;
    // A null name skips the button and leaves its field unassigned, as the weekly gift does for
    // both the video and the decline button.
    if (videoName != nullptr) {
        Vantor::UI::PushButton* video =
            Kit::MakeButton(card, videoName, "CLAIM", Bottom, {0.0f, 80.0f}, Kit::ButtonStyle::Video());
        video->gameObject().SetActive(false);
        popup.m_claimRVBtn = video;
    }
    if (declineName != nullptr) {
        Vantor::UI::PushButton* decline = Kit::MakeButton(card, declineName, "NO THANKS", Bottom,
                                                          {0.0f, 80.0f}, Kit::ButtonStyle::Secondary());
        decline->gameObject().SetActive(false);
        popup.m_loseItBtn = decline;
    }
}

// The blocker over the whole popup, the last child so it catches every touch.
void Blocker(ItemUnlockPopup& popup) {
    engine::UIImage* blocker = Kit::MakeClickBlocker(&popup.gameObject(), "BlockClick");
    // It starts off, since an active blocker would swallow the taps on the claim and close buttons
    // beneath it.
    blocker->gameObject().SetActive(false);
    popup.m_blockClickGO = &blocker->gameObject();
}

// A full-canvas popup root, inactive, with the popup component of type T.
template <typename T>
T* PopupRoot(engine::GameObject* parent, const char* name) {
    // The root is switched off before the component is added, so the component is not enabled
    // while its fields are still being filled. T must derive from ItemUnlockPopup, because the
    // piece builders take that type.
    engine::GameObject* root = Kit::MakeStretched(parent, name);
    root->SetActive(false);
    return root->AddComponent<T>();
}

// The item popups share one layout; only the title, colour and names differ.
struct ItemNames {
    const char* close;
    const char* claim;
    const char* autoEquip;
    const char* video;    // null: none
    const char* decline;  // null: none
};

void BuildItemLayout(engine::GameObject* parent, ItemUnlockPopup& popup, const char* title,
                     const glm::vec4& accent, const ItemNames& names) {
    // The frame has to come first, because the other pieces need its card and glow as parents. The
    // blocker has to come last, to be the topmost child of the root.
    const Frame frame =
        BuildFrame(parent, popup, {popup.gameObject().name().c_str(), title, accent, names.close});
    ItemPicture(popup, frame.glow, accent);
    ItemName(popup, frame.card);
    AutoEquipToggle(popup, frame.card, names.autoEquip);
    ClaimButtons(popup, frame.card, names.claim, names.video, names.decline);
    Blocker(popup);
}

}  // namespace

ItemUnlockPopup* BuildItemUnlockPopup(engine::GameObject* parent) {
    auto* popup = PopupRoot<ItemUnlockPopup>(parent, "ItemUnlockPopup");
    BuildItemLayout(parent, *popup, "NEW ITEM!", Kit::Palette::Gold,
                    {UnlockPopupNames::kItemClose, "StatsPanel_RV_ClaimBtn", "StatsPanel_autoEquipBtn",
                     "StatsPanel_RV_VideoClaimBtn", "StatsPanel_NoThanksBtn"});
    return popup;
}

DailyItemUnlockPopup* BuildDailyItemUnlockPopup(engine::GameObject* parent) {
    auto* popup = PopupRoot<DailyItemUnlockPopup>(parent, "DailyItemUnlockPopup");
    BuildItemLayout(parent, *popup, "DAILY GIFT", kGiftBlue,
                    {UnlockPopupNames::kDailyClose, DailyItemUnlockPopup::kClaimBtnName,
                     DailyItemUnlockPopup::kAutoEquipBtnName, DailyItemUnlockPopup::kClaimRVBtnName,
                     DailyItemUnlockPopup::kLoseItBtnName});
    return popup;
}

VIPWeeklyGiftPopup* BuildVIPWeeklyGiftPopup(engine::GameObject* parent) {
    auto* popup = PopupRoot<VIPWeeklyGiftPopup>(parent, "VIPWeeklyGiftPopup");
    BuildItemLayout(parent, *popup, "VIP GIFT", kVipPurple,
                    {UnlockPopupNames::kWeeklyClose, UnlockPopupNames::kWeeklyClaim,
                     UnlockPopupNames::kWeeklyAutoEquip, nullptr, nullptr});
    return popup;
}

VIPDailyMoneyPopup* BuildVIPDailyMoneyPopup(engine::GameObject* parent) {
    auto* popup = PopupRoot<VIPDailyMoneyPopup>(parent, "VIPDailyMoneyPopup");
    // Skips BuildItemLayout, so the item view, name, toggle and separate claim button fields are
    // not assigned here. Code shared with the item popups must allow for that.
    const Frame frame = BuildFrame(parent, *popup, {"VIPDailyMoneyPopup", "VIP BONUS", kVipPurple, nullptr});

    // A pile of coins in the glow: three, two, one.
    engine::GameObject* pile = Kit::MakeRect(frame.glow, "CoinPile", Center, {0.0f, 0.0f}, {560.0f, 460.0f});
    // An invisible image fills m_icon. The coins are children with images of their own, so its
    // transparent colour does not hide them.
    popup->m_icon = pile->AddComponent<engine::UIImage>();
    popup->m_icon->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    popup->m_icon->SetRaycastTarget(false);
    struct CoinSpot {
        float x, y, size;
    };
    // Listed from the bottom row up, so upper coins are later siblings and overlap the lower ones.
    // Neighbours in a row stand 170 apart but are at least 210 wide, which closes the gaps.
    constexpr CoinSpot kCoins[] = {{-170.0f, -120.0f, 210.0f}, {0.0f, -130.0f, 220.0f},
                                   {170.0f, -120.0f, 210.0f},  {-85.0f, 30.0f, 210.0f},
                                   {85.0f, 30.0f, 210.0f},     {0.0f, 170.0f, 220.0f}};
    int index = 0;
    for (const CoinSpot& spot : kCoins) {
        engine::GameObject* coin = Kit::MakeRect(pile, "Coin" + std::to_string(++index), Center,
                                                 {spot.x, spot.y}, {spot.size, spot.size});
        Art::Coin(*coin)->SetRaycastTarget(false);
    }
    popup->m_claimPS = ClaimBurst(frame.glow, Kit::Palette::Coin);
    // Turns the star burst into flying coins. Both ends of the colour range are now white, as
    // ClaimBurst already set the maximum, so the coin picture keeps its own colours.
    popup->m_claimPS->renderer.texture = Art::CoinSprite().texture;
    popup->m_claimPS->main.startSize = {40.0f, 64.0f};
    popup->m_claimPS->main.startColor = Kit::Palette::White;

    // Takes the place of the item name and starts as a placeholder amount. It spans -1020 to -1210
    // from the card's top, and the caption follows 10 units lower.
    engine::Text* money =
        Kit::MakeText(frame.card, "Money", "+0", Kit::TextStyle::Banner, Top,
                      {0.0f, kGlowTop - kGlowSize - 10.0f}, {900.0f, 190.0f}, Kit::Palette::GoldShadow);
    money->SetFontSize(170.0f);
    money->SetWordWrap(false);
    money->SetShadow({0.0f, 0.0f, 0.0f, 0.18f}, {0.0f, -8.0f});
    popup->m_moneyText = money;
    Kit::MakeText(frame.card, "Caption", "YOUR DAILY VIP COINS", Kit::TextStyle::Label, Top,
                  {0.0f, kGlowTop - kGlowSize - 210.0f}, {900.0f, 90.0f}, Kit::Palette::Disabled);

    Vantor::UI::PushButton* claim = Kit::MakeButton(frame.card, UnlockPopupNames::kMoneyClaim, "CLAIM",
                                                    Bottom, {0.0f, 80.0f}, Kit::ButtonStyle::Main());
    claim->SetIcon(Art::CoinSprite());
    // Claiming and closing are one button here. This relies on the null close name given to
    // BuildFrame: a corner button would have its place in this field overwritten.
    popup->m_closeButton = claim;
    Blocker(*popup);
    return popup;
}

}  // namespace Vantor::Scene::MainScene::UI
