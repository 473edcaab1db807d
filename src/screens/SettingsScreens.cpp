/*
 * Builds the settings popup and the vibrate button in code and paints the icons they use. An icon
 * is a yes-or-no test on a point; PaintIcon samples it into a white picture with alpha, and the
 * result goes through a sprite cache under its own key. The row helpers create widgets on the card
 * and hand them to the SettingsPopup fields, which must be filled before the popup becomes active.
 * For that reason the popup root is made inactive first and is returned that way, while the
 * vibrate button is switched on again once its fields are set.
 */
#include "screens/SettingsScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match_ui/MatchArt.h"
#include "screens/SettingsPopup.h"
#include "screens/VibrateButton.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;
namespace Palette = Vantor::UI::Kit::Palette;
using Kit::Anchor::Center;
using Kit::Anchor::Left;
using Kit::Anchor::Right;
using Kit::Anchor::Top;
using Kit::Anchor::TopLeft;

// ---- icons -------------------------------------------------------------------------

constexpr int kIconSize = 128;

// Distance from p to the segment a-b.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

bool InRoundedBox(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    const glm::vec2 centre = (min + max) * 0.5f;
    // The box is shrunk by the radius, and a point is inside if it lies within one radius of the
    // shrunken box, which rounds the corners. For the phone's outer box, half is (0.09, 0.29); its
    // corner (0.66, 0.86) gives q = (0.07, 0.07), about 0.099 long, more than 0.07 and so outside.
    // The radius must not exceed half the shorter side.
    const glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
    const glm::vec2 q = glm::max(glm::abs(p - centre) - half, glm::vec2(0.0f));
    return glm::length(q) <= radius;
}

// A white picture whose alpha covers the shape (x, y from the top left, 0..1),
// with edges smoothed by 4 × 4 supersampling.
engine::Image PaintIcon(const std::function<bool(glm::vec2)>& inside) {
    engine::Image image;
    image.width = image.height = kIconSize;
    // Every byte starts at 255 and only alpha is changed later. The colour stays white even where
    // the picture is transparent, so an image's tint gives the icon its colour and smoothed edges
    // do not darken.
    image.rgba.assign(static_cast<std::size_t>(kIconSize * kIconSize * 4), 255);
    for (int py = 0; py < kIconSize; ++py)
        for (int px = 0; px < kIconSize; ++px) {
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                // The 16 samples sit at the centres of a 4 × 4 grid in the pixel, at 1/8, 3/8, 5/8
                // and 7/8 of its width and height. Dividing by the icon size brings them to the
                // 0..1 range the shapes use.
                const glm::vec2 p{
                    (static_cast<float>(px) + (static_cast<float>(s % 4) + 0.5f) / 4.0f) / kIconSize,
                    (static_cast<float>(py) + (static_cast<float>(s / 4) + 0.5f) / 4.0f) / kIconSize};
                hits += inside(p) ? 1 : 0;
            }
            const std::size_t at =
                (static_cast<std::size_t>(py) * kIconSize + static_cast<std::size_t>(px)) * 4;
            // Coverage becomes alpha by integer division: 0 hits give 0, 8 give 127 and 16 give
            // the full 255.
            image.rgba[at + 3] = static_cast<std::uint8_t>(hits * 255 / 16);
        }
    return image;
}

// A loudspeaker: the box and the cone opening to the right.
bool Speaker(glm::vec2 p) {
    const bool box = p.x >= 0.12f && p.x <= 0.3f && std::abs(p.y - 0.5f) <= 0.12f;
    // Half the cone's height at this x: 0.12 at x = 0.28, matching the box, and 0.32 at x = 0.52.
    // The cone starts at 0.28 while the box runs to 0.3, and this overlap leaves no seam between
    // them.
    const float spread = 0.12f + (p.x - 0.28f) / 0.24f * 0.2f;
    const bool cone = p.x >= 0.28f && p.x <= 0.52f && std::abs(p.y - 0.5f) <= spread;
    return box || cone;
}

bool SoundOnShape(glm::vec2 p) {
    // Two sound waves: rings round the cone's mouth, on its right side only.
    const glm::vec2 d = p - glm::vec2(0.5f, 0.5f);
    const float r = glm::length(d);
    // Limits the rings to a wedge of about 51° above and below the horizontal. The rings cover
    // radii 0.12 to 0.20 and 0.27 to 0.35, so on the centre line the first begins at x = 0.62,
    // clear of the cone's end at 0.52.
    const bool facing = d.x > 0.0f && std::abs(d.y) < d.x * 1.25f;
    const bool wave = facing && (std::abs(r - 0.16f) <= 0.04f || std::abs(r - 0.31f) <= 0.04f);
    return Speaker(p) || wave;
}

