/*
 * Builds the object trees of the menu's home screen, its money bar and its options bar out of UI
 * kit parts, and stores pointers to those parts in the component on each tree's root. Small
 * helpers make the shared pieces, such as icons, showers, pulses and slides, and the three
 * builders place and wire them. Each root is switched off first and gets its component after its
 * parts, so that component's hooks do not run with empty fields. The two bars are switched on at
 * the end, while the home screen is returned switched off. Creation order matters too, since later
 * siblings draw over earlier ones.
 */
#include "screens/MenuScreens.h"

#include <numbers>
#include <string>

#include "base/ButtonNames.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "screens/CrosspromoView.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/OptionsTopCanvas.h"
#include "screens/PublisherScreens.h"
#include "screens/SocialButton.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "util/AutoScaleLoop.h"
#include "util/RectTransformPositionsLerp.h"
#include "util/ShakeRectTfm.h"

namespace Kit = Vantor::UI::Kit;
namespace Palette = Vantor::UI::Kit::Palette;

namespace {

constexpr glm::vec4 kPill{0.07f, 0.10f, 0.17f,
                          0.92f};  // dark pills over the 3D scene, opaque enough to read on any background
constexpr glm::vec4 kGem = Kit::Hex(0x56CCF2);
constexpr glm::vec4 kGemRim = Kit::Hex(0x2D9CDB);
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.45f};

// A text readable over the 3D scene: white, with a soft shadow.
engine::Text* SceneText(engine::GameObject* parent, std::string name, std::string text, Kit::TextStyle style,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::Text* label = Kit::MakeText(parent, std::move(name), std::move(text), style, anchor, position,
                                        size, Palette::White);
    label->SetShadow(kShadow, {0.0f, -6.0f});
    // Without wrapping, a text too long for its box stays on one line instead of breaking into a
    // second one over whatever lies below.
    label->SetWordWrap(false);
    return label;
}

// A rounded rectangle whose corner radius is half its side, which makes it a circle: a diameter of
// 116 gives a radius of 58. It takes no raycasts, so a disc does not swallow a touch meant for
// something under it.
engine::GameObject* Disc(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                         float diameter, const glm::vec4& color) {
    engine::GameObject* disc = Kit::MakeRect(parent, std::move(name), anchor, position, {diameter, diameter});
    Kit::AddRounded(*disc, color, diameter / 2.0f)->SetRaycastTarget(false);
    return disc;
}

// A coin: rim, face, and a lighter inner ring.
engine::GameObject* CoinIcon(engine::GameObject* parent, glm::vec2 position, float diameter) {
    engine::GameObject* coin =
        Disc(parent, "CoinIcon", Kit::Anchor::Left, position, diameter, Palette::CoinRim);
    // The face is raised by 4 so that the rim looks thicker at the bottom. For a coin of 116 the
    // face is 99.76 wide, which leaves about 8 of rim at the sides, 12 below and 4 above.
    Disc(coin, "Face", Kit::Anchor::Center, {0.0f, 4.0f}, diameter * 0.86f, Palette::Coin);
    Disc(coin, "Ring", Kit::Anchor::Center, {0.0f, 4.0f}, diameter * 0.56f, Kit::Hex(0xFFE27A));
    return coin;
}

// A gem: a turned square with a lighter facet.
engine::GameObject* GemIcon(engine::GameObject* parent, glm::vec2 position, float size) {
    engine::GameObject* gem = Kit::MakeRect(parent, "GemIcon", Kit::Anchor::Left, position, {size, size});
    // The turned square needs a side shorter than the icon. For a size of 120 the side is 86.4 and
    // its diagonal about 122; rounding the corners by 14.4 trims that to about 110, which stays
    // inside the box.
    engine::GameObject* body =
        Kit::MakeRect(gem, "Body", Kit::Anchor::Center, {0.0f, 0.0f}, {size * 0.72f, size * 0.72f});
    engine::RectTransform::Of(*body).SetLocalRotation(std::numbers::pi_v<float> / 4.0f);
    Kit::AddRounded(*body, kGemRim, size * 0.12f)->SetRaycastTarget(false);
    // As a child of the body the facet turns with it, so its diagonal offset comes out along a
    // single screen axis: 7.2 both ways at size 120 becomes a shift of about 10.
    engine::GameObject* facet = Kit::MakeRect(body, "Facet", Kit::Anchor::Center,
                                              {-size * 0.06f, size * 0.06f}, {size * 0.46f, size * 0.46f});
    Kit::AddRounded(*facet, kGem, size * 0.08f)->SetRaycastTarget(false);
    return gem;
}

