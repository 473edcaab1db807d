#pragma once
// A value between minValue and maxValue picked by pressing or dragging along
// the slider. The fill rectangle's anchors span from the start to the value,
// and the handle rectangle's anchors sit at the value, so both follow it
// inside their parents. The track is the handle's parent (else the fill's
// parent, else the slider itself). onValueChanged reports every change.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(m_min + (m_max - m_min) * n); }

    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEventData& event) override;
    bool usesDragThreshold() const override { return false; }
    void OnDrag(const PointerEventData& event) override;
    void OnEnable() override;

  private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screenPoint);
    bool horizontal() const {
        return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft;
    }
    bool reversed() const {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
};

}  // namespace engine
