/*
 * Folds the screen rectangles of the enabled masks on an object and its ancestors into one clip
 * rectangle, with a negative width standing for no clipping.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 RectMask::Intersect(const glm::vec4& a, const glm::vec4& b) {
    if (a.z < 0.0f) return b;
    if (b.z < 0.0f) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Disjoint rectangles give a zero size and not a negative width, which would read as no
    // clipping: x spans 0..10 and 20..30 give x0 = 20, x1 = 10, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool RectMask::Inside(const glm::vec4& clip, glm::vec2 p) {
    if (clip.z < 0.0f) return true;
    return p.x >= clip.x && p.x <= clip.x + clip.z && p.y >= clip.y && p.y <= clip.y + clip.w;
}

glm::vec4 RectMask::ClipAt(const GameObject& object) {
    glm::vec4 clip{0.0f, 0.0f, -1.0f, 0.0f};
    for (const GameObject* o = &object; o; o = o->parent()) {
        const RectMask* mask = o->GetComponent<RectMask>();
        const RectTransform* rect = o->GetComponent<RectTransform>();
        if (mask && mask->enabled() && rect) clip = Intersect(clip, rect->screenRect());
    }
    return clip;
}

}  // namespace engine