// A shower of small coins flying out of the coin icon, drawn in the canvas.
engine::ParticleSystem* CoinShower(engine::GameObject* parent, const glm::vec4& color) {
    engine::GameObject* object =
        Kit::MakeRect(parent, "Particles", Kit::Anchor::Center, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    // Nothing flies until Play is called, so a shower does not go off merely because its screen is
    // switched on.
    particles->main.playOnAwake = false;
    particles->main.looping = true;
    particles->main.duration = 1.0f;
    particles->main.startLifetime = {0.45f, 0.8f};
    particles->main.startSpeed = {380.0f, 620.0f};
    particles->main.startSize = {22.0f, 34.0f};
    particles->main.startColor = color;
    // The pull is strong enough to make the coins fall back within their life: even one launched
    // straight up at 620 turns after 620 / 1600 = 0.39 s, before the shortest lifetime of 0.45 s.
    particles->main.gravity = {0.0f, -1600.0f, 0.0f};
    particles->main.maxParticles = 80;
    // At this rate at most about 28 * 0.8 = 22 pieces are alive at once, well under the cap of 80.
    // The cap leaves room for callers that replace the steady flow with a burst.
    particles->emission.rateOverTime = 28.0f;
    particles->shape.type = engine::ParticleSystem::ShapeType::Cone;
    particles->shape.angle = 0.7f;
    particles->shape.radius = 10.0f;
    return particles;
}

// Adds a scale loop between the normal size and `peak`. The money bar drives it with StartLoop and
// StopLoop around a count, so the icon and the number throb while the amount moves.
Vantor::Utils::AutoScaleLoop* Pulse(engine::GameObject& object, float peak) {
    auto* loop = object.AddComponent<Vantor::Utils::AutoScaleLoop>();
    loop->scales = {glm::vec3(1.0f), glm::vec3(peak)};
    loop->speed = 2.5f;
    return loop;
}

// The parts of one currency block that the caller still has to wire: the block takes the shake,
// the icon the pulse and the shower, the number its text and pulse. The pointers refer to objects
// in the tree and own nothing.
struct CurrencyBlock {
    engine::GameObject* block = nullptr;
    engine::GameObject* icon = nullptr;
    engine::Text* number = nullptr;
};

// Lays out a pill with the icon at its left and the amount at its right. `width` must stay well
// above 180, because the number gets what is left after that much is set aside for the icon and
// the gaps.
CurrencyBlock MakeCurrencyBlock(engine::GameObject* bar, std::string name, glm::vec2 anchor,
                                glm::vec2 position, float width, bool coin) {
    CurrencyBlock parts;
    parts.block = Kit::MakeRect(bar, std::move(name), anchor, position, {width, 130.0f});
    Kit::AddRounded(*parts.block, kPill, 65.0f)->SetRaycastTarget(false);
    parts.icon =
        coin ? CoinIcon(parts.block, {8.0f, 0.0f}, 116.0f) : GemIcon(parts.block, {6.0f, 0.0f}, 120.0f);
    // The box ends 40 short of the pill's right edge. In the coin block of 460 it is 280 wide and
    // starts at 140, past the coin that ends at 8 + 116 = 124; in the gem block of 340 it is 160
    // wide and also starts at 140.
    parts.number =
        Kit::MakeText(parts.block, "Amount", "0", Kit::TextStyle::Number, Kit::Anchor::Right, {-40.0f, 0.0f},
                      {width - 180.0f, 110.0f}, Palette::White, engine::TextAnchor::MiddleRight);
    // With the pivot on the right edge, the -40 above places that edge, and the pulse widens the
    // number to the left instead of towards the end of the pill.
    engine::RectTransform::Of(parts.number->gameObject()).SetPivot({1.0f, 0.5f});
    parts.number->SetFontSize(76.0f);
    parts.number->SetWordWrap(false);
    return parts;
}

// A slide between a hidden pose above the screen (index 0) and the shown one (1).
Vantor::Utils::RectTransformPositionsLerp* Slide(engine::GameObject& object, glm::vec2 hidden,
                                                 glm::vec2 shown) {
    // The order of the poses is a contract with the canvases, which call SetPos with 1 to show and
    // 0 to hide.
    auto* lerp = object.AddComponent<Vantor::Utils::RectTransformPositionsLerp>();
    lerp->m_poses = {hidden, shown};
    lerp->m_damp = 9.0f;
    lerp->m_minOffsetToValidate = 0.5f;
    // The object starts in the hidden pose, so it is not seen on screen before its first slide.
    engine::RectTransform::Of(object).SetAnchoredPosition(hidden);
    return lerp;
}

// The captions under the side buttons: centred under the button, as wide as
// the screen allows beside a button at the side margin plus the inset.
constexpr float kCaptionInset = 24.0f;
// A centred caption may stick out on both sides of the button by the distance from the button to
// the screen edge. Taking 8 off the total leaves 4 units free between the caption and that edge.
constexpr float kCaptionWidth =
    2.0f * (Kit::Layout::MarginSide + kCaptionInset) + Kit::Layout::IconButtonSize - 8.0f;

// A round icon button with a caption under it; the caption is the button's text.
Vantor::UI::PushButton* SideButton(engine::GameObject* parent, const char* name, const char* glyph,
                                   const char* caption, glm::vec2 anchor, glm::vec2 position) {
    // The caption hangs outside the button's own rectangle, from 4 to 76 units below it, so
    // whatever is placed underneath has to leave that much room.
    Vantor::UI::PushButton* button = Kit::MakeIconButton(parent, name, glyph, anchor, position);
    // Readable at a glance on a phone: label size, only the longest captions
    // shrinking a little to stay within the screen.
    engine::Text* label = SceneText(&button->gameObject(), "Caption", caption, Kit::TextStyle::Label,
                                    Kit::Anchor::Bottom, {0.0f, -76.0f}, {kCaptionWidth, 72.0f});
    label->SetFont(Kit::Font::Black);
    label->SetFontSize(56.0f);
    // The size may drop from 56 to 46 and no further, so a new caption has to fit the width at 46.
    label->SetBestFit(true, 46.0f);
    // This replaces whatever list the kit's button came with, leaving the caption as its one
    // entry.
    button->m_texts = {label};
    return button;
}

}  // namespace

