/*
 * Builds in code the object trees of the social buttons, the cross-promotion card, the privacy
 * popup and the reminder requests. Each builder makes objects with the kit, attaches the component
 * that runs them, fills its fields with the pieces just made and returns it. Where a component
 * must not start with empty fields, its object is kept inactive until they are set. The pictures
 * are stacks of plain shapes in which a later sibling covers an earlier one, so the order of the
 * calls is part of the drawing. Names and links from the service settings are read once, at build
 * time.
 */
#include "screens/PublisherScreens.h"

#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/CrosspromoView.h"
#include "screens/MainPanel.h"
#include "screens/NotificationKV.h"
#include "screens/SocialButton.h"
#include "services/KelvoSDK.h"
#include "ui/GDPRPopup.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Kit = Vantor::UI::Kit;
namespace Palette = Vantor::UI::Kit::Palette;

namespace Vantor::Scene::MainScene::UI {
namespace {

// The camera and the bird take their sizes from this too, so they grow with the buttons.
constexpr float kSocialDiameter = 140.0f;
// Bottom edge of the social buttons: above the top side buttons (bottom 1150,
// 160 high) and left or right of the opponent card.
constexpr float kSocialBottom = 1370.0f;
// The two button colours serve twice: for the button itself and as the "back" colour of its
// drawing. Both uses must match, or the cut-out parts of the drawing show as patches.
constexpr glm::vec4 kInstagramColor = Kit::Hex(0xD62976);
constexpr glm::vec4 kTwitterColor = Kit::Hex(0x1DA1F2);
constexpr glm::vec4 kLink = Kit::Hex(0x2F80ED);

// The position is relative to the parent's centre. The radius decides the form: half the side
// gives a circle, as 18 does on the 36 wide coin face. The rotation is in radians. Raycasts are
// off so that a drawing does not take the touch meant for the button under it.
engine::GameObject* Shape(engine::GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                          const glm::vec4& color, float radius, float rotation = 0.0f) {
    engine::GameObject* shape = Kit::MakeRect(parent, name, Kit::Anchor::Center, position, size);
    if (rotation != 0.0f) engine::RectTransform::Of(*shape).SetLocalRotation(rotation);
    Kit::AddRounded(*shape, color, radius)->SetRaycastTarget(false);
    return shape;
}

// The face of a kit button, where its drawing goes (it moves with the press).
engine::GameObject* FaceOf(Vantor::UI::PushButton& button) {
    // Finds the face by the kit's object names, "Body" and then "Face". If either is missing, the
    // drawing goes on the button's own object, so the result is never null.
    engine::GameObject* body = button.gameObject().FindChild("Body");
    engine::GameObject* face = body ? body->FindChild("Face") : nullptr;
    return face ? face : &button.gameObject();
}

// A camera outline: rounded square ring, lens ring, flash dot.
void DrawCamera(engine::GameObject* face, const glm::vec4& back) {
    // The rings are filled shapes with a smaller one in the back colour on top. With a diameter of
    // 140, s is 78.4 and the inner frame about 59.6, which leaves a white ring about 9.4 thick.
    // Swapping a shape with its inner one would hide the cut-out.
    const float s = kSocialDiameter * 0.56f;
    Shape(face, "Frame", {0.0f, 0.0f}, {s, s}, Palette::White, s * 0.3f);
    Shape(face, "FrameInner", {0.0f, 0.0f}, {s * 0.76f, s * 0.76f}, back, s * 0.22f);
    Shape(face, "Lens", {0.0f, 0.0f}, {s * 0.5f, s * 0.5f}, Palette::White, s * 0.25f);
    Shape(face, "LensInner", {0.0f, 0.0f}, {s * 0.3f, s * 0.3f}, back, s * 0.15f);
    Shape(face, "Flash", {s * 0.24f, s * 0.24f}, {s * 0.11f, s * 0.11f}, Palette::White, s * 0.055f);
}

// A small bird facing right: body, head, beak, wing and tail.
void DrawBird(engine::GameObject* face, const glm::vec4& back) {
    // Drawn from back to front: the tail comes first so that the body covers its inner end, and
    // the wing comes last so that it lies on the body.
    const float s = kSocialDiameter;
    const float pi = std::numbers::pi_v<float>;
    Shape(face, "Tail", {-s * 0.2f, s * 0.02f}, {s * 0.26f, s * 0.1f}, Palette::White, s * 0.05f, pi * 0.18f);
    Shape(face, "Body", {-s * 0.02f, -s * 0.06f}, {s * 0.4f, s * 0.3f}, Palette::White, s * 0.15f);
    Shape(face, "Head", {s * 0.13f, s * 0.08f}, {s * 0.2f, s * 0.2f}, Palette::White, s * 0.1f);
    // A square turned by 45 degrees: its right corner is the tip of the beak, and its left corner
    // lies over the edge of the head.
    Shape(face, "Beak", {s * 0.25f, s * 0.08f}, {s * 0.08f, s * 0.08f}, Palette::Gold, s * 0.01f, pi * 0.25f);
    Shape(face, "Eye", {s * 0.16f, s * 0.11f}, {s * 0.045f, s * 0.045f}, back, s * 0.0225f);
    Shape(face, "Wing", {-s * 0.05f, -s * 0.04f}, {s * 0.22f, s * 0.09f}, Kit::Hex(0xD6EEFC), s * 0.045f,
          -pi * 0.12f);
}

// The "+300" reward badge over the top edge of a social button.
engine::GameObject* RewardBadge(Vantor::UI::PushButton& button) {
    // The badge hangs on the button's own object and not on the face, so it does not follow the
    // face's press movement.
    engine::GameObject* badge =
        Kit::MakeRect(&button.gameObject(), "RewardBadge", Kit::Anchor::Top, {0.0f, 46.0f}, {150.0f, 58.0f});
    Kit::AddRounded(*badge, Palette::Gold, 29.0f, true)->SetRaycastTarget(false);
    engine::GameObject* coin = Kit::MakeRect(badge, "Coin", Kit::Anchor::Left, {6.0f, 0.0f}, {46.0f, 46.0f});
    Kit::AddRounded(*coin, Palette::CoinRim, 23.0f)->SetRaycastTarget(false);
    Shape(coin, "Face", {0.0f, 2.0f}, {36.0f, 36.0f}, Palette::Coin, 18.0f);
    engine::Text* amount = Kit::MakeText(badge, "Amount", "+300", Kit::TextStyle::Small, Kit::Anchor::Right,
                                         {-8.0f, 0.0f}, {92.0f, 50.0f}, Palette::Ink);
    // With the pivot on the right edge, the box ends 8 units inside the 150 wide badge and spans
    // 50 to 142.
    engine::RectTransform::Of(amount->gameObject()).SetPivot({1.0f, 0.5f});
    amount->SetFont(Kit::Font::Black);
    amount->SetFontSize(36.0f);
    amount->SetWordWrap(false);
    return badge;
}

Vantor::UI::PushButton* SocialIcon(engine::GameObject* parent, std::string name, bool left,
                                   const glm::vec4& color) {
    const glm::vec2 anchor = left ? Kit::Anchor::BottomLeft : Kit::Anchor::BottomRight;
    // The offset counts from the anchored side, so the right button needs a negative x to move
    // inwards by the same distance.
    const float x = left ? Kit::Layout::MarginSide + 15.0f : -(Kit::Layout::MarginSide + 15.0f);
    Vantor::UI::PushButton* button = Kit::MakeIconButton(
        parent, std::move(name), "", anchor, {x, kSocialBottom}, kSocialDiameter, color, Palette::White);
    return button;
}

}  // namespace

SocialButton* BuildSocialButtons(engine::GameObject* parent, bool rewarded) {
    // The suffix keeps the object names of the plain and the rewarded set apart.
    const std::string suffix = rewarded ? "Rewarded" : "";
    engine::GameObject* root = Kit::MakeStretched(parent, "SocialButtons" + suffix);
    // The root is still inactive on return, so the block has its fields before it first becomes
    // active; showing it is left to the caller.
    root->SetActive(false);

    Vantor::UI::PushButton* instagram = SocialIcon(root, "InstagramButton" + suffix, true, kInstagramColor);
    DrawCamera(FaceOf(*instagram), kInstagramColor);
    Vantor::UI::PushButton* twitter = SocialIcon(root, "TwitterButton" + suffix, false, kTwitterColor);
    DrawBird(FaceOf(*twitter), kTwitterColor);

    auto* block = root->AddComponent<SocialButton>();
    block->m_instagramButton = instagram;
    block->m_twitterButton = twitter;
    // In the plain set no badges are made and the two reward fields keep their defaults.
    if (rewarded) {
        block->m_instagramReward = RewardBadge(*instagram);
        block->m_twitterReward = RewardBadge(*twitter);
    }
    return block;
}

// The card and its component live on separate objects. The card goes under menuRoot and starts
// hidden; the view goes on a holder under parent that ends up active, so the component does not
// depend on the card being shown.
CrosspromoView* BuildCrosspromoView(engine::GameObject* parent, engine::GameObject* menuRoot,
                                    MainPanel* panel) {
    const Kelvo::ServicesSettings& settings = Kelvo::KelvoSDK::Settings();
    // An empty setting falls back to a built-in name, so the card is not left without a title.
    const std::string gameName =
        settings.crosspromoGameName.empty() ? "HOOP STARS" : settings.crosspromoGameName;

    // The card: between the opponent card and the level label, clear of the
    // side buttons (the middle column is 760 wide).
    engine::UIImage* cardImage =
        Kit::MakePanel(menuRoot, "CrosspromoCard", Kit::Anchor::Center, {0.0f, -250.0f}, {730.0f, 330.0f});
    engine::GameObject* card = &cardImage->gameObject();
    card->SetActive(false);

    // The picture: a basketball over a hoop's board, on a night-blue tile.
    engine::GameObject* tile =
        Kit::MakeRect(card, "Picture", Kit::Anchor::Left, {30.0f, 0.0f}, {250.0f, 250.0f});
    Kit::AddRounded(*tile, Kit::Hex(0x27407A), 36.0f)->SetRaycastTarget(false);
    Shape(tile, "Board", {0.0f, 48.0f}, {170.0f, 110.0f}, Palette::White, 12.0f);
    // The red frame is a filled box with a smaller white one on top. The white one sits 4 units
    // higher, which makes the frame uneven: 3 thick at the top, 11 at the bottom and 9 at the
    // sides.
    Shape(tile, "BoardMark", {0.0f, 34.0f}, {70.0f, 50.0f}, Palette::OpponentRed, 6.0f);
    Shape(tile, "BoardMarkInner", {0.0f, 38.0f}, {52.0f, 36.0f}, Palette::White, 4.0f);
    Shape(tile, "Rim", {0.0f, 4.0f}, {110.0f, 14.0f}, Kit::Hex(0xF2994A), 7.0f);
    Shape(tile, "Ball", {26.0f, -62.0f}, {104.0f, 104.0f}, Kit::Hex(0xF2994A), 52.0f);
    // Both seams are 104 long, the ball's diameter, and share its centre, so they end on its edge.
    // Moving or resizing the ball means changing all three shapes.
    Shape(tile, "BallSeamV", {26.0f, -62.0f}, {8.0f, 104.0f}, Kit::Hex(0x7A3E12), 4.0f);
    Shape(tile, "BallSeamH", {26.0f, -62.0f}, {104.0f, 8.0f}, Kit::Hex(0x7A3E12), 4.0f);

    // This box is 100 units narrower than the tagline's, which keeps the name away from the close
    // button in the top right corner.
    engine::Text* name =
        Kit::MakeText(card, "GameName", gameName, Kit::TextStyle::Title, Kit::Anchor::TopLeft,
                      {305.0f, -44.0f}, {300.0f, 84.0f}, Palette::Ink, engine::TextAnchor::MiddleLeft);
    name->SetFontSize(60.0f);
    // The name comes from the settings and can be long. As wrapping is off, it shrinks to fit
    // instead, from 60 down to 40 at the least.
    name->SetBestFit(true, 40.0f);
    name->SetWordWrap(false);
    engine::Text* tagline =
        Kit::MakeText(card, "Tagline", "Shoot, score, repeat!", Kit::TextStyle::Body, Kit::Anchor::TopLeft,
                      {305.0f, -128.0f}, {400.0f, 56.0f}, Palette::Ink, engine::TextAnchor::MiddleLeft);
    tagline->SetFontSize(40.0f);
    tagline->SetBestFit(true, 26.0f);
    tagline->SetWordWrap(false);

    Kit::ButtonStyle playStyle;
    playStyle.size = {390.0f, 120.0f};
    playStyle.fontSize = 64.0f;
    Vantor::UI::PushButton* play = Kit::MakeButton(card, CrosspromoView::kPlayButtonName, "PLAY FREE",
                                                   Kit::Anchor::BottomLeft, {305.0f, 34.0f}, playStyle);
    // No icon on this button: the label may use the whole face.
    if (engine::Text* label = play->m_texts.empty() ? nullptr : play->m_texts[0].Get())
        label->rectTransform().SetSizeDelta({-40.0f, -24.0f});
    Vantor::UI::PushButton* close =
        Kit::MakeIconButton(card, CrosspromoView::kCloseButtonName, "\u2715", Kit::Anchor::TopRight,
                            {-22.0f, -22.0f}, 80.0f, Kit::Hex(0xE3E8EF), Palette::Ink);

    // A zero-size object that draws nothing and only carries the component.
    engine::GameObject* holder =
        Kit::MakeRect(parent, "CrosspromoView", Kit::Anchor::Center, {0.0f, 0.0f}, {0.0f, 0.0f});
    holder->SetActive(false);  // its creation hook runs once the fields are set
    auto* view = holder->AddComponent<CrosspromoView>();
    view->m_card = card;
    view->m_playBtn = play;
    view->m_closeBtn = close;
    view->m_mainPanel = panel;
    view->m_storeLink = settings.crosspromoStoreLink;
    // This has to stay after the last field: one assigned below it would still be empty when the
    // creation hook runs.
    holder->SetActive(true);
    return view;
}

// The root is returned inactive, so the popup appears only when something activates it.
Vantor::UI::GDPRPopup* BuildGDPRPopup(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "GDPRPopup");
    root->SetActive(false);
    // Made before the panel, so that it lies behind it.
    Kit::MakeVeil(root, "Veil", 0.7f);

