#pragma once
// The options bar: an overlay at the top of the screen that only slides in
// (Visible true) and out through its position lerp. No screen of the game
// shows it yet; it is registered so that one can. Main thread only.
#include "engine/core/Object.h"
#include "ui/AUITopCanvas.h"

namespace Vantor::Utils {
class RectTransformPositionsLerp;
}

namespace Vantor {

class OptionsTopCanvas : public UI::AUITopCanvas {
  public:
    // Editor field: position 0 hidden, 1 shown.
    engine::Ref<Utils::RectTransformPositionsLerp> m_posLerp;

    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override;
};

}  // namespace Vantor