bool SoundOffShape(glm::vec2 p) {
    // Two crossing strokes, each 0.09 thick. Their left ends reach x = 0.595, which keeps a gap to
    // the cone.
    const bool cross = SegmentDistance(p, {0.64f, 0.38f}, {0.88f, 0.62f}) <= 0.045f ||
                       SegmentDistance(p, {0.64f, 0.62f}, {0.88f, 0.38f}) <= 0.045f;
    return Speaker(p) || cross;
}

// A phone outline with its speaker slot.
bool Phone(glm::vec2 p) {
    // The outline is what remains of the outer box after the screen and a small disc are cut out.
    // It is 0.06 wide at the sides and 0.12 at the bottom, where the disc (y from 0.77 to 0.83)
    // fits inside the border.
    const bool outer = InRoundedBox(p, {0.34f, 0.14f}, {0.66f, 0.86f}, 0.07f);
    const bool inner = InRoundedBox(p, {0.4f, 0.22f}, {0.6f, 0.74f}, 0.02f);
    const bool button = glm::length(p - glm::vec2(0.5f, 0.8f)) <= 0.03f;
    return outer && !inner && !button;
}

bool VibrationOnShape(glm::vec2 p) {
    // Zigzag lines on both sides of the phone.
    bool shake = false;
    for (float side : {-1.0f, 1.0f}) {
        // Mirrors the zigzag about the middle: x runs between 0.26 and 0.2 on the left and between
        // 0.74 and 0.8 on the right. With 0.03 of thickness it comes no nearer than 0.29 and 0.71,
        // while the phone spans 0.34 to 0.66.
        const float x0 = 0.5f + side * 0.24f, x1 = 0.5f + side * 0.3f;
        const glm::vec2 points[] = {{x0, 0.3f}, {x1, 0.4f}, {x0, 0.5f}, {x1, 0.6f}, {x0, 0.7f}};
        for (int i = 0; i < 4; ++i) shake = shake || SegmentDistance(p, points[i], points[i + 1]) <= 0.03f;
    }
    return Phone(p) || shake;
}

bool VibrationOffShape(glm::vec2 p) {
    // The slash is drawn up to 0.045 from its centre line and the phone only beyond 0.085, so a
    // band 0.04 wide stays empty on each side.
    const float slash = SegmentDistance(p, {0.2f, 0.16f}, {0.8f, 0.84f});
    // A clear gap along the slash so it reads over the phone's outline.
    return (Phone(p) && slash > 0.085f) || slash <= 0.045f;
}

// A pencil lying from bottom left (tip) to top right (eraser): tip, body, a
// thin gap, eraser.
bool PencilShape(glm::vec2 p) {
    // y grows downwards in a picture, so (1, −1) points to the upper right. u is then the position
    // along the pencil from its middle, and v the distance from its centre line.
    const glm::vec2 axis = glm::normalize(glm::vec2(1.0f, -1.0f));
    const glm::vec2 across{-axis.y, axis.x};
    const glm::vec2 d = p - glm::vec2(0.5f, 0.5f);
    const float u = glm::dot(d, axis), v = std::abs(glm::dot(d, across));
    // The allowed half-width grows evenly from 0 at u = −0.38 to 0.1 at u = −0.2, where it meets
    // the body; halfway, at −0.29, it is 0.05.
    const bool tip = u >= -0.38f && u < -0.2f && v <= (u + 0.38f) / 0.18f * 0.1f;
    const bool body = u >= -0.2f && u <= 0.2f && v <= 0.1f;
    const bool eraser = u >= 0.25f && u <= 0.36f && v <= 0.1f;
    return tip || body || eraser;
}

// ---- the popup ---------------------------------------------------------------------

constexpr float kCardWidth = 1040.0f;
// The rows leave the panel's padding free on both sides of the card.
constexpr float kRowWidth = kCardWidth - 2.0f * Kit::Layout::PanelPadding;
constexpr float kCloseButton = 120.0f;
constexpr glm::vec4 kCaption = Kit::Hex(0x6B7280);
constexpr glm::vec4 kRowPlate = Kit::Hex(0xF1F4F8);