    engine::UIImage* panelImage =
        Kit::MakePanel(root, "Panel", Kit::Anchor::Center, {0.0f, 0.0f}, {1040.0f, 1180.0f});
    engine::GameObject* panel = &panelImage->gameObject();
    // The component sits on the root, the object that gets activated, but its target is the panel,
    // so the veil is left out of the animation.
    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    pop->target = &engine::RectTransform::Of(*panel);

    // A padlock over the title.
    engine::GameObject* lock =
        Kit::MakeRect(panel, "Lock", Kit::Anchor::Top, {0.0f, -60.0f}, {150.0f, 170.0f});
    // The white shape leaves a blue ring 20 thick at the sides and the top. Both shapes end at
    // -15, and the lock's body, which reaches up to 25 and is drawn after them, hides their lower
    // ends.
    Shape(lock, "Shackle", {0.0f, 40.0f}, {104.0f, 110.0f}, Palette::PlayerBlue, 52.0f);
    Shape(lock, "ShackleHole", {0.0f, 30.0f}, {64.0f, 90.0f}, Palette::White, 32.0f);
    Shape(lock, "Body", {0.0f, -30.0f}, {150.0f, 110.0f}, Palette::PlayerBlue, 24.0f);
    Shape(lock, "Keyhole", {0.0f, -22.0f}, {28.0f, 28.0f}, Palette::White, 14.0f);
    Shape(lock, "KeySlot", {0.0f, -44.0f}, {12.0f, 34.0f}, Palette::White, 6.0f);

