#pragma once
// A picture or a plain colour filling a UI rectangle.
//
// A Sprite is a texture window with optional nine-slice borders: the borders
// (in sprite pixels, shown at borderScale canvas units per pixel) keep their
// size while the middle stretches, so one small rounded-corner picture serves
// panels of every size. A sprite may also carry padding: a margin of the
// picture that lies outside the rectangle (a drop shadow), drawn around it
// without changing the layout or the area that catches pointers.
//
// Image types: Simple (the whole sprite stretched over the rectangle, or
// fitted inside it with preserveAspect), Sliced (nine-slice) and Filled (a
// part of the sprite revealed by fillAmount: horizontally, vertically or as a
// radial sweep). With no sprite the image is a plain colour. Main thread only.
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TextureStore.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite {
    TextureId texture = 0;
    glm::vec2 size{0.0f};                      // picture size in pixels
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v of the top-left, width, height
    glm::vec4 border{0.0f};                    // left, bottom, right, top, pixels from the picture edge
    glm::vec4 padding{0.0f};                   // left, bottom, right, top, pixels outside the rectangle

    bool empty() const { return texture == 0; }
    // A sprite showing the whole of a live texture of the current store.
    static Sprite FromTexture(TextureId texture, const glm::vec4& border = glm::vec4(0.0f));
};

class UIImage : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills grow from Left or Right, vertical ones from Bottom or
    // Top; radial sweeps start at the named side of the centre.
    enum class FillOrigin { Left, Right, Bottom, Top };

    const Sprite& sprite() const { return m_sprite; }
    void SetSprite(const Sprite& sprite) {
        m_sprite = sprite;
        m_spriteSource = nullptr;
    }
    // A picture made only when the image is first drawn, so runs that draw
    // nothing (headless) never paint it: until then the image shows `stand`
    // (usually a size with no texture); at the first Emit `source` runs once
    // and its sprite replaces the stand-in. SetSprite cancels a pending source.
    void SetSpriteSource(const Sprite& stand, std::function<Sprite()> source) {
        m_sprite = stand;
        m_spriteSource = std::move(source);
    }
    bool hasPendingSprite() const { return static_cast<bool>(m_spriteSource); }
    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }
    float borderScale() const { return m_borderScale; }
    void SetBorderScale(float canvasUnitsPerPixel) { m_borderScale = canvasUnitsPerPixel; }

    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool value) { m_fillClockwise = value; }

    // A window into the sprite for Simple images (u, v of the top-left, width,
    // height, relative to the sprite's own window): scrolling backgrounds.
    const glm::vec4& uvRect() const { return m_uvRect; }
    void SetUVRect(const glm::vec4& rect) { m_uvRect = rect; }

    void Emit(QuadSink& sink) override;

  private:
    glm::vec4 DrawRect(const RectLayout& layout) const;
    void EmitSliced(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const;
    void EmitFilled(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const;
    void EmitRadial(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const;

    Sprite m_sprite;
    std::function<Sprite()> m_spriteSource;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    float m_borderScale = 1.0f;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    glm::vec4 m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
