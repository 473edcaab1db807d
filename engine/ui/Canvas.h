#pragma once
// The root of a UI hierarchy drawn over the 3D scene.
//
// A root canvas (a Canvas with no Canvas above it) lays its hierarchy out in a
// reference rectangle (1242 × 2688 canvas units by default) and shows that
// rectangle on the window scaled by min(width / 1242, height / 2688), centred:
// portrait windows of another ratio and wide windows get bars on the sides or
// at the top and bottom (letterboxing). Canvas units have their origin at the
// bottom-left corner of the reference rectangle, y up; window pixels have
// their origin at the bottom-left corner of the window.
//
// Canvases draw in ascending sort order (ties: the one enabled first draws
// first), and within a canvas in hierarchy order: a parent before its children,
// earlier siblings before later ones, so later siblings and higher canvases
// are on top. A Canvas below another one draws as part of it, unless it sets
// overrideSorting, in which case it draws as a canvas of its own with its own
// sort order (it keeps its parents' layout, group alpha and masks).
//
// While at least one canvas is enabled the canvas system is hooked into the
// current Runtime: pointer events are dispatched during FrameStage::AfterUpdate
// (after every Update, so the frame's touch list is complete) and the quads of
// every canvas are appended to DrawLists::Current().overlay during
// FrameStage::AfterLateUpdate. Main thread only.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawLists.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr glm::vec2 kReferenceResolution{1242.0f, 2688.0f};

    const glm::vec2& referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(glm::vec2 size) { m_referenceResolution = size; }
    int sortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    // Only read on a canvas below another canvas.
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    // When false, pointers pass through this canvas's graphics.
    bool raycasting() const { return m_raycasting; }
    void SetRaycasting(bool value) { m_raycasting = value; }

    // True when no Canvas sits above this one.
    bool isRootCanvas() const;
    // The root canvas of this canvas's hierarchy (itself when root).
    const Canvas& rootCanvas() const;
    // Draws as a layer of its own: a root canvas, or a nested one overriding sorting.
    bool isLayer() const { return isRootCanvas() || m_overrideSorting; }

    // Window pixels per canvas unit, and the canvas rectangle on the window
    // (x, y of the bottom-left corner, width, height), for the current Screen size.
    float scaleFactor() const { return ScaleFor(rootCanvas().m_referenceResolution); }
    glm::vec4 screenRect() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    // The same conversions for a canvas of the given reference size.
    static float ScaleFor(glm::vec2 referenceResolution);
    static glm::vec2 OffsetFor(glm::vec2 referenceResolution);
    // The layout of a root canvas's own rectangle (pivot at its centre).
    static RectLayout RootLayout(glm::vec2 referenceResolution);

    // The enabled canvases that draw as layers, in draw order (bottom first).
    static std::vector<Canvas*> Layers();
    // Appends the quads of every enabled canvas, in draw order, to `list`.
    static void EmitAll(OverlayList& list);

    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec2 m_referenceResolution = kReferenceResolution;
    int m_sortOrder = 0;
    bool m_overrideSorting = false;
    bool m_raycasting = true;
};

}  // namespace engine