    engine::Text* title = Kit::MakeText(panel, "Title", "YOUR PRIVACY", Kit::TextStyle::Title,
                                        Kit::Anchor::Top, {0.0f, -260.0f}, {940.0f, 130.0f});
    title->SetFontSize(100.0f);
    Kit::MakeText(panel, "Body",
                  "We measure play to make the game better.\nYou can play the same either way.",
                  Kit::TextStyle::Body, Kit::Anchor::Top, {0.0f, -400.0f}, {920.0f, 170.0f})
        ->SetFontSize(46.0f);

    // The lambda is called on the spot and only serves to change the size of a default style
    // within the argument list.
    Vantor::UI::PushButton* accept = Kit::MakeButton(panel, Vantor::UI::GDPRPopup::kAcceptButtonName,
                                                     "ACCEPT", Kit::Anchor::Bottom, {0.0f, 360.0f}, [] {
                                                         Kit::ButtonStyle style;
                                                         style.size = {760.0f, 180.0f};
                                                         return style;
                                                     }());
    Kit::ButtonStyle declineStyle = Kit::ButtonStyle::Secondary();
    declineStyle.size = {560.0f, 130.0f};
    Vantor::UI::PushButton* decline =
        Kit::MakeButton(panel, Vantor::UI::GDPRPopup::kDeclineButtonName, "DECLINE", Kit::Anchor::Bottom,
                        {0.0f, 190.0f}, declineStyle);