engine::Text* Caption(engine::GameObject* card, const char* name, const char* text, float y) {
    engine::Text* caption =
        Kit::MakeText(card, name, text, Kit::TextStyle::Label, TopLeft, {Kit::Layout::PanelPadding + 8.0f, y},
                      {600.0f, 60.0f}, kCaption, engine::TextAnchor::MiddleLeft);
    caption->SetFontSize(44.0f);
    caption->SetWordWrap(false);
    return caption;
}

// A rounded plate that is a button as a whole (built inactive; the caller
// fills it, then activates it).
Vantor::UI::PushButton* PlateButton(engine::GameObject* card, const char* name, float y, float height,
                                    const glm::vec4& color) {
    engine::GameObject* plate = Kit::MakeRect(card, name, Top, {0.0f, y}, {kRowWidth, height});
    // Stays inactive while the button's fields are set, so that its start-up code does not run
    // with them half filled.
    plate->SetActive(false);
    Kit::AddRounded(*plate, color, Kit::Layout::ButtonRadius);  // the touch area too
    auto* button = plate->AddComponent<Vantor::UI::PushButton>();
    button->SetTransition(engine::Selectable::Transition::None);
    // The animated transform is the plate itself, so whatever the caller puts on the plate moves
    // with the button.
    button->m_animationTransform = &engine::RectTransform::Of(*plate);
    button->m_bounceOnClick = true;
    return button;
}

engine::UIImage* Icon(engine::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                      float size, const engine::Sprite& sprite, const glm::vec4& color) {
    engine::GameObject* object = Kit::MakeRect(parent, name, anchor, position, {size, size});
    auto* image = object->AddComponent<engine::UIImage>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetPreserveAspect(true);
    // The icon does not take touches, so a tap on it reaches the button beneath.
    image->SetRaycastTarget(false);
    return image;
}

// The name row: a dark plate (so the white name reads on the white card) with
// the field on its left and a gold pencil disc on its right.
engine::InputField* NameRow(engine::GameObject* card, SettingsPopup& popup, float y) {
    constexpr float kHeight = 170.0f;
    Vantor::UI::PushButton* button = PlateButton(card, SettingsNames::kName, y, kHeight, Palette::Ink);
    engine::GameObject* plate = &button->gameObject();

    // The inset of 190 on the right leaves room for the pencil disc, which is 120 wide and ends 30
    // from the edge; 40 remain between them.
    engine::GameObject* fieldObject = Kit::MakeStretched(plate, "NameField", {48.0f, 0.0f, 190.0f, 0.0f});
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->SetTransition(engine::Selectable::Transition::None);
    engine::Text* text = Kit::MakeText(fieldObject, "Text", "", Kit::TextStyle::Title, Palette::White,
                                       engine::TextAnchor::MiddleLeft);
    text->SetFont(Kit::Font::Black);
    text->SetFontSize(84.0f);
    // A long name shrinks to fit the single line, since wrapping is off.
    text->SetBestFit(true, 40.0f);
    text->SetWordWrap(false);
    engine::Text* placeholder =
        Kit::MakeText(fieldObject, "Placeholder", "TYPE YOUR NAME", Kit::TextStyle::Label,
                      glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), engine::TextAnchor::MiddleLeft);
    placeholder->SetWordWrap(false);
    placeholder->SetBestFit(true, 32.0f);
    // Clear of the caret at the start of the empty field.
    engine::RectTransform::Of(placeholder->gameObject()).SetAnchoredPosition({18.0f, 0.0f});
    engine::RectTransform::Of(placeholder->gameObject()).SetSizeDelta({-36.0f, 0.0f});
    field->caretGlyph = "\u2502";  // a thin bar: "|" reads as an "I" among capitals
    // SettingsPopup reaches this text through the field's textComponent() to switch between the
    // edit colour and white.
    field->SetTextComponent(text);
    field->SetPlaceholder(&placeholder->gameObject());

    engine::GameObject* disc = Kit::MakeRect(plate, "Pencil", Right, {-30.0f, 0.0f}, {120.0f, 120.0f});
    // With the pivot on the disc's right edge, the −30 offset is measured to that edge and not to
    // the disc's middle.
    engine::RectTransform::Of(*disc).SetPivot({1.0f, 0.5f});
    // A radius of 60 on a square of 120 makes a full circle.
    Kit::AddRounded(*disc, Palette::Gold, 60.0f)->SetRaycastTarget(false);
    Icon(disc, "Icon", Center, {0.0f, 0.0f}, 76.0f, SettingsIcons::Pencil(), Palette::Ink);

    plate->SetActive(true);
    // The button is stored here and the field is returned, so the caller has to assign
    // m_inputNameField itself; FlagRow stores both of its widgets.
    popup.m_inputNameBtn = button;
    return field;
}

