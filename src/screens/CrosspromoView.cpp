/*
 * Shows a promotion card on request and passes control back to the menu when the player leaves it.
 * A request runs Play, and either button ends in Finish, which hides the card and calls the main
 * panel. The card's own active flag is the only record of whether it is showing.
 */
#include "screens/CrosspromoView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "screens/MainPanel.h"
#include "services/KVCrosspromo.h"
#include "services/KVMediation.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {

void CrosspromoView::Awake() {
    m_playRequested = Kelvo::KVCrosspromo::Callbacks::OnPlayRequested.Subscribe([this] { Play(); });
    if (auto* button = m_playBtn.Get()) m_clicks[0] = button->onClick.Subscribe([this] { OnClickPlay(); });
    if (auto* button = m_closeBtn.Get()) m_clicks[1] = button->onClick.Subscribe([this] { OnClickClose(); });
}

void CrosspromoView::OnDestroy() {
    // The callbacks capture `this`, so they must be dropped before the component goes away.
    m_playRequested.Reset();
    for (auto& click : m_clicks) click.Reset();
}

bool CrosspromoView::isShown() const {
    const engine::GameObject* card = m_card.Get();
    return card && card->activeSelf();
}

void CrosspromoView::Play() {
    engine::GameObject* card = m_card.Get();
    if (!card) {
        engine::Log::Error("CrosspromoView - no card to show");
        return;
    }
    if (card->activeSelf()) return;
    card->SetActive(true);
    // The card on screen is the cross-promotion's paid impression; a request
    // ignored while it already shows is not one.
    Kelvo::KVMediation::ReportCrosspromoImpression();
}

void CrosspromoView::OnClickPlay() {
    if (!isShown()) return;
    // A missing link still reaches Finish, so the menu gets its callback either way.
    if (m_storeLink.empty())
        engine::Log::Warning("CrosspromoView - no store link is configured");
    else
        engine::OpenLink(m_storeLink);
    Finish();
}

void CrosspromoView::OnClickClose() {
    if (!isShown()) return;
    Finish();
}

void CrosspromoView::Finish() {
    // Hidden first: a second press then fails isShown and cannot finish twice, and a request made
    // during the callback can show the card again.
    if (engine::GameObject* card = m_card.Get()) card->SetActive(false);
    if (MainPanel* panel = m_mainPanel.Get()) panel->PlayVideoCallback();
}

}  // namespace Vantor::Scene::MainScene::UI
