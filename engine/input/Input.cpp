/*
 * Turns SDL events and scripted events into the touches and key states that the game polls. The
 * platform handler and the Inject functions both end in Queue; the input stage then replays the
 * queue with BuildFrame, or calls BuildFrameFromSource while a frame source is set, and finishes
 * with NotifyObserver. Everything shares the one State behind S(). The public getters only read
 * what the last build left there, so their answers stay the same between input stages unless Reset
 * or SetFrameSource clears them.
 */
#include "engine/input/Input.h"

// Design note. Platform events and injected events go into one queue in
// arrival order. At the frame's input stage the queue is applied to the
// touches of the previous frame. An event that would undo a change already
// made this frame (a finger lifted in the frame it went down, a key released
// in the frame it was pressed, a finger put down again in the frame it was
// lifted) is held back, with every later event of the same finger or key, for
// the next frame; so each change is seen for at least one frame and nothing
// is lost or reordered.

#include <SDL_events.h>
#include <SDL_hints.h>
#include <SDL_touch.h>
#include <SDL_video.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/window/PlatformEvents.h"
#include "engine/window/Screen.h"

namespace engine {
namespace {

enum class RawKind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };

// The kind decides which fields count: key events carry finger 0 and a zero position, and finger
// events carry Key::Escape as a mere filler.
struct RawEvent {
    RawKind kind;
    std::int64_t finger = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Escape;
};

struct TrackedTouch {
    Touch touch;
    glm::vec2 frameStart{0.0f};  // position at the start of this frame
};

struct State {
    std::vector<RawEvent> queue;
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;  // the public copy of this frame
    // Held lasts across frames, while pressed and released describe the current frame only.
    // ApplyKey also reads those two to tell whether a key has already changed this frame.
    std::array<bool, static_cast<std::size_t>(kKeyCount)> held{};
    std::array<bool, static_cast<std::size_t>(kKeyCount)> pressed{};
    std::array<bool, static_cast<std::size_t>(kKeyCount)> released{};
    bool mouseButtonDown = false;  // plain mouse events (when the mouse is not a finger)
    bool resetPending = false;     // the platform announced a move to the background
    // The pause state seen at the previous input stage, so that only the step from running to
    // paused causes a reset, not every paused frame.
    bool wasPaused = false;
    std::uint64_t attachment = 0;  // the attach whose handlers are live
    std::function<void(const InputFrame&)> observer;
    std::function<void(InputFrame&)> source;
};

State& S() {
    static State state;
    return state;
}

std::size_t KeyIndex(Key key) {
    return static_cast<std::size_t>(key);
}

bool IsFingerEvent(RawKind kind) {
    return kind == RawKind::FingerDown || kind == RawKind::FingerMove || kind == RawKind::FingerUp;
}

// The pointer goes into the tracked vector, so it must not be used after an element is added or
// erased. ApplyFinger adds one only when nothing was found.
TrackedTouch* FindTouch(std::int64_t finger) {
    for (auto& t : S().tracked)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

// Applies one finger event; false when it must wait for the next frame.
bool ApplyFinger(const RawEvent& e) {
    TrackedTouch* t = FindTouch(e.finger);
    switch (e.kind) {
        case RawKind::FingerDown:
            if (!t) {
                TrackedTouch fresh;
                fresh.touch.fingerId = e.finger;
                fresh.touch.phase = TouchPhase::Began;
                fresh.touch.position = e.position;
                fresh.frameStart = e.position;
                S().tracked.push_back(fresh);
                return true;
            }
            // Ended here means lifted in this same frame, because BuildFrame erases older ended
            // touches before it replays the queue. The new down waits until the old touch has been
            // seen and removed.
            if (t->touch.phase == TouchPhase::Ended) return false;
            t->touch.position = e.position;  // a repeated down reads as a move
            return true;
        case RawKind::FingerMove:
            if (!t) return true;  // a finger we never saw go down
            // A stray move after the lift waits one frame and is then dropped by the check above,
            // since the touch is gone by that time.
            if (t->touch.phase == TouchPhase::Ended) return false;
            t->touch.position = e.position;
            return true;
        case RawKind::FingerUp:
            if (!t) return true;
            // BuildFrame turns last frame's Began into Stationary first, so Began can only mean
            // that the finger went down in this frame.
            if (t->touch.phase == TouchPhase::Began) return false;
            if (t->touch.phase == TouchPhase::Ended) return true;
            t->touch.position = e.position;
            t->touch.phase = TouchPhase::Ended;
            return true;
        default:
            return true;
    }
}

bool ApplyKey(const RawEvent& e) {
    State& s = S();
    const std::size_t k = KeyIndex(e.key);
    if (e.kind == RawKind::KeyDown) {
        if (s.held[k]) return true;  // auto-repeat or a doubled event
        // Pressing again in the frame of the release would set both marks for one key, so the
        // press waits.
        if (s.released[k]) return false;
        s.held[k] = true;
        s.pressed[k] = true;
    } else {
        // A release without a known press is used up silently, for instance when Reset forgot the
        // key while it was physically down.
        if (!s.held[k]) return true;
        if (s.pressed[k]) return false;
        s.held[k] = false;
        s.released[k] = true;
    }
    return true;
}

void BuildFrame() {
    State& s = S();
    // Ended touches have been visible for a full frame by now. They must go before the replay, or
    // a waiting down of the same finger would be held back again.
    std::erase_if(s.tracked, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    // Survivors start the frame as Stationary at their current position; the replay and the delta
    // step below work from that baseline.
    for (auto& t : s.tracked) {
        t.frameStart = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
    }
    s.pressed.fill(false);
    s.released.fill(false);

    std::vector<RawEvent> heldBack;
    std::vector<std::int64_t> heldFingers;
    std::array<bool, static_cast<std::size_t>(kKeyCount)> heldKeys{};
    for (const RawEvent& e : s.queue) {
        if (IsFingerEvent(e.kind)) {
            // Once one event of a finger waits, its later ones must wait too, or they would
            // overtake it. Down, up, down in one frame gives Began now, Ended in the next frame
            // and Began again in the one after.
            const bool waiting = std::ranges::find(heldFingers, e.finger) != heldFingers.end();
            if (waiting || !ApplyFinger(e)) {
                if (!waiting) heldFingers.push_back(e.finger);
                heldBack.push_back(e);
            }
        } else {
            const std::size_t k = KeyIndex(e.key);
            if (heldKeys[k] || !ApplyKey(e)) {
                heldKeys[k] = true;
                heldBack.push_back(e);
            }
        }
    }
    // Replaced only after the loop, which holds references into the old queue. The events kept
    // here stay in arrival order, ahead of anything queued later.
    s.queue = std::move(heldBack);

    s.touches.clear();
    for (auto& t : s.tracked) {
        Touch& touch = t.touch;
        // A new touch reports no movement, even if moves after its down have already shifted its
        // position in this frame.
        if (touch.phase == TouchPhase::Began) {
            touch.deltaPosition = glm::vec2(0.0f);
        } else {
            // The delta is the net movement over all moves of the frame: from (10, 10) by way of
            // (14, 10) to (20, 10) it is (10, 0). A finger that returns to its starting point
            // stays Stationary, and an Ended touch keeps its phase.
            touch.deltaPosition = touch.position - t.frameStart;
            if (touch.phase == TouchPhase::Stationary && touch.position != t.frameStart)
                touch.phase = TouchPhase::Moved;
        }
        s.touches.push_back(touch);
    }
}

// The frame's lists from the frame source: touches as given, keys held from
// the presses and releases.
void BuildFrameFromSource() {
    State& s = S();
    InputFrame frame;
    s.source(frame);
    // Queued events and tracked fingers belong to the other way of building a frame and are
    // discarded here, so none of them can surface later.
    s.queue.clear();
    s.tracked.clear();
    s.pressed.fill(false);
    s.released.fill(false);
    for (const KeyChange& change : frame.keys) {
        const std::size_t k = KeyIndex(change.key);
        // Key values come from outside this code, so one beyond the arrays is skipped instead of
        // being used as an index.
        if (k >= s.held.size()) continue;
        // Only real changes count: a down for a key already held, or an up for one that is not,
        // leaves no mark.
        if (change.down && !s.held[k]) {
            s.held[k] = true;
            s.pressed[k] = true;
        } else if (!change.down && s.held[k]) {
            s.held[k] = false;
            s.released[k] = true;
        }
    }
    s.touches = std::move(frame.touches);
}

void NotifyObserver() {
    State& s = S();
    if (!s.observer) return;
    // The observer gets its own copy of the touches. Walking the keys by index gives the key order
    // that InputFrame promises.
    InputFrame frame;
    frame.touches = s.touches;
    for (int k = 0; k < kKeyCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (s.pressed[index]) frame.keys.push_back({static_cast<Key>(k), true});
        if (s.released[index]) frame.keys.push_back({static_cast<Key>(k), false});
    }
    s.observer(frame);
}

void Queue(RawEvent e) {
    if (S().source) return;  // a frame source stands in for every event
    S().queue.push_back(e);
}

// Normalised SDL finger coordinates (0..1, y down) to window pixels, y up.
glm::vec2 FromNormalised(float x, float y) {
    // In a window of 1000 by 500 pixels, the SDL point (0.25, 0.2) becomes (250, 400).
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// Mouse coordinates are in window points, which differ from drawable pixels
// on high-density screens.
glm::vec2 FromMousePoint(Uint32 windowId, Sint32 x, Sint32 y) {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // An unknown window or one without a size keeps a scale of 1, which also avoids a division by
    // zero. With 800 by 600 points on 1600 by 1200 pixels the scale is 2, so a click at (100, 50)
    // lands at (200, 1100).
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * scaleY};
}

// Returns false for keys the engine does not track and leaves out untouched. Android's back button
// shares Key::Escape with the desktop key, which is what backPressed relies on.
bool KeyFromSdl(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_F12:
            out = Key::F12;
            return true;
        default:
            return false;
    }
}

// With the mouse delivered as a finger, plain mouse events are duplicates;
// without it, the left button stands for finger 0 itself.
bool MouseIsFinger() {
    return SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
}

void OnPlatformEvent(const SDL_Event& event) {
    State& s = S();
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            const std::int64_t finger =
                f.touchId == SDL_MOUSE_TOUCHID ? 0 : static_cast<std::int64_t>(f.fingerId);
            const RawKind kind = event.type == SDL_FINGERDOWN ? RawKind::FingerDown
                                 : event.type == SDL_FINGERUP ? RawKind::FingerUp
                                                              : RawKind::FingerMove;
            Queue({kind, finger, FromNormalised(f.x, f.y), Key::Escape});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // SDL can also synthesise mouse events from touches. Those are skipped because the
            // finger event already reports the same contact.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || MouseIsFinger()) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Recorded even while a frame source makes Queue drop the event, so the flag keeps
            // following the real button.
            s.mouseButtonDown = down;
            Queue({down ? RawKind::FingerDown : RawKind::FingerUp, 0, FromMousePoint(b.windowID, b.x, b.y),
                   Key::Escape});
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            // Hovering without the button down is no touch, so such motion never enters the queue.
            if (m.which == SDL_TOUCH_MOUSEID || MouseIsFinger() || !s.mouseButtonDown) break;
            Queue({RawKind::FingerMove, 0, FromMousePoint(m.windowID, m.x, m.y), Key::Escape});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            Key key{};
            if (!KeyFromSdl(event.key.keysym.sym, key)) break;
            Queue({event.type == SDL_KEYDOWN ? RawKind::KeyDown : RawKind::KeyUp, 0, glm::vec2(0.0f), key});
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Only noted here and carried out at the next input stage, so the lists do not change
            // in the middle of a frame. The flag also catches a trip to the background that starts
            // and ends between two stages, which comparing pause states would miss.
            s.resetPending = true;
            break;
        default:
            break;
    }
}

}  // namespace

