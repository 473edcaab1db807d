#pragma once
// An on/off control: a click flips isOn; the check graphic's object is shown
// exactly while it is on. onValueChanged reports every change of isOn.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetCheck(GameObject* check);

    void OnPointerClick(const PointerEventData& event) override;
    void OnEnable() override;

  private:
    void Set(bool on, bool notify);
    void ShowCheck();

    bool m_isOn = false;
    Ref<GameObject> m_check;
};

}  // namespace engine
