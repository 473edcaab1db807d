/*
 * Keeps a control's look in step with its state. Pointer events, SetInteractable and the per-frame
 * Update go through Refresh, which calls DoStateTransition only when the state differs from the
 * one last shown. A fading tint change merely records its end points there, and Update then
 * advances it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    // Drops a press in progress, so that making the control interactable again shows it as normal
    // even if the pointer is still down.
    if (!value) m_pressed = false;
    if (isActiveAndEnabled()) Refresh(false);
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::InteractableAt(gameObject());
}

Selectable::State Selectable::currentState() const {
    // Disabled outranks pressed: a CanvasGroup can block the control in mid-press without clearing
    // m_pressed.
    if (!IsInteractable()) return State::Disabled;
    return m_pressed ? State::Pressed : State::Normal;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = m_targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

RectTransform* Selectable::scaleTarget() const {
    if (RectTransform* r = m_scaleTarget.Get()) return r;
    return gameObject().GetComponent<RectTransform>();
}

void Selectable::OnPointerDown(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    m_pressed = true;
    Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& /*event*/) {
    // Not guarded by IsInteractable, unlike the press: a control blocked while held must still let
    // go.
    m_pressed = false;
    Refresh(false);
}

namespace {

// Per thread, like the runtime that enables them.
std::vector<Selectable*>& EnabledControls() {
    thread_local std::vector<Selectable*> controls;
    return controls;
}

}  // namespace

const std::vector<Selectable*>& Selectable::Enabled() {
    return EnabledControls();
}

void Selectable::OnEnable() {
    EnabledControls().push_back(this);
    RectTransform::Of(gameObject());
    // Makes Refresh show the state even if it equals the stale m_shownState.
    m_hasShownState = false;
    Refresh(true);
}

void Selectable::OnDisable() {
    std::erase(EnabledControls(), this);
    m_pressed = false;
    m_fading = false;
    // Called directly, because Refresh could pick Disabled or skip the call; the target is left
    // with its normal look at once, as no Update will finish a fade.
    DoStateTransition(State::Normal, true);
    m_hasShownState = false;
}

void Selectable::Update() {
    // Group flags can change under us without a call: follow them.
    Refresh(false);
    if (!m_fading) return;
    Graphic* g = targetGraphic();
    m_fadeElapsed += Time::unscaledDeltaTime();
    // With fadeDuration 0.1 and 0.025 seconds elapsed t is 0.25. A duration set to 0 during a fade
    // ends it on this update.
    const float t = fadeDuration > 0.0f ? std::min(1.0f, m_fadeElapsed / fadeDuration) : 1.0f;
    if (g) g->SetTint(m_fadeFrom + (m_fadeTo - m_fadeFrom) * t);
    if (t >= 1.0f) m_fading = false;
}

void Selectable::Refresh(bool instant) {
    const State state = currentState();
    if (m_hasShownState && state == m_shownState) return;
    m_hasShownState = true;
    m_shownState = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(State state, bool instant) {
    switch (m_transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Graphic* g = targetGraphic();
            if (!g) break;
            const glm::vec4 target = state == State::Pressed    ? pressedColor
                                     : state == State::Disabled ? disabledColor
                                                                : normalColor;
            if (instant || fadeDuration <= 0.0f) {
                g->SetTint(target);
                m_fading = false;
            } else {
                // Starts from the tint on screen, so a release halfway through the press fade
                // turns back without a jump.
                m_fadeFrom = g->tint();
                m_fadeTo = target;
                m_fadeElapsed = 0.0f;
                m_fading = true;
            }
            break;
        }
        case Transition::Scale:
            if (RectTransform* r = scaleTarget())
                r->SetLocalScale(glm::vec2(state == State::Pressed ? pressedScale : 1.0f));
            break;
    }
}

}  // namespace engine