namespace Vantor::Scene::MainScene::UI {

// Builds the tree from back to front, then adds the MainPanel component and fills its fields. The
// panel comes back inactive, with the start button disabled and the tap prompt, emblem frame,
// unlock effect and blocker hidden; showing them is left to the panel.
MainPanel* BuildMainPanel(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "MainPanel");
    root->SetActive(false);

    // Logo: the game's name on a gold ribbon.
    engine::GameObject* logo =
        Kit::MakeRect(root, "Logo", Kit::Anchor::Top, {0.0f, -300.0f}, {1000.0f, 330.0f});
    engine::RectTransform::Of(*logo).SetPivot({0.5f, 0.5f});
    // Replaces the position given at creation, now that the pivot is the centre: 165 is half the
    // height of 330, so the logo's top edge lies 140 below the top margin.
    engine::RectTransform::Of(*logo).SetAnchoredPosition({0.0f, -(Kit::Layout::MarginTop + 140.0f + 165.0f)});
    auto* logoGroup = logo->AddComponent<engine::CanvasGroup>();
    engine::GameObject* logoImg = Kit::MakeStretched(logo, "LogoImage");
    engine::Text* title = Kit::MakeText(logoImg, "Title", "BACKYARD", Kit::TextStyle::Banner,
                                        Kit::Anchor::Top, {0.0f, -5.0f}, {1000.0f, 170.0f}, Palette::White);
    title->SetFontSize(170.0f);
    title->SetOutline(Palette::Ink, 10.0f);
    title->SetShadow(kShadow, {0.0f, -12.0f});
    // The ribbon sits on a darker lip, like the buttons.
    engine::GameObject* ribbonLip =
        Kit::MakeRect(logoImg, "RibbonLip", Kit::Anchor::Bottom, {0.0f, 0.0f}, {560.0f, 140.0f});
    Kit::AddRounded(*ribbonLip, Palette::GoldShadow, 40.0f, true)->SetRaycastTarget(false);
    // Same size as the lip but raised by ButtonLip, so a strip of that height stays visible
    // beneath the ribbon.
    engine::GameObject* ribbon = Kit::MakeRect(logoImg, "Ribbon", Kit::Anchor::Bottom,
                                               {0.0f, Kit::Layout::ButtonLip}, {560.0f, 140.0f});
    Kit::AddRounded(*ribbon, Palette::Gold, 40.0f)->SetRaycastTarget(false);
    Kit::MakeText(ribbon, "Subtitle", "TOSS", Kit::TextStyle::Title, Kit::Anchor::Center, {0.0f, 0.0f},
                  {520.0f, 130.0f}, Palette::Ink)
        ->SetFontSize(118.0f);

