#pragma once
// A number text that counts to a new amount.
//
// UpdateValue(from, to) records the amount to count from and the target;
// UpdateValue() (or TriggerUpdate(duration)) runs the count: the text climbs
// or falls at a constant rate, one step per frame at the end of the frame, so
// the count takes about animDuration whatever the difference, and ends
// exactly on the target. A count started while another runs goes on from the
// number on screen. Becoming active counts to a target the text does not show
// yet (or writes it at once without m_animateOnEnable). Amounts are written
// in the application's number culture with group separators ("1,100").
// Amounts are 64-bit so whole balances fit; a decrease counts down.
// Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Vantor::UI {

class UICurrencyUpdater : public engine::Component {
  public:
    float animDuration = 1.0f;
    // Raised when a count ends (or is dropped because the text is inactive).
    engine::Event<> onAnimationEndEvent;
    std::int64_t lastDisplayedValue = 0;
    std::int64_t toDisplayValue = 0;
    std::int64_t currentDisplayedValue = 0;
    bool m_animateOnEnable = true;

    // Records the start and the target; without `animate` the target counts as
    // already shown (the text is left for the next activation).
    void UpdateValue(std::int64_t from, std::int64_t to, bool animate = true);
    // Counts to the target over `duration` seconds.
    void TriggerUpdate(float duration);
    // Counts from the recorded start (or, during a count, from the number on
    // screen) to the target.
    void UpdateValue();
    // Writes an amount at once and records it as shown.
    void SetAmount(std::int64_t amount);

    std::int64_t currentDisplayed() const { return m_currentDisplayed; }
    bool isCounting() const { return m_counting; }
    engine::Text* field() const { return m_field.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { m_counting = false; }

  private:
    engine::Coroutine Count(std::int64_t diffValue, float duration);

    engine::Ref<engine::Text> m_field;
    std::int64_t m_currentDisplayed = 0;
    engine::CoroutineHandle m_currentCoroutine;
    bool m_counting = false;  // the handle alone cannot tell: a count may end as it starts
};

}  // namespace Vantor::UI