    // The policy link: a text button.
    engine::GameObject* link = Kit::MakeRect(panel, Vantor::UI::GDPRPopup::kPrivacyPolicyButtonName,
                                             Kit::Anchor::Bottom, {0.0f, 60.0f}, {520.0f, 96.0f});
    // Inactive while it is put together, so that the button first becomes active with its
    // transition and label already set.
    link->SetActive(false);
    link->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area
    engine::Text* linkText = Kit::MakeText(link, "Label", "Privacy policy", Kit::TextStyle::Label, kLink);
    linkText->SetFontSize(46.0f);
    Shape(link, "Underline", {0.0f, -26.0f}, {300.0f, 4.0f}, kLink, 2.0f);
    auto* linkButton = link->AddComponent<Vantor::UI::PushButton>();
    // The button's image is fully transparent, so there is nothing for a state change to tint.
    linkButton->SetTransition(engine::Selectable::Transition::None);
    linkButton->m_texts = {linkText};
    link->SetActive(true);

    // Added while the root is inactive, so the buttons and the link are in place before the popup
    // is first enabled.
    auto* popup = root->AddComponent<Vantor::UI::GDPRPopup>();
    popup->m_acceptBtn = accept;
    popup->m_declineBtn = decline;
    popup->m_privacyPolicyBtn = linkButton;
    popup->m_privacyPolicyLink = Kelvo::KelvoSDK::Settings().privacyPolicyLink;
    return popup;
}

