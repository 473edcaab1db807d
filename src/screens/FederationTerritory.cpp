/*
 * Moves a map marker between its looks with three tweens: one for the ring's alpha, and a steady
 * scale and a punch that both write the body's scale. Because those two share one value, a method
 * that starts either kills both first. The selected flag sets the size a punch returns to, 1.2 or
 * 1, and whether the ring stays lit after a flash.
 */
#include "screens/FederationTerritory.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace {

constexpr float kSelectedScale = 1.2f;
constexpr float kSelectDuration = 0.2f;
constexpr float kSetPunch = 0.25f;
constexpr float kSetDuration = 0.35f;
constexpr float kTickPunch = 0.3f;
constexpr float kTickDuration = 0.25f;

}  // namespace

// Without a rectangle the result is (0, 0), which a caller cannot tell from a marker placed there.
glm::vec2 FederationTerritory::AnchoredPos() const {
    const engine::RectTransform* rect = m_rect.Get();
    return rect ? rect->anchoredPosition() : glm::vec2(0.0f);
}

// The running fade is killed first, or it would go on overwriting the new alpha. With no duration,
// or on an inactive object, the alpha is set at once.
void FederationTerritory::ShowRing(float alpha, float duration) {
    engine::UIImage* ring = m_selectionRing.Get();
    if (ring == nullptr) return;
    m_ringTween.Kill();
    if (duration <= 0.0f || !gameObject().activeInHierarchy()) {
        ring->SetAlpha(alpha);
        return;
    }
    m_ringTween = engine::UiTweens::Fade(*ring, alpha, duration);
}

void FederationTerritory::SelectTerritory(bool isSelected) {
    m_selected = isSelected;
    const bool animate = gameObject().activeInHierarchy();
    ShowRing(isSelected ? 1.0f : 0.0f, animate ? kSelectDuration : 0.0f);
    engine::RectTransform* content = m_content.Get();
    if (content == nullptr) return;
    m_scaleTween.Kill();
    m_punchTween.Kill();
    const float scale = isSelected ? kSelectedScale : 1.0f;
    if (animate) {
        m_scaleTween =
            engine::UiTweens::Scale(*content, scale, kSelectDuration).SetEase(engine::Ease::OutBack);
    } else {
        content->SetLocalScale(glm::vec2(scale));
    }
}

void FederationTerritory::SetStatus(bool alreadyDone) {
    m_done = alreadyDone;
    if (engine::GameObject* flag = m_flagGO.Get()) flag->SetActive(!alreadyDone);
    if (engine::GameObject* tick = m_tickGO.Get()) tick->SetActive(alreadyDone);
    engine::RectTransform* content = m_content.Get();
    if (content == nullptr || !gameObject().activeInHierarchy()) return;
    // The pop starts from the marker's resting size, so it settles back on it.
    m_punchTween.Kill();
    m_scaleTween.Kill();
    content->SetLocalScale(glm::vec2(m_selected ? kSelectedScale : 1.0f));
    m_punchTween = engine::UiTweens::PunchScale(*content, glm::vec2(kSetPunch), kSetDuration, 4, 0.5f);
}

void FederationTerritory::TickFromRandom() {
    if (!gameObject().activeInHierarchy()) return;
    if (engine::UIImage* ring = m_selectionRing.Get()) {
        m_ringTween.Kill();
        ring->SetAlpha(1.0f);
        // A selected marker keeps its ring lit after the flash; otherwise it fades from 1 to 0 in
        // 0.25 s.
        if (!m_selected)
            m_ringTween = engine::UiTweens::Fade(*ring, 0.0f, kTickDuration).SetEase(engine::Ease::InQuad);
    }
    engine::RectTransform* content = m_content.Get();
    if (content == nullptr) return;
    m_punchTween.Kill();
    m_scaleTween.Kill();
    // A killed tween can leave the body part-way, say at 1.1, so the resting size is restored
    // before the punch.
    content->SetLocalScale(glm::vec2(m_selected ? kSelectedScale : 1.0f));
    m_punchTween = engine::UiTweens::PunchScale(*content, glm::vec2(kTickPunch), kTickDuration, 2, 0.4f);
}

// m_done is left alone, so the flag or tick outlasts the deselection.
void FederationTerritory::OnDisable() {
    m_scaleTween.Kill();
    m_punchTween.Kill();
    m_ringTween.Kill();
    SelectTerritory(false);
}
