/*
 * Builds UI pieces in layers: MakeRect and MakeStretched create and place objects, the text and
 * surface helpers add components to them, and the button builders combine both. A button starts on
 * an inactive root in BuildButton, gains its icon slot, label and veil in the calling builder, and
 * is activated last. From then on ButtonFace carries the engine button's pressed and interactable
 * state over to the face and lip each frame. Later lookups find parts by child name, so the names
 * used while building are part of the contract.
 */
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "ui/PushButton.h"

namespace Vantor::UI::Kit {

// Scales the three colour channels and keeps alpha, so a translucent colour stays equally
// translucent. At the default factor of 0.72 a channel of 0.5 becomes 0.36.
glm::vec4 Darker(const glm::vec4& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

const char* FontOf(TextStyle style) {
    switch (style) {
        case TextStyle::Banner:
        case TextStyle::Title:
        case TextStyle::Button:
            return Font::Black;
        case TextStyle::Number:
            return Font::Bold;
        case TextStyle::Name:
            return Font::Name;
        case TextStyle::Label:
        case TextStyle::Small:
            return Font::Label;
        case TextStyle::Body:
            return Font::Body;
    }
    // Reached only by a value that is none of the enumerators. The switch has no default case, so
    // a compiler can warn when a new style is not handled.
    return Font::Label;
}

float SizeOf(TextStyle style) {
    switch (style) {
        case TextStyle::Banner:
            return Size::Banner;
        case TextStyle::Title:
            return Size::Title;
        case TextStyle::Button:
        case TextStyle::Number:
            return Size::Button;
        case TextStyle::Label:
        case TextStyle::Body:
        case TextStyle::Name:
            return Size::Label;
        case TextStyle::Small:
            return Size::Small;
    }
    return Size::Label;
}

// ---- rectangles ----

engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size) {
    auto* object = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform::Of(*object).Place(anchor, position, size);
    return object;
}

engine::GameObject* MakeStretched(engine::GameObject* parent, std::string name, glm::vec4 insets) {
    auto* object = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.Stretch();
    // Offsets of the edges: left and bottom move in, right and top move in.
    rect.SetPivot({0.5f, 0.5f});
    // On a stretched rectangle the size delta is relative to the parent, so it shrinks by the sum
    // of opposite insets, and the centre moves by half their difference. Insets of (10, 20, 30,
    // 40) give a delta of (-40, -60) and a position of (-10, -10), which leaves the left edge 10
    // in and the right edge 30 in.
    rect.SetSizeDelta({-(insets.x + insets.z), -(insets.y + insets.w)});
    rect.SetAnchoredPosition({(insets.x - insets.z) / 2.0f, (insets.y - insets.w) / 2.0f});
    return object;
}

// ---- texts ----

namespace {

// Adds and styles the text component for both MakeText overloads. The fit floor is taken from the
// style's size (40 for a Button at 80), so a caller that changes the font size afterwards must set
// the fit again, as MakeButton does.
engine::Text* StyleText(engine::GameObject& object, std::string text, TextStyle style, const glm::vec4& color,
                        engine::TextAnchor alignment) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFont(FontOf(style));
    label->SetFontSize(SizeOf(style));
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Titles and buttons shrink rather than overflow their box.
    label->SetBestFit(true, SizeOf(style) * 0.5f);
    return label;
}

}  // namespace

engine::Text* MakeText(engine::GameObject* parent, std::string name, std::string text, TextStyle style,
                       const glm::vec4& color, engine::TextAnchor alignment) {
    engine::GameObject* object = MakeStretched(parent, std::move(name));
    return StyleText(*object, std::move(text), style, color, alignment);
}

engine::Text* MakeText(engine::GameObject* parent, std::string name, std::string text, TextStyle style,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                       engine::TextAnchor alignment) {
    engine::GameObject* object = MakeRect(parent, std::move(name), anchor, position, size);
    return StyleText(*object, std::move(text), style, color, alignment);
}

void StyleAsName(engine::Text& text, float minSize) {
    text.SetFont(Font::Name);
    text.SetWordWrap(false);
    // A large name gives up some size before it is cut, not all of it.
    const float floor = minSize >= 0.0f ? minSize : std::ceil(text.fontSize() * kNameShrinkLimit);
    // The readable limit also overrides a smaller minSize given by the caller. A font size of 80
    // gives a floor of 56, while a size of 40 gives 28, which is raised to 40.
    text.SetFitWithEllipsis(std::max(floor, Size::MinReadable));
}

engine::Text* MakeName(engine::GameObject* parent, std::string name, std::string text, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, float fontSize, const glm::vec4& color,
                       engine::TextAnchor alignment) {
    engine::Text* label = MakeText(parent, std::move(name), std::move(text), TextStyle::Name, anchor,
                                   position, size, color, alignment);
    // The size has to be set before StyleAsName, which derives its floor from the current font
    // size; in the other order the floor would follow the Name style's default.
    label->SetFontSize(fontSize);
    StyleAsName(*label);
    return label;
}

