/*
 * Turns a label's string into a glyph texture, plus one for the outline when it has one, and
 * places them as tinted quads in the label's rectangle. A draw settles the string (capitals, then
 * the ellipsis cut) and the font size (fixed or best fit), builds a key from them, and renders
 * again only when the key changed or the texture is gone. Measuring, fitting and cutting work in
 * canvas units; rendering works in pixels at the scale Emit picks. Capitals, fitted size and cut
 * are kept in mutable members that const methods fill, each checked against the input it came
 * from.
 */
#include "engine/ui/Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

std::string Text::displayedText() const {
    if (!m_upperCase) return m_text;
    // The capitals are checked against the string they were made from, so SetText and SetUpperCase
    // need not reset anything.
    if (!m_upperValid || m_upperSource != m_text) {
        m_upperSource = m_text;
        m_upperResult = TextRenderer::ToUpper(m_text);
        m_upperValid = true;
    }
    return m_upperResult;
}

HorizontalAlign Text::horizontalAlign() const {
    // TextAnchor runs row by row with three columns, so the remainder is the column: LowerCenter
    // is 7, and 7 % 3 = 1 gives Center. Reordering the enum would break this and the placement in
    // Emit.
    switch (static_cast<int>(m_alignment) % 3) {
        case 0:
            return HorizontalAlign::Left;
        case 1:
            return HorizontalAlign::Center;
        default:
            return HorizontalAlign::Right;
    }
}

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// True for a code point that belongs to the character before it: combining
// marks, joiners, variation selectors, emoji modifiers and tags. A cut before
// one of these would split what the player sees as one letter or emoji.
bool JoinsPrevious(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    return u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND) || u_hasBinaryProperty(cp, UCHAR_EMOJI_MODIFIER) ||
           c == U'\u200D' || (c >= 0xE0020 && c <= 0xE007F);
}

}  // namespace

glm::vec2 Text::Measure(float fontSize, float wrapWidth) const {
    return MeasureString(displayedText(), fontSize, wrapWidth);
}

glm::vec2 Text::MeasureString(std::string_view shown, float fontSize, float wrapWidth) const {
    TextLayoutRequest request;
    request.text = shown;
    request.family = m_font;
    // At least one pixel, which also keeps the division below away from zero. A size of 20.4 is
    // measured at 20 and the result multiplied by 1.02.
    request.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    request.wrapWidth = wrapWidth > 0.0f ? static_cast<int>(std::floor(wrapWidth)) : 0;
    request.lineSpacing = m_lineSpacing;
    const glm::ivec2 size = TextRenderer::Measure(request);
    // The font is opened at a whole pixel size: scale back to the size asked for.
    const float k = fontSize / static_cast<float>(request.pixelSize);
    return glm::vec2(size) * k;
}

// The width is the unwrapped one even when the text wraps; only the height depends on the
// rectangle, and a rectangle without width yet falls back to the unwrapped height.
glm::vec2 Text::preferredSize() const {
    const glm::vec2 unwrapped = Measure(resolvedFontSize(), 0.0f);
    if (!wraps()) return unwrapped;
    const float width = rectTransform().size().x;
    return {unwrapped.x, width > 0.0f ? Measure(resolvedFontSize(), width).y : unwrapped.y};
}

int Text::lineCount() const {
    const std::string shown = displayedText();
    TextLayoutRequest request;
    request.text = shown;
    request.family = m_font;
    request.pixelSize = std::max(1, static_cast<int>(std::lround(resolvedFontSize())));
    request.wrapWidth = wraps() ? static_cast<int>(std::floor(rectTransform().size().x)) : 0;
    request.lineSpacing = m_lineSpacing;
    // Layout gives an empty string one empty line, so the empty case is answered here.
    return shown.empty() ? 0 : static_cast<int>(TextRenderer::Layout(request).lines.size());
}

float Text::resolvedFontSize() const {
    if (!m_bestFit || m_text.empty()) return m_fontSize;
    const glm::vec2 box = rectTransform().size();
    // Holds each input FindBestFit depends on. A new setting that changes the measured size must
    // be added here, or a stale size is returned.
    const FitKey key{displayedText(), m_font, box, m_fontSize, m_bestFitMin, m_lineSpacing, wraps()};
    if (m_fitValid && key == m_fitKey) return m_fitSize;
    m_fitKey = key;
    m_fitValid = true;
    m_fitSize = FindBestFit(box);
    return m_fitSize;
}

