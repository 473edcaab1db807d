#pragma once
// A band on a gauge (UIGauge.h) from one value to another: along the gauge
// axis its anchors span the two values' ratios (clamped to the strip). The
// lower end is offset by the gauge's min like a marker; the upper end is
// divided by the gauge's max only (a band up to 60 on a 10..100 gauge ends
// at 0.6). Give the band's rectangle no size along the axis so it spans
// exactly its anchors. Main thread only.
#include "ui/UIGauge.h"

namespace Vantor::UI {

class UIGaugeRect : public UIGaugeObject {
  public:
    float min() const { return m_min; }
    void SetMin(float value) { m_min = value; }
    float max() const { return m_max; }
    void SetMax(float value) { m_max = value; }
    // The last computed ratio of the lower end (ratio() is the upper end's).
    float minRatio() const { return m_minRatio; }

    // Registers, then takes the gauge's whole range, centres the pivot and
    // clears the anchored position.
    void Init() override;
    void Update() override;

  private:
    float m_min = 0.0f;
    float m_max = 0.0f;
    float m_minRatio = 0.0f;
};

}  // namespace Vantor::UI
