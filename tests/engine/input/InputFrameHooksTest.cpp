// The recording hooks of the input: the frame observer sees exactly the lists
// the game reads, and a frame source replaces every queued event.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::InputFrame;
using engine::Key;
using engine::TouchPhase;

class InputFrameHooks : public ::testing::Test {
  protected:
    void SetUp() override { m_attached = Input::AttachTo(m_runtime); }
    // The hooks capture locals of the test body by reference, and those are gone by now. They must
    // be cleared before another frame can run.
    void TearDown() override {
        Input::SetFrameObserver({});
        Input::SetFrameSource({});
        m_attached.Reset();
        Input::Reset();
    }
    void Frame() { m_runtime.Frame(1.0 / 60.0); }

    engine::Runtime m_runtime;
    engine::Subscription m_attached;
};

TEST_F(InputFrameHooks, TheObserverSeesWhatTheGameReads) {
    std::vector<InputFrame> seen;
    // Each frame is copied, so the checks below can look back at all three.
    Input::SetFrameObserver([&](const InputFrame& frame) { seen.push_back(frame); });
    Input::InjectFingerDown(0, {10.0f, 20.0f});
    Input::InjectFingerUp(0, {30.0f, 60.0f});  // the same frame: the lift is held for the next
    Input::InjectKey(Key::Escape, true);
    Frame();
    Input::InjectKey(Key::Escape, false);
    Frame();
    Frame();
    // One call per frame, the third included although nothing happened in it.
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_EQ(seen[0].touches.size(), 1u);
    EXPECT_EQ(seen[0].touches[0].phase, TouchPhase::Began);
    ASSERT_EQ(seen[0].keys.size(), 1u);
    EXPECT_EQ(seen[0].keys[0].key, Key::Escape);
    EXPECT_TRUE(seen[0].keys[0].down);
    ASSERT_EQ(seen[1].touches.size(), 1u);
    EXPECT_EQ(seen[1].touches[0].phase, TouchPhase::Ended);
    // The held lift keeps its own position instead of that of the touch's start.
    EXPECT_EQ(seen[1].touches[0].position, glm::vec2(30.0f, 60.0f));
    ASSERT_EQ(seen[1].keys.size(), 1u);
    EXPECT_FALSE(seen[1].keys[0].down);
    EXPECT_TRUE(seen[2].touches.empty());
    EXPECT_TRUE(seen[2].keys.empty());
}

TEST_F(InputFrameHooks, ASourceStandsInForEveryEvent) {
    int frame = 0;
    // The lists arrive empty each time: the second call adds no touch, and touchCount() is then 0.
    Input::SetFrameSource([&](InputFrame& input) {
        ++frame;
        if (frame == 1) {
            // Finger id, phase, position and delta. The source states the phase itself; there is
            // no finger event to derive it from.
            input.touches.push_back({4, TouchPhase::Began, {5.0f, 6.0f}, {0.0f, 0.0f}});
            input.keys.push_back({Key::Space, true});
        }
        // The source gives presses and releases, and GetKey's held state has to follow from them.
        if (frame == 2) input.keys.push_back({Key::Space, false});
    });
    Input::InjectFingerDown(0, {1.0f, 1.0f});  // dropped: the source decides
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));

    // Back to events: nothing carried over, and injections count again.
    Input::SetFrameSource({});
    // Uses another id than the finger dropped above, so a leftover of that one would show as a
    // second touch or as id 0.
    Input::InjectFingerDown(1, {2.0f, 2.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

}  // namespace