    // The opponent's emblem before a tournament match, in the logo's place.
    engine::GameObject* flagFrame =
        Kit::MakeRect(root, "FlagFrame", Kit::Anchor::Top, {0.0f, -440.0f}, {300.0f, 300.0f});
    Kit::AddRounded(*flagFrame, Palette::Panel, 48.0f, true);
    engine::GameObject* flag =
        Kit::MakeRect(flagFrame, "Flag", Kit::Anchor::Center, {0.0f, 0.0f}, {240.0f, 240.0f});
    auto* flagImage = flag->AddComponent<engine::UIImage>();
    // Emblems that are not square are fitted inside the 240 square instead of being stretched to
    // it.
    flagImage->SetPreserveAspect(true);
    flagFrame->SetActive(false);

    // Player card.
    engine::GameObject* playerCanvas = Kit::MakeStretched(root, "PlayerCanvas");
    PlayerSumupDisplay* card = PlayerSumupDisplay::CreateAuthored(playerCanvas, true, 760.0f);
    engine::RectTransform::Of(card->gameObject()).SetAnchoredPosition({0.0f, -650.0f});
    // The card is a button while no flag is chosen: it opens the flag choice.
    engine::GameObject* cardHit = Kit::MakeStretched(&card->gameObject(), ButtonNames::kEditName);
    // Kept off while the button and its fields are set up. Switching it on again afterwards does
    // not wake it yet, because the root above it is still inactive.
    cardHit->SetActive(false);
    cardHit->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area
    auto* cardButton = cardHit->AddComponent<Vantor::UI::PushButton>();
    cardButton->SetTransition(engine::Selectable::Transition::None);
    // The touch area itself is invisible, so the press animation is aimed at the whole card.
    cardButton->m_animationTransform = &engine::RectTransform::Of(card->gameObject());
    cardHit->SetActive(true);
    // The name entry over the card's large name: its label (with the caret and
    // the "TYPE YOUR NAME" hint) shows only while typing.
    engine::GameObject* nameRect = &card->m_playerNameTxt->gameObject();
    // Being a child of the name text, the field follows it wherever the card puts it.
    engine::GameObject* fieldObject = Kit::MakeStretched(nameRect, "NameField");
    auto* nameField = fieldObject->AddComponent<engine::InputField>();
    nameField->SetTransition(engine::Selectable::Transition::None);
    engine::Text* entry = Kit::MakeText(fieldObject, "Text", "", Kit::TextStyle::Title, Palette::Ink,
                                        engine::TextAnchor::MiddleLeft);
    entry->SetFontSize(88.0f);
    entry->SetBestFit(true, 36.0f);
    entry->SetWordWrap(false);
    // The hint hangs under the entry text, so switching the entry off further down hides both at
    // once.
    engine::Text* hint =
        Kit::MakeText(&entry->gameObject(), "Placeholder", "TYPE YOUR NAME", Kit::TextStyle::Label,
                      Palette::Disabled, engine::TextAnchor::MiddleLeft);
    // Clear of the caret at the start of the empty entry.
    engine::RectTransform::Of(hint->gameObject()).SetAnchoredPosition({18.0f, 0.0f});
    // Together with the shift of 18, and with a centred pivot, this moves the left edge in by 36
    // and leaves the right edge where it was.
    engine::RectTransform::Of(hint->gameObject()).SetSizeDelta({-36.0f, 0.0f});
    hint->SetFontSize(60.0f);
    hint->SetWordWrap(false);
    hint->SetBestFit(true, 30.0f);
    nameField->caretGlyph = "\u2502";  // a thin bar: "|" reads as an "I" among capitals
    nameField->SetTextComponent(entry);
    nameField->SetPlaceholder(&hint->gameObject());
    entry->gameObject().SetActive(false);

