/*
 * Builds the cheat menu's object tree in code and hands its parts to a CheatMenu component, whose
 * handlers do the work when buttons are pressed. BuildCheatMenu makes a root holding the show pill
 * and the hidden body, then fills the card inside the body from top to bottom. One Rows cursor
 * carries the current height through the card: captions and sliders move it down themselves, while
 * buttons leave it alone so that several can share a row, and the caller then calls Next. The root
 * stays inactive until every field is set, so the component first wakes with its references in
 * place.
 */
#include "screens/CheatScreens.h"

#include <cctype>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "base/LevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/GamePanel.h"
#include "match_ui/PerfectBanner.h"
#include "screens/CheatMenu.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;
namespace Palette = Vantor::UI::Kit::Palette;
using Kit::Anchor::BottomLeft;
using Kit::Anchor::Center;
using Kit::Anchor::Top;
using Kit::Anchor::TopLeft;
using Kit::Anchor::TopRight;

constexpr glm::vec2 kCardSize{1140.0f, 2140.0f};
constexpr float kPad = Kit::Layout::PanelPadding;
// The width left after one padding on each side; the half and third button widths below are cut
// from it, so they follow a change of card size or padding.
constexpr float kRowWidth = kCardSize.x - 2.0f * kPad;
constexpr float kRowHeight = 120.0f;
constexpr float kRowStep = kRowHeight + 16.0f;
constexpr float kGap = 24.0f;
constexpr float kButtonFont = 52.0f;
constexpr glm::vec4 kCaption = Kit::Hex(0x6B7280);
constexpr glm::vec4 kPlate = Kit::Hex(0xF1F4F8);
constexpr glm::vec4 kTrack = Kit::Hex(0xD5DBE3);
constexpr glm::vec4 kPill = Kit::Hex(0x1F2937, 0.82f);

// These buttons carry no icon: their label may use the whole face but a small
// margin, so short labels on narrow buttons keep their full size.
void WidenLabel(Vantor::UI::PushButton& button) {
    if (button.m_texts.empty()) return;
    // The label is stretched over the button, so a negative size delta is a margin: the 250 by 96
    // show button leaves 210 by 72 for its text.
    if (engine::Text* text = button.m_texts[0].Get()) {
        text->rectTransform().SetSizeDelta({-40.0f, -24.0f});
        text->SetBestFit(true, 28.0f);
    }
}

// Lays the card's rows out from the top, one after the other.
class Rows {
  public:
    // m_y is the distance below the card's top edge and grows downwards; each placement negates it
    // because the y axis points up.
    explicit Rows(engine::GameObject* card, float top) : m_card(card), m_y(top) {}

    void Caption(const char* text) {
        engine::Text* caption =
            Kit::MakeText(m_card, std::string(text) + "Caption", text, Kit::TextStyle::Label, TopLeft,
                          {kPad + 8.0f, -m_y}, {kRowWidth, 56.0f}, kCaption, engine::TextAnchor::MiddleLeft);
        caption->SetFontSize(42.0f);
        caption->SetWordWrap(false);
        // The caption's height of 56 plus a gap of 8.
        m_y += 64.0f;
    }
    // A button of `width` at `x` from the row's left edge, in the current row.
    Vantor::UI::PushButton* Button(const char* name, const std::string& label, float x, float width,
                                   const glm::vec4& color = Palette::PlayerBlue) {
        Kit::ButtonStyle style{{width, kRowHeight}, color, Palette::White, kButtonFont};
        Vantor::UI::PushButton* button =
            Kit::MakeButton(m_card, name, label, TopLeft, {kPad + x, -m_y}, style);
        WidenLabel(*button);
        return button;
    }
    engine::GameObject* card() const { return m_card; }
    float y() const { return m_y; }
    void Next(float step = kRowStep) { m_y += step; }
    void Space(float extra) { m_y += extra; }

  private:
    engine::GameObject* m_card;
    float m_y;
};

