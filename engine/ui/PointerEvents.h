#pragma once
// The pointer notifications the EventSystem sends to components.
//
// A component takes part by also deriving from one or more of these
// interfaces. The EventSystem looks for a handler starting at the graphic
// under the pointer and walking up its parents; the first object that has an
// enabled component implementing the interface receives the notice (every
// such component on that object is called). Main thread only.
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};       // window pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the previous notice of this pointer
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    GameObject* hit = nullptr;      // the raycast-target object under the pointer now, if any
    bool dragging = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Sent to the object that received the pointer down, wherever the pointer is released.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// Sent when a pointer is released over the same handler it went down on,
// unless a drag took the pointer over in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Drags: the handler found at pointer down receives OnBeginDrag once the
// pointer has moved by the drag threshold (at once when usesDragThreshold()
// answers false), then OnDrag for each move and OnEndDrag at release. When the
// drag handler is not the pressed object, the press is released at the start
// of the drag and no click follows.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual bool usesDragThreshold() const { return true; }
    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
};

// Selection: a pointer down selects the first select handler above the hit
// object (or clears the selection when there is none).
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
