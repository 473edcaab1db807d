/*
 * Assembles the shop page from kit pieces and hands it over as one wired ShopV2Panel.
 * BuildShopV2Panel creates an inactive root, then the back button, the sliding sheet with its
 * tabs, item groups and pager, the bottom buttons and the click blocker, and at the end stores
 * these parts in the panel's fields. Item buttons are not made here: the panel gets a builder
 * function that turns a slot number into a placed button, and calls it whenever a page is shown.
 * ShopTabLook reads the interactable state that the panel sets on the tabs and turns it into their
 * colours.
 */
#include "screens/ShopScreens.h"

#include <array>
#include <string>
#include <utility>

#include "base/ButtonNames.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "screens/PagePoints.h"
#include "screens/ShopPreview.h"
#include "screens/SkinBtn.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

namespace {

namespace Kit = Vantor::UI::Kit;
namespace Palette = Kit::Palette;

// Layout on the 1242 × 2688 reference canvas, distances from the top edge
// unless said otherwise. The money bar holds the top 270; the 3D preview
// shows between the back button and the tabs.
constexpr float kBackTop = 300.0f;
// The sheet runs from 1120 to 2290. The centres below are measured from the canvas top as well, so
// moving the sheet alone keeps its contents in place on the screen.
constexpr float kSheetTop = 1120.0f;
constexpr float kSheetHeight = 1170.0f;
constexpr float kTabsCentre = 1210.0f;
constexpr glm::vec2 kTabSize{266.0f, 150.0f};
// Tab centres lie at −427.5, −142.5, 142.5 and 427.5; with tabs 266 wide this leaves a gap of 19.
constexpr float kTabStep = 285.0f;
constexpr float kBigRowCentre = 1500.0f;
constexpr float kBigSize = 230.0f;
constexpr float kBigStep = 245.0f;
constexpr float kPairCentre = 290.0f;  // each pair's centre, left and right of the middle
constexpr float kGridCentre = 1874.0f;
constexpr float kGridSize = 204.0f;
// The row centres lie 112 above and below 1874, so buttons of 204 fill 1660 to 2088, clear of the
// arrows that begin at 2130.
constexpr float kGridStep = 224.0f;
constexpr int kGridColumns = 5;
constexpr float kPagerCentre = 2190.0f;
constexpr float kArrowSize = 120.0f;

const glm::vec4 kSheet = Kit::Hex(0x1B2A4A, 0.96f);
const glm::vec4 kRowLabel = Kit::Hex(0xD8F1FF);

// Indexed by tab number, in the same order as the button names, the cameras of ShopPreview and the
// item lists of ShopV2Panel.
const char* const kTabLabels[ShopV2Panel::kTabCount] = {"BAGS", "BOARDS", "CHARACTERS", "EFFECTS"};

// Offsets from a top anchor grow upwards, so a distance down the page becomes a negative y.
glm::vec2 FromTop(float y) {
    return {0.0f, -y};
}

// A tab: a pill whose face turns gold while it is the current tab (not
// interactable), with its label in ink.
Vantor::UI::PushButton* Tab(engine::GameObject* row, std::size_t tab) {
    Kit::ButtonStyle style{kTabSize, Palette::White, Palette::Ink, 46.0f};
    // Subtracting 1.5 centres four tabs on the row: tab 0 gives −1.5 × 285 = −427.5. Another
    // number of tabs needs another offset.
    const float x = (static_cast<float>(tab) - 1.5f) * kTabStep;
    Vantor::UI::PushButton* button = Kit::MakeButton(row, ButtonNames::kShopTabs[tab], kTabLabels[tab],
                                                     Kit::Anchor::Center, {x, 0.0f}, style);
    engine::RectTransform::Of(button->gameObject()).SetPivot({0.5f, 0.5f});
    if (engine::Text* label = button->m_texts.empty() ? nullptr : button->m_texts[0].Get()) {
        label->rectTransform().SetSizeDelta({-28.0f, -24.0f});
        label->SetBestFit(true, 24.0f);
    }
    // The veil of a disabled button would read as "unavailable": the current
    // tab shows gold instead (ShopTabLook).
    if (engine::GameObject* veil = button->m_blackVeilGameObject.Get()) veil->SetActive(false);
    // With the reference dropped, the button has no veil left to switch on when the panel makes
    // the tab not interactable.
    button->m_blackVeilGameObject = nullptr;
    // From here on the colours of the tab come from ShopTabLook, so the kit's own face component
    // is switched off.
    if (auto* face = button->gameObject().GetComponent<Kit::ButtonFace>()) face->SetEnabled(false);
    auto* look = button->gameObject().AddComponent<ShopTabLook>();
    look->button = button;
    return button;
}

// A parent for a group of item buttons, centred at `centre` (from the sheet's top).
engine::GameObject* Group(engine::GameObject* parent, std::string name, glm::vec2 centre, glm::vec2 size) {
    engine::GameObject* group =
        Kit::MakeRect(parent, std::move(name), Kit::Anchor::Top, {centre.x, 0.0f}, size);
    engine::RectTransform& rect = engine::RectTransform::Of(*group);
    // The pivot has to be the centre before the position is set, since `centre` names the group's
    // middle and not its top edge.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({centre.x, -centre.y});
    return group;
}

}  // namespace

