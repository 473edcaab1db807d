/*
 * Maps a value within a range to the anchors of a fill and a handle, and a pointer position back
 * to a value. Set clamps and rounds, and moves the visuals and notifies only when the result
 * differs from the current value. As anchors are fractions of the parent, both parts follow a
 * resized track without another update.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
    m_min = minValue;
    m_max = maxValue;
    Set(m_value, true);
    // Set returns early if the value still fits, yet its position may have moved: 5 is at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (m_max == m_min) return 0.0f;
    // Also works for a range given backwards: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handle = rect;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    // std::clamp requires lo <= hi, and m_min may be the larger end.
    const float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    value = std::clamp(value, lo, hi);
    if (m_wholeNumbers) value = std::round(value);
    if (value == m_value) return;
    m_value = value;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = m_fill.Get()) {
        glm::vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
        // Only the slider's axis is written; the other keeps its anchors. Reversed with n = 0.3,
        // the fill spans 0.7 to 1.
        amin[axis] = reversed() ? 1.0f - n : 0.0f;
        amax[axis] = reversed() ? 1.0f : n;
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = m_handle.Get()) {
        glm::vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[axis] = amax[axis] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    // The track is the parent of the handle, or else of the fill, because their anchors are
    // fractions of that rectangle.
    const RectTransform* track = nullptr;
    if (RectTransform* h = m_handle.Get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = m_fill.Get()) track = f->parentRect();
    if (!track) track = &RectTransform::Of(gameObject());
    const Canvas* canvas = track->canvas();
    const glm::vec2 canvasPoint =
        canvas ? canvas->ScreenToCanvas(screenPoint)
               : Canvas::MappingFor(Canvas::kReferenceResolution).ToCanvas(screenPoint);
    const RectLayout layout = track->layout();
    const glm::vec2 local = layout.ToLocal(canvasPoint);
    const int axis = horizontal() ? 0 : 1;
    if (layout.size[axis] <= 0.0f) return;
    // On a track 200 long with pivot 0.5, local 50 gives (50 + 100) / 200 = 0.75, or 0.25 when
    // reversed. Points past the ends stick to them.
    float n = std::clamp((local[axis] - layout.localMin()[axis]) / layout.size[axis], 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // The press already moves the value, so a tap on the track works without a drag.
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
