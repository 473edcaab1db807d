#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Units are canvas units: the canvas's reference pixels (1242 × 2688 by
// default), origin at the bottom-left corner of the canvas, y up. A rectangle
// is placed by its anchors (fractions of the parent rectangle, min and max per
// axis), its pivot (fraction of its own rectangle), the offset of the pivot
// from the anchor point (anchoredPosition) and the amount by which it is larger
// than the span between its anchors (sizeDelta). With anchorMin == anchorMax
// sizeDelta is simply the size; with stretched anchors it is added to the
// stretched span. localScale and localRotation (radians, counter-clockwise)
// apply about the pivot and carry to the children.
//
// The rectangle of a root canvas is the canvas's reference rectangle whatever
// its own fields say. A RectTransform without a UI parent is laid out in the
// reference rectangle of the default canvas size. Sibling order (draw order,
// later siblings on top) is the GameObject's child order. Layout is not
// cached: values are recomputed through the parent chain when asked, since UI
// hierarchies are shallow. What is cached is the list of the object's UI
// components that the canvas walks read (uiParts). Main thread only.
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

// The UI components of one object that the canvas walks (drawing, hit tests)
// read every frame, each list in component order. Whether each is enabled is
// read at use.
struct UiParts {
    Canvas* canvas = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<RectMask*> masks;
    std::vector<Graphic*> graphics;
};

// Placement of one rectangle: its frame maps local coordinates (origin at the
// pivot) to canvas coordinates; the rectangle spans [-pivot * size, (1 - pivot) * size].
struct RectLayout {
    glm::mat3 toCanvas{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};

    glm::vec2 localMin() const { return -pivot * size; }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot) * size; }
    // Corners in canvas units: bottom-left, bottom-right, top-right, top-left.
    void Corners(glm::vec2 (&out)[4]) const;
    // The axis-aligned box around the corners in canvas units (x, y of the
    // bottom-left corner, width, height): what a mask clips to.
    glm::vec4 CanvasBounds() const;
    glm::vec2 ToCanvas(glm::vec2 local) const;
    glm::vec2 ToLocal(glm::vec2 canvasPoint) const;
    bool Contains(glm::vec2 canvasPoint) const;
};

class RectTransform : public Component {
  public:
    // The RectTransform of `object`, added when it has none.
    static RectTransform& Of(GameObject& object);

    const glm::vec2& anchorMin() const { return m_anchorMin; }
    const glm::vec2& anchorMax() const { return m_anchorMax; }
    const glm::vec2& pivot() const { return m_pivot; }
    const glm::vec2& anchoredPosition() const { return m_anchoredPosition; }
    const glm::vec2& sizeDelta() const { return m_sizeDelta; }
    const glm::vec2& localScale() const { return m_localScale; }
    float localRotation() const { return m_localRotation; }

    void SetAnchorMin(glm::vec2 v) { m_anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { m_anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void SetPivot(glm::vec2 v) { m_pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { m_anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { m_sizeDelta = v; }
    void SetLocalScale(glm::vec2 v) { m_localScale = v; }
    void SetLocalRotation(float radians) { m_localRotation = radians; }

    // Fills the parent: anchors (0,0)-(1,1), no offset, no size delta.
    void Stretch();
    // Anchors and pivot all at `anchor` (0..1 per axis), the pivot `position`
    // away from the anchor point, a rectangle of `size`.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Sets sizeDelta so that the rectangle gets this size under its current anchors.
    void SetSize(glm::vec2 size);

    // The layout of this rectangle, computed through the parent chain.
    RectLayout layout() const;
    // The same, for a parent whose layout is already known (drawing walks).
    RectLayout LayoutIn(const RectLayout& parent) const;
    // The size of the rectangle in canvas units (before scale).
    glm::vec2 size() const { return layout().size; }
    // Corners in canvas units: bottom-left, bottom-right, top-right, top-left.
    void GetCanvasCorners(glm::vec2 (&out)[4]) const;
    // Axis-aligned bounds of the corners: x, y of the bottom-left corner, width, height.
    glm::vec4 canvasRect() const;
    // The same in window pixels (origin bottom-left).
    glm::vec4 screenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The centre of the rectangle in window pixels (where a test taps it).
    glm::vec2 screenCenter() const;

    // The UI components of this object, found again only when its list of
    // components has changed since the last call.
    const UiParts& uiParts() const;

    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;
    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    // Position among the parent's children (0 for an object without a parent,
    // which does not move). Moving an object never sends activation notices.
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

  private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    glm::vec2 m_localScale{1.0f};
    float m_localRotation = 0.0f;
    mutable UiParts m_uiParts;
    mutable std::uint32_t m_uiPartsVersion = 0;  // the object's componentsVersion when found; 0 never
};

// The UI components of `object`: its RectTransform's cached parts, or, for an
// object without one, parts found now (valid until the next such call).
const UiParts& UiPartsOf(const GameObject& object);

}  // namespace engine
