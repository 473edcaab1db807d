#pragma once
// Lays out and rasterises UTF-8 text with SDL2_ttf.
//
// Font families are named as the art direction names them ("League Spartan
// Black", "League Spartan Bold", "Lato", "Lato Bold", "Noto Sans",
// "DejaVu Sans"; case, spaces and hyphens do not matter) and map to the
// Debian font files. Each character is drawn with the family's font when it
// has the glyph, else with the first fallback that has it (Noto Sans, then
// DejaVu Sans, then Symbola for emoji), so any player name renders. Default-
// ignorable characters (zero-width joiners, variation selectors) are not
// drawn: an emoji sequence shows as its pieces. Lines break at the line-break
// opportunities of the text (ICU rules), inside words only when a word alone
// is too wide, and at every '\n'.
//
// Pictures are white coverage masks (alpha = ink) for the caller to tint, so
// colour changes need no new picture. Sizes are in pixels. Each font file is
// read into memory once, on first use, and stays there for the run (only the
// files of the family table: 7 MB if every one is used, 3 MB of it the emoji
// fallback, read only when a character needs it); faces are
// opened on those bytes per (file, pixel size), at most kMaxOpenFaces at a
// time, the one used longest ago closed first, so no file handle stays open
// and a size tween cannot grow the cache. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

struct TextLayoutRequest {
    std::string_view text;    // UTF-8
    std::string_view family;  // unknown families fall back to "Lato" with a warning
    int pixelSize = 32;
    int wrapWidth = 0;         // pixels; 0 or less: no wrapping
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct TextLine {
    std::size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    int width = 0;
};

struct TextLayout {
    std::vector<char32_t> codepoints;
    std::vector<TextLine> lines;
    int lineHeight = 0;
    int width = 0;   // widest line
    int height = 0;  // every line
};

class TextRenderer {
  public:
    // Open faces kept at most (all files and sizes together).
    static constexpr std::size_t kMaxOpenFaces = 48;
    // Faces open now.
    static std::size_t OpenFaceCount();

    static TextLayout Layout(const TextLayoutRequest& request);
    static glm::ivec2 Measure(const TextLayoutRequest& request);
    // The text drawn white; with outline > 0 the glyphs are drawn with an
    // outline of that many pixels instead (the picture grows by it on every side).
    static Image Render(const TextLayoutRequest& request, HorizontalAlign align, int outline = 0);

    // The font file used for `family`, and the one that draws `c` in it.
    static std::string FontPath(std::string_view family);
    static std::string FontPathFor(std::string_view family, char32_t c);

    static std::vector<char32_t> DecodeUtf8(std::string_view text);
    static std::string EncodeUtf8(const std::vector<char32_t>& text, std::size_t begin, std::size_t end);
    // Upper case by the rules of Unicode (ß becomes SS).
    static std::string ToUpper(std::string_view utf8);
};

}  // namespace engine
