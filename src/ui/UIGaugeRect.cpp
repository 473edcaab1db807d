#include "ui/UIGaugeRect.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Vantor::UI {

void UIGaugeRect::Init() {
    UIGaugeObject::Init();
    UIGauge* gauge = m_compass.Get();
    engine::RectTransform* rect = m_rect.Get();
    if (!gauge || !rect) return;
    m_min = gauge->min;
    m_max = gauge->max;
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
}

void UIGaugeRect::Update() {
    UIGauge* gauge = m_compass.Get();
    engine::RectTransform* rect = m_rect.Get();
    if (!gauge || !rect) return;
    int index = 0;
    if (!gauge->AxisIndex(index)) return;
    m_minRatio = gauge->Directed((m_min - gauge->min) / gauge->max);
    m_ratio = gauge->Directed(m_max / gauge->max);
    glm::vec2 lower = rect->anchorMin();
    glm::vec2 upper = rect->anchorMax();
    // An inverted gauge puts the lower end above the upper one; the anchors
    // are ordered so the band keeps a positive size.
    const float a = std::clamp(m_minRatio, 0.0f, 1.0f);
    const float b = std::clamp(m_ratio, 0.0f, 1.0f);
    lower[index] = std::min(a, b);
    upper[index] = std::max(a, b);
    rect->SetAnchors(lower, upper);
}

}  // namespace Vantor::UI
