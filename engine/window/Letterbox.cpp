#include "engine/window/Letterbox.h"

#include <cmath>
#include <cstdint>

#include "engine/window/Screen.h"

namespace engine {

PixelRect LetterboxRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Compare the ratios in integers so the reference size itself fits exactly.
    const std::int64_t wide = std::int64_t{windowWidth} * kReferenceHeight;
    const std::int64_t tall = std::int64_t{windowHeight} * kReferenceWidth;
    PixelRect rect;
    if (wide > tall) {  // wider than the reference: bars left and right
        rect.height = windowHeight;
        rect.width = static_cast<int>(std::lround(static_cast<double>(tall) / kReferenceHeight));
        rect.x = (windowWidth - rect.width) / 2;
    } else {  // taller (or exact): bars top and bottom
        rect.width = windowWidth;
        rect.height = static_cast<int>(std::lround(static_cast<double>(wide) / kReferenceWidth));
        rect.y = (windowHeight - rect.height) / 2;
    }
    return rect;
}

PixelRect LetterboxRect() {
    return LetterboxRect(Screen::width(), Screen::height());
}

}  // namespace engine
