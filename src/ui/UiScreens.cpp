/*
 * Builds two popups in code, each under an inactive root stretched over the parent: a veil first,
 * then a centred card holding the contents. Once those parts exist, the popup component is added
 * to the root and its pointers are filled in, followed by the pop-in component, which is pointed
 * at the card. A small component defined here keeps the wait indicator turning.
 */
#include "ui/UiScreens.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/InformationPopup.h"
#include "ui/ProcessingPopup.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::UI {

namespace {

// Turns its rectangle clockwise at a steady pace, on real time (the game
// clock may be stopped while a video plays).
class Spinner : public engine::Component {
  public:
    float turnsPerSecond = 0.8f;
    void Update() override {
        engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
        const float step =
            2.0f * std::numbers::pi_v<float> * turnsPerSecond * engine::Time::unscaledDeltaTime();
        // Subtracting gives the clockwise turn, and fmod keeps the angle within one full turn so
        // float precision does not fade over a long wait. At 0.8 turns per second a 1/60 s frame
        // turns 4.8 degrees.
        rect.SetLocalRotation(std::fmod(rect.localRotation() - step, 2.0f * std::numbers::pi_v<float>));
    }
};

// A ring of dots fading round the circle.
engine::GameObject* BuildSpinner(engine::GameObject* parent, glm::vec2 position, float diameter) {
    engine::GameObject* ring =
        Kit::MakeRect(parent, "ProcessIndicator", Kit::Anchor::Center, position, {diameter, diameter});
    constexpr int kDots = 10;
    const float dot = diameter * 0.18f;
    // Half a dot is taken off so the outer edges of the dots touch the given diameter: for 220 the
    // dots are 39.6 wide, their centres lie at 90.2, and 90.2 + 19.8 = 110.
    const float radius = (diameter - dot) / 2.0f;
    for (int i = 0; i < kDots; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDots;
        engine::GameObject* d =
            Kit::MakeRect(ring, "Dot", Kit::Anchor::Center,
                          {radius * std::cos(angle), radius * std::sin(angle)}, {dot, dot});
        // Brightest at the front of the clockwise turn.
        const float alpha = 0.15f + 0.85f * static_cast<float>(i) / (kDots - 1);
        // Alpha divides by kDots - 1 so it climbs from 0.15 to exactly 1 at the last dot, while
        // the angle divides by kDots so the last dot stops 36 degrees short of the first instead
        // of covering it.
        Kit::AddRounded(*d, Kit::Hex(0x2F80ED, alpha), dot / 2.0f)->SetRaycastTarget(false);
    }
    ring->AddComponent<Spinner>();
    return ring;
}

}  // namespace

ProcessingPopup* BuildProcessingPopup(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "ProcessingPopup");
    root->SetActive(false);
    Kit::MakeVeil(root);
    engine::UIImage* card = Kit::MakePanel(root, "Card", Kit::Anchor::Center, {0.0f, 0.0f}, {760.0f, 560.0f});
    engine::GameObject* indicator = BuildSpinner(&card->gameObject(), {0.0f, 90.0f}, 220.0f);
    engine::Text* message = Kit::MakeText(&card->gameObject(), "Message", "Loading ad", Kit::TextStyle::Label,
                                          Kit::Anchor::Bottom, {0.0f, 80.0f}, {660.0f, 120.0f});

    auto* popup = root->AddComponent<ProcessingPopup>();
    popup->m_message = message;
    popup->m_processIndicator = indicator;
    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    // The root is still inactive here, so the target is in place before the popup can first be
    // enabled.
    pop->target = &card->rectTransform();
    return popup;
}

InformationPopup* BuildInformationPopup(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "InformationPopup");
    root->SetActive(false);
    Kit::MakeVeil(root);
    engine::UIImage* card =
        Kit::MakePanel(root, "Card", Kit::Anchor::Center, {0.0f, 0.0f}, {1040.0f, 720.0f});
    engine::GameObject* cardObject = &card->gameObject();
    const float pad = Kit::Layout::PanelPadding;
    // The title is centred, so its width gives up the padding plus 120, the size of the close
    // button, on both sides, though the button sits only on the right.
    engine::Text* title = Kit::MakeText(cardObject, "Title", "", Kit::TextStyle::Title, Kit::Anchor::Top,
                                        {0.0f, -pad - 70.0f}, {1040.0f - 2.0f * (pad + 120.0f), 140.0f});
    title->SetUpperCase(true);
    engine::Text* message =
        Kit::MakeText(cardObject, "Message", "", Kit::TextStyle::Body, Kit::Anchor::Center, {0.0f, -50.0f},
                      {1040.0f - 2.0f * pad, 420.0f});
    message->SetBestFit(true, Kit::Size::Small);
    PushButton* close = Kit::MakeIconButton(cardObject, "InformationCloseButton", "\xE2\x9C\x95",
                                            Kit::Anchor::TopRight, {-pad - 50.0f, -pad - 50.0f}, 120.0f,
                                            Kit::Palette::OpponentRed, Kit::Palette::White);

    auto* popup = root->AddComponent<InformationPopup>();
    popup->m_title = title;
    popup->m_message = message;
    popup->m_closeButton = close;
    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    pop->target = &card->rectTransform();
    return popup;
}

}  // namespace Vantor::UI