    // Side buttons: the other screens of the menu.
    // Positions are the buttons' outer bottom corners (the kit pivots at the anchor).
    // Inset from the margin so the captions under the edge buttons fit on the screen.
    const float side = Kit::Layout::MarginSide + kCaptionInset;
    // Both helpers use the same inset with opposite signs, because a positive x would push a
    // button anchored on the right off the screen. The rows below are 270 apart, which has to hold
    // a button and its caption.
    const auto left = [side](float y) { return glm::vec2{side, y}; };
    const auto right = [side](float y) { return glm::vec2{-side, y}; };
    Vantor::UI::PushButton* shop =
        SideButton(root, ButtonNames::kShop, "\u2302", "SHOP", Kit::Anchor::BottomLeft, left(1150.0f));
    Vantor::UI::PushButton* stats =
        SideButton(root, "StatsButton", "\u2605", "STATS", Kit::Anchor::BottomLeft, left(880.0f));
    Vantor::UI::PushButton* settings =
        SideButton(root, "SettingsButton", "\u2699", "SETTINGS", Kit::Anchor::BottomRight, right(1150.0f));
    Vantor::UI::PushButton* tournament = SideButton(root, ButtonNames::kTournament, "\u265B", "RANK 8",
                                                    Kit::Anchor::BottomRight, right(880.0f));
    Vantor::UI::PushButton* gift =
        SideButton(root, ButtonNames::kGift, "\u2709", "GIFT", Kit::Anchor::BottomRight, right(610.0f));
    Vantor::UI::PushButton* dailyReward = SideButton(root, ButtonNames::kDailyRewardButton, "\u2600", "DAILY",
                                                     Kit::Anchor::BottomLeft, left(610.0f));

    // Tournament unlock effect around its button.
    engine::GameObject* unlockFx = Kit::MakeRect(root, "UnlockTournamentFX", Kit::Anchor::BottomRight,
                                                 right(880.0f) + glm::vec2{50.0f, -44.0f}, {260.0f, 260.0f});
    // A radius of 130 turns the 260 square into a circle. It is created after the tournament
    // button and so lies over it; without raycasts off it would take the button's touches.
    Kit::AddRounded(*unlockFx, glm::vec4(Palette::Gold.r, Palette::Gold.g, Palette::Gold.b, 0.45f), 130.0f)
        ->SetRaycastTarget(false);
    engine::ParticleSystem* unlockParticles = CoinShower(unlockFx, Palette::Gold);
    // The steady shower becomes a single burst: no looping, no flow over time, and 40 pieces at
    // once, which fits under the cap of 80. The far wider angle sends them out all around instead
    // of in a narrow spray.
    unlockParticles->main.looping = false;
    unlockParticles->emission.rateOverTime = 0.0f;
    unlockParticles->emission.bursts = {{0.0f, 40, 1, 0.0f}};
    unlockParticles->shape.angle = 3.1f;
    unlockFx->SetActive(false);

