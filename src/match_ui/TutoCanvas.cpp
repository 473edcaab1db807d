/*
 * Drives one canvas group's alpha through a single tween handle, so a hide that comes during the
 * fade-in replaces it and goes on from the alpha reached.
 */
#include "match_ui/TutoCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vantor::Scene::MainScene::UI {

void TutoCanvas::Awake() {
    // A group assigned beforehand is kept.
    if (m_canvasGroup) return;
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    m_canvasGroup = group ? group : gameObject().AddComponent<engine::CanvasGroup>();
}

void TutoCanvas::Start() {
    engine::CanvasGroup* group = m_canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(0.0f);
    m_fade.Kill();
    m_fade = engine::UiTweens::Fade(*group, 1.0f, kFadeDuration);
}

void TutoCanvas::StartHide() {
    engine::CanvasGroup* group = m_canvasGroup.Get();
    m_fade.Kill();
    // With nothing to fade, the object goes off at once.
    if (!group) {
        gameObject().SetActive(false);
        return;
    }
    m_fade = engine::UiTweens::Fade(*group, 0.0f, kFadeDuration).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

}  // namespace Vantor::Scene::MainScene::UI
