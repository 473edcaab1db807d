/*
 * Moves a UI rectangle between listed positions, either at once or through a coroutine that eases
 * towards the current index. SetPos stores the index before anything moves; Glide reads it again
 * each frame, and Snap applies it directly where no glide runs. m_gliding keeps a second coroutine
 * from starting.
 */
#include "util/RectTransformPositionsLerp.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::Utils {

void RectTransformPositionsLerp::Awake() {
    if (!m_rect) m_rect = &engine::RectTransform::Of(gameObject());
}

bool RectTransformPositionsLerp::ValidIndex(int index) const {
    if (index >= 0 && index < static_cast<int>(m_poses.size())) return true;
    engine::Log::Error("RectTransformPositionsLerp - no position " + std::to_string(index) + " on '" +
                       gameObject().name() + "'");
    return false;
}

void RectTransformPositionsLerp::Snap() {
    if (engine::RectTransform* rect = m_rect.Get()) rect->SetAnchoredPosition(m_poses[m_currentIndex]);
}

void RectTransformPositionsLerp::SetPos(int index, bool instant) {
    if (!ValidIndex(index)) return;
    if (instant) {
        StopCoroutine(m_glide);
        // Cleared by hand, because a stopped glide does not reach its own last line.
        m_gliding = false;
        m_currentIndex = index;
        Snap();
        return;
    }
    if (index == m_currentIndex) return;
    m_currentIndex = index;
    if (m_gliding) return;  // the running glide reads the new target
    if (!gameObject().activeInHierarchy() || !enabled()) {
        Snap();
        return;
    }
    m_gliding = true;
    m_glide = StartCoroutine(Glide());
}

engine::Coroutine RectTransformPositionsLerp::Glide() {
    while (engine::RectTransform* rect = m_rect.Get()) {
        const glm::vec2 target = m_poses[m_currentIndex];
        glm::vec2 position = rect->anchoredPosition();
        // With m_damp 3 and a 0.02 s frame the factor is 0.06, so 100 units left become 94. The
        // clamp keeps a long frame from overshooting.
        position += (target - position) * std::clamp(m_damp * engine::Time::deltaTime(), 0.0f, 1.0f);
        // Copying the target exactly is what lets the equality test below end the loop.
        if (glm::distance(position, target) <= m_minOffsetToValidate) position = target;
        rect->SetAnchoredPosition(position);
        if (position == target) break;
        co_await engine::NextFrame();
    }
    m_gliding = false;
}

void RectTransformPositionsLerp::OnDisable() {
    if (!m_gliding) return;
    m_gliding = false;  // the sequence stops with the component
    Snap();
}

}  // namespace Vantor::Utils
