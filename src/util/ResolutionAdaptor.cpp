/*
 * Shifts a UI rectangle up once, in Awake, by a share of the height outside the safe area,
 * converted from window pixels to canvas units.
 */
#include "util/ResolutionAdaptor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

namespace Vantor {

void ResolutionAdaptor::SetSafeAreaSource(SafeAreaSource source) {
    s_safeArea = std::move(source);
}

int ResolutionAdaptor::SafeAreaHeight() {
    return s_safeArea ? s_safeArea() : engine::Screen::height();
}

void ResolutionAdaptor::Awake() {
    m_rect = &engine::RectTransform::Of(gameObject());
    // A 2400 pixel screen with 2250 safe gives 150 / 3 = 50 pixels, which is 100 units at scale
    // 0.5.
    const float pixels = static_cast<float>(engine::Screen::height() - SafeAreaHeight()) / 3.0f;
    // Window pixels to the rectangle's canvas units.
    const engine::Canvas* canvas = m_rect->canvas();
    const float scale =
        canvas ? canvas->scaleFactor() : engine::Canvas::ScaleFor(engine::Canvas::kReferenceResolution);
    if (scale <= 0.0f) return;
    glm::vec2 position = m_rect->anchoredPosition();
    position.y += pixels / scale;
    m_rect->SetAnchoredPosition(position);
}

}  // namespace Vantor
