#pragma once
// A pressable control: onClick fires when a press is released over the same
// button while it is interactable and enabled. onPointerDown / onPointerUp
// report every press and release (a release is reported even when the
// pointer left the button). Main thread only.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
