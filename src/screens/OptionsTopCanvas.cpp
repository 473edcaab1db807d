/*
 * Slides the options bar to position 1 when shown and 0 when hidden.
 */
#include "screens/OptionsTopCanvas.h"

#include "util/RectTransformPositionsLerp.h"

namespace Vantor {

void OptionsTopCanvas::SetVisible(bool visible) {
    m_visible = visible;
    if (auto* lerp = m_posLerp.Get()) lerp->SetPos(visible ? 1 : 0, false);
}

}  // namespace Vantor