// Searches whole font sizes by bisection, counting on the text growing with the size. Measures
// directly instead of through resolvedFontSize, which would call back into this search.
float Text::FindBestFit(glm::vec2 box) const {
    auto fits = [&](int size) {
        const glm::vec2 s = Measure(static_cast<float>(size), wraps() ? box.x : 0.0f);
        // Half a unit of slack keeps rounding in the measured size from rejecting a text that just
        // fills its box.
        return s.x <= box.x + 0.5f && s.y <= box.y + 0.5f;
    };
    int lo = std::max(1, static_cast<int>(std::floor(m_bestFitMin)));
    int hi = std::max(lo, static_cast<int>(std::floor(m_fontSize)));
    // Returns the size as set, fraction included: 56.5 is tried at 56 and comes back as 56.5.
    if (fits(hi)) return m_fontSize;
    if (!fits(lo)) return static_cast<float>(lo);
    // Largest size that fits, between lo (fits) and hi (does not).
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return static_cast<float>(lo);
}

std::string Text::shownText() const {
    std::string shown = displayedText();
    if (m_overflow != TextOverflow::Ellipsis || shown.empty()) return shown;
    const float size = resolvedFontSize();
    const float width = rectTransform().size().x;
    // The fitted size is part of the key, so a change that reaches the cut only through best fit
    // also renews it.
    const CutKey key{shown, m_font, size, width};
    if (m_cutValid && key == m_cutKey) return m_cutResult;
    m_cutKey = key;
    m_cutValid = true;
    m_cutResult = Ellipsize(shown, size, width);
    return m_cutResult;
}

std::string Text::Ellipsize(const std::string& text, float fontSize, float width) const {
    const auto fits = [&](std::string_view candidate) {
        return MeasureString(candidate, fontSize, 0.0f).x <= width + 0.5f;
    };
    // Written as a negation so that a NaN width also returns the text whole, as zero and negative
    // widths do.
    if (!(width > 0.0f) || fits(text)) return text;
    const std::vector<char32_t> codepoints = TextRenderer::DecodeUtf8(text);
    // The places a cut may fall: before a code point that starts a character.
    std::vector<std::size_t> cuts{0};
    // For "e", a combining accent and "x" the cuts are {0, 2}: the accent joins the "e". The full
    // length is not listed, since the whole text is already known not to fit.
    for (std::size_t i = 1; i < codepoints.size(); ++i)
        if (!JoinsPrevious(codepoints[i]) && codepoints[i - 1] != U'\u200D') cuts.push_back(i);
    const auto candidate = [&](std::size_t cut) {
        // Spaces before the cut are dropped so the ellipsis touches the last letter: "Ann Lee" cut
        // at 4 gives "Ann…", not "Ann …".
        std::size_t end = cut;
        while (end > 0 && (codepoints[end - 1] == U' ' || codepoints[end - 1] == U'\u00A0')) --end;
        return TextRenderer::EncodeUtf8(codepoints, 0, end) + std::string(kEllipsis);
    };
    // The longest head that fits with the ellipsis (widths grow with the
    // head); the ellipsis alone when none does.
    std::size_t lo = 0, hi = cuts.size();
    // cuts[lo] fits or is the unmeasured 0; hi is a cut that does not fit or the end of the list.
    // hi itself is never measured.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (fits(candidate(cuts[mid])) ? lo : hi) = mid;
    }
    return candidate(cuts[lo]);
}

void Text::ReleaseTextures() {
    // Ids mean something only in the store that made them. The kept pointer is compared before it
    // is followed, so a store that has been replaced is not touched.
    if (m_store && m_store == &TextureStore::Current()) {
        m_store->Release(m_main);
        m_store->Release(m_outline);
    }
    m_main = m_outline = 0;
    m_mainSize = m_outlineSize = glm::ivec2(0);
    m_store = nullptr;
    m_key = RenderKey{};
}

// Makes the texture match the image: an empty image releases it and sets the id to 0, a nonzero id
// is updated in place, and an id of 0 gets a new texture.
void Text::Upload(TextureId& id, glm::ivec2& size, const Image& image) {
    TextureStore& store = TextureStore::Current();
    if (image.empty()) {
        store.Release(id);
        id = 0;
        size = glm::ivec2(0);
        return;
    }
    if (id != 0)
        store.Update(id, image);
    else
        id = store.Create(image);
    size = {image.width, image.height};
}

