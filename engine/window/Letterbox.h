#pragma once
// The game is laid out on a portrait reference canvas of 1242 × 2688 pixels.
// A window of another shape shows the largest rectangle of that ratio,
// centred, with bars outside it; the 3D view is drawn into that rectangle and
// the root UI canvas is shown on exactly the same rectangle (see Canvas.h).
// These constants are the one definition of the reference size.
namespace engine {

inline constexpr int kReferenceWidth = 1242;
inline constexpr int kReferenceHeight = 2688;

// A rectangle in window pixels, origin at the bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The centred reference-ratio rectangle inside a window of that size (empty
// for an empty window). Widths and heights are rounded to whole pixels and
// the bars split evenly (the odd pixel goes to the right or top bar).
PixelRect LetterboxRect(int windowWidth, int windowHeight);
// The same for the current Screen size.
PixelRect LetterboxRect();
// The same fit for a reference of another size (in any unit; only its ratio
// counts), by the same rule and rounding: for 1242 × 2688 it is the rectangle
// above. Empty when a side of the window or of the reference is not positive.
PixelRect LetterboxRect(int windowWidth, int windowHeight, double referenceWidth, double referenceHeight);

}  // namespace engine