// A slider from -5 to 5 across the row: a grey track, the gold fill from the
// left end and a round white handle. Its label sits above it.
engine::Slider* CamSlider(Rows& rows, const char* name, engine::Ref<engine::Text>& label) {
    // The text starts empty and is handed back through `label`, so the menu can write the current
    // offset into it.
    engine::Text* text = Kit::MakeText(rows.card(), std::string(name) + "Label", "", Kit::TextStyle::Label,
                                       TopLeft, {kPad + 8.0f, -rows.y()}, {kRowWidth, 56.0f}, Palette::Ink,
                                       engine::TextAnchor::MiddleLeft);
    text->SetFontSize(44.0f);
    text->SetWordWrap(false);
    label = text;
    rows.Next(64.0f);

    // The touch area is the whole row; the visible track is a bar across its middle.
    constexpr float kHandle = 76.0f;
    // Only this object takes presses: the track, fill, handle and dot all turn their raycast
    // target off, so a press on one of them still reaches the slider's own area.
    engine::GameObject* object =
        Kit::MakeRect(rows.card(), name, TopLeft, {kPad, -rows.y()}, {kRowWidth, kHandle + 8.0f});
    auto* area = object->AddComponent<engine::UIImage>();
    area->SetColor({0.0f, 0.0f, 0.0f, 0.0f});  // invisible, catches the presses
    // Half a handle, 38, stays free at each end so the handle, centred on its value by its pivot,
    // keeps inside the row at both extremes. Insets of 26 above and below leave a track 32 high
    // (84 - 52), and the corner radius of 16 rounds its ends fully.
    engine::GameObject* track =
        Kit::MakeStretched(object, "Track", {kHandle / 2.0f, 26.0f, kHandle / 2.0f, 26.0f});
    Kit::AddRounded(*track, kTrack, 16.0f)->SetRaycastTarget(false);
    engine::GameObject* fill = Kit::MakeStretched(track, "Fill");
    Kit::AddRounded(*fill, Palette::Gold, 16.0f)->SetRaycastTarget(false);
    // The handle moves along the track's length (its parent spans the track).
    engine::GameObject* handleArea =
        Kit::MakeStretched(object, "HandleArea", {kHandle / 2.0f, 0.0f, kHandle / 2.0f, 0.0f});
    engine::GameObject* handle =
        Kit::MakeRect(handleArea, "Handle", Kit::Anchor::Left, {0.0f, 0.0f}, {kHandle, kHandle});
    engine::RectTransform::Of(*handle).SetPivot({0.5f, 0.5f});
    Kit::AddRounded(*handle, Palette::White, kHandle / 2.0f, true)->SetRaycastTarget(false);
    engine::GameObject* dot = Kit::MakeRect(handle, "Dot", Center, {0.0f, 0.0f}, {28.0f, 28.0f});
    Kit::AddRounded(*dot, Palette::PlayerBlue, 14.0f)->SetRaycastTarget(false);

    auto* slider = object->AddComponent<engine::Slider>();
    slider->SetTransition(engine::Selectable::Transition::None);
    slider->SetFillRect(&engine::RectTransform::Of(*fill));
    slider->SetHandleRect(&engine::RectTransform::Of(*handle));
    // With this range the starting value 0 lies at (0 + 5) / 10 = 0.5, so the handle rests halfway
    // and the fill covers half the track. Setting it without notifying raises no change event
    // while the menu is still being built.
    slider->SetRange(-5.0f, 5.0f);
    slider->SetValueWithoutNotify(0.0f);
    // The touch area of 84 plus a gap of 24; with the label's 64, one slider uses 172 of the
    // card's height.
    rows.Next(kHandle + 8.0f + 24.0f);
    return slider;
}

std::string Upper(std::string text) {
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast. It works byte by byte, so it suits plain ASCII names.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The game's five environments, each with its default sky and fog, named in capitals.
std::vector<Vantor::LevelTemplate> Environments() {
    std::vector<Vantor::LevelTemplate> all;
    // This order is the order of the arrows; the menu's index starts at 0, so Backyard is picked
    // first.
    for (auto kind :
         {Vantor::EnvironmentKind::Backyard, Vantor::EnvironmentKind::Park, Vantor::EnvironmentKind::Beach,
          Vantor::EnvironmentKind::Night, Vantor::EnvironmentKind::Stadium}) {
        Vantor::LevelTemplate level = Vantor::DefaultTemplate(kind);
        level.name = Upper(std::string(Vantor::ToString(kind)));
        all.push_back(std::move(level));
    }
    return all;
}

}  // namespace

