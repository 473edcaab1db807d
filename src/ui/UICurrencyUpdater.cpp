/*
 * Rolls the number in a Text to a target amount with a coroutine. The three-argument UpdateValue
 * only stores values; the one without arguments picks the start and launches Count, which writes
 * each step through SetAmount. SetAmount keeps m_currentDisplayed and currentDisplayedValue equal,
 * and the next call compares the latter with the target to see whether a count is needed.
 */
#include "ui/UICurrencyUpdater.h"

#include "core/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/ui/Text.h"
#include "util/NumberHelpers.h"

namespace Vantor::UI {

void UICurrencyUpdater::Awake() {
    m_field = gameObject().GetComponent<engine::Text>();
}

void UICurrencyUpdater::OnEnable() {
    if (toDisplayValue != currentDisplayedValue && m_animateOnEnable)
        UpdateValue();
    else
        SetAmount(toDisplayValue);
}

void UICurrencyUpdater::UpdateValue(std::int64_t from, std::int64_t to, bool animate) {
    lastDisplayedValue = from;
    toDisplayValue = to;
    if (!animate) currentDisplayedValue = to;
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
    animDuration = duration;
    UpdateValue();
}

void UICurrencyUpdater::UpdateValue() {
    if (!isActiveAndEnabled() || toDisplayValue == currentDisplayedValue) return;
    std::int64_t start = 0;
    if (m_counting) {
        // The stopped count never reaches its last lines, so onAnimationEndEvent is raised by the
        // new count only.
        StopCoroutine(m_currentCoroutine);
        m_counting = false;
        start = m_currentDisplayed;
    } else {
        start = lastDisplayedValue;
        m_currentDisplayed = start;
    }
    if (start == toDisplayValue) {
        SetAmount(toDisplayValue);
        return;
    }
    // Set before the coroutine starts: a count that finishes at once clears the flag itself, and
    // setting it afterwards would leave it stuck at true.
    m_counting = true;
    m_currentCoroutine = StartCoroutine(Count(toDisplayValue - start, animDuration));
}

void UICurrencyUpdater::SetAmount(std::int64_t amount) {
    if (engine::Text* text = m_field.Get())
        text->SetText(Helpers::CurrentNumberCulture().FormatN0(static_cast<double>(amount)));
    m_currentDisplayed = amount;
    currentDisplayedValue = amount;
}

engine::Coroutine UICurrencyUpdater::Count(std::int64_t diffValue, float duration) {
    // Double precision: a float stops moving once the amount passes 2^24.
    double current = static_cast<double>(m_currentDisplayed);
    if (isActiveAndEnabled()) {
        // A zero duration ends at once.
        const double rate = duration > 0.0f ? static_cast<double>(diffValue) / duration : 0.0;
        // Short of the target in the counting direction.
        const auto counting = [&] {
            return diffValue >= 0 ? m_currentDisplayed < toDisplayValue : toDisplayValue < m_currentDisplayed;
        };
        while (rate != 0.0 && counting()) {
            co_await engine::EndOfFrame();
            // The fraction stays in current between frames. At 30 units per second and 0.01
            // seconds per frame each step adds 0.3, which would be lost if the sum restarted from
            // the whole number shown.
            current += rate * engine::Time::deltaTime();
            const auto n = static_cast<std::int64_t>(current);  // truncated towards zero
            if (n != m_currentDisplayed) {
                SetAmount(n);
                UISounds::PlayCoinTick();  // paced by UISounds: a fast roll ticks evenly
            }
        }
        // The last step can pass the target, say 1,108 on the way to 1,100; this corrects it in
        // the same resumption, with no wait in between.
        SetAmount(toDisplayValue);
    }
    m_counting = false;
    onAnimationEndEvent.Invoke();
}

}  // namespace Vantor::UI
