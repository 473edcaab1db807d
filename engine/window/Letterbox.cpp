#include "engine/window/Letterbox.h"

#include <cmath>

#include "engine/window/Screen.h"

namespace engine {

PixelRect LetterboxRect(int windowWidth, int windowHeight) {
    return LetterboxRect(windowWidth, windowHeight, kReferenceWidth, kReferenceHeight);
}

PixelRect LetterboxRect() {
    return LetterboxRect(Screen::width(), Screen::height());
}

PixelRect LetterboxRect(int windowWidth, int windowHeight, double referenceWidth, double referenceHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    if (!(referenceWidth > 0.0) || !(referenceHeight > 0.0)) return {};
    // The cross products are exact in doubles for whole-pixel sizes, so a
    // window of exactly the reference ratio fits exactly.
    const double wide = static_cast<double>(windowWidth) * referenceHeight;
    const double tall = static_cast<double>(windowHeight) * referenceWidth;
    PixelRect rect;
    if (wide > tall) {  // wider than the reference: bars left and right
        rect.height = windowHeight;
        rect.width = static_cast<int>(std::lround(tall / referenceHeight));
        rect.x = (windowWidth - rect.width) / 2;
    } else {  // taller (or exact): bars top and bottom
        rect.width = windowWidth;
        rect.height = static_cast<int>(std::lround(wide / referenceWidth));
        rect.y = (windowHeight - rect.height) / 2;
    }
    return rect;
}

}  // namespace engine
