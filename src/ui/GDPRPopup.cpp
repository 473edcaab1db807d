/*
 * Wires the consent overlay's three buttons to their handlers and turns accept or decline into one
 * answer. Awake subscribes to the buttons, Show raises the overlay above its siblings, and Answer
 * closes it and then notifies the listeners.
 */
#include "ui/GDPRPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "ui/PushButton.h"

namespace Vantor::UI {

void GDPRPopup::Awake() {
    const std::pair<engine::Ref<PushButton>*, void (GDPRPopup::*)()> handlers[] = {
        {&m_acceptBtn, &GDPRPopup::OnClickAccept},
        {&m_declineBtn, &GDPRPopup::OnClickDecline},
        {&m_privacyPolicyBtn, &GDPRPopup::OnClickPrivacyPolicy},
    };
    std::size_t slot = 0;
    for (const auto& [button, handler] : handlers) {
        if (auto* b = button->Get())
            m_clicks[slot] = b->onClick.Subscribe([this, h = handler] { (this->*h)(); });
        else
            engine::Log::Error("GDPRPopup - a button is missing; the screen cannot offer every choice");
        // Advances for a missing button too, so a button's slot in m_clicks depends on its place
        // in the table alone.
        ++slot;
    }
}

void GDPRPopup::OnDestroy() {
    for (auto& click : m_clicks) click.Reset();
    m_answer.Reset();
}

void GDPRPopup::Show() {
    gameObject().SetAsLastSibling();
    gameObject().SetActive(true);
}

void GDPRPopup::Show(std::function<void(bool accepted)> onAnswered) {
    // An empty function adds no listener, and the overlay is shown all the same.
    if (onAnswered) m_answer = onGDPRAnswered.Subscribe(std::move(onAnswered));
    Show();
}

bool GDPRPopup::isShown() const {
    return gameObject().activeInHierarchy();
}

void GDPRPopup::OnClickPrivacyPolicy() {
    if (!isShown()) return;
    if (m_privacyPolicyLink.empty()) {
        engine::Log::Warning("GDPRPopup - no privacy policy link is configured");
        return;
    }
    engine::OpenLink(m_privacyPolicyLink);
}

void GDPRPopup::Answer(bool accepted) {
    if (!isShown()) return;
    // Hidden before the listeners run, so a listener that shows the overlay again is not undone by
    // a later hide.
    gameObject().SetActive(false);
    onGDPRAnswered.InvokeOnce(accepted);
}

}  // namespace Vantor::UI
