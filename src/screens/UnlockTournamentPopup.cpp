/*
 * Runs the tournament announcement from opening to close. Enabling it lowers the click blocker and
 * pops the card in; Init then picks the content and starts the particles. A press on OK goes
 * through LaunchClosePopUp, which raises the blocker and plays a sequence whose last step calls
 * OnCloseAE. The blocker's active state is what records that closing has begun, and CanClick reads
 * it.
 */
#include "screens/UnlockTournamentPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

void UnlockTournamentPopup::Awake() {
    AClosablePopup::Awake();
    if (Vantor::UI::PushButton* ok = m_okBtn.Get())
        m_okClick = ok->onClick.Subscribe([this] { OnClickOkBtn(); });
}

void UnlockTournamentPopup::OnDestroy() {
    m_okClick.Reset();
    AClosablePopup::OnDestroy();
}

bool UnlockTournamentPopup::CanClick() const {
    // A popup built without a blocker counts as clickable.
    const engine::GameObject* blocker = m_blockClickGO.Get();
    return blocker == nullptr || !blocker->activeSelf();
}

void UnlockTournamentPopup::SetBlocker(bool shown) {
    if (engine::GameObject* blocker = m_blockClickGO.Get()) blocker->SetActive(shown);
}

void UnlockTournamentPopup::Init(bool isInternational) {
    m_isInternational = isInternational;
    // For a national popup (false), i == 0 gives false == false, so content 0 shows, and i == 1
    // gives true == false, so content 1 hides.
    for (std::size_t i = 0; i < m_contentGOs.size(); ++i)
        if (engine::GameObject* content = m_contentGOs[i].Get())
            content->SetActive((i == 1) == isInternational);
    if (engine::ParticleSystem* particles = m_openPS.Get()) particles->Restart();
}

void UnlockTournamentPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // The last close left the blocker raised; kept up, it would make CanClick refuse OK on this
    // opening.
    SetBlocker(false);
    m_opening.Kill();
    if (engine::RectTransform* card = m_card.Get()) m_opening = Vantor::UI::Kit::PopIn(*card);
}

void UnlockTournamentPopup::OnDisable() {
    m_closing.Kill();
    m_closing = {};
    m_opening.Kill();
    if (engine::RectTransform* card = m_card.Get()) card->SetLocalScale(glm::vec2(1.0f));
    if (engine::ParticleSystem* particles = m_openPS.Get()) particles->Stop();
    AClosablePopup::OnDisable();
}

void UnlockTournamentPopup::OnClickOkBtn() {
    LaunchClosePopUp();
}

void UnlockTournamentPopup::LaunchClosePopUp() {
    if (!CanClick() || !gameObject().activeInHierarchy()) return;
    SetBlocker(true);
    // The closing animation: a small lift, then the card shrinks away; its end is the animation event.
    m_opening.Kill();
    m_closing.Kill();
    m_closing = engine::Tweens::NewSequence(this);
    if (engine::RectTransform* card = m_card.Get()) {
        // The opening may have been killed halfway, so the animation starts from full size.
        card->SetLocalScale(glm::vec2(1.0f));
        // 0.09 s up to 106 %, then 0.21 s down to nothing: together kCloseDuration.
        m_closing.Append(
            engine::UiTweens::Scale(*card, 1.06f, kCloseDuration * 0.3f).SetEase(engine::Ease::OutQuad));
        m_closing.Append(
            engine::UiTweens::Scale(*card, 0.0f, kCloseDuration * 0.7f).SetEase(engine::Ease::InBack));
    } else {
        // Without a card the wait is the same, so OnCloseAE still comes 0.3 s later.
        m_closing.AppendInterval(kCloseDuration);
    }
    m_closing.AppendCallback([this] { OnCloseAE(); });
}

void UnlockTournamentPopup::OnCloseAE() {
    if (onClosePopupAction) {
        onClosePopupAction();
        return;
    }
    engine::Log::Warning(
        "UnlockTournamentPopup - nobody listens to onClosePopupAction; the popup closes itself");
    Close();
}

}  // namespace Vantor::Scene::MainScene::UI
