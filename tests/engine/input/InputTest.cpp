/*
 * Feeds Input with injected fingers and keys and with hand-made SDL events, runs frames of a
 * Runtime, and checks what a game would read after each. Events take effect when the next Frame()
 * runs, so a test queues them first, calls Frame(), then reads. Input, the screen size and SDL's
 * hints are static state shared between tests; the fixture sets size and hint before attaching,
 * and afterwards detaches, resets Input and puts a size back. Finger scripts and axis tables run
 * over the same fixture as parameters.
 */
#include "engine/input/Input.h"

#include <SDL_events.h>
#include <SDL_hints.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/window/PlatformEvents.h"
#include "engine/window/Screen.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Round numbers keep the expected pixels exact: a y of 100 from the top is 700 from the
        // bottom.
        engine::Screen::SetSize(400, 800);
        // Set before each test because a hint outlives the test that changed it, and one below
        // turns it to "0".
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
        m_attached = Input::AttachTo(m_runtime);
    }
    void TearDown() override {
        // Detached before the reset, so the subscription is gone by the time the state is emptied.
        m_attached.Reset();
        Input::Reset();
        engine::Screen::SetSize(414, 896);
    }
    void Frame() { m_runtime.Frame(1.0 / 60.0); }

    // Hands the event straight to the listeners without SDL's queue, so it has arrived when the
    // call returns.
    static void Send(const SDL_Event& event) { engine::PlatformEvents::onEvent().Invoke(event); }
    // x and y are normalised from 0 to 1 with the origin at the top left, as SDL gives them for
    // fingers.
    static SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Unlike fingers, mouse events carry whole pixels, counted from the top left of the window.
    static SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    engine::Runtime m_runtime;
    engine::Subscription m_attached;
};

// ---- touch phases from scripted fingers -------------------------------------

struct Step {
    // May be null for a frame in which nothing happens.
    std::function<void()> act;  // events queued before the frame
    // Expected touches after the frame, in list order: id, phase, x, y.
    struct Seen {
        std::int64_t id;
        TouchPhase phase;
        float x, y;
    };
    // Empty means that no touch may be left in the list.
    std::vector<Seen> seen;
};

struct Script {
    std::string name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument lookup and prints the script's name in failures instead of its
// raw bytes.
void PrintTo(const Script& s, std::ostream* os) {
    *os << s.name;
}

class TouchScriptTest : public InputTest, public ::testing::WithParamInterface<Script> {};

TEST_P(TouchScriptTest, ReportsEachFingerWithThePhaseItReached) {
    const Script& script = GetParam();
    for (std::size_t frame = 0; frame < script.steps.size(); ++frame) {
        const Step& step = script.steps[frame];
        // Calling an empty std::function would throw, so quiet frames skip it.
        if (step.act) step.act();
        Frame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Must stop the test on a mismatch, since the loop below indexes the touches by the
        // expected count.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(step.seen.size()));
        for (std::size_t i = 0; i < step.seen.size(); ++i) {
            // Compared by index: the order of the list is part of what is expected, with the
            // finger that came down first in front.
            const auto& t = Input::GetTouch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, step.seen[i].id);
            EXPECT_EQ(t.phase, step.seen[i].phase);
            EXPECT_FLOAT_EQ(t.position.x, step.seen[i].x);
            EXPECT_FLOAT_EQ(t.position.y, step.seen[i].y);
        }
    }
}

using P = TouchPhase;
// These helpers return the event instead of sending it. The table is built long before its test
// runs, so the arguments are captured by value.
auto Down(std::int64_t id, float x, float y) {
    return [=] { Input::InjectFingerDown(id, {x, y}); };
}
auto Move(std::int64_t id, float x, float y) {
    return [=] { Input::InjectFingerMove(id, {x, y}); };
}
auto Up(std::int64_t id, float x, float y) {
    return [=] { Input::InjectFingerUp(id, {x, y}); };
}
template <typename... F>
std::function<void()> All(F... f) {
    // The fold over the comma runs the events from left to right, all before the same frame; their
    // order decides the phases.
    return [=] { (f(), ...); };
}

