#pragma once
// The root of a UI hierarchy drawn over the 3D scene.
//
// A root canvas (a Canvas with no Canvas above it) lays its hierarchy out in a
// reference rectangle (1242 × 2688 canvas units by default, the reference size
// of Letterbox.h) and shows it stretched onto LetterboxRect() of the window:
// the very rectangle the 3D view is drawn into, so the two agree to the pixel.
// Portrait windows of another ratio and wide windows get bars on the sides or
// at the top and bottom (letterboxing). The rectangle has whole-pixel sides,
// so a canvas unit spans very slightly different widths along x and y (less
// than one pixel across the whole canvas). A canvas of another reference size
// is fitted to the window by the same rule and rounding, for its own ratio;
// one with a side that is not positive shows one unit per pixel, centred.
// Canvas units have their origin at the bottom-left corner of the reference
// rectangle, y up; window pixels have their origin at the bottom-left corner
// of the window.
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
// FrameStage::AfterLateUpdate, unless no renderer looks at them
// (Renderer::ListsAreDrawn: a headless run builds no quads; EmitAll called
// directly always emits). Main thread only.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawLists.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Letterbox.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr glm::vec2 kReferenceResolution{static_cast<float>(kReferenceWidth),
                                                    static_cast<float>(kReferenceHeight)};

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

    // Where the root canvas of this canvas's hierarchy lies on the window, for
    // the current Screen size.
    CanvasMapping mapping() const { return MappingFor(rootCanvas().m_referenceResolution); }
    // Window pixels per canvas unit: the smaller of the x and y scales of the
    // mapping (they differ only by the rounding of the rectangle to whole pixels).
    float scaleFactor() const { return ScaleFor(rootCanvas().m_referenceResolution); }
    // The canvas rectangle on the window (x, y of the bottom-left corner, width,
    // height): for the default reference size, LetterboxRect() exactly.
    glm::vec4 screenRect() const { return mapping().rect; }
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const { return mapping().ToCanvas(screenPoint); }
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return mapping().ToScreen(canvasPoint); }
    // The same for a canvas of the given reference size.
    static CanvasMapping MappingFor(glm::vec2 referenceResolution);
    static float ScaleFor(glm::vec2 referenceResolution);
    static glm::vec2 OffsetFor(glm::vec2 referenceResolution) {
        return MappingFor(referenceResolution).offset();
    }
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
