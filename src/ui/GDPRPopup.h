#pragma once
// The privacy consent screen: a full-screen overlay over every other screen
// (not a UI manager popup, so no gift or result popup can replace it) with
// an accept button, a decline button and a privacy-policy link.
//
// Accept or decline raises onGDPRAnswered once with true or false, empties
// it (a one-shot list: subscribe just before Show) and hides the overlay.
// The policy link opens m_privacyPolicyLink through engine::OpenLink (https
// only; nothing opens in headless or offscreen runs) and leaves the screen up.
// The overlay answers nothing while hidden. Who shows it and stores the
// answer is the main scene's manager (screens/MainSceneManager.cpp).
//
// Editor fields are set by the builder (screens/PublisherScreens.h) before
// the overlay is first shown. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Vantor::UI {

class PushButton;

class GDPRPopup : public engine::Component {
  public:
    static constexpr const char* kAcceptButtonName = "ConsentAcceptButton";
    static constexpr const char* kDeclineButtonName = "ConsentDeclineButton";
    static constexpr const char* kPrivacyPolicyButtonName = "PrivacyPolicyButton";

    // ---- editor fields ----
    engine::Ref<PushButton> m_acceptBtn;
    engine::Ref<PushButton> m_declineBtn;
    engine::Ref<PushButton> m_privacyPolicyBtn;
    std::string m_privacyPolicyLink;

    // One-shot: true for accept, false for decline.
    engine::Event<bool> onGDPRAnswered;

    // Shows the overlay over everything drawn before it.
    void Show();
    // Shows it and adds `onAnswered` to onGDPRAnswered for this showing (the
    // popup keeps the subscription, so the caller needs no token).
    void Show(std::function<void(bool accepted)> onAnswered);
    bool isShown() const;

    void OnClickAccept() { Answer(true); }
    void OnClickDecline() { Answer(false); }
    void OnClickPrivacyPolicy();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Answer(bool accepted);

    engine::Subscription m_clicks[3];
    engine::Subscription m_answer;
};

}  // namespace Vantor::UI
