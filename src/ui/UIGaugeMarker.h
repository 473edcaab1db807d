#pragma once
// A point on a gauge (UIGauge.h) that sits at a value: its anchored position
// along the gauge axis is the gauge length × the value's ratio (clamped to
// the strip), counted from the start of the strip. The value is stored in
// the marker, or read every frame from a getter when the marker is tracked.
// Main thread only.
#include "ui/UIGauge.h"

namespace Vantor::UI {

class UIGaugeMarker : public UIGaugeObject {
  public:
    // The tracked value, or the stored one.
    float distance() const;
    // Stores the value; refused with a warning on a tracked marker.
    void SetDistance(float value);

    // Registers, then pins both anchors to the start of the strip along the
    // axis (the other component keeps the current upper anchor's).
    void Init() override;
    void Update() override;

    float m_distance = 0.0f;  // editor field: the stored value
};

}  // namespace Vantor::UI