// Each row is one frame: the events queued before it, then the touches seen after it. A finger
// begins or ends at most once per frame and later events wait: two taps queued together show as
// Began (1, 1), Ended (1, 1), Began (7, 7), Ended (7, 7) over four frames, and the fifth is empty.
// Fingers wait for themselves alone. A move in the frame of the touch updates the position but
// leaves the phase at Began, and an Ended touch stays listed for one frame.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TouchScriptTest,
    ::testing::Values(
        Script{"DownMoveHoldUp",
               {{Down(0, 10, 20), {{0, P::Began, 10, 20}}},
                {Move(0, 15, 60), {{0, P::Moved, 15, 60}}},
                {nullptr, {{0, P::Stationary, 15, 60}}},
                {Move(0, 15, 60), {{0, P::Stationary, 15, 60}}},  // a move to the same spot is no move
                {Up(0, 30, 200), {{0, P::Ended, 30, 200}}},
                {nullptr, {}}}},
        Script{"TapWithinOneFrameBeginsThenEnds",
               {{All(Down(0, 50, 50), Up(0, 52, 51)), {{0, P::Began, 50, 50}}},
                {nullptr, {{0, P::Ended, 52, 51}}},
                {nullptr, {}}}},
        Script{"MovesDuringTheFirstFrameKeepBegan",
               {{All(Down(0, 1, 1), Move(0, 5, 5)), {{0, P::Began, 5, 5}}},
                {nullptr, {{0, P::Stationary, 5, 5}}}}},
        Script{"LiftAndTouchAgainInOneFrameEndsFirst",
               {{Down(0, 1, 1), {{0, P::Began, 1, 1}}},
                {All(Up(0, 2, 2), Down(0, 9, 9)), {{0, P::Ended, 2, 2}}},
                {nullptr, {{0, P::Began, 9, 9}}}}},
        Script{"TwoTapsInOneFrameAreBothSeen",
               {{All(Down(0, 1, 1), Up(0, 1, 1), Down(0, 7, 7), Up(0, 7, 7)), {{0, P::Began, 1, 1}}},
                {nullptr, {{0, P::Ended, 1, 1}}},
                {nullptr, {{0, P::Began, 7, 7}}},
                {nullptr, {{0, P::Ended, 7, 7}}},
                {nullptr, {}}}},
        Script{
            "TwoFingersKeepTheirOwnPhases",
            {{Down(3, 100, 100), {{3, P::Began, 100, 100}}},
             {All(Down(8, 300, 300), Move(3, 110, 100)), {{3, P::Moved, 110, 100}, {8, P::Began, 300, 300}}},
             {Up(3, 110, 100), {{3, P::Ended, 110, 100}, {8, P::Stationary, 300, 300}}},
             {Move(8, 310, 300), {{8, P::Moved, 310, 300}}},
             {Up(8, 310, 300), {{8, P::Ended, 310, 300}}}}},
        Script{"OneFingersQuickTapDoesNotDelayAnother",
               {{All(Down(1, 0, 0), Up(1, 0, 0), Down(2, 5, 5)), {{1, P::Began, 0, 0}, {2, P::Began, 5, 5}}},
                {Up(2, 6, 6), {{1, P::Ended, 0, 0}, {2, P::Ended, 6, 6}}}}},
        Script{"EventsOfUnknownFingersAreIgnored",
               {{All(Move(4, 1, 1), Up(4, 1, 1)), {}}, {Down(4, 2, 2), {{4, P::Began, 2, 2}}}}}),
    [](const auto& param) { return param.param.name; });