// ---- surfaces ----

engine::UIImage* AddRounded(engine::GameObject& object, const glm::vec4& color, float radius, bool shadow) {
    engine::RoundedRectStyle style;
    style.radius = radius;
    style.shadow = shadow;
    auto* image = object.AddComponent<engine::UIImage>();
    image->SetSprite(engine::RoundedRect::Make(style));
    image->SetType(engine::UIImage::Type::Sliced);
    image->SetColor(color);
    return image;
}

engine::UIImage* MakePanel(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const glm::vec4& color, float radius) {
    engine::GameObject* object = MakeRect(parent, std::move(name), anchor, position, size);
    return AddRounded(*object, color, radius, true);
}

engine::UIImage* AddPill(engine::GameObject& object, const glm::vec4& fill, float radius, float rim) {
    // The default radius depends on the object's current size, so the object must be placed before
    // this call. A 200 × 80 object gets an outer radius of 40.
    const glm::vec2 size = engine::RectTransform::Of(object).size();
    const float outer = radius >= 0.0f ? radius : std::min(size.x, size.y) * 0.5f;
    glm::vec4 rimColor = Darker(fill, 0.6f);
    rimColor.a = 1.0f;
    AddRounded(object, rimColor, outer);
    engine::GameObject* inner = MakeStretched(&object, "Fill", glm::vec4(rim));
    glm::vec4 body = fill;
    body.a = std::max(body.a, kPillMinAlpha);
    // Taking the rim off the radius keeps the rim equally wide around the corners: 40 outside and
    // a rim of 6 give 34 inside. The lower bound covers a rim wider than the radius.
    return AddRounded(*inner, body, std::max(0.0f, outer - rim));
}

engine::UIImage* MakePill(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, const glm::vec4& fill) {
    engine::GameObject* object = MakeRect(parent, std::move(name), anchor, position, size);
    return AddPill(*object, fill);
}

engine::UIImage* MakeVeil(engine::GameObject* parent, std::string name, float alpha) {
    engine::GameObject* object = MakeStretched(parent, std::move(name));
    auto* image = object->AddComponent<engine::UIImage>();
    image->SetColor({0.0f, 0.0f, 0.0f, alpha});
    return image;
}

engine::UIImage* MakeClickBlocker(engine::GameObject* parent, std::string name) {
    // This is the veil's image at alpha 0. Neither builder turns off its raycast target, so it
    // takes touches although nothing is seen.
    return MakeVeil(parent, std::move(name), 0.0f);
}

// ---- buttons ----

void ButtonFace::Refresh() {
    engine::Button* owner = button.Get();
    if (!owner) return;
    const bool usable = owner->IsInteractable();
    // A button that is not interactable is not shown as pressed, so its grey face stays raised
    // even if the engine still reports a press.
    const bool pressed = usable && owner->isPressed();
    // BuildButton gives the lip and the face the same top inset, which puts the lip's centre at -6
    // for a lip of 12. A face at -6 therefore covers the lip exactly, and at +6 it stands the full
    // 12 above it.
    if (engine::RectTransform* rect = face.Get()) {
        // The face sits `lip` above the lip; pressed, it drops onto it.
        rect->SetAnchoredPosition({0.0f, pressed ? -lip / 2.0f : lip / 2.0f});
    }
    // The color field is left alone while the button is disabled, so the right colour returns as
    // soon as it is interactable again.
    const glm::vec4 shown = usable ? color : Palette::Disabled;
    if (engine::UIImage* image = faceImage.Get()) image->SetColor(shown);
    if (engine::UIImage* image = lipImage.Get()) image->SetColor(Darker(shown));
}

namespace {

// The shared body of the kit buttons: root (hit area, PushButton, fade group)
// → Body (animated) → Lip + Face (→ content, veil). Returns the button, built
// on an inactive root so the creation hook sees every field; the caller
// activates it.
struct ButtonParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* face = nullptr;
    PushButton* button = nullptr;
};

