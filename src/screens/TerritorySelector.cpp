/*
 * Turns a button click into a static event carrying this button's index, and shows a selected look
 * on request. A click doesn't change the look by itself; a caller has to use SetSelected. Both
 * SetSelected and OnDisable end in ApplyLook, which reads m_selected.
 */
#include "screens/TerritorySelector.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "ui/PushButton.h"

namespace {

constexpr float kLookDuration = 0.15f;
constexpr float kSelectedScale = 1.06f;

}  // namespace

void TerritorySelector::Awake() {
    if (Vantor::UI::PushButton* button = m_pushButton.Get())
        m_click = button->onClick.Subscribe([this] { OnClickBtn(); });
}

void TerritorySelector::OnClickBtn() {
    onClickTerritoryAction.Invoke(index);
}

void TerritorySelector::SetSelected(bool selected) {
    m_selected = selected;
    ApplyLook(gameObject().activeInHierarchy());
}

void TerritorySelector::ApplyLook(bool animate) {
    // Running tweens stop first, or an earlier change would keep writing over the new one. Alpha
    // and scale are set outright when not animating. Missing parts are skipped.
    m_frameTween.Kill();
    m_liftTween.Kill();
    const float alpha = m_selected ? 1.0f : 0.0f;
    const float scale = m_selected ? kSelectedScale : 1.0f;
    engine::UIImage* frame = m_selectedFrame.Get();
    engine::RectTransform* content = m_content.Get();
    if (!animate) {
        if (frame) frame->SetAlpha(alpha);
        if (content) content->SetLocalScale(glm::vec2(scale));
        return;
    }
    if (frame) m_frameTween = engine::UiTweens::Fade(*frame, alpha, kLookDuration);
    if (content)
        m_liftTween = engine::UiTweens::Scale(*content, scale, kLookDuration).SetEase(engine::Ease::OutBack);
}

void TerritorySelector::OnDisable() {
    // A look cut short by closing the popup is put in its end state.
    ApplyLook(false);
}
