/*
 * Passes presses and releases to Selectable before raising the button's events, and lets a click
 * through only while active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& event) {
    Selectable::OnPointerUp(event);
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
