#pragma once
// The step shared by everything that walks a canvas hierarchy in draw order
// (drawing, hit tests): whether a node takes part, where it lies and how its
// masks clip what is below it.
#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The node's layout in the walk, or nullopt when the walk skips it and its
// children: inactive, being destroyed, or a nested canvas that sorts itself
// (it is walked as a layer of its own). A node without a RectTransform takes
// its parent's layout.
inline std::optional<RectLayout> CanvasWalkLayout(const GameObject& object, const UiParts& parts,
                                                  const RectLayout& parentLayout, bool isLayerRoot) {
    if (!object.activeSelf() || object.isDestroying()) return std::nullopt;
    if (!isLayerRoot)
        if (const Canvas* c = parts.canvas; c && !c->isDestroying() && c->enabled() && c->overrideSorting())
            return std::nullopt;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return parentLayout;
    return isLayerRoot ? rect->layout() : rect->LayoutIn(parentLayout);
}

// Whether a part takes part in this frame's walk.
inline bool CanvasWalkUses(const Component& part) {
    return part.enabled() && !part.isDestroying();
}

// The clip rectangle (screen pixels) below a node that masks its children:
// `clip` cut by the node's rectangle on screen, or nullopt when no mask of
// the node takes part (the clip stays as it was).
inline std::optional<glm::vec4> CanvasWalkMaskedClip(const GameObject& object, const UiParts& parts,
                                                     const RectLayout& layout, const glm::vec4& clip,
                                                     const CanvasMapping& canvas) {
    const bool masked = std::any_of(parts.masks.begin(), parts.masks.end(),
                                    [](const RectMask* mask) { return CanvasWalkUses(*mask); });
    if (!masked || !object.GetComponent<RectTransform>()) return std::nullopt;
    return RectMask::Intersect(clip, canvas.RectToScreen(layout.CanvasBounds()));
}

}  // namespace engine
