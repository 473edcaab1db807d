#pragma once
// Base of everything a canvas draws (images, texts).
//
// A graphic fills its object's RectTransform rectangle. Its final colour is
// color × tint × the alpha of the canvas groups above it; `tint` belongs to
// state transitions (a pressed button darkens its graphic through it) so that
// the authored colour stays untouched. Graphics with raycastTarget catch
// pointers inside their rectangle (and inside any RectMask above them).
// Main thread only.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawLists.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Where a graphic emits its quads: local coordinates of its rectangle (origin
// at the pivot, canvas units) go in, window-pixel quads with the group alpha
// and the mask clip applied come out.
class QuadSink {
  public:
    QuadSink(OverlayList& list, const RectLayout& layout, const CanvasMapping& canvas, float alpha,
             const glm::vec4& clip)
        : m_list(list), m_layout(layout), m_canvas(canvas), m_alpha(alpha), m_clip(clip) {}

    // Corners bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                 TextureId texture);
    // An axis-aligned local rectangle (x, y of the bottom-left corner, width,
    // height) showing the texture window `uvRect` (u, v of the top-left, width, height).
    void AddRect(const glm::vec4& rect, const glm::vec4& color, TextureId texture,
                 const glm::vec4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f});

    const RectLayout& layout() const { return m_layout; }
    // Window pixels per canvas unit at this graphic (canvas scale × object scale,
    // the larger of each), for graphics that render pictures at screen resolution.
    float pixelsPerUnit() const;
    // Window pixels per canvas unit of the canvas alone (the object scale left
    // out): pictures rendered at this resolution keep their size while a tween
    // scales the object, and the quad stretches them instead.
    float canvasPixelsPerUnit() const;

  private:
    OverlayList& m_list;
    const RectLayout& m_layout;
    CanvasMapping m_canvas;
    float m_alpha;
    glm::vec4 m_clip;
};

class Graphic : public Component {
  public:
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    const glm::vec4& tint() const { return m_tint; }
    void SetTint(const glm::vec4& tint) { m_tint = tint; }
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }
    // color × tint.
    glm::vec4 finalColor() const { return m_color * m_tint; }

    // Emits this graphic's quads; called by the canvas while it draws.
    virtual void Emit(QuadSink& sink) = 0;
    // Whether a point (local coordinates of the rectangle) catches pointers.
    virtual bool HitTest(const RectLayout& layout, glm::vec2 local) const;

    void Awake() override { RectTransform::Of(gameObject()); }

  private:
    glm::vec4 m_color{1.0f};
    glm::vec4 m_tint{1.0f};
    bool m_raycastTarget = true;
};

}  // namespace engine