void Text::Emit(QuadSink& sink) {
    // The picture follows the object's scale only once it rests: while a tween
    // scales the object (a pop-in, a pulse, a zoom) the quad stretches the
    // picture last rendered. A scale that held since the last draw, or the
    // first draw's, counts as resting; below 1 the unscaled picture stays
    // (shrinking keeps it sharp).
    const float canvasScale = sink.canvasPixelsPerUnit();
    const float objectScale = canvasScale > 0.0f ? sink.pixelsPerUnit() / canvasScale : 1.0f;
    // With canvas scale 2 and 3 pixels per unit the object scale is 1.5, and once at rest the
    // picture is rendered at 3. The comparison is exact, so a tween going 1.0, 1.1, 1.2 keeps the
    // old resting scale until two draws agree.
    if (m_main == 0 || objectScale == m_lastObjectScale) m_restingScale = std::max(1.0f, objectScale);
    m_lastObjectScale = objectScale;
    const float scale = canvasScale * m_restingScale;
    const RectLayout& layout = sink.layout();
    if (scale <= 0.0f || m_text.empty()) return;

    TextureStore& store = TextureStore::Current();
    if (m_store != &store) {
        // A new renderer: the old ids mean nothing there.
        m_main = m_outline = 0;
        m_key = RenderKey{};
        m_store = &store;
    }
    // Holds what decides the pixels. Colours are left out because they only tint the quads, so a
    // fade renders nothing again.
    RenderKey key;
    key.text = shownText();
    key.font = m_font;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(resolvedFontSize() * scale)));
    // Never below 1, because 0 means no wrapping to TextRenderer.
    key.wrap = wraps() ? std::max(1, static_cast<int>(std::floor(layout.size.x * scale))) : 0;
    key.outline =
        m_outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(m_outlineWidth * scale))) : 0;
    key.lineSpacing = m_lineSpacing;
    key.align = horizontalAlign();
    key.store = &store;
    const bool live = m_main != 0 && store.width(m_main) > 0;
    if (!(key == m_key) || !live) {
        // A dead id is cleared so that Upload creates a texture instead of updating one that is
        // gone.
        if (!live) m_main = 0;
        TextLayoutRequest request;
        request.text = key.text;
        request.family = key.font;
        request.pixelSize = key.pixelSize;
        request.wrapWidth = key.wrap;
        request.lineSpacing = key.lineSpacing;
        Upload(m_main, m_mainSize, TextRenderer::Render(request, key.align, 0));
        if (key.outline > 0)
            Upload(m_outline, m_outlineSize, TextRenderer::Render(request, key.align, key.outline));
        else
            Upload(m_outline, m_outlineSize, Image{});
        m_key = key;
    }
    // A text of only spaces or line breaks has no width and renders no picture, so its shadow and
    // outline are skipped too.
    if (m_main == 0) return;

    // Place the block of lines in the rectangle.
    const glm::vec2 block = glm::vec2(m_mainSize) / scale;
    const glm::vec2 lo = layout.localMin(), hi = layout.localMax();
    const int column = static_cast<int>(m_alignment) % 3, row = static_cast<int>(m_alignment) / 3;
    const float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - block.x) * 0.5f : hi.x - block.x;
    // y grows upward, so the upper row is measured from hi.y. In a box from -50 to 50, a block 30
    // high starts at 20, -15 or -50.
    const float y = row == 0 ? hi.y - block.y : row == 1 ? (lo.y + hi.y - block.y) * 0.5f : lo.y;
    const glm::vec4 mainRect{x, y, block.x, block.y};
    const glm::vec4 color = finalColor();
    // The outline picture is larger by key.outline pixels on each side; moving its quad out by the
    // same amount keeps its letters under the main ones.
    const float margin = static_cast<float>(key.outline) / scale;
    const glm::vec4 outlineRect{x - margin, y - margin, block.x + 2 * margin, block.y + 2 * margin};

    // Quads are added from back to front: shadow, outline, letters. The shadow takes the outline's
    // picture when there is one, so it has the full outlined shape.
    if (m_shadow) {
        glm::vec4 shadow = m_shadowColor;
        // Scaled by the text's alpha so the shadow fades along: 0.5 at half alpha gives 0.25.
        shadow.a *= color.a;
        const bool useOutline = m_outline != 0;
        glm::vec4 r = useOutline ? outlineRect : mainRect;
        r.x += m_shadowOffset.x;
        r.y += m_shadowOffset.y;
        sink.AddRect(r, shadow, useOutline ? m_outline : m_main);
    }
    if (m_outline != 0) {
        glm::vec4 outline = m_outlineColor;
        outline.a *= color.a;
        sink.AddRect(outlineRect, outline, m_outline);
    }
    sink.AddRect(mainRect, color, m_main);
}

}  // namespace engine