    // Start, its tap prompt and the level label.
    engine::GameObject* levelPill =
        Kit::MakeRect(root, "LevelPill", Kit::Anchor::Bottom, {0.0f, 600.0f}, {420.0f, 110.0f});
    Kit::AddRounded(*levelPill, kPill, 55.0f)->SetRaycastTarget(false);
    engine::Text* levelText =
        Kit::MakeText(levelPill, "LevelText", "LEVEL 1", Kit::TextStyle::Label, Kit::Anchor::Center,
                      {0.0f, 2.0f}, {400.0f, 100.0f}, Palette::White);
    levelText->SetFont(Kit::Font::Black);
    levelText->SetFontSize(64.0f);
    engine::Text* tapText = SceneText(root, "TapText", "TAP START TO PLAY", Kit::TextStyle::Label,
                                      Kit::Anchor::Bottom, {0.0f, 470.0f}, {1000.0f, 90.0f});
    tapText->SetFont(Kit::Font::Black);
    tapText->SetFontSize(60.0f);
    tapText->gameObject().SetActive(false);
    Vantor::UI::PushButton* start =
        Kit::MakeButton(root, MainPanel::kStartButtonName, "START", Kit::Anchor::Bottom,
                        {0.0f, Kit::Layout::MarginBottom + 120.0f}, [] {
                            Kit::ButtonStyle style;
                            style.shine = true;
                            style.fontSize = 110.0f;
                            return style;
                        }());
    // The button is handed over disabled, and the panel has to enable it through m_startBtn before
    // a match can be started.
    start->SetIsInteractable(false);

    // Social buttons above the top side buttons (which block shows is decided at creation).
    SocialButton* socialButtons = BuildSocialButtons(root, false);
    SocialButton* socialButtonsRewarded = BuildSocialButtons(root, true);

    // Full-screen blocker over everything else.
    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "BlockClick");
    // Off by default, since an active blocker would take the touches of the whole screen.
    blocker->gameObject().SetActive(false);

    // Added while the root is inactive, so the panel's creation hook waits until the screen is
    // opened and finds the fields below filled in. Activating the root earlier would run it with
    // empty fields.
    auto* panel = root->AddComponent<MainPanel>();
    panel->m_tapText = tapText;
    panel->m_levelText = levelText;
    panel->m_startBtn = start;
    panel->m_shopBtn = shop;
    panel->m_statsBtn = stats;
    panel->m_settingsBtn = settings;
    panel->m_tournamentBtn = tournament;
    panel->m_giftBtn = gift;
    panel->dailyRewardButton = dailyReward;
    panel->m_inputBtn = cardButton;
    panel->m_nameInputField = nameField;
    panel->m_statsNotificationGO = Kit::NotificationDot(*stats);
    panel->m_shopNotificationGO = Kit::NotificationDot(*shop);
    panel->m_tournamentNotificationGO = Kit::NotificationDot(*tournament);
    panel->m_unlockTournamentFXGO = unlockFx;
    panel->m_unlockTournamentPS = unlockParticles;
    panel->m_blockClickGO = &blocker->gameObject();
    panel->m_playerCanvas = playerCanvas;
    panel->m_playerInfoDisplay = card;
    panel->m_logoContainerCanvasGr = logoGroup;
    panel->m_logoImg = logoImg;
    panel->m_flagImg = flagImage;
    panel->m_socialButtons = socialButtons;
    panel->m_socialButtonsRewarded = socialButtonsRewarded;
    // The cross-promotion card sits under the blocker, so the blocker still covers it.
    CrosspromoView* crosspromo = BuildCrosspromoView(parent, root, panel);
    if (engine::GameObject* promoCard = crosspromo->m_card.Get()) {
        // Taking the blocker's index pushes the blocker one place up. With the blocker at 12 and
        // the card added at 13, the card ends at 12 and the blocker at 13, on top.
        promoCard->SetSiblingIndex(blocker->gameObject().siblingIndex());
        panel->CrosspromoGO = promoCard;
    }
    return panel;
}

}  // namespace Vantor::Scene::MainScene::UI

namespace Vantor {

// Both slides are created in their hidden pose, so the bar is active but out of sight until
// SetVisible and SetStarVisible move them.
MoneyTopCanvas* BuildMoneyTopCanvas(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "MoneyTopCanvas");
    root->SetActive(false);

    // The bar: a strip across the top that slides up out of the screen when hidden.
    engine::GameObject* bar = Kit::MakeRect(root, "Bar", Kit::Anchor::Top, {0.0f, 0.0f}, {1242.0f, 270.0f});
    engine::RectTransform::Of(*bar).SetPivot({0.5f, 1.0f});
    // The bar hangs 270 down from its top pivot, so a shift of 420 puts its lower edge 150 above
    // the screen, with room for parts that stick out.
    auto* slide = Slide(*bar, {0.0f, 420.0f}, {0.0f, 0.0f});

