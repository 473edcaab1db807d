/*
 * Combines group settings by walking from an object up through its parents, with a callback that
 * folds in each enabled group and may end the walk early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls fn(group) for every enabled group from `object` upwards, stopping
// after a group that ignores its parents or when fn answers false.
template <typename Fn>
void WalkGroups(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!o->hasKind(CanvasGroup::kKindBit)) continue;
        bool stop = false;
        for (const auto& c : o->components()) {
            // The kind bit is what makes the static_cast below valid.
            if ((c->kindBits() & CanvasGroup::kKindBit) == 0) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->enabled() || group->isDestroying()) continue;
            // Only marks the stop, so the remaining groups on this same object still count before
            // the walk ends.
            if (!fn(*group) || group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Never ends the walk early: 0.5 under 0.5 gives 0.25.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = result && g.interactable();
        // One false settles the answer, so parents need no visit.
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = result && g.blocksRaycasts();
        return result;
    });
    return result;
}

}  // namespace engine
