#pragma once
// The one style every screen uses: the palette, the fonts and sizes at the
// 1242 × 2688 reference canvas, and builders for the common pieces (placed
// rectangles, texts, rounded panels with a soft shadow, the dark veil and
// click blockers, the large main-action button, the small round icon button)
// and the popup pop-in. Builders create objects under `parent` and return the
// main component; every one works before any UI manager exists.
// Main thread only.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::UI::Kit {

// ---- palette (RGBA 0..1 from the art direction's sRGB hex values) ----
constexpr glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}
namespace Palette {
constexpr glm::vec4 SkyTop = Hex(0x6EC6FF);
constexpr glm::vec4 SkyHorizon = Hex(0xD8F1FF);
constexpr glm::vec4 NightTop = Hex(0x1B2A4A);
constexpr glm::vec4 NightHorizon = Hex(0x3E5C8A);
constexpr glm::vec4 Grass = Hex(0x5DBB63);
constexpr glm::vec4 GrassStripe = Hex(0x4FA655);
constexpr glm::vec4 Wood = Hex(0xC8915A);
constexpr glm::vec4 WoodEdge = Hex(0x8A5A33);
constexpr glm::vec4 PlayerBlue = Hex(0x2F80ED);
constexpr glm::vec4 OpponentRed = Hex(0xEB5757);
constexpr glm::vec4 Gold = Hex(0xFFC53D);
constexpr glm::vec4 GoldShadow = Hex(0xC98A00);
constexpr glm::vec4 Coin = Hex(0xFFD447);
constexpr glm::vec4 CoinRim = Hex(0xE0A800);
constexpr glm::vec4 Panel = Hex(0xFFFFFF, 0.96f);
constexpr glm::vec4 Ink = Hex(0x1F2937);  // text on panels
constexpr glm::vec4 Veil = Hex(0x000000, 0.5f);
// Pills over the 3D scene (level, counters, score markers, "MISS"): nearly
// opaque, so they read the same over sky, grass and board.
constexpr glm::vec4 PillDark = Hex(0x1F2937, 0.92f);
constexpr glm::vec4 Go = Hex(0x27AE60);        // positive / main action
constexpr glm::vec4 Disabled = Hex(0x9AA3AE);  // locked / disabled
constexpr glm::vec4 White = Hex(0xFFFFFF);
}  // namespace Palette

// The darker shade of a colour used for a button's lip (and other edges).
glm::vec4 Darker(const glm::vec4& color, float factor = 0.72f);

// ---- type ----
namespace Font {
inline constexpr const char* Black = "League Spartan Black";  // titles, banners, buttons
inline constexpr const char* Bold = "League Spartan Bold";    // numbers
inline constexpr const char* Label = "Lato Bold";             // labels
inline constexpr const char* Body = "Lato";                   // body text
inline constexpr const char* Name = Bold;                     // player names, as heavy as the numbers
}  // namespace Font
namespace Size {
inline constexpr float Banner = 140.0f;
inline constexpr float Title = 110.0f;
inline constexpr float Button = 80.0f;
inline constexpr float Label = 56.0f;
inline constexpr float Small = 40.0f;
// The smallest text the game shows (about 13 pixels on a 414-wide phone):
// best fit stops here, and a name still too long ends in "…".
inline constexpr float MinReadable = Small;
}  // namespace Size

// Name: a player's name, in the numbers' weight at label size.
enum class TextStyle { Banner, Title, Button, Number, Label, Body, Small, Name };
// The font and size of a text style.
const char* FontOf(TextStyle style);
float SizeOf(TextStyle style);

// ---- layout ----
namespace Layout {
inline constexpr float MarginSide = 60.0f;
inline constexpr float MarginTop = 140.0f;
inline constexpr float MarginBottom = 100.0f;
inline constexpr float PanelRadius = 48.0f;
inline constexpr float PanelPadding = 48.0f;
inline constexpr float ButtonRadius = 40.0f;
inline constexpr float ButtonLip = 12.0f;
inline constexpr glm::vec2 MainButtonSize{960.0f, 220.0f};
inline constexpr float IconButtonSize = 160.0f;
}  // namespace Layout

// ---- rectangles ----
// Common anchor points (fractions of the parent rectangle).
namespace Anchor {
inline constexpr glm::vec2 Center{0.5f, 0.5f};
inline constexpr glm::vec2 Top{0.5f, 1.0f};
inline constexpr glm::vec2 Bottom{0.5f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f};
inline constexpr glm::vec2 Right{1.0f, 0.5f};
inline constexpr glm::vec2 TopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 TopRight{1.0f, 1.0f};
inline constexpr glm::vec2 BottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 BottomRight{1.0f, 0.0f};
}  // namespace Anchor

// A child with anchors and pivot at `anchor`, the pivot `position` from the
// anchor point, of `size`.
engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size);
// A child filling its parent, inset by `insets` (left, bottom, right, top).
engine::GameObject* MakeStretched(engine::GameObject* parent, std::string name,
                                  glm::vec4 insets = glm::vec4(0.0f));