ButtonParts BuildButton(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const glm::vec4& color, float radius, bool videoOffer) {
    ButtonParts parts;
    parts.root = MakeRect(parent, std::move(name), anchor, position, size);
    parts.root->SetActive(false);
    auto* group = parts.root->AddComponent<engine::CanvasGroup>();

    engine::GameObject* body = MakeStretched(parts.root, "Body");
    engine::GameObject* lip = MakeStretched(body, "Lip", {0.0f, 0.0f, 0.0f, Layout::ButtonLip});
    engine::UIImage* lipImage = AddRounded(*lip, Darker(color), radius, true);
    // Created after the lip so that it draws over it. Both have the same insets here; the first
    // Refresh raises the face.
    parts.face = MakeStretched(body, "Face", {0.0f, 0.0f, 0.0f, Layout::ButtonLip});
    engine::UIImage* faceImage = AddRounded(*parts.face, color, radius);

    auto* push = parts.root->AddComponent<PushButton>();
    // The engine's own transition is off because ButtonFace already sets the colours for the
    // disabled state and the position for the pressed one.
    push->SetTransition(engine::Selectable::Transition::None);
    // Body is handed over instead of the root, so that animating it leaves the root's rectangle,
    // the hit area, in place.
    push->m_animationTransform = &engine::RectTransform::Of(*body);
    push->m_fadeGroup = group;
    push->m_bounceOnClick = true;
    push->m_adButton = videoOffer;

    auto* look = parts.root->AddComponent<ButtonFace>();
    look->button = push;
    look->face = &engine::RectTransform::Of(*parts.face);
    look->faceImage = faceImage;
    look->lipImage = lipImage;
    // Refresh repaints the face and the lip from this field every frame, so a colour written
    // straight to the images would not last. Use SetButtonColor to change it.
    look->color = color;
    parts.button = push;
    return parts;
}

// The button's icon image on its face (m_icons[0]), hidden until an icon is set.
void AddIconSlot(ButtonParts& parts, glm::vec2 anchor, glm::vec2 position, float size) {
    engine::GameObject* icon = MakeRect(parts.face, "Icon", anchor, position, {size, size});
    auto* image = icon->AddComponent<engine::UIImage>();
    image->SetPreserveAspect(true);
    // The image is decoration on the face and must not take the touches meant for the button.
    image->SetRaycastTarget(false);
    icon->SetActive(false);
    parts.button->m_icons.push_back(image);
}

// Both builders call this after adding the other children of the face, so the veil is the last
// sibling and darkens the icon, label and badge below it.
void AddVeil(ButtonParts& parts, float radius) {
    auto* veil = MakeStretched(parts.face, "Veil");
    AddRounded(*veil, {0.0f, 0.0f, 0.0f, 0.25f}, radius);
    veil->SetActive(false);
    parts.button->m_blackVeilGameObject = veil;
}

}  // namespace

PushButton* MakeButton(engine::GameObject* parent, std::string name, std::string label, glm::vec2 anchor,
                       glm::vec2 position, const ButtonStyle& style) {
    // The radius is capped at half the height, so low buttons get fully round ends: a height of
    // 220 keeps 40, a height of 60 gets 30.
    const float radius = std::min(Layout::ButtonRadius, style.size.y / 2.0f);
    ButtonParts parts = BuildButton(parent, std::move(name), anchor, position, style.size, style.color,
                                    radius, style.videoOffer);
    PushButton* push = parts.button;

    if (style.shine) {
        // The mask clips the shine to the face, which hides it while it rests outside the left
        // edge.
        parts.face->AddComponent<engine::RectMask>();
        engine::GameObject* shine = MakeRect(parts.face, "Shine", Anchor::Left, {0.0f, 0.0f},
                                             {style.size.y * 0.5f, style.size.y - Layout::ButtonLip});
        engine::RectTransform& shineRect = engine::RectTransform::Of(*shine);
        // Pivot at its bottom centre: at (-w/2, -h/2) it waits just left of the face.
        shineRect.SetPivot({0.5f, 0.0f});
        // At the default height of 220 the shine is 110 × 208 and rests at (-55, -104), so before
        // the rotation its right side touches the face's left edge and its bottom is level with
        // the face's.
        shineRect.SetAnchoredPosition({-shineRect.size().x / 2.0f, -shineRect.size().y / 2.0f});
        shineRect.SetLocalRotation(-0.35f);
        auto* shineImage = shine->AddComponent<engine::UIImage>();
        shineImage->SetColor({1.0f, 1.0f, 1.0f, 0.35f});
        shineImage->SetRaycastTarget(false);
        push->m_shineImage = shineImage;
        push->m_isShining = true;
    }
    push->m_isBouncing = style.bounce;

    // Icon slot on the left, the label centred between symmetric margins.
    const float iconSize = (style.size.y - Layout::ButtonLip) * 0.6f;
    const float side = iconSize + 60.0f;
    const glm::vec2 iconPosition{40.0f + iconSize / 2.0f, 0.0f};
    AddIconSlot(parts, Anchor::Left, iconPosition, iconSize);

    // The badge shares the icon slot's position and size and is created after it, so it draws over
    // an icon set there.
    if (style.videoOffer) {
        engine::GameObject* badge =
            MakeRect(parts.face, "VideoBadge", Anchor::Left, iconPosition, {iconSize, iconSize});
        AddRounded(*badge, Palette::Gold, iconSize * 0.3f)->SetRaycastTarget(false);
        MakeText(badge, "Play", "\xE2\x96\xB6", TextStyle::Button, Palette::White)->SetFont("DejaVu Sans");
    }

    engine::Text* text = MakeText(parts.face, "Label", std::move(label), TextStyle::Button, style.labelColor);
    engine::RectTransform& labelRect = text->rectTransform();
    // The label is stretched over the face, so a negative delta acts as margins. At the default
    // 960 × 220, side is 184.8 and the label is 590.4 wide; equal margins keep it centred on the
    // face, not on the space beside the icon.
    labelRect.SetSizeDelta({-2.0f * side, -24.0f});
    text->SetFontSize(style.fontSize);
    // Replaces the floor StyleText took from the Button style with one based on this button's own
    // size: Secondary, at 56, may shrink to 28 instead of stopping at 40.
    text->SetBestFit(true, style.fontSize * 0.5f);
    text->SetWordWrap(false);
    text->SetUpperCase(true);
    push->m_texts.push_back(text);

    AddVeil(parts, radius);
    // Activation must stay last. Earlier, the activation hooks would run while the texts, icons or
    // veil were still unset.
    parts.root->SetActive(true);
    return push;
}

