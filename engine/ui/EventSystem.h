#pragma once
// Finds what a pointer is over and sends pointer notices (see PointerEvents.h).
//
// Raycast: the top-most graphic with raycastTarget under a window point, in
// draw order (later siblings and higher canvases on top). Inactive objects,
// disabled graphics, canvases with raycasting off, graphics below a CanvasGroup
// with blocksRaycasts false and points outside a RectMask are skipped. A hit
// graphic without handlers still stops the pointer (a full-screen blocker).
//
// Each pointer id is followed from down to up on its own. While a canvas is
// enabled, ProcessInput runs once per frame (FrameStage::AfterUpdate) on the
// frame's Input touches; tests may call the Pointer* functions directly
// instead, which dispatch at once. Main thread only.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

class GameObject;

class EventSystem {
  public:
    // The object of the top-most raycast-target graphic under the point, or null.
    static GameObject* Raycast(glm::vec2 screenPoint);
    // Every raycast-target object under the point, top-most first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    static bool IsPointerOverUI(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    static void PointerDown(std::int64_t pointerId, glm::vec2 screenPoint);
    static void PointerMove(std::int64_t pointerId, glm::vec2 screenPoint);
    static void PointerUp(std::int64_t pointerId, glm::vec2 screenPoint);
    // A press and release at one point: clicks what is there.
    static void Tap(glm::vec2 screenPoint, std::int64_t pointerId = 0) {
        PointerDown(pointerId, screenPoint);
        PointerUp(pointerId, screenPoint);
    }
    // Ends a press without a click (finger cancelled, application paused).
    static void PointerCancel(std::int64_t pointerId);
    // Applies one frame of touches.
    static void ProcessTouches(const std::vector<Touch>& touches);
    // ProcessTouches(Input::touches()).
    static void ProcessInput();

    // The selected object (a text field being edited), or null.
    static GameObject* selected();
    static void SetSelected(GameObject* object);

    // Movement in window pixels before a drag starts.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // Forgets every pointer and the selection without sending notices.
    static void Reset();
};

}  // namespace engine