    // Positions are the blocks' outer top corners (the kit pivots at the anchor).
    const float blockY = -Kit::Layout::MarginTop;
    CurrencyBlock coins = MakeCurrencyBlock(bar, "CoinBlock", Kit::Anchor::TopRight,
                                            {-Kit::Layout::MarginSide, blockY}, 460.0f, true);
    CurrencyBlock gems = MakeCurrencyBlock(bar, "GemBlock", Kit::Anchor::TopLeft,
                                           {Kit::Layout::MarginSide, blockY}, 340.0f, false);
    // Parented to the icon, the shower starts from wherever the icon is and moves with the bar.
    engine::ParticleSystem* coinParticles = CoinShower(coins.icon, Palette::Coin);
    engine::ParticleSystem* gemParticles = CoinShower(gems.icon, kGem);

    // The star: parked above the screen until a screen asks for it.
    engine::Text* star = Kit::MakeText(bar, "Star", "\u2605", Kit::TextStyle::Title, Kit::Anchor::Top,
                                       {0.0f, blockY}, {130.0f, 130.0f}, Palette::Gold);
    star->SetFont("DejaVu Sans");
    star->SetBestFit(false);
    // The star has its own slide inside the bar, so it is seen only when both are in their shown
    // pose; hiding the bar takes the star along.
    auto* starSlide = Slide(star->gameObject(), {0.0f, 400.0f}, {0.0f, blockY});

    // The shakes sit on the blocks and not on the bar, whose position is already driven by its
    // slide.
    auto* coinShake = coins.block->AddComponent<Utils::ShakeRectTfm>();
    auto* gemShake = gems.block->AddComponent<Utils::ShakeRectTfm>();

    auto* canvas = root->AddComponent<MoneyTopCanvas>();
    canvas->m_coinText = coins.number;
    canvas->m_hardText = gems.number;
    canvas->m_posLerp = slide;
    canvas->m_starPosLerp = starSlide;
    // At this peak the coin of 116 grows to about 137, slightly more than the pill's height of
    // 130.
    canvas->m_IconAutoScaleLoop = Pulse(*coins.icon, 1.18f);
    canvas->m_TextAutoScaleLoop = Pulse(coins.number->gameObject(), 1.1f);
    canvas->m_coinParticleSystem = coinParticles;
    canvas->m_hardIconScaleLoop = Pulse(*gems.icon, 1.18f);
    canvas->m_hardTextScaleLoop = Pulse(gems.number->gameObject(), 1.1f);
    canvas->m_hardParticleSystem = gemParticles;
    canvas->m_coinShakeTfm = coinShake;
    canvas->m_gemShakeTfm = gemShake;
    // Comes last, so that Start and OnEnable find the texts, slides and loops in place.
    root->SetActive(true);
    return canvas;
}

// Uses the same bar size and poses as the money bar, so the two slide alike. The slide moves the
// bar, and the strip inside goes with it.
OptionsTopCanvas* BuildOptionsTopCanvas(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "OptionsTopCanvas");
    root->SetActive(false);
    engine::GameObject* bar = Kit::MakeRect(root, "Bar", Kit::Anchor::Top, {0.0f, 0.0f}, {1242.0f, 270.0f});
    engine::RectTransform::Of(*bar).SetPivot({0.5f, 1.0f});
    auto* slide = Slide(*bar, {0.0f, 420.0f}, {0.0f, 0.0f});
    // Centred at the top, a width of 1242 less two side margins leaves one margin free at each
    // end.
    engine::GameObject* strip = Kit::MakeRect(bar, "Strip", Kit::Anchor::Top, {0.0f, -Kit::Layout::MarginTop},
                                              {1242.0f - 2.0f * Kit::Layout::MarginSide, 130.0f});
    Kit::AddRounded(*strip, kPill, 65.0f)->SetRaycastTarget(false);
    auto* canvas = root->AddComponent<OptionsTopCanvas>();
    canvas->m_posLerp = slide;
    root->SetActive(true);
    return canvas;
}

}  // namespace Vantor
