/*
 * Turns pointer positions into hit objects, and those into calls on the handler components found
 * there. A list of touches is replayed as presses, moves, releases and cancels. A press raycasts
 * the canvases, picks its press and drag receivers and stores them in a record, which later
 * notices for that pointer id go by. Handlers run synchronously and may call back in here, so
 * records are updated, removed or looked up again around those calls. A move, release or cancel
 * for an id without a record does nothing.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

// One pointer from its down to its up or cancel. Both receivers are chosen at the down and keep
// getting notices after the pointer has left them.
struct PointerState {
    std::int64_t id = 0;
    Ref<GameObject> press;  // receives up and click
    Ref<GameObject> drag;   // receives the drag notices
    glm::vec2 pressPosition{0.0f};
    // Base for the next delta. It follows the pointer, while pressPosition stays fixed for the
    // drag threshold.
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    bool fromTouches = false;  // follows the Input touch list
};

struct State {
    std::vector<PointerState> pointers;
    Ref<GameObject> selected;
    float dragThreshold = 10.0f;
};

State& S() {
    static State state;
    return state;
}

// The handler interfaces do not derive from Component, so dynamic_cast finds the components that
// also implement H. Returning a separate list means Execute is not iterating components() while
// handlers run. An inactive or dying object gives an empty list, which sends FindHandler on to its
// parent.
template <typename H>
std::vector<H*> HandlersOn(GameObject& object) {
    std::vector<H*> found;
    if (!object.activeInHierarchy() || object.isDestroying()) return found;
    for (const auto& c : object.components())
        if (c->enabled() && !c->isDestroying())
            if (auto* h = dynamic_cast<H*>(c.get())) found.push_back(h);
    return found;
}

// The first object from `start` upwards with a live handler of kind H.
template <typename H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (!HandlersOn<H>(*o).empty()) return o;
    return nullptr;
}

// Calls fn on the live H handlers of this one object, without climbing to parents. A null object
// is accepted, so callers can pass a FindHandler result or a stored receiver unchecked.
template <typename H, typename Fn>
void Execute(GameObject* object, Fn&& fn) {
    if (!object) return;
    for (H* h : HandlersOn<H>(*object)) fn(*h);
}

// The result points into the pointers vector, so a press or release of any pointer can invalidate
// it. Look the id up again after calling handlers.
PointerState* Find(std::int64_t id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// Call this before lastPosition is updated, or delta comes out zero: from (100, 50) to (104, 47)
// it is (4, -3).
PointerEventData MakeEvent(const PointerState& p, glm::vec2 position, GameObject* hit) {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = position;
    e.delta = position - p.lastPosition;
    e.pressPosition = p.pressPosition;
    e.hit = hit;
    e.dragging = p.dragging;
    return e;
}

// Walks one canvas layer in draw order, recording every graphic hit; later
// entries are drawn later, so they are on top.
void CollectHits(GameObject& object, const RectLayout& parentLayout, bool blocks, glm::vec4 clip,
                 glm::vec2 screenPoint, glm::vec2 canvasPoint, const CanvasMapping& canvas, bool isLayerRoot,
                 std::vector<GameObject*>& hits) {
    const UiParts& parts = UiPartsOf(object);
    const std::optional<RectLayout> walked = CanvasWalkLayout(object, parts, parentLayout, isLayerRoot);
    if (!walked) return;
    const RectLayout& layout = *walked;

    // A group can only switch blocking off for what is below it, unless it ignores its parents and
    // starts afresh. With an inherited false, an ignoring group that blocks gives true again, so a
    // false value must not end the walk early.
    for (const CanvasGroup* group : parts.groups)
        if (CanvasWalkUses(*group))
            blocks =
                group->ignoreParentGroups() ? group->blocksRaycasts() : blocks && group->blocksRaycasts();
    if (const auto masked = CanvasWalkMaskedClip(object, parts, layout, clip, canvas)) {
        clip = *masked;
        // Children are clipped by the same rectangle, so a point outside it rules out the whole
        // subtree.
        if (!RectMask::Inside(clip, screenPoint)) return;
    }
    // This tests the node's own graphics only. Children are walked even when it fails, since they
    // may extend beyond their parent's rectangle.
    if (blocks && RectMask::Inside(clip, screenPoint) && layout.Contains(canvasPoint)) {
        const glm::vec2 local = layout.ToLocal(canvasPoint);
        for (const Graphic* graphic : parts.graphics) {
            if (!CanvasWalkUses(*graphic) || !graphic->raycastTarget()) continue;
            if (graphic->HitTest(layout, local)) {
                hits.push_back(&object);
                // One hit is enough: an object with several graphics is listed once per walk.
                break;
            }
        }
    }
    for (std::size_t i = 0; i < object.children().size(); ++i)
        CollectHits(*object.children()[i], layout, blocks, clip, screenPoint, canvasPoint, canvas, false,
                    hits);
}

}  // namespace

// Both the layers and the hits within each are in draw order, so both are read backwards. If the
// lower layer hits A then B and the upper one hits C, the result is C, B, A.
std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<GameObject*> result;
    std::vector<Canvas*> layers = Canvas::Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->raycasting()) continue;
        GameObject& object = canvas->gameObject();
        const CanvasMapping mapping = canvas->mapping();
        bool blocks = true;
        glm::vec4 clip{0.0f, 0.0f, -1.0f, 0.0f};
        // The walk starts at the canvas itself, so for a canvas below other objects the groups and
        // masks above it have to be gathered here.
        if (GameObject* parent = object.parent()) {
            blocks = CanvasGroup::BlocksRaycastsAt(*parent);
            clip = RectMask::ClipAt(*parent);
        }
        std::vector<GameObject*> hits;
        CollectHits(object, RectLayout{}, blocks, clip, screenPoint, mapping.ToCanvas(screenPoint), mapping,
                    true, hits);
        result.insert(result.end(), hits.rbegin(), hits.rend());
    }
    return result;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    const std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::PointerDown(std::int64_t pointerId, glm::vec2 screenPoint) {
    if (Find(pointerId)) PointerCancel(pointerId);  // a lost release: end the old press first
    GameObject* hit = Raycast(screenPoint);

    // The selection changes before any press notice, so OnDeselect of the old object runs ahead of
    // OnPointerDown.
    SetSelected(FindHandler<SelectHandler>(hit));

    PointerState state;
    state.id = pointerId;
    state.pressPosition = state.lastPosition = screenPoint;
    state.eligibleForClick = true;
    const PointerEventData event = MakeEvent(state, screenPoint, hit);

    // The click handler is a fallback, used only when no down handler is found from the hit object
    // upwards.
    GameObject* press = FindHandler<PointerDownHandler>(hit);
    if (press)
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    else
        press = FindHandler<PointerClickHandler>(hit);
    state.press = press;
    state.drag = FindHandler<DragHandler>(hit);
    // One handler that declines the threshold starts the drag for all drag handlers on the object.
    // OnBeginDrag then arrives within the press itself.
    if (GameObject* drag = state.drag.Get()) {
        bool immediate = false;
        Execute<DragHandler>(drag, [&](DragHandler& h) { immediate = immediate || !h.usesDragThreshold(); });
        if (immediate) {
            Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(event); });
            state.dragging = true;
        }
    }
    S().pointers.push_back(state);
}

void EventSystem::PointerMove(std::int64_t pointerId, glm::vec2 screenPoint) {
    PointerState* p = Find(pointerId);
    if (!p || screenPoint == p->lastPosition) return;
    GameObject* drag = p->drag.Get();
    // The distance is taken from the press point, so slow movement adds up. With a threshold of
    // 10, a press at (100, 100) begins to drag at (106, 108), which is exactly 10 away.
    if (drag && !p->dragging && glm::length(screenPoint - p->pressPosition) >= S().dragThreshold) {
        const PointerEventData begin = MakeEvent(*p, screenPoint, Raycast(screenPoint));
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(begin); });
        p = Find(pointerId);  // handlers may have pressed or released other pointers
        if (!p) return;
        p->dragging = true;
    }
    if (p->dragging && drag) {
        // The drag takes the pointer over: a separate pressed object is released, unclicked.
        if (GameObject* press = p->press.Get(); press && press != drag) {
            const PointerEventData up = MakeEvent(*p, screenPoint, nullptr);
            // The press is cleared before the notice goes out, so the later release sends it
            // neither a second up nor a click. When press and drag are the same object this block
            // is skipped and a click stays possible.
            p->press.Reset();
            p->eligibleForClick = false;
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(up); });
            p = Find(pointerId);
            if (!p) return;
        }
        const PointerEventData event = MakeEvent(*p, screenPoint, nullptr);
        // Stored before the handlers run, because p may no longer be valid afterwards.
        p->lastPosition = screenPoint;
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(event); });
        return;
    }
    p->lastPosition = screenPoint;
}

void EventSystem::PointerUp(std::int64_t pointerId, glm::vec2 screenPoint) {
    PointerState* found = Find(pointerId);
    if (!found) return;
    PointerState p = *found;
    // The record is copied and erased before any handler runs, so a handler that releases or
    // cancels the same id finds nothing and no notice is doubled.
    std::erase_if(S().pointers, [&](const PointerState& s) { return s.id == pointerId; });

    GameObject* hit = Raycast(screenPoint);
    const PointerEventData event = MakeEvent(p, screenPoint, hit);
    GameObject* press = p.press.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    // The click goes to the pressed object only if the release is over it.
    if (press && p.eligibleForClick && FindHandler<PointerClickHandler>(hit) == press)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    if (p.dragging) Execute<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(event); });
}

// Reports the last known position, so delta is zero, and no hit. The pressed object still gets its
// up and a running drag its end, letting both leave their pressed or dragging state.
void EventSystem::PointerCancel(std::int64_t pointerId) {
    PointerState* found = Find(pointerId);
    if (!found) return;
    PointerState p = *found;
    std::erase_if(S().pointers, [&](const PointerState& s) { return s.id == pointerId; });
    const PointerEventData event = MakeEvent(p, p.lastPosition, nullptr);
    Execute<PointerUpHandler>(p.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    if (p.dragging) Execute<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(event); });
}

void EventSystem::ProcessTouches(const std::vector<Touch>& touches) {
    // A finger missing from the list was forgotten by Input (application
    // pause, reset): its press ends without a click.
    std::vector<std::int64_t> lost;
    // Ids are collected first because PointerCancel erases from the vector being looped over.
    // Pointers pressed by direct calls lack fromTouches and are left alone.
    for (const PointerState& p : S().pointers) {
        const bool listed =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.id; });
        if (p.fromTouches && !listed) lost.push_back(p.id);
    }
    for (std::int64_t id : lost) PointerCancel(id);

    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                if (PointerState* p = Find(t.fingerId)) p->fromTouches = true;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // Moving first lets a drag receive the final position, and lets one begin if the
                // finger crossed the threshold in its last step. If nothing moved, the call
                // returns at once.
                PointerMove(t.fingerId, t.position);
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
        }
    }
}

void EventSystem::ProcessInput() {
    ProcessTouches(Input::touches());
}

GameObject* EventSystem::selected() {
    return S().selected.Get();
}

// Selecting the current object again sends nothing. Null clears the selection.
void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = S().selected.Get();
    if (old == object) return;
    // Stored before the notices, so a handler that asks for selected() already sees the new
    // object. InputField relies on this to avoid clearing the new selection while it deactivates.
    S().selected = object;
    Execute<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have chosen another selection: respect it.
    if (S().selected.Get() == object) Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

float EventSystem::dragThreshold() {
    return S().dragThreshold;
}
// The value is not clamped: at zero or below, the first move to a different position starts the
// drag.
void EventSystem::SetDragThreshold(float pixels) {
    S().dragThreshold = pixels;
}

// The drag threshold keeps its value.
void EventSystem::Reset() {
    S().pointers.clear();
    S().selected.Reset();
}

}  // namespace engine
