/*
 * Turns a marker's value into a position each frame: Init pins the anchors to one point at the
 * strip's start, and Update then offsets the marker from that point using the gauge's range,
 * direction and measured size.
 */
#include "ui/UIGaugeMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::UI {

float UIGaugeMarker::distance() const {
    return isTracked() ? m_getter() : m_distance;
}

void UIGaugeMarker::SetDistance(float value) {
    if (isTracked()) {
        engine::Log::Warning("UIGaugeMarker - Trying to change 'distance' field of '" + gameObject().name() +
                             "' but this filed is marked as tracked");
        return;
    }
    m_distance = value;
}

void UIGaugeMarker::Init() {
    UIGaugeObject::Init();
    UIGauge* gauge = m_compass.Get();
    engine::RectTransform* rect = m_rect.Get();
    if (!gauge || !rect) return;
    int index = 0;
    if (!gauge->AxisIndex(index)) return;
    glm::vec2 anchor = rect->anchorMax();
    anchor[index] = 0.0f;
    rect->SetAnchors(anchor, anchor);
}

void UIGaugeMarker::Update() {
    UIGauge* gauge = m_compass.Get();
    engine::RectTransform* rect = m_rect.Get();
    if (!gauge || !rect) return;
    int index = 0;
    if (!gauge->AxisIndex(index)) return;
    m_ratio = gauge->Directed((distance() - gauge->min) / gauge->max);
    glm::vec2 position = rect->anchoredPosition();
    // Only the placement is clamped. With min 0, max 100 and a size of 400, a value of 150 stores
    // the ratio 1.5 but lands at 400.
    position[index] = gauge->size() * std::clamp(m_ratio, 0.0f, 1.0f);
    rect->SetAnchoredPosition(position);
}

}  // namespace Vantor::UI
