/*
 * Lays out UTF-8 text with SDL_ttf and ICU and renders it into a white picture whose alpha is the
 * glyph coverage. A request is decoded to code points, split at newlines into paragraphs, broken
 * into lines, and each line is split into runs that share one font of a chain of fallbacks. Render
 * repeats the same layout and draws the runs on a common baseline, so measured and drawn sizes
 * agree. Font files and open faces live in one process-wide cache without a lock, which the layout
 * and render calls share and change.
 */
#include "engine/ui/TextRenderer.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* const kLatoRegular = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
// Searched in this order for a character the family's own font lacks. FontPath names entries 0 and
// 1 by index, so reordering the list also changes which files those families get.
const char* const kFallbacks[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    // Outline emoji (monochrome, so they tint like every other glyph).
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
};

// Lets spellings of a family meet in one key: "Noto Sans-Bold" becomes "notosansbold". The cast to
// unsigned char is needed because tolower is undefined for negative values.
std::string Normalize(std::string_view family) {
    std::string key;
    for (char c : family)
        if (c != ' ' && c != '-' && c != '_')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

using FontHandle = std::shared_ptr<TTF_Font>;
using FontBytes = std::shared_ptr<const std::vector<char>>;

// Font files read into memory once, and open faces by file and pixel size on
// those bytes, so drawing reads no file and holds no file handle. At most
// TextRenderer::kMaxOpenFaces faces stay open: the one used longest ago is
// closed first (a face in use by a layout stays alive until it is done). The
// library is shut down at exit when this cache started it.
struct FontCache {
    struct Face {
        FontHandle font;
        std::uint64_t lastUse = 0;
    };
    // Entries are never removed, so each file is read at most once successfully.
    std::map<std::string, FontBytes> files;  // the few font files of the table
    std::map<std::pair<std::string, int>, Face> faces;
    // Paths that could not be read or opened, kept so that each is logged once.
    std::set<std::string> failed;
    // A counter that serves as the clock for lastUse; a higher number means used more recently.
    std::uint64_t uses = 0;
    // Set only when OpenFont started the library, so a library started elsewhere is left running.
    bool startedLibrary = false;

    // The faces must go before TTF_Quit, because their deleter closes a face only while the
    // library is up.
    ~FontCache() {
        faces.clear();  // closes every face no layout holds
        if (startedLibrary && TTF_WasInit()) TTF_Quit();
    }
    // Scans for the smallest lastUse on each round, which is cheap for a cache this small. Erasing
    // drops only the cache's reference; a FontChain that holds the face keeps it open.
    void Trim() {
        while (faces.size() > TextRenderer::kMaxOpenFaces) {
            auto oldest = faces.begin();
            for (auto it = faces.begin(); it != faces.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            faces.erase(oldest);
        }
    }
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// Returns the bytes of a font file, from memory after the first read. A missing file and an empty
// one are treated alike: null, and the path is remembered as failed.
FontBytes ReadFontFile(FontCache& cache, const std::string& path) {
    if (auto it = cache.files.find(path); it != cache.files.end()) return it->second;
    if (cache.failed.count(path)) return nullptr;  // logged once, not read again
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        if (cache.failed.insert(path).second) Log::Error("Text: cannot read font " + path);
        return nullptr;
    }
    auto shared = std::make_shared<const std::vector<char>>(std::move(bytes));
    cache.files[path] = shared;
    return shared;
}

// Gives the face of a file at a pixel size, from the cache or newly opened, or null when the
// library, the file or the face fails. The library is started on the first call that needs it.
FontHandle OpenFont(const std::string& path, int size) {
    FontCache& cache = Fonts();
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        cache.startedLibrary = true;
    }
    // Clamped before the key is built, so sizes 2048 and 5000 share one face.
    size = std::clamp(size, 1, 2048);
    auto key = std::make_pair(path, size);
    if (auto it = cache.faces.find(key); it != cache.faces.end()) {
        it->second.lastUse = ++cache.uses;
        return it->second.font;
    }
    const FontBytes bytes = ReadFontFile(cache, path);
    if (!bytes) return nullptr;
    // SDL reads this memory in place and does not copy it, so the bytes must outlive the stream.
    // The 1 passed below hands the stream to SDL_ttf, which frees it with the face or when opening
    // fails.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
    if (!font) {
        if (cache.failed.insert(path).second)
            Log::Error("Text: cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    // The face reads from `bytes` for as long as it lives; faces cannot be
    // closed once the library is shut down.
    FontHandle handle(font, [bytes](TTF_Font* f) {
        if (TTF_WasInit()) TTF_CloseFont(f);
    });
    cache.faces[key] = {handle, ++cache.uses};
    // Runs after the new face is stored, so the limit holds on return. The local handle keeps the
    // face alive for the caller whatever is evicted.
    cache.Trim();
    return handle;
}

// The fonts that draw a text: the family's first, then the fallbacks.
// The family's font opens at once; a fallback opens the first time a
// character needs it, so plain texts never load the large fallback files.
struct FontChain {
    // The same index is used for paths, fonts, m_opened and Run::font, so the lists must keep
    // equal length and order.
    std::vector<std::string> paths;
    mutable std::vector<FontHandle> fonts;  // opened on first use, held while the chain lives

    FontChain(std::string_view family, int size) : m_size(size) {
        paths.push_back(TextRenderer::FontPath(family));
        // A family that is itself a fallback is not listed twice: "Noto Sans" gives a chain of
        // three fonts, Lato one of four.
        for (const char* f : kFallbacks)
            if (paths.front() != f) paths.emplace_back(f);
        fonts.assign(paths.size(), nullptr);
        m_opened.assign(paths.size(), false);
        Font(0);
    }
    // Null when the family's font could not be opened; Layout then returns no lines.
    TTF_Font* main() const { return fonts.front().get(); }
    // Does not open anything. It suits indices that came from FontIndexFor, which has already
    // tried to open that font.
    TTF_Font* font(std::size_t i) const { return fonts[i].get(); }
    // The first font in the chain that has the glyph wins, and fonts are opened only as far as the
    // search goes. When none has it the answer is 0, so the main font draws its missing-glyph
    // shape.
    std::size_t FontIndexFor(char32_t c) const {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (TTF_Font* face = Font(i); face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)))
                return i;
        return 0;
    }

  private:
    TTF_Font* Font(std::size_t i) const {
        if (!m_opened[i]) {
            // Marked before the attempt, so a font that fails is not tried again for each
            // character of this chain.
            m_opened[i] = true;
            fonts[i] = OpenFont(paths[i], m_size);
        }
        return fonts[i].get();
    }

    int m_size;
    mutable std::vector<bool> m_opened;
};

// The no-break space is not counted, so it is not trimmed from a line's end and keeps its width.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Joiners and variation selectors shape emoji sequences on a colour emoji
// font; the outline fallbacks draw the pieces side by side, so these marks
// would only show as empty boxes.
bool IsInvisible(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

struct Run {
    std::size_t font;
    std::string utf8;
};

// Splits the range into the longest stretches drawn by one font. Invisible code points are dropped
// without ending a run, so "A", a joiner and "B" become the single run "AB". The first code point
// of a run always matches its own font, so the outer loop moves on each time.
std::vector<Run> Runs(const FontChain& chain, const std::vector<char32_t>& cps, std::size_t begin,
                      std::size_t end) {
    std::vector<Run> runs;
    std::size_t i = begin;
    while (i < end) {
        if (IsInvisible(cps[i])) {
            ++i;
            continue;
        }
        const std::size_t font = chain.FontIndexFor(cps[i]);
        std::string utf8;
        std::size_t j = i;
        for (; j < end && (IsInvisible(cps[j]) || chain.FontIndexFor(cps[j]) == font); ++j)
            if (!IsInvisible(cps[j])) utf8 += TextRenderer::EncodeUtf8(cps, j, j + 1);
        runs.push_back({font, std::move(utf8)});
        i = j;
    }
    return runs;
}

// A missing font or a failed measurement counts as width 0, so the rest of the line is still laid
// out.
int RunWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The sum of the run widths, which is how far Render moves x along the same range; the two must
// keep measuring alike, or aligned lines would shift.
int Width(const FontChain& chain, const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    int width = 0;
    for (const Run& run : Runs(chain, cps, begin, end)) width += RunWidth(chain.font(run.font), run.utf8);
    return width;
}

std::size_t TrimEnd(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    return end;
}

// Break opportunities of one paragraph, as code point indices after `begin`.
std::vector<std::size_t> BreakPositions(const std::vector<char32_t>& cps, std::size_t begin,
                                        std::size_t end) {
    icu::UnicodeString text;
    // ICU reports breaks in UTF-16 units, and a code point above U+FFFF takes two. For an emoji
    // followed by "a" the table is 0, 0, 1, then the end index 2.
    std::vector<std::size_t> unitToCodepoint;  // UTF-16 index -> code point index
    for (std::size_t i = begin; i < end; ++i) {
        const int before = text.length();
        text.append(static_cast<UChar32>(cps[i]));
        for (int u = before; u < text.length(); ++u) unitToCodepoint.push_back(i);
    }
    // One extra entry, because the last break ICU reports lies just past the final unit.
    unitToCodepoint.push_back(end);
    std::vector<std::size_t> breaks;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without ICU's rules, break after spaces.
        for (std::size_t i = begin; i < end; ++i)
            if (IsSpace(cps[i]) && (i + 1 == end || !IsSpace(cps[i + 1]))) breaks.push_back(i + 1);
        if (breaks.empty() || breaks.back() != end) breaks.push_back(end);
        return breaks;
    }
    it->setText(text);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        breaks.push_back(unitToCodepoint[static_cast<std::size_t>(p)]);
    // The list always finishes with `end`, so LayoutParagraph measures the paragraph right up to
    // its last code point.
    if (breaks.empty() || breaks.back() != end) breaks.push_back(end);
    return breaks;
}

// Fills lines greedily: the line grows from break to break while it fits, and is closed at the
// last break that did. With room for five letters, "aa bb cc" has breaks 3, 6 and 8; 6 still fits,
// 8 does not, so the lines are "aa bb" and "cc". Appends to `lines`, which the paragraphs of a
// text share.
void LayoutParagraph(const FontChain& chain, const std::vector<char32_t>& cps, std::size_t begin,
                     std::size_t end, int wrap, std::vector<TextLine>& lines) {
    // Trailing spaces are left out of the line and its width, so they do not shift centred or
    // right-aligned text.
    auto emit = [&](std::size_t a, std::size_t b) {
        const std::size_t trimmed = TrimEnd(cps, a, b);
        lines.push_back({a, trimmed, Width(chain, cps, a, trimmed)});
    };
    // An empty paragraph still makes a line, which gives a blank line its height.
    if (wrap <= 0 || begin == end) {
        emit(begin, end);
        return;
    }
    const std::vector<std::size_t> breaks = BreakPositions(cps, begin, end);
    std::size_t lineStart = begin;
    // The last break that fits on the current line; equal to lineStart while none does.
    std::size_t lastFit = begin;
    std::size_t k = 0;
    while (k < breaks.size()) {
        const std::size_t b = breaks[k];
        // After a word is cut exactly at its break, lineStart already stands on that break.
        if (b <= lineStart) {
            ++k;
            continue;
        }
        // Measured without trailing spaces, so a space that would stick out does not push its word
        // to the next line.
        if (Width(chain, cps, lineStart, TrimEnd(cps, lineStart, b)) <= wrap) {
            lastFit = b;
            ++k;
            continue;
        }
        if (lastFit > lineStart) {
            emit(lineStart, lastFit);
            lineStart = lastFit;
            continue;  // the same break, measured on the new line
        }
        // One word wider than the line: cut it where it stops fitting.
        std::size_t cut = lineStart + 1;
        while (cut < b && Width(chain, cps, lineStart, cut + 1) <= wrap) ++cut;
        // The cut takes at least one code point, so the loop advances even when a single glyph is
        // wider than the line. k stays put, and the rest of the word is measured again on the new
        // line.
        emit(lineStart, cut);
        lineStart = lastFit = cut;
    }
    // The loop closes a line only when something does not fit, so the last line is written here.
    if (lineStart < end || lines.empty()) emit(lineStart, end);
}

// Copies the alpha of an SDL_ttf surface into a white coverage picture at (x, y).
void Blit(SDL_Surface* surface, Image& image, int x, int y) {
    if (!surface) return;
    SDL_Surface* argb = surface;
    // In this format alpha is the top byte of each pixel, which the shift below relies on.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= image.height) continue;
        // Rows are stepped by pitch in bytes, since a surface may pad its rows beyond the width.
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= image.width) continue;
            const auto alpha = static_cast<std::uint8_t>(src[col] >> 24);
            std::uint8_t& dst = image.rgba[(static_cast<std::size_t>(ty) * image.width + tx) * 4 + 3];
            // Keeps the stronger coverage where neighbouring pictures overlap: 120 drawn over 200
            // leaves 200. Plain copying would let the clear border of one run erase the edge of
            // another.
            dst = std::max(dst, alpha);
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Only the converted copy is freed here; the surface passed in stays with the caller.
    if (argb != surface) SDL_FreeSurface(argb);
}

}  // namespace