// The flag row: the small flag in a ghost frame (the frame shows where the
// flag goes while none is chosen) and "CHANGE FLAG".
void FlagRow(engine::GameObject* card, SettingsPopup& popup, float y) {
    constexpr float kHeight = 170.0f;
    Vantor::UI::PushButton* button = PlateButton(card, SettingsNames::kFlag, y, kHeight, kRowPlate);
    engine::GameObject* plate = &button->gameObject();
    // The frame is 12 larger than the flag in both directions, which shows as a border of 6 all
    // round.
    engine::GameObject* frame = Kit::MakeRect(plate, "FlagFrame", Left, {40.0f, 0.0f}, {174.0f, 118.0f});
    Kit::AddRounded(*frame, Kit::Hex(0xD5DBE3), 14.0f)->SetRaycastTarget(false);
    engine::GameObject* flag = Kit::MakeRect(frame, "MiniFlag", Center, {0.0f, 0.0f}, {162.0f, 106.0f});
    auto* flagImage = flag->AddComponent<engine::UIImage>();
    flagImage->SetRaycastTarget(false);
    // Starts in the same transparent state that SetupMiniFlag uses for "no flag"; that method sets
    // the sprite and makes the image visible.
    flagImage->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    engine::Text* label =
        Kit::MakeText(plate, "Label", "CHANGE FLAG", Kit::TextStyle::Button, Left, {250.0f, 0.0f},
                      {kRowWidth - 330.0f, 110.0f}, Palette::Ink, engine::TextAnchor::MiddleLeft);
    label->SetFont(Kit::Font::Black);
    label->SetFontSize(68.0f);
    label->SetBestFit(true, 36.0f);
    label->SetWordWrap(false);
    button->m_texts = {label};
    engine::Text* chevron = Kit::MakeText(plate, "Chevron", "\xE2\x80\xBA", Kit::TextStyle::Title, Right,
                                          {-40.0f, 6.0f}, {80.0f, 140.0f}, kCaption);
    engine::RectTransform::Of(chevron->gameObject()).SetPivot({1.0f, 0.5f});
    chevron->SetFontSize(120.0f);
    plate->SetActive(true);
    popup.m_flagChoiceBtn = button;
    popup.m_miniFlagImg = flagImage;
}

Vantor::UI::PushButton* SwitchButton(engine::GameObject* card, const char* name, const char* label, float y) {
    // The blue and the "ON" label passed in are only a starting look. SettingsPopup sets the text,
    // icon and colour from the saved preferences when it is enabled.
    Kit::ButtonStyle style{{kRowWidth, 170.0f}, Palette::PlayerBlue, Palette::White, 68.0f};
    return Kit::MakeButton(card, name, label, Top, {0.0f, y}, style);
}

}  // namespace

// ---- icons -------------------------------------------------------------------------

engine::Sprite SettingsIcons::SoundOn() {
    // One icon takes 128 × 128 × 16 = 262,144 shape tests, which is why the picture is requested
    // through a cache. The key identifies the picture, so a new icon needs a key of its own.
    return Art::CachedSprite("settings-sound-on", [] { return PaintIcon(SoundOnShape); });
}
engine::Sprite SettingsIcons::SoundOff() {
    return Art::CachedSprite("settings-sound-off", [] { return PaintIcon(SoundOffShape); });
}
engine::Sprite SettingsIcons::VibrationOn() {
    return Art::CachedSprite("settings-vibration-on", [] { return PaintIcon(VibrationOnShape); });
}
engine::Sprite SettingsIcons::VibrationOff() {
    return Art::CachedSprite("settings-vibration-off", [] { return PaintIcon(VibrationOffShape); });
}
engine::Sprite SettingsIcons::Pencil() {
    return Art::CachedSprite("settings-pencil", [] { return PaintIcon(PencilShape); });
}

