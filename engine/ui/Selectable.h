#pragma once
// Base of the interactive controls (Button, Toggle, Slider, InputField).
//
// A control is interactable when its own flag is set and no CanvasGroup above
// it says otherwise. Its visual state (normal, pressed, disabled) drives a
// transition on a target graphic: a colour tint (the state colour goes into the
// graphic's tint, fading over fadeDuration of unscaled time) or a scale of a
// target rectangle. Controls with their own animation override
// DoStateTransition. Subclasses that override OnEnable, OnDisable, Update or
// the pointer handlers call the base version. Main thread only.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    enum class Transition { None, ColorTint, Scale };
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // The own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }
    State currentState() const;

    Transition transition() const { return m_transition; }
    void SetTransition(Transition t) { m_transition = t; }
    // The graphic tinted by ColorTint (the Graphic on this object unless set).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }
    // The rectangle scaled by Scale (this object's unless set).
    RectTransform* scaleTarget() const;
    void SetScaleTarget(RectTransform* rect) { m_scaleTarget = rect; }

    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // seconds, unscaled
    float pressedScale = 0.95f;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The controls that are enabled on active objects now, in the order they
    // were enabled (a control leaves the list when disabled, deactivated or
    // destroyed), on this thread: finding a control by name needs no walk of
    // the object tree.
    static const std::vector<Selectable*>& Enabled();

  protected:
    // Shows `state`; `instant` skips the fade.
    virtual void DoStateTransition(State state, bool instant);

  private:
    void Refresh(bool instant);

    bool m_interactable = true;
    bool m_pressed = false;
    Transition m_transition = Transition::ColorTint;
    Ref<Graphic> m_targetGraphic;
    Ref<RectTransform> m_scaleTarget;
    State m_shownState = State::Normal;
    bool m_hasShownState = false;
    // Tint fade in progress.
    glm::vec4 m_fadeFrom{1.0f}, m_fadeTo{1.0f};
    float m_fadeElapsed = 0.0f;
    bool m_fading = false;
};

}  // namespace engine