// Polls the button, so the panel needs no call to recolour tabs: UpdateTabBtn makes the current
// tab not interactable and the gold follows from that. The parts are looked up by the names Body,
// Face and Lip; if one is missing, its colour is left as it was.
void ShopTabLook::LateUpdate() {
    Vantor::UI::PushButton* push = button.Get();
    if (!push) return;
    const bool current = !push->requestedInteractable();
    engine::GameObject* body = push->gameObject().FindChild("Body");
    if (!body) return;
    const glm::vec4 color = current ? Palette::Gold : Palette::White;
    if (engine::GameObject* face = body->FindChild("Face"))
        if (auto* image = face->GetComponent<engine::UIImage>()) image->SetColor(color);
    if (engine::GameObject* lip = body->FindChild("Lip"))
        if (auto* image = lip->GetComponent<engine::UIImage>()) image->SetColor(Kit::Darker(color));
}

ShopV2Panel* BuildShopV2Panel(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "ShopV2Panel");
    // The root stays inactive while it is put together, because ShopV2Panel::Awake reads the
    // fields that are filled at the end of this function.
    root->SetActive(false);

    // Back button, top left under the money bar; pivot at its centre so that
    // the slide to −x hides it fully.
    Vantor::UI::PushButton* back =
        Kit::MakeIconButton(root, ButtonNames::kShopBack, "\u2190", Kit::Anchor::TopLeft, {0.0f, 0.0f},
                            Kit::Layout::IconButtonSize);
    engine::RectTransform& backRect = engine::RectTransform::Of(back->gameObject());
    backRect.SetPivot({0.5f, 0.5f});
    const float backHalf = Kit::Layout::IconButtonSize * 0.5f;
    // ShopV2Panel::Awake saves this position as the resting place. Mirrored to −x, the button's
    // right edge ends one side margin outside the screen.
    backRect.SetAnchoredPosition(
        {Kit::Layout::MarginSide + backHalf, -(kBackTop + backHalf + Kit::Layout::ButtonLip * 0.5f)});

    // The sliding main half: tabs, item rows, grid, arrows and dots on a dark sheet.
    engine::GameObject* main = Kit::MakeStretched(root, "MainContainer");
    engine::GameObject* sheet = &Kit::MakePanel(main, "Sheet", Kit::Anchor::Top, FromTop(kSheetTop),
                                                {1242.0f - Kit::Layout::MarginSide, kSheetHeight}, kSheet)
                                     ->gameObject();
    // Turns a distance from the canvas top into one from the sheet's top: the tabs' 1210 becomes
    // 90, the grid's 1874 becomes 754.
    auto sheetPoint = [](float y) { return y - kSheetTop; };

    engine::GameObject* tabs =
        Group(sheet, "Tabs", {0.0f, sheetPoint(kTabsCentre)}, {4.0f * kTabStep, kTabSize.y});
    std::array<Vantor::UI::PushButton*, ShopV2Panel::kTabCount> tabButtons{};
    for (std::size_t tab = 0; tab < tabButtons.size(); ++tab) tabButtons[tab] = Tab(tabs, tab);

    engine::GameObject* bigLine =
        Group(sheet, "BigSkinBtnLine", {0.0f, sheetPoint(kBigRowCentre)}, {1120.0f, kBigSize + 100.0f});
    // Labels sit in the line so that they hide with it.
    auto label = [&](const char* name, const char* text, float x) {
        engine::Text* t = Kit::MakeText(bigLine, name, text, Kit::TextStyle::Label, Kit::Anchor::Top,
                                        {x, 0.0f}, {2.0f * kBigStep, 60.0f}, kRowLabel);
        t->SetFont(Kit::Font::Black);
        t->SetFontSize(48.0f);
        return t;
    };
    label("BonusLabel", "BONUS", -kPairCentre);
    label("VipLabel", "VIP", kPairCentre);
    // The line is 330 high, so its lower edge is at −165; adding half a button (115) and a margin
    // of 10 puts the centres at −40 and leaves the top of the line to the labels.
    const float pairY = -(kBigSize + 100.0f) * 0.5f + kBigSize * 0.5f + 10.0f;
    engine::GameObject* rvParent = Kit::MakeRect(bigLine, "RVSkinBtnParent", Kit::Anchor::Center,
                                                 {-kPairCentre, pairY}, {2.0f * kBigStep, kBigSize});
    engine::GameObject* vipParent = Kit::MakeRect(bigLine, "VIPSkinBtnParent", Kit::Anchor::Center,
                                                  {kPairCentre, pairY}, {2.0f * kBigStep, kBigSize});
    for (engine::GameObject* group : {rvParent, vipParent})
        engine::RectTransform::Of(*group).SetPivot({0.5f, 0.5f});

    engine::GameObject* grid = Group(sheet, "GridSkinBtnParent", {0.0f, sheetPoint(kGridCentre)},
                                     {kGridColumns * kGridStep, 2.0f * kGridStep});

    Vantor::UI::PushButton* left =
        Kit::MakeIconButton(sheet, ShopV2Panel::kLeftArrowName, "\u25C0", Kit::Anchor::Top, {0.0f, 0.0f},
                            kArrowSize, Palette::Gold, Palette::Ink);
    Vantor::UI::PushButton* right =
        Kit::MakeIconButton(sheet, ShopV2Panel::kRightArrowName, "\u25B6", Kit::Anchor::Top, {0.0f, 0.0f},
                            kArrowSize, Palette::Gold, Palette::Ink);
    const float arrowX = 450.0f;
    // The arrows are made at the anchor and moved once the pivot is central, so that they share a
    // centre line with the page dots.
    for (auto [button, x] : {std::pair{left, -arrowX}, std::pair{right, arrowX}}) {
        engine::RectTransform& rect = engine::RectTransform::Of(button->gameObject());
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({x, -sheetPoint(kPagerCentre)});
    }
    PagePointManager* dots = BuildPagePoints(sheet, Kit::Anchor::Top, {0.0f, 0.0f}, 640.0f, 40.0f, 70.0f);
    engine::RectTransform& dotsRect = engine::RectTransform::Of(dots->gameObject());
    dotsRect.SetPivot({0.5f, 0.5f});
    dotsRect.SetAnchoredPosition({0.0f, -sheetPoint(kPagerCentre)});

    // The sliding bottom half: the random buy (coin + price) or the free money (video).
    engine::GameObject* bottom = Kit::MakeStretched(root, "BottomContainer");
    Kit::ButtonStyle buyStyle;
    buyStyle.size = {820.0f, 200.0f};
    buyStyle.shine = true;
    // The text and the name are provisional: UpdateRndBtnStatus writes the price and the current
    // tab's button name.
    Vantor::UI::PushButton* buy =
        Kit::MakeButton(bottom, ButtonNames::kShopRandomUnlock[0], "0", Kit::Anchor::Bottom,
                        {0.0f, Kit::Layout::MarginBottom}, buyStyle);
    buy->SetIcon(Art::CoinSprite());
    Kit::ButtonStyle freeStyle = Kit::ButtonStyle::Video();
    freeStyle.size = {820.0f, 200.0f};
    freeStyle.color = Palette::PlayerBlue;
    // Shares its place with the buy button; UpdateRndBtnStatus shows at most one of the two. The
    // label is fixed text while the payment is ShopV2Panel::kFreeMoney, so the two must be changed
    // together.
    Vantor::UI::PushButton* freeMoney =
        Kit::MakeButton(bottom, ShopV2Panel::kFreeMoneyName, "+200", Kit::Anchor::Bottom,
                        {0.0f, Kit::Layout::MarginBottom}, freeStyle);
    freeMoney->gameObject().SetActive(false);

    // Over everything: the blocker of the draw, the celebration and the slide-out.
    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "BlockClick");
    // The active state of this object is the panel's click lock: inactive means that clicks are
    // allowed.
    blocker->gameObject().SetActive(false);

    auto* panel = root->AddComponent<ShopV2Panel>();
    panel->m_backButton = back;
    panel->m_backBtnRectTfm = &backRect;
    // Tab numbers are given meaning here: 0 bags, 1 boards, 2 characters, 3 effects.
    panel->m_bagTabBtn = tabButtons[0];
    panel->m_boardTabBtn = tabButtons[1];
    panel->m_skinTabBtn = tabButtons[2];
    panel->m_fxTabBtn = tabButtons[3];
    panel->m_pagePointManager = dots;
    panel->m_randomBuyBtn = buy;
    panel->m_freeMoneyRVBtn = freeMoney;
    panel->m_rightArrowBtn = right;
    panel->m_leftArrowBtn = left;
    panel->m_bottomContainer = &engine::RectTransform::Of(*bottom);
    panel->m_mainContainer = &engine::RectTransform::Of(*main);
    panel->m_bigSkinBtnLineContainer = bigLine;
    panel->m_RVSkinBtnParent = rvParent;
    panel->m_VIPSkinBtnParent = vipParent;
    panel->m_gridSkinBtnParent = grid;
    // `slot` counts from 0 within one group on the shown page. The function captures nothing and
    // uses constants, so it stays usable after this builder returns.
    panel->m_skinBtnPrefab = [](engine::GameObject* group, bool big, std::int32_t slot) {
        if (big) {
            // The two slots of a pair sit at −122.5 and 122.5 from the pair's centre.
            const float x = (static_cast<float>(slot) - 0.5f) * kBigStep;
            return BuildSkinBtn(group, "SkinBtn", Kit::Anchor::Center, {x, 0.0f}, {kBigSize, kBigSize});
        }
        // Slot 7 gives column 7 % 5 − 2 = 0 and the lower row, so x = 0 and y = −112. There are
        // two rows, so a page may hold at most 10 grid items; slot 12 would land on slot 7.
        const float column = static_cast<float>(slot % kGridColumns) - (kGridColumns - 1) * 0.5f;
        const float row = slot < kGridColumns ? 0.5f : -0.5f;
        return BuildSkinBtn(group, "SkinBtn", Kit::Anchor::Center, {column * kGridStep, row * kGridStep},
                            {kGridSize, kGridSize});
    };
    panel->m_blockClickGO = &blocker->gameObject();
    // The panel is the stage's owner, so the stage removes itself once the panel is gone.
    panel->preview = BuildShopPreview(panel);
    return panel;
}

}  // namespace Vantor::Scene::MainScene::UI