// ---- builders ----------------------------------------------------------------------

SettingsPopup* BuildSettingsPopup(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "SettingsPopup");
    // Must come before the components are added: the popup subscribes to its buttons in Awake, and
    // a button field still empty at that moment would be skipped.
    root->SetActive(false);
    Kit::MakeVeil(root);
    auto* popup = root->AddComponent<SettingsPopup>();

    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, 0.0f}, {kCardWidth, 1460.0f});
    engine::GameObject* card = &cardImage->gameObject();
    engine::Text* title = Kit::MakeText(card, "Title", "SETTINGS", Kit::TextStyle::Title, Top, {0.0f, -60.0f},
                                        {700.0f, 120.0f});
    title->SetFontSize(96.0f);
    title->SetWordWrap(false);

    Caption(card, "NameCaption", "NAME", -220.0f);
    popup->m_inputNameField = NameRow(card, *popup, -290.0f);
    Caption(card, "FlagCaption", "FLAG", -500.0f);
    FlagRow(card, *popup, -570.0f);

    // The offsets are written by hand around rows 170 high: the two switches are 210 apart, which
    // leaves 40 between them. A change in one row's height means moving everything below it and
    // checking the card's height of 1460.
    Vantor::UI::PushButton* sound = SwitchButton(card, SettingsNames::kSound, "SOUND : ON", -800.0f);
    Vantor::UI::PushButton* vibration =
        SwitchButton(card, SettingsNames::kVibration, "VIBRATION : ON", -1010.0f);
    popup->m_soundBtn = sound;
    // Relies on the kit's button having at least one text and one icon; neither list is checked
    // before its first entry is taken.
    popup->m_soundText = sound->m_texts[0];
    popup->m_soundImg = sound->m_icons[0];
    popup->m_soundON = SettingsIcons::SoundOn();
    popup->m_soundOFF = SettingsIcons::SoundOff();
    popup->m_vibrationBtn = vibration;
    popup->m_vibrationText = vibration->m_texts[0];
    popup->m_vibrationImg = vibration->m_icons[0];
    popup->m_vibrationON = SettingsIcons::VibrationOn();
    popup->m_vibrationOFF = SettingsIcons::VibrationOff();

    // A quiet button, wide enough for its label at a readable size.
    Kit::ButtonStyle privacy = Kit::ButtonStyle::Secondary();
    privacy.size = {820.0f, 140.0f};
    privacy.fontSize = 52.0f;
    popup->m_editGDPR =
        Kit::MakeButton(card, SettingsNames::kPrivacy, "PRIVACY SETTINGS", Top, {0.0f, -1245.0f}, privacy);
    const float pad = Kit::Layout::PanelPadding;
    popup->m_closeButton =
        Kit::MakeIconButton(card, SettingsNames::kClose, "\xE2\x9C\x95", Kit::Anchor::TopRight,
                            {-pad * 0.5f, -pad * 0.5f}, kCloseButton, Palette::OpponentRed, Palette::White);
    popup->m_nameColorOnEdit = Palette::Gold;

    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    // Only the card pops in. The veil is a child of the root, not of the card, so it is not
    // scaled.
    pop->target = &cardImage->rectTransform();
    return popup;
}

VibrateButton* BuildVibrateButton(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position) {
    Vantor::UI::PushButton* button =
        Kit::MakeIconButton(parent, SettingsNames::kVibrateButton, "", anchor, position);
    engine::GameObject* object = &button->gameObject();
    // The finished kit button is switched off before VibrateButton is added, so that the new
    // component does not start before its sprites, image and button are set.
    object->SetActive(false);
    auto* vibrate = object->AddComponent<VibrateButton>();
    vibrate->m_vibration = SettingsIcons::VibrationOn();
    vibrate->m_noVibration = SettingsIcons::VibrationOff();
    vibrate->m_image = button->m_icons[0];
    vibrate->m_pushButton = button;
    if (engine::UIImage* image = vibrate->m_image.Get()) {
        // The icon is painted white, so the tint decides its colour. Its object is activated
        // explicitly because this button has an empty label and the icon is all it shows.
        image->SetColor(Palette::Ink);
        image->gameObject().SetActive(true);
    }
    // Keep this last, after every field of the component is filled.
    object->SetActive(true);
    return vibrate;
}

}  // namespace Vantor::Scene::MainScene::UI