TEST_F(InputTest, DeltaPositionIsTheMoveSinceTheLastFrame) {
    Input::InjectFingerDown(0, {10, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // Two moves in one frame merge into one delta, measured from the last frame's position: (20,
    // 50) minus (10, 10) is (10, 40), not the last step of (6, 20).
    Input::InjectFingerMove(0, {14, 30});
    Input::InjectFingerMove(0, {20, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 40));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

// ---- platform events ---------------------------------------------------------

TEST_F(InputTest, MouseFingerIsFingerZeroAndPositionsFlipToBottomLeftPixels) {
    // Screen 400 × 800: normalised (0.25, 0.1) from the top is (100, 720) from the bottom.
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 77, 0.25f, 0.1f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's own finger id, 77, is replaced by 0 because the touch device is the mouse.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 720.0f);

    // The bottom right corner: x is the full 400, y is 800 minus 800.
    Send(Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 77, 1.0f, 1.0f));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(400, 0));
}

TEST_F(InputTest, RealTouchFingersKeepTheirIds) {
    Send(Finger(SDL_FINGERDOWN, 12, 5, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 12, 9, 0.0f, 0.0f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    // The normalised origin is the top left corner, so it lands at the full height of 800.
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(0, 800));
    Send(Finger(SDL_FINGERUP, 12, 5, 0.5f, 0.5f));
    Frame();
    // The lifted finger keeps its place in the list for this frame, so the other one is still at
    // index 1.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseEventsBesideFingerEventsAreNotCountedTwice) {
    // A touch screen finger and the mouse events SDL makes from it.
    Send(Finger(SDL_FINGERDOWN, 12, 5, 0.5f, 0.5f));
    // The same spot as the finger, (0.5 × 400, 0.5 × 800). Its mouse id marks it as made from a
    // touch, and counting it would add a second touch.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 200, 400));
    // The real mouse, which with the mouse-as-finger hint also arrives as a finger.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 40));
    // The same press as the button at (40, 40): 0.1 × 400 and 0.05 × 800. With the hint on, the
    // finger event counts and the button event is ignored.
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.05f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, WithoutTheMouseAsFingerTheLeftButtonIsFingerZero) {
    // Changed after the input was attached, so the hint in force when the events come has to
    // decide.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 100));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10));  // made from a touch: skipped
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // From the top the button was at y 100, which is 700 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 700));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = 0;
    motion.motion.x = 60;
    motion.motion.y = 90;
    Send(motion);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // y 90 from the top is 710 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(60, 710));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 0, 60, 90));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Lets the Ended touch drop out of the list, so the count below can come from the motion
    // alone.
    Frame();
    Send(motion);  // moving with the button up is no touch
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// ---- keys, axes, back --------------------------------------------------------

TEST_F(InputTest, KeysArePressedHeldAndReleased) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    // A repeat from the keyboard is no new press: GetKeyDown stays false while GetKey goes on.
    Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, /*repeat*/ true));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Send(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Frame();
    // The release is reported for a single frame, as the press is.
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
    // The release waits for the next frame, as a finger's lift does; otherwise the press and its
    // release would cancel out unseen.
    Input::InjectKey(Key::W, true);
    Input::InjectKey(Key::W, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
}

// Keys pressed together before one frame, and the axes they should give.
struct AxisCase {
    std::vector<SDL_Keycode> held;
    float horizontal;
    float vertical;
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, AxesFollowArrowsAndLetters) {
    for (SDL_Keycode code : GetParam().held) Send(KeyEvent(SDL_KEYDOWN, code));
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), GetParam().vertical);
    // A name that is neither of the two axes reads as 0, whatever is held.
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
}

// Each axis sums its two directions: Left with D gives -1 + 1 = 0, while S with Right leaves the
// axes independent at 1 and -1.
INSTANTIATE_TEST_SUITE_P(Keys, AxisTest,
                         ::testing::Values(AxisCase{{}, 0, 0}, AxisCase{{SDLK_RIGHT}, 1, 0},
                                           AxisCase{{SDLK_a}, -1, 0}, AxisCase{{SDLK_LEFT, SDLK_d}, 0, 0},
                                           AxisCase{{SDLK_w}, 0, 1}, AxisCase{{SDLK_DOWN}, 0, -1},
                                           AxisCase{{SDLK_s, SDLK_RIGHT}, 1, -1}));

TEST_F(InputTest, EscapeAndTheAndroidBackKeyAreTheBackAction) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Send(KeyEvent(SDL_KEYDOWN, code));
        Frame();
        EXPECT_TRUE(Input::backPressed()) << code;
        Frame();
        // Back is the press, not the held key: it is over one frame later although the key is
        // still down.
        EXPECT_FALSE(Input::backPressed()) << code;
        // Lifted before the loop goes on, so the next code starts with no key held.
        Send(KeyEvent(SDL_KEYUP, code));
        Frame();
    }
}

// ---- reset and attachment ----------------------------------------------------

TEST_F(InputTest, ApplicationPauseForgetsTouchesAndKeys) {
    Input::InjectFingerDown(0, {5, 5});
    Input::InjectKey(Key::Left, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    m_runtime.SetApplicationPaused(true);
    // The touch vanishes without an Ended phase, and the key reads as up although no release was
    // sent.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Left));
    m_runtime.SetApplicationPaused(false);
    Input::InjectFingerUp(0, {5, 5});  // the lift after coming back belongs to no touch
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EnteringTheBackgroundForgetsTouches) {
    Input::InjectFingerDown(0, {5, 5});
    Frame();
    SDL_Event background{};
    // Sent as a platform event with the runtime not paused, so it has to clear the touches by
    // itself.
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Send(background);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DetachedInputReadsNoPlatformEvents) {
    m_attached.Reset();
    // Lost, not kept for later: after attaching again the count is 1, from the new event alone.
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    m_attached = Input::AttachTo(m_runtime);
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, ASecondAttachTakesOverSoFramesAreNotBuiltTwice) {
    // m_attached still holds the older subscription. This one goes at the end of the test body,
    // before TearDown resets the other.
    engine::Subscription second = Input::AttachTo(m_runtime);
    Input::InjectFingerDown(0, {1, 1});
    Input::InjectFingerUp(0, {1, 1});
    Frame();
    // Built once: the tap is still Began (built twice it would already be Ended).
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
