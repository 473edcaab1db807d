/*
 * Turns anchors, pivot, offset, size, rotation and scale into a RectLayout by recursing up the
 * parent chain and composing each frame onto its parent's. Queries in canvas units read that
 * layout; those in window pixels also pass it through the CanvasMapping of the topmost canvas.
 * Setters just write fields, so the next query sees a change with nothing to invalidate. The
 * component lists are the exception: they are kept per RectTransform and rebuilt when the object's
 * component version differs.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Translation * rotation * scale, written column by column: a point is scaled first, then turned,
// then moved. With rotation 0, scale (2, 1) and translation (10, 0), the point (3, 0) lands at
// (16, 0).
glm::mat3 Affine(glm::vec2 translation, float rotation, glm::vec2 scale) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(translation, 1.0f);
    return m;
}

}  // namespace

void RectLayout::Corners(glm::vec2 (&out)[4]) const {
    const glm::vec2 lo = localMin(), hi = localMax();
    out[0] = ToCanvas(lo);
    out[1] = ToCanvas({hi.x, lo.y});
    out[2] = ToCanvas(hi);
    out[3] = ToCanvas({lo.x, hi.y});
}

glm::vec4 RectLayout::CanvasBounds() const {
    glm::vec2 corners[4];
    Corners(corners);
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const auto& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 RectLayout::ToCanvas(glm::vec2 local) const {
    return glm::vec2(toCanvas * glm::vec3(local, 1.0f));
}

glm::vec2 RectLayout::ToLocal(glm::vec2 canvasPoint) const {
    // Needs an invertible frame; Contains rules out a collapsed one before it calls this.
    return glm::vec2(glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1.0f));
}

bool RectLayout::Contains(glm::vec2 canvasPoint) const {
    // The comparisons below include the edges, so without this test an empty rectangle would still
    // contain its own pivot point.
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    // A zero scale collapses the rectangle: nothing is inside.
    if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return false;
    const glm::vec2 p = ToLocal(canvasPoint);
    const glm::vec2 lo = localMin(), hi = localMax();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

namespace {

void FindUiParts(const GameObject& object, UiParts& parts) {
    parts.canvas = nullptr;
    parts.groups.clear();
    parts.masks.clear();
    parts.graphics.clear();
    for (const auto& c : object.components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !parts.canvas)
            parts.canvas = canvas;
        else if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
            parts.groups.push_back(group);
        else if (auto* mask = dynamic_cast<RectMask*>(c.get()))
            parts.masks.push_back(mask);
        else if (auto* graphic = dynamic_cast<Graphic*>(c.get()))
            parts.graphics.push_back(graphic);
    }
}

}  // namespace

const UiParts& RectTransform::uiParts() const {
    const std::uint32_t version = gameObject().componentsVersion();
    // The parts hold raw pointers into the component list, so they must be found again before use
    // whenever that list has changed.
    if (m_uiPartsVersion != version) {
        FindUiParts(gameObject(), m_uiParts);
        m_uiPartsVersion = version;
    }
    return m_uiParts;
}

const UiParts& UiPartsOf(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->uiParts();
    static UiParts scratch;  // main thread only
    FindUiParts(object, scratch);
    return scratch;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
    m_anchorMin = glm::vec2(0.0f);
    m_anchorMax = glm::vec2(1.0f);
    m_anchoredPosition = glm::vec2(0.0f);
    m_sizeDelta = glm::vec2(0.0f);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    m_anchorMin = m_anchorMax = m_pivot = anchor;
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->size() : Canvas::kReferenceResolution;
    // Solves the size formula of LayoutIn for sizeDelta: under a parent 1000 wide with anchors
    // 0.25 and 0.75 the span is 500, so a width of 600 stores 100. This uses the parent's size at
    // the time of the call; with stretched anchors a later change of the parent changes this size
    // too.
    m_sizeDelta = size - parentSize * (m_anchorMax - m_anchorMin);
}

RectTransform* RectTransform::parentRect() const {
    // Ancestors without a RectTransform are skipped, so a plain grouping object between two
    // rectangles has no effect on layout.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* rect = p->GetComponent<RectTransform>()) return rect;
    return nullptr;
}

RectLayout RectTransform::LayoutIn(const RectLayout& parent) const {
    const glm::vec2 parentMin = parent.localMin();
    // With stretched anchors the anchor point lies at the pivot's fraction of the span: anchors
    // 0.2 and 0.6 with pivot 0.5 give 0.4.
    const glm::vec2 anchorPoint = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    // The parent's local origin is its pivot, so the sum starts at its lower corner: width 200 and
    // pivot 0.5 start at -100, and anchor point 0.4 with offset 10 gives -100 + 80 + 10 = -10.
    const glm::vec2 pivotInParent = parentMin + parent.size * anchorPoint + m_anchoredPosition;
    RectLayout out;
    out.size = parent.size * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    out.pivot = m_pivot;
    // The parent's frame stays on the left so that its scale and rotation apply after this
    // object's own and reach the children.
    out.toCanvas = parent.toCanvas * Affine(pivotInParent, m_localRotation, m_localScale);
    return out;
}

RectLayout RectTransform::layout() const {
    // A root canvas ends the recursion; its own anchors and size are not consulted.
    if (auto* own = gameObject().GetComponent<Canvas>(); own && own->isRootCanvas())
        return Canvas::RootLayout(own->referenceResolution());
    if (const RectTransform* parent = parentRect()) return LayoutIn(parent->layout());
    return LayoutIn(Canvas::RootLayout(Canvas::kReferenceResolution));
}

void RectTransform::GetCanvasCorners(glm::vec2 (&out)[4]) const {
    layout().Corners(out);
}

glm::vec4 RectTransform::canvasRect() const {
    glm::vec2 c[4];
    GetCanvasCorners(c);
    // Starting from a real corner and not from zero keeps the box tight wherever the rectangle
    // lies. A 100 by 100 square turned by 45 degrees gives about 141 by 141.
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

namespace {
// Where the canvas above `rect` lies on the window (the default canvas's place without one).
CanvasMapping MappingOf(const RectTransform& rect) {
    const Canvas* root = rect.canvas();
    return Canvas::MappingFor(root ? root->referenceResolution() : Canvas::kReferenceResolution);
}
}  // namespace

glm::vec4 RectTransform::screenRect() const {
    return MappingOf(*this).RectToScreen(canvasRect());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // Brings the point into the rectangle's local frame, so a rotated rectangle is hit by its true
    // shape and not by the larger box of screenRect.
    return layout().Contains(MappingOf(*this).ToCanvas(screenPoint));
}

glm::vec2 RectTransform::screenCenter() const {
    const RectLayout l = layout();
    // The middle of the local extents, which differs from the pivot unless that is 0.5: pivot 0
    // and size 100 give 50.
    return MappingOf(*this).ToScreen(l.ToCanvas((l.localMin() + l.localMax()) * 0.5f));
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas: the last one met is the topmost, so a nested
    // canvas yields to the outer one.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

int RectTransform::siblingIndex() const {
    const GameObject* parent = gameObject().parent();
    if (!parent) return 0;
    const auto& siblings = parent->children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &gameObject()) - siblings.begin());
}

void RectTransform::SetAsLastSibling() {
    gameObject().SetAsLastSibling();
}

void RectTransform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}

}  // namespace engine
