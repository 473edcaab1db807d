/*
 * Swings a rectangle's x around its start position with one coroutine, which shares t and
 * m_shaking with Shake.
 */
#include "util/ShakeRectTfm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::Utils {

void ShakeRectTfm::Awake() {
    if (!rect) rect = &engine::RectTransform::Of(gameObject());
    m_startPosition = rect->anchoredPosition();
}

void ShakeRectTfm::OnEnable() {
    if (engine::RectTransform* r = rect.Get()) r->SetAnchoredPosition(m_startPosition);
}

void ShakeRectTfm::Shake() {
    if (m_shaking) {
        // The running coroutine reads t after each frame, so resetting it is enough to restart the
        // curve.
        t = 0.0f;
        return;
    }
    t = 0.0f;
    m_shaking = true;
    // A coroutine that did not start cannot clear the flag, and later shakes would only reset t.
    if (!StartCoroutine(ShakeRoutine())) m_shaking = false;
}

engine::Coroutine ShakeRectTfm::ShakeRoutine() {
    while (t < 1.0f) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime() * speed;
        engine::RectTransform* r = rect.Get();
        if (!r) break;
        r->SetAnchoredPosition(
            {m_startPosition.x + shakeXCurve.Evaluate(t) * force, r->anchoredPosition().y});
    }
    t = 0.0f;
    m_shaking = false;
}

}  // namespace Vantor::Utils