NotificationKVTrigger* BuildNotifications(engine::GameObject* parent) {
    engine::GameObject* root =
        Kit::MakeRect(parent, "Notifications", Kit::Anchor::Center, {0.0f, 0.0f}, {0.0f, 0.0f});
    // One row per reminder. It has no minutes or seconds, so those keep their default of 0 and
    // delays are whole hours.
    struct Authored {
        const char* object;
        std::int32_t id;
        const char* title;
        const char* body;
        std::int32_t hours;
        const char* category;
    };
    // The delays are one day and three days. Each id must be unique, because a later request
    // replaces an earlier one with the same id: if both rows had id 1, only the 72 hour reminder
    // would remain.
    const Authored authored[] = {
        {"DailyGiftReminder", 1, "Your daily gift is ready!", "Come back and claim today's free reward.", 24,
         "gift"},
        {"ComeBackReminder", 2, "The board is waiting", "Your rivals are practising. Toss a few bags!", 72,
         "return"},
    };
    auto* trigger = root->AddComponent<NotificationKVTrigger>();
    for (const Authored& entry : authored) {
        engine::GameObject* object =
            Kit::MakeRect(root, entry.object, Kit::Anchor::Center, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* notification = object->AddComponent<NotificationKV>();
        notification->id = entry.id;
        notification->title = entry.title;
        notification->body = entry.body;
        notification->hours = entry.hours;
        notification->category = entry.category;
        // The trigger sends just what is in this list, in this order; a request that is created
        // but not added here would not be scheduled by it.
        trigger->notifications.push_back(notification);
    }
    return trigger;
}

}  // namespace Vantor::Scene::MainScene::UI