Subscription Input::AttachTo(Runtime& runtime) {
    Reset();
    State& s = S();
    // Each attach takes a new number, and the handlers below compare theirs with the current one.
    // Handlers of an earlier attach therefore turn idle even while their token is still alive.
    const std::uint64_t attachment = ++s.attachment;
    s.wasPaused = runtime.applicationPaused();
    auto tokens = std::make_shared<std::array<Subscription, 2>>();
    (*tokens)[0] = PlatformEvents::onEvent().Subscribe([attachment](const SDL_Event& event) {
        if (S().attachment == attachment) OnPlatformEvent(event);
    });
    (*tokens)[1] = runtime.stage(FrameStage::Input).Subscribe([attachment, &runtime] {
        State& state = S();
        if (state.attachment != attachment) return;
        const bool paused = runtime.applicationPaused();
        if (state.source) {
            // Kept up to date while a source is active, so going back to queued events does not
            // set off a late reset for an old pause.
            state.wasPaused = paused;
            state.resetPending = false;
            BuildFrameFromSource();
        } else {
            // The reset must come before BuildFrame so that events queued up to now are discarded,
            // not replayed. Touches and keys simply vanish, with no Ended phase or release mark.
            if ((paused && !state.wasPaused) || state.resetPending) Reset();
            state.wasPaused = paused;
            BuildFrame();
        }
        NotifyObserver();
    });
    // The returned token owns both subscriptions and drops only these two, so destroying an old
    // token cannot detach a newer attach.
    return Subscription([tokens] {
        (*tokens)[0].Reset();
        (*tokens)[1].Reset();
    });
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

const Touch& Input::GetTouch(int index) {
    const auto& touches = S().touches;
    assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
    // Builds without assertions reach this check and get a default touch instead of reading past
    // the end. A valid reference points into this frame's list and must not be kept beyond it.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        static const Touch none{};
        return none;
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetKey(Key key) {
    return S().held[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().pressed[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().released[KeyIndex(key)];
}

float Input::GetAxisRaw(std::string_view axis) {
    // Two keys for the same direction count once, and opposite directions cancel: Right with D
    // gives 1, Right with A gives 0. Any other axis name gives 0.
    auto either = [](Key a, Key b) { return GetKey(a) || GetKey(b); };
    if (axis == "Horizontal")
        return (either(Key::Right, Key::D) ? 1.0f : 0.0f) - (either(Key::Left, Key::A) ? 1.0f : 0.0f);
    if (axis == "Vertical")
        return (either(Key::Up, Key::W) ? 1.0f : 0.0f) - (either(Key::Down, Key::S) ? 1.0f : 0.0f);
    return 0.0f;
}

bool Input::backPressed() {
    return GetKeyDown(Key::Escape);
}

void Input::InjectFingerDown(std::int64_t fingerId, glm::vec2 position) {
    Queue({RawKind::FingerDown, fingerId, position, Key::Escape});
}
void Input::InjectFingerMove(std::int64_t fingerId, glm::vec2 position) {
    Queue({RawKind::FingerMove, fingerId, position, Key::Escape});
}
void Input::InjectFingerUp(std::int64_t fingerId, glm::vec2 position) {
    Queue({RawKind::FingerUp, fingerId, position, Key::Escape});
}
void Input::InjectKey(Key key, bool down) {
    Queue({down ? RawKind::KeyDown : RawKind::KeyUp, 0, glm::vec2(0.0f), key});
}

namespace {
// Forgets every queued event, finger and key state.
void ClearFingersAndKeys(State& s) {
    s.queue.clear();
    s.tracked.clear();
    s.touches.clear();
    s.held.fill(false);
    s.pressed.fill(false);
    s.released.fill(false);
}
}  // namespace

void Input::Reset() {
    State& s = S();
    ClearFingersAndKeys(s);
    // Motion is ignored from here until the button is pressed again, even if it is still
    // physically down. The source, the observer and the attachment survive a reset.
    s.mouseButtonDown = false;
    s.resetPending = false;
}

void Input::SetFrameObserver(std::function<void(const InputFrame&)> observer) {
    S().observer = std::move(observer);
}

void Input::SetFrameSource(std::function<void(InputFrame&)> source) {
    State& s = S();
    s.source = std::move(source);
    // Takes effect at once, in both directions: the current frame's touches and keys read as empty
    // until the next input stage.
    ClearFingersAndKeys(s);
}

}  // namespace engine
