// The window's event pump: every event reaches PlatformEvents, focus and
// minimising pause the runtime, closing quits, F12 asks for a screenshot and
// the Screen follows the drawable size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WallClock.h"
#include "engine/render/PngFile.h"
#include "engine/window/PlatformEvents.h"
#include "engine/window/Screen.h"
#include "support/OffscreenWindow.h"
#include "support/TestFolders.h"

namespace {

using engine::Runtime;
using engine::Screen;

// The event starts zeroed, so it names no window id or size; only the type and the sub-event are
// set.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// SDL marks the events of a held key with a nonzero repeat, which is what the flag imitates.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Opens an offscreen window beside a runtime and records the type of each event that
// PlatformEvents passes on. The runtime is declared before the window, and TearDown closes the
// window first, so the runtime outlives it.
class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        window = enginetest::OpenOffscreenWindow();
        ASSERT_NE(window, nullptr);
        // Opening may queue events of its own. They are pumped and forgotten here so that a test
        // sees only what it sends.
        window->PumpEvents();  // whatever the driver sends on opening
        seen.clear();
    }
    void TearDown() override {
        window.reset();
        // The screen size is global and the resize test changes it, so the default is put back for
        // later tests.
        Screen::SetSize(414, 896);
    }
    // SDL copies the event into its queue, so passing a local is fine. Pumping at once means the
    // effects can be checked right after the call.
    void Send(SDL_Event e) {
        SDL_PushEvent(&e);
        window->PumpEvents();
    }

    Runtime runtime;
    std::unique_ptr<engine::Window> window;
    std::vector<Uint32> seen;
    // Declared last, so it is destroyed before seen, which its callback writes to.
    engine::Subscription listener =
        engine::PlatformEvents::onEvent().Subscribe([this](const SDL_Event& e) { seen.push_back(e.type); });
};

TEST_F(WindowEvents, OpensAtThePortraitDefaultAndSetsTheScreenSize) {
    EXPECT_EQ(window->drawableWidth(), 414);
    EXPECT_EQ(window->drawableHeight(), 896);
    EXPECT_EQ(Screen::width(), 414);
    EXPECT_EQ(Screen::height(), 896);
    EXPECT_FALSE(window->paused());
    EXPECT_FALSE(runtime.applicationPaused());
}

// The steps build on each other. The window counts as paused while it is unfocused or out of
// sight, so restoring it after a focus loss is not enough and only the regained focus resumes it.
TEST_F(WindowEvents, FocusAndMinimisingPauseAndResumeTheRuntime) {
    struct Step {
        SDL_WindowEventID event;
        bool paused;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},     {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_RESTORED, true},  // still unfocused
        {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT_SHOWN, false},
    };
    for (const Step& step : steps) {
        Send(WindowEvent(step.event));
        EXPECT_EQ(runtime.applicationPaused(), step.paused) << "after window event " << int(step.event);
        EXPECT_EQ(window->paused(), step.paused);
    }
}

// Three events are queued before a single pump, which shows that one call drains the queue in
// order. None of them may be taken for a close request.
TEST_F(WindowEvents, EveryEventReachesPlatformEventsInOrder) {
    SDL_Event custom{};
    custom.type = SDL_USEREVENT;
    SDL_PushEvent(&custom);
    SDL_Event key = KeyDown(SDLK_a);
    SDL_PushEvent(&key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    SDL_PushEvent(&finger);
    window->PumpEvents();
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT, SDL_KEYDOWN, SDL_FINGERDOWN}));
    EXPECT_FALSE(window->closeRequested());
}

// Taking the request also clears it, so the second call after one key press returns false.
TEST_F(WindowEvents, F12RequestsOneScreenshotAndKeyRepeatsAreIgnored) {
    EXPECT_FALSE(window->TakeScreenshotRequest());
    Send(KeyDown(SDLK_F11));
    EXPECT_FALSE(window->TakeScreenshotRequest());
    Send(KeyDown(SDLK_F12));
    EXPECT_TRUE(window->TakeScreenshotRequest());
    EXPECT_FALSE(window->TakeScreenshotRequest());
    Send(KeyDown(SDLK_F12, true));
    EXPECT_FALSE(window->TakeScreenshotRequest());
}

TEST_F(WindowEvents, ClosingTheWindowQuitsTheRuntime) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(runtime.quitRequested());
}

// The resize takes effect through an event, so the pump must run before Screen is read. The
// drawable size is asked from SDL because it can differ from the window size on high-density
// displays.
TEST_F(WindowEvents, ResizingUpdatesTheScreenToTheDrawableSize) {
    SDL_SetWindowSize(window->handle(), 600, 800);
    window->PumpEvents();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->handle(), &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(Screen::width(), w);
    EXPECT_EQ(Screen::height(), h);
}

// With vsync off, a target of -1 falls back to 60 frames per second. The second check has no
// Present in between, so the budget must follow a new target directly.
TEST_F(WindowEvents, FramePacingFollowsTheTargetFrameRate) {
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(-1);
    window->Present();
    EXPECT_DOUBLE_EQ(window->frameBudgetSeconds(), 1.0 / 60.0);
    engine::Time::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(window->frameBudgetSeconds(), 1.0 / 30.0);
}

TEST(ScreenshotPath, NamesByUtcTimeAndNeverOverwrites) {
    testsupport::ScratchFolder folder;
    // The first number is midnight UTC and 3723 seconds are 1 h 2 min 3 s, which gives the 010203
    // in the name.
    engine::ScopedWallClock clock(1766448000 + 3723);  // 2025-12-23 01:02:03 UTC
    const auto first = engine::NextScreenshotPath(folder.path());
    EXPECT_EQ(first.filename(), "screenshot-20251223-010203.png");
    // The file has to exist on disk before the next call, since the taken name is what brings in
    // the -2 suffix under the same fixed clock.
    ASSERT_TRUE(engine::WritePng(engine::Image{1, 1, {1, 2, 3, 255}}, first));
    EXPECT_EQ(engine::NextScreenshotPath(folder.path()).filename(), "screenshot-20251223-010203-2.png");
    EXPECT_FALSE(engine::WritePng(engine::Image{}, folder.path() / "empty.png"));
    // The parent folder does not exist. Writing reports failure and does not create it.
    EXPECT_FALSE(engine::WritePng(engine::Image{1, 1, {1, 2, 3, 255}}, folder.path() / "missing" / "x.png"));
}

}  // namespace
