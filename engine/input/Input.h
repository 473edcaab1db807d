#pragma once
// Touches, keys and axes as the game reads them during a frame.
//
// The touch list is rebuilt once per frame (FrameStage::Input) from the
// platform events of that frame: each finger appears once, with the phase it
// reached. A finger that goes down and up within one frame is reported as
// Began in that frame and Ended in the next, so a tap is never lost. Positions
// are window pixels with the origin at the bottom-left corner and y up.
//
// On desktop the left mouse button is finger 0; touches from a real touch
// screen keep their own ids and are never reported twice. Tests feed
// scripted events with the Inject functions, which go through the same path.
//
// Input reads nothing until it is attached to a Runtime: AttachTo subscribes
// to PlatformEvents::onEvent() (SDL finger, mouse and key events) and builds
// each frame's lists at FrameStage::Input. The program attaches it once after
// creating its Runtime, and so do tests that read input. A later attach takes
// over from an earlier one; dropping the returned token detaches. When the
// runtime reports an application pause, every touch and key is forgotten.
//
// Recording and replay hook in here, the one place where input enters the
// engine: a frame observer sees each frame's lists right after they are built
// (the touches and the key presses and releases the game reads this frame);
// a frame source, while set, builds each frame's lists itself, and platform
// and injected events are then dropped.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace engine {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // window pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
};

enum class Key { Escape, Space, Left, Right, Up, Down, A, D, W, S, F12 };
inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

// A key pressed (down) or released (not down) in a frame.
struct KeyChange {
    Key key = Key::Escape;
    bool down = false;
};

// The input of one frame as the game reads it.
struct InputFrame {
    std::vector<Touch> touches;
    std::vector<KeyChange> keys;  // in key order; at most one change per key
};

class Input {
  public:
    // Starts reading platform events and building frames on `runtime`; the
    // returned token detaches when destroyed.
    [[nodiscard]] static Subscription AttachTo(Runtime& runtime);

    static int touchCount();
    // The i-th touch of this frame, 0 <= i < touchCount().
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Keys: held now, pressed this frame, released this frame.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // "Horizontal" (left/right, A/D) and "Vertical" (down/up, S/W): -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    // The platform back action (Escape on desktop) happened this frame.
    static bool backPressed();

    // Scripted input: queued like platform events and applied at the next
    // frame's input stage.
    static void InjectFingerDown(std::int64_t fingerId, glm::vec2 position);
    static void InjectFingerMove(std::int64_t fingerId, glm::vec2 position);
    static void InjectFingerUp(std::int64_t fingerId, glm::vec2 position);
    static void InjectKey(Key key, bool down);

    // Forgets every touch and key (scene reset, tests, application pause).
    static void Reset();

    // Called at each frame's input stage once the lists are built; empty clears it.
    static void SetFrameObserver(std::function<void(const InputFrame&)> observer);
    // While set, each frame's lists come from the source (keys held from the
    // pressed and released changes it gives) instead of queued events, which
    // are dropped; empty goes back to queued events, starting from nothing held.
    static void SetFrameSource(std::function<void(InputFrame&)> source);
};

}  // namespace engine