CheatMenu* BuildCheatMenu(engine::GameObject* parent, GamePanel* matchDisplay) {
    engine::GameObject* root = Kit::MakeStretched(parent, CheatNames::kRoot);
    // A component added to an active object would wake at once, before there are buttons to wire.
    // Keep the root inactive until the last field is set.
    root->SetActive(false);
    auto* menu = root->AddComponent<CheatMenu>();

    // The show button first, so the open menu's veil covers it.
    Kit::ButtonStyle pill{{250.0f, 96.0f}, kPill, Palette::White, 40.0f};
    menu->m_showBtn = Kit::MakeButton(root, CheatNames::kShow, "CHEATS", BottomLeft, {36.0f, 36.0f}, pill);
    WidenLabel(*menu->m_showBtn.Get());

    // The body is a separate object from the root, so hiding it leaves the pill and the CheatMenu
    // component active.
    engine::GameObject* body = Kit::MakeStretched(root, CheatNames::kMenu);
    body->SetActive(false);
    Kit::MakeVeil(body, "Veil", 0.55f);
    engine::UIImage* cardImage = Kit::MakePanel(body, "Card", Center, {0.0f, -40.0f}, kCardSize);
    engine::GameObject* card = &cardImage->gameObject();
    engine::Text* title =
        Kit::MakeText(card, "Title", "CHEATS", Kit::TextStyle::Title, Top, {0.0f, -44.0f}, {700.0f, 110.0f});
    title->SetFontSize(92.0f);
    title->SetWordWrap(false);
    menu->m_quitBtn =
        Kit::MakeIconButton(card, CheatNames::kQuit, "\xE2\x9C\x95", TopRight, {-kPad * 0.5f, -kPad * 0.5f},
                            120.0f, Palette::OpponentRed, Palette::White);

    Rows rows(card, 190.0f);
    rows.Caption("DISPLAY");
    menu->m_hudBtn = rows.Button(CheatNames::kHud, "HUD : Visible", 0.0f, kRowWidth);
    rows.Next();
    menu->m_turnBannerBtn = rows.Button(CheatNames::kTurnBanner, "TURN BANNER : Visible", 0.0f, kRowWidth);
    rows.Next();
    menu->m_cornHoleScoreBannerBtn =
        rows.Button(CheatNames::kScoreBanner, "CORNHOLE SCORE BANNER : Visible", 0.0f, kRowWidth);
    rows.Next();
    menu->m_characterNextToBoardBtn =
        rows.Button(CheatNames::kCharacter, "CHARACTER NEXT TO BOARD : Visible", 0.0f, kRowWidth);
    rows.Next();

    // Two halves and the gap between them fill the row exactly.
    const float half = (kRowWidth - kGap) / 2.0f;
    rows.Space(12.0f);
    rows.Caption("UNLOCK");
    menu->m_unlockTournamentBtn =
        rows.Button(CheatNames::kUnlockTournament, "TOURNAMENTS", 0.0f, half, Palette::Go);
    menu->m_unlockAllSkinBtn =
        rows.Button(CheatNames::kUnlockAll, "ALL ITEMS", half + kGap, half, Palette::Go);
    rows.Next();

    // Three buttons and two gaps fill the row: the last one starts at 2 * (third + kGap) and ends
    // at 3 * third + 2 * kGap, which is kRowWidth.
    const float third = (kRowWidth - 2.0f * kGap) / 3.0f;
    rows.Space(12.0f);
    rows.Caption("MONEY");
    menu->m_smallMoneyBtn = rows.Button(CheatNames::kSmallMoney, "+500", 0.0f, third, Palette::Gold);
    menu->m_BigMoneyBtn = rows.Button(CheatNames::kBigMoney, "+100K", third + kGap, third, Palette::Gold);
    menu->m_resetMoneyBtn =
        rows.Button(CheatNames::kResetMoney, "RESET", 2.0f * (third + kGap), third, Palette::OpponentRed);
    // Rows::Button gives white text; the gold faces take the dark ink colour instead.
    for (auto* gold : {menu->m_smallMoneyBtn.Get(), menu->m_BigMoneyBtn.Get()})
        gold->SetTextColor(Palette::Ink);
    rows.Next();

    rows.Space(12.0f);
    rows.Caption("ENVIRONMENT");
    constexpr float kArrow = kRowHeight;
    constexpr float kLoad = 300.0f;
    // The row holds arrow, name, arrow and LOAD with three gaps between them: 120 + 120 + 300 + 72
    // = 612, and the name plate takes the rest. A change to one of these widths must keep that sum
    // within kRowWidth.
    const float nameWidth = kRowWidth - 2.0f * kArrow - kLoad - 3.0f * kGap;
    menu->m_environmentLeftArrowBtn =
        Kit::MakeIconButton(card, CheatNames::kEnvironmentLeft, "\xE2\x80\xB9", TopLeft, {kPad, -rows.y()},
                            kArrow, Palette::PlayerBlue, Palette::White);
    engine::UIImage* plate =
        Kit::MakePanel(card, "EnvironmentName", TopLeft, {kPad + kArrow + kGap, -rows.y()},
                       {nameWidth, kRowHeight}, kPlate, 28.0f);
    plate->SetRaycastTarget(false);
    engine::Text* name =
        Kit::MakeText(&plate->gameObject(), "Text", "", Kit::TextStyle::Button, Palette::Ink);
    name->SetFontSize(52.0f);
    name->SetWordWrap(false);
    name->SetBestFit(true, 28.0f);
    menu->m_environmentToLoad = name;
    menu->m_environmentRightArrowBtn = Kit::MakeIconButton(
        card, CheatNames::kEnvironmentRight, "\xE2\x80\xBA", TopLeft,
        {kPad + kArrow + nameWidth + 2.0f * kGap, -rows.y()}, kArrow, Palette::PlayerBlue, Palette::White);
    menu->m_loadEnvironmentbtn =
        rows.Button(CheatNames::kLoadEnvironment, "LOAD", kRowWidth - kLoad, kLoad, Palette::Go);
    rows.Next();

    // The cursor stands at 1434 here. The space, the caption and three sliders of 172 bring it to
    // 2026 of the card's 2140, so one more row of 136 needs a taller kCardSize.
    rows.Space(12.0f);
    rows.Caption("CAMERA");
    menu->camSliderX = CamSlider(rows, CheatNames::kSliderX, menu->m_camSliderXText);
    menu->camSliderY = CamSlider(rows, CheatNames::kSliderY, menu->m_camSliderYText);
    menu->camSliderZ = CamSlider(rows, CheatNames::kSliderZ, menu->m_camSliderZText);

    menu->m_menuGO = body;
    menu->environmentsArray = Environments();
    // Without a match display both references stay null and a warning is logged; a display that
    // has no banner leaves just the banner reference null, with no warning.
    if (matchDisplay) {
        menu->hudGO = matchDisplay->gameObject().FindChild("SafeArea");
        if (PerfectBanner* banner = matchDisplay->m_perfectBanner.Get())
            menu->cornHoleScoreBannerGO = &engine::RectTransform::Of(banner->gameObject());
    } else {
        engine::Log::Warning(
            "BuildCheatMenu: no match display; the HUD and score banner switches move nothing");
    }

    // Added while the body is still inactive, so its target is set before the body is first
    // enabled. It animates the card alone, not the veil.
    auto* pop = body->AddComponent<Kit::PopInOnEnable>();
    pop->target = &cardImage->rectTransform();
    root->SetActive(true);
    return menu;
}

}  // namespace Vantor::Scene::MainScene::UI