PushButton* MakeIconButton(engine::GameObject* parent, std::string name, std::string glyph, glm::vec2 anchor,
                           glm::vec2 position, float diameter, const glm::vec4& color,
                           const glm::vec4& glyphColor) {
    // The lip's height is added to the box so that the face itself is square and the radius makes
    // it a circle: a diameter of 160 gives a 160 × 172 root with a 160 × 160 face.
    ButtonParts parts = BuildButton(parent, std::move(name), anchor, position,
                                    {diameter, diameter + Layout::ButtonLip}, color, diameter / 2.0f, false);
    PushButton* push = parts.button;

    const float iconSize = diameter * 0.6f;
    AddIconSlot(parts, Anchor::Center, {0.0f, 0.0f}, iconSize);

    engine::Text* text = MakeText(parts.face, "Glyph", std::move(glyph), TextStyle::Button, glyphColor);
    text->SetFont("DejaVu Sans");
    text->SetFontSize(diameter * 0.5f);
    // Fitting is turned off so the glyph stays at exactly half the diameter.
    text->SetBestFit(false);
    text->SetWordWrap(false);
    push->m_texts.push_back(text);

    // At a diameter of 160 the dot is 48 wide, and its top right corner lies 16.8 inside the
    // face's on both axes.
    const float dot = diameter * 0.3f;
    engine::GameObject* dotObject =
        MakeRect(parts.face, "NotificationDot", Anchor::TopRight, {-dot * 0.35f, -dot * 0.35f}, {dot, dot});
    AddRounded(*dotObject, Palette::OpponentRed, dot / 2.0f)->SetRaycastTarget(false);
    dotObject->SetActive(false);

    AddVeil(parts, diameter / 2.0f);
    parts.root->SetActive(true);
    return push;
}

namespace {

// Follows the path Body, Face, child, and returns null as soon as a step is not found, as on a
// button built without these parts. Renaming an object in the builders breaks this lookup without
// a compile error.
engine::GameObject* FaceChild(const PushButton& button, std::string_view child) {
    engine::GameObject* body = button.gameObject().FindChild("Body");
    engine::GameObject* face = body ? body->FindChild("Face") : nullptr;
    return face ? face->FindChild(child) : nullptr;
}

}  // namespace

void SetButtonColor(PushButton& button, const glm::vec4& color) {
    // Changes the stored colour and refreshes at once instead of waiting for the next LateUpdate.
    // A button without a ButtonFace is left as it is.
    if (auto* face = button.gameObject().GetComponent<ButtonFace>()) {
        face->color = color;
        face->Refresh();
    }
}

engine::GameObject* NotificationDot(const PushButton& button) {
    return FaceChild(button, "NotificationDot");
}
engine::GameObject* VideoBadge(const PushButton& button) {
    return FaceChild(button, "VideoBadge");
}

// ---- motion ----

engine::Tween PopIn(engine::RectTransform& rect, float duration) {
    // The small scale is applied immediately, so the object is not drawn at full size before the
    // tween takes its first step.
    rect.SetLocalScale(glm::vec2(0.8f));
    // On real time, so a popup over a paused match still pops in.
    return engine::UiTweens::Scale(rect, 1.0f, duration).SetEase(engine::Ease::OutBack).SetUnscaled();
}

void PopInOnEnable::OnEnable() {
    // Each activation starts again from 0.8, even when the last pop-in was cut short. An empty
    // target is ignored.
    if (engine::RectTransform* rect = target.Get()) PopIn(*rect, duration);
}

}  // namespace Vantor::UI::Kit