std::string TextRenderer::FontPath(std::string_view family) {
    // Keys must be written as Normalize returns them, lower case without spaces, hyphens or
    // underscores, or they are never found.
    static const std::map<std::string, std::string> files = {
        {"leaguespartanblack", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"},
        {"leaguespartanbold", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
        {"leaguespartan", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
        {"lato", kLatoRegular},
        {"latoregular", kLatoRegular},
        {"latobold", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"},
        {"notosans", kFallbacks[0]},
        {"notosansregular", kFallbacks[0]},
        {"notosansbold", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
        {"dejavusans", kFallbacks[1]},
        {"dejavusansbold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
    const std::string key = Normalize(family);
    if (auto it = files.find(key); it != files.end()) return it->second;
    // Remembers the normalized name, so an unknown family asked for on every draw is logged once.
    static std::set<std::string> warned;
    if (warned.insert(key).second)
        Log::Warning("Text: unknown font family '" + std::string(family) + "', using Lato");
    return kLatoRegular;
}

// Counts the faces in the cache; one that was evicted but is still held by a chain is not
// included.
std::size_t TextRenderer::OpenFaceCount() {
    return Fonts().faces.size();
}

std::string TextRenderer::FontPathFor(std::string_view family, char32_t c) {
    // Opens real faces at 32 pixels to look for the glyph, so the call can evict other faces from
    // the cache.
    const FontChain chain(family, 32);
    return chain.paths[chain.FontIndexFor(c)];
}

TextLayout TextRenderer::Layout(const TextLayoutRequest& request) {
    TextLayout layout;
    layout.codepoints = DecodeUtf8(request.text);
    const FontChain chain(request.family, request.pixelSize);
    // Without a main font the layout keeps its code points but has no lines and no size, which
    // makes Render stop before it uses the font.
    if (!chain.main()) return layout;
    // A line skip of 67 with spacing 1.2 gives 80 pixels. Negative spacing counts as 0, and the
    // result is at least 1.
    layout.lineHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(chain.main())) *
                                                 std::max(request.lineSpacing, 0.0f))));
    const auto& cps = layout.codepoints;
    std::size_t start = 0;
    // Runs one step past the last code point to close the final paragraph, so "a\n" gives two
    // lines, "a" and an empty one. The newline itself belongs to neither.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            LayoutParagraph(chain, cps, start, i, request.wrapWidth, layout.lines);
            start = i + 1;
        }
    }
    for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    // An empty string has one empty line in the list but is reported with height 0.
    layout.height = cps.empty() ? 0 : layout.lineHeight * static_cast<int>(layout.lines.size());
    return layout;
}

glm::ivec2 TextRenderer::Measure(const TextLayoutRequest& request) {
    const TextLayout layout = Layout(request);
    return {layout.width, layout.height};
}

Image TextRenderer::Render(const TextLayoutRequest& request, HorizontalAlign align, int outline) {
    Image image;
    const TextLayout layout = Layout(request);
    if (layout.width <= 0 || layout.height <= 0) return image;
    outline = std::max(outline, 0);
    // A layout of 100 by 40 with outline 3 gives a picture of 106 by 46. Text::Emit counts on this
    // margin when it places the outline behind the letters.
    image.width = layout.width + 2 * outline;
    image.height = layout.height + 2 * outline;
    // Every pixel is white and only alpha varies, so the quad's colour alone tints the text and no
    // dark fringe appears when the picture is scaled.
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4,
                      255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

    const FontChain chain(request.family, request.pixelSize);
    const int mainAscent = TTF_FontAscent(chain.main());
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        int x = 0;
        // In a layout 200 wide, a line of 120 starts at 40 when centred and at 80 when
        // right-aligned.
        if (align == HorizontalAlign::Center) x = (layout.width - line.width) / 2;
        if (align == HorizontalAlign::Right) x = layout.width - line.width;
        const int top = static_cast<int>(l) * layout.lineHeight;
        for (const Run& run : Runs(chain, layout.codepoints, line.begin, line.end)) {
            TTF_Font* font = chain.font(run.font);
            if (!font) continue;
            // Measured while the outline is off, as Layout does, so outlined letters advance
            // exactly like the plain ones they sit behind.
            const int advance = RunWidth(font, run.utf8);
            // Puts fallback glyphs on the main font's baseline: with ascents of 50 and 45 the
            // fallback's picture starts 5 pixels lower.
            const int y = top + mainAscent - TTF_FontAscent(font);
            // An outlined glyph grows by the outline on each side, which the
            // picture's margin absorbs.
            if (outline > 0) TTF_SetFontOutline(font, outline);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
            // The face is shared through the cache, so an outline left on would change later
            // measurements and pictures made with it.
            if (outline > 0) TTF_SetFontOutline(font, 0);
            Blit(surface, image, x, y);
            if (surface) SDL_FreeSurface(surface);
            x += advance;
        }
    }
    return image;
}

// Never fails: a byte that does not start a valid sequence becomes U+FFFD and decoding resumes at
// the next byte, so damage stays local. For C3 A9 the first byte gives 3 and one more byte to
// read, and 3 << 6 | 0x29 is U+00E9.
std::vector<char32_t> TextRenderer::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is refused here, before its missing bytes
        // would be read.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of extra bytes. C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach, so each of its bytes becomes U+FFFD.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Encodes the half-open range [begin, end), cut to the text's length. Code points are not checked,
// so they should come from DecodeUtf8. U+20AC takes the three-byte branch and gives E2 82 AC.
std::string TextRenderer::EncodeUtf8(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end && i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string TextRenderer::ToUpper(std::string_view utf8) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // Uses full Unicode case mapping, so the result can be longer than the input: "ß" becomes
    // "SS". With the root locale "i" becomes "I" even on a Turkish system.
    text.toUpper(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace engine
