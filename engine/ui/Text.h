#pragma once
// A UTF-8 label drawn inside its rectangle.
//
// fontSize is in canvas units (the reference-resolution pixel size of the
// font); the picture is rendered at the window's resolution (fontSize × canvas
// scale) so it stays sharp on every window, and re-rendered only when the
// string, font, size, wrap width or effect change (colour and alpha changes
// only change vertex colours). The scale of the object and its parents
// enters the picture only once it rests (the same at two draws in a row, and
// only above 1): a scale tween stretches the quad of the picture it started
// with and renders nothing again. Alignment is nine-way: the block of lines sits
// in the rectangle by the vertical part, each line by the horizontal part.
// With wordWrap the lines break to the rectangle's width; without it a text
// wider than the rectangle overflows it on both sides as its alignment says.
// bestFit shrinks the font (down to its minimum size, never below) until the
// text fits the rectangle. With the Ellipsis overflow the text stays on one
// line, and when it is still wider than the rectangle (at the best-fit
// minimum, or at fontSize without best fit) the end is cut off and "…"
// shown instead, measured with the font's own metrics; the cut falls between
// characters (a code point and the marks and joiners that go with it stay
// together), so any UTF-8 name stays valid. text() keeps the whole string.
// upperCase shows the string in capitals. An outline and a drop
// shadow are available. See TextRenderer for fonts and fallbacks. Texts do
// not catch pointers unless SetRaycastTarget(true) is called. Main thread only.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TextureStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRenderer.h"

namespace engine {

// What a text too wide for its rectangle does: overflow it (or wrap, with
// wordWrap), or stay on one line cut with an ellipsis.
enum class TextOverflow { Overflow, Ellipsis };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { SetRaycastTarget(false); }

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& font() const { return m_font; }
    void SetFont(std::string family) { m_font = std::move(family); }
    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    bool wordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value) { m_wordWrap = value; }
    bool bestFit() const { return m_bestFit; }
    void SetBestFit(bool value, float minSize = 10.0f) {
        m_bestFit = value;
        m_bestFitMin = minSize;
    }
    float bestFitMinSize() const { return m_bestFitMin; }
    TextOverflow overflow() const { return m_overflow; }
    void SetOverflow(TextOverflow mode) { m_overflow = mode; }
    // The usual look of a name in a box: best fit from fontSize down to
    // minSize, then the ellipsis.
    void SetFitWithEllipsis(float minSize) {
        SetBestFit(true, minSize);
        SetOverflow(TextOverflow::Ellipsis);
    }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    bool upperCase() const { return m_upperCase; }
    void SetUpperCase(bool value) { m_upperCase = value; }

    // Width 0 removes the outline; sizes in canvas units.
    void SetOutline(const glm::vec4& color, float width) {
        m_outlineColor = color;
        m_outlineWidth = width;
    }
    float outlineWidth() const { return m_outlineWidth; }
    const glm::vec4& outlineColor() const { return m_outlineColor; }
    void SetOutlineColor(const glm::vec4& color) { m_outlineColor = color; }
    bool hasShadow() const { return m_shadow; }
    const glm::vec4& shadowColor() const { return m_shadowColor; }
    void SetShadowColor(const glm::vec4& color) { m_shadowColor = color; }
    void SetShadow(const glm::vec4& color, glm::vec2 offset) {
        m_shadowColor = color;
        m_shadowOffset = offset;
        m_shadow = true;
    }
    void ClearShadow() { m_shadow = false; }

    // The string in the case shown (capitals when upperCase), whole.
    std::string displayedText() const;
    // What is drawn: displayedText(), cut with "…" to the rectangle's width
    // with the Ellipsis overflow.
    std::string shownText() const;
    // True when shownText() is cut.
    bool isTruncated() const { return shownText() != displayedText(); }
    // Size in canvas units at the reference size: the unwrapped width, and the
    // height of the lines at the rectangle's width when wrapping.
    glm::vec2 preferredSize() const;
    // The size of the text laid out at `fontSize`, wrapped at wrapWidth (canvas units, 0: no wrap).
    glm::vec2 Measure(float fontSize, float wrapWidth) const;
    // Lines at the reference size in the current rectangle.
    int lineCount() const;
    // The font size in use: fontSize, or the best fit for the rectangle.
    float resolvedFontSize() const;

    // The picture last rendered (0 before the first draw), and its size in pixels.
    TextureId texture() const { return m_main; }
    glm::ivec2 textureSize() const { return m_mainSize; }

    void Emit(QuadSink& sink) override;
    void OnDestroy() override { ReleaseTextures(); }

  private:
    struct RenderKey {
        std::string text, font;
        int pixelSize = 0, wrap = 0, outline = 0;
        float lineSpacing = 0;
        HorizontalAlign align = HorizontalAlign::Left;
        const TextureStore* store = nullptr;
        bool operator==(const RenderKey&) const = default;
    };
    HorizontalAlign horizontalAlign() const;
    float FindBestFit(glm::vec2 box) const;
    // Lines break at the rectangle's width only with wordWrap and no ellipsis.
    bool wraps() const { return m_wordWrap && m_overflow != TextOverflow::Ellipsis; }
    glm::vec2 MeasureString(std::string_view text, float fontSize, float wrapWidth) const;
    std::string Ellipsize(const std::string& text, float fontSize, float width) const;
    void ReleaseTextures();
    void Upload(TextureId& id, glm::ivec2& size, const Image& image);

    std::string m_text;
    std::string m_font = "Lato";
    float m_fontSize = 56.0f;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    bool m_wordWrap = true;
    bool m_bestFit = false;
    float m_bestFitMin = 10.0f;
    float m_lineSpacing = 1.0f;
    bool m_upperCase = false;
    TextOverflow m_overflow = TextOverflow::Overflow;
    glm::vec4 m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineWidth = 0.0f;
    glm::vec4 m_shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 m_shadowOffset{0.0f, -6.0f};
    bool m_shadow = false;

    // Results kept between frames: the capitals of m_text, and the best-fit size.
    struct FitKey {
        std::string text, font;
        glm::vec2 box{0.0f};
        float size = 0, min = 0, lineSpacing = 0;
        bool wrap = false;
        bool operator==(const FitKey&) const = default;
    };
    mutable std::string m_upperSource, m_upperResult;
    mutable bool m_upperValid = false;
    mutable FitKey m_fitKey;
    mutable float m_fitSize = 0.0f;
    mutable bool m_fitValid = false;
    // The last cut: for this string, font, size and width, this text.
    struct CutKey {
        std::string text, font;
        float size = 0, width = 0;
        bool operator==(const CutKey&) const = default;
    };
    mutable CutKey m_cutKey;
    mutable std::string m_cutResult;
    mutable bool m_cutValid = false;

    // The object scale seen at the last draw, and the resting one the picture is rendered for.
    float m_lastObjectScale = 0.0f;
    float m_restingScale = 1.0f;

    RenderKey m_key;
    TextureStore* m_store = nullptr;
    TextureId m_main = 0, m_outline = 0;
    glm::ivec2 m_mainSize{0}, m_outlineSize{0};
};

}  // namespace engine