// ---- texts ----
// A text object filling `parent` (place it with RectTransform::Of afterwards
// or use the placed overload). Colour defaults to the panel ink.
engine::Text* MakeText(engine::GameObject* parent, std::string name, std::string text, TextStyle style,
                       const glm::vec4& color = Palette::Ink,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Text* MakeText(engine::GameObject* parent, std::string name, std::string text, TextStyle style,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       const glm::vec4& color = Palette::Ink,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Makes `text` show a player's name: the Name font, one line, best fit from
// its size down to minSize (by default kNameShrinkLimit of its size; never
// below Size::MinReadable), then "…". Set the font size first.
inline constexpr float kNameShrinkLimit = 0.7f;
void StyleAsName(engine::Text& text, float minSize = -1.0f);
// A placed name label (TextStyle::Name at `fontSize`, styled by StyleAsName).
engine::Text* MakeName(engine::GameObject* parent, std::string name, std::string text, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, float fontSize = Size::Label,
                       const glm::vec4& color = Palette::Ink,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);

// ---- surfaces ----
// A rounded rectangle image on `object` (radius in canvas units).
engine::UIImage* AddRounded(engine::GameObject& object, const glm::vec4& color,
                            float radius = Layout::PanelRadius, bool shadow = false);
// A placed rounded panel with the soft drop shadow.
engine::UIImage* MakePanel(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const glm::vec4& color = Palette::Panel,
                           float radius = Layout::PanelRadius);
// A pill on `object`: a rounded fill (alpha raised to at least 0.9) inside a
// rim `rim` canvas units wide in the darker shade of it, opaque. The object
// shows the rim; its first child "Fill" the fill (returned). Add the pill's
// texts after it so they draw on top; fade the whole pill with a CanvasGroup.
engine::UIImage* AddPill(engine::GameObject& object, const glm::vec4& fill = Palette::PillDark,
                         float radius = -1.0f, float rim = 6.0f);
// A placed pill (radius: half its height).
engine::UIImage* MakePill(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, const glm::vec4& fill = Palette::PillDark);
// The smallest fill alpha of a pill.
inline constexpr float kPillMinAlpha = 0.9f;
// A full-parent dark veil (black at 50% unless told) that catches every touch.
engine::UIImage* MakeVeil(engine::GameObject* parent, std::string name = "Veil",
                          float alpha = Palette::Veil.a);
// An invisible full-parent image that catches every touch (nothing below is pressed).
engine::UIImage* MakeClickBlocker(engine::GameObject* parent, std::string name = "ClickBlocker");

// ---- buttons ----
struct ButtonStyle {
    glm::vec2 size = Layout::MainButtonSize;
    glm::vec4 color = Palette::Go;
    glm::vec4 labelColor = Palette::White;
    float fontSize = Size::Button;
    bool videoOffer = false;  // offer mode: video badge, usable only while a video is ready
    bool shine = false;       // idle shine sweep while usable
    bool bounce = false;      // idle bounce while usable

    static ButtonStyle Main() { return {}; }
    static ButtonStyle Gold() { return {Layout::MainButtonSize, Palette::Gold, Palette::Ink}; }
    static ButtonStyle Video() {
        ButtonStyle s;
        s.videoOffer = true;
        return s;
    }
    // A smaller, quieter button (a "no thanks" next to a main action).
    static ButtonStyle Secondary() { return {{640.0f, 150.0f}, Hex(0xE3E8EF), Palette::Ink, Size::Label}; }
};

// A rounded button with a darker bottom lip that vanishes while pressed, an
// icon slot left of the label (hidden until PushButton::SetIcon), an optional
// video badge, grey with a veil while not interactable, and the press
// animation. The object is named `name` (analytics: "<name> clicked").
// The label is the button's m_texts[0], the icon its m_icons[0].
PushButton* MakeButton(engine::GameObject* parent, std::string name, std::string label, glm::vec2 anchor,
                       glm::vec2 position, const ButtonStyle& style = {});
// A round icon button: a glyph (any character the fonts have) or a sprite set
// later with SetIcon, and a notification dot slot (inactive until shown).
PushButton* MakeIconButton(engine::GameObject* parent, std::string name, std::string glyph, glm::vec2 anchor,
                           glm::vec2 position, float diameter = Layout::IconButtonSize,
                           const glm::vec4& color = Palette::White,
                           const glm::vec4& glyphColor = Palette::Ink);
// Recolours a kit button's face (its lip follows, darker); the face stays grey
// while the button is not interactable.
void SetButtonColor(PushButton& button, const glm::vec4& color);
// The notification dot of an icon button, or null.
engine::GameObject* NotificationDot(const PushButton& button);
// The video badge of an offer button, or null.
engine::GameObject* VideoBadge(const PushButton& button);

// Keeps a kit button's face in step with its engine button: the face drops
// onto the lip while pressed (hiding it) and turns grey while not interactable.
class ButtonFace : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> face;
    engine::Ref<engine::UIImage> faceImage;
    engine::Ref<engine::UIImage> lipImage;
    glm::vec4 color = Palette::Go;
    float lip = Layout::ButtonLip;

    // Applies the current state at once (also every frame): the face `lip`
    // above the lip, or on it while pressed; grey while not interactable.
    void Refresh();
    void LateUpdate() override { Refresh(); }
    void OnEnable() override { Refresh(); }
};

// ---- motion ----
// The popup pop-in: scale 0.8 → 1 with out-back easing.
engine::Tween PopIn(engine::RectTransform& rect, float duration = 0.3f);

// Pops `target` in each time its object becomes active (put it on a popup).
class PopInOnEnable : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> target;
    float duration = 0.3f;
    void OnEnable() override;
};

}  // namespace Vantor::UI::Kit
