/*
 * Drives the scale from a single coroutine, with the active flag deciding whether it follows the
 * curve or eases back. StopLoop only clears the flag, and the coroutine ends itself after the
 * ease. StartLoop replaces a running coroutine, so two never write the scale at once.
 */
#include "util/AutoScaleLoop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::Utils {

glm::vec3 AutoScaleLoop::scale() const {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        return {rect->localScale(), transform().localScale().z};
    return transform().localScale();
}

void AutoScaleLoop::SetScale(const glm::vec3& scale) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->SetLocalScale({scale.x, scale.y});
    else
        transform().SetLocalScale(scale);
}

void AutoScaleLoop::OnEnable() {
    SetScale(scales[0]);
    if (loopOnEnable || active) StartLoop();
}

void AutoScaleLoop::StartLoop() {
    active = true;
    StopCoroutine(m_loop);
    m_loop = StartCoroutine(Loop());
}

void AutoScaleLoop::StopLoop() {
    active = false;
}

engine::Coroutine AutoScaleLoop::Loop() {
    for (;;) {
        while (active) {
            // The phase comes from the game clock, not from the start of the loop, so a restart
            // does not begin the curve anew.
            const float t = RepeatingMix(curve, engine::Time::time() * speed);
            SetScale(scales[0] + (scales[1] - scales[0]) * t);
            co_await engine::NextFrame();
        }
        // Ease back to rest; a loop switched on again meanwhile takes over.
        for (float elapsed = 0.0f; elapsed < kStopDuration && !active; elapsed += engine::Time::deltaTime()) {
            // At 60 frames per second this closes 8 / 60, about 13%, of the gap; the clamp stops a
            // frame longer than 1/8 s from overshooting rest.
            const float step = std::clamp(kStopRate * engine::Time::deltaTime(), 0.0f, 1.0f);
            SetScale(scale() + (scales[0] - scale()) * step);
            co_await engine::NextFrame();
        }
        if (!active) break;
    }
    SetScale(scales[0]);
    // Clearing the handle is what makes isRunning() report false.
    m_loop = {};
}

}  // namespace Vantor::Utils
