#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (the
// drawing uses only what OpenGL ES 3.0 also has), portrait 414 × 896 by
// default, resizable and high-DPI aware.
//
// Each frame the loop calls PumpEvents() before Runtime::Frame and Present()
// after it. PumpEvents raises PlatformEvents::onEvent() for every SDL event,
// keeps Screen at the drawable size (real pixels on high-DPI screens), pauses
// the current Runtime while the window is unfocused or minimised (and resumes
// it when it comes back), asks it to quit when the window is closed, and
// notes F12 presses as screenshot requests for the loop to serve.
//
// The mouse arrives as finger events (SDL_HINT_MOUSE_TOUCH_EVENTS = 1) and
// real touches are not turned into mouse events. With SDL_VIDEODRIVER=offscreen
// the window has no display and draws into an EGL surface, which is how tests
// and screenshots run. Only one Window at a time. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Untitled";  // the program names its window
    int width = 414;                 // window size in screen units (pixels on a normal-DPI screen)
    int height = 896;
    bool resizable = true;
};

class Window {
  public:
    // Starts SDL video, opens the window and makes its GL context current.
    // Null (with the reason logged) when any step fails.
    static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PumpEvents();
    // Shows the frame: applies Time::vSyncCount() to the swap interval when
    // it changed, then swaps the buffers.
    void Present();

    // The user closed the window (a quit event arrived).
    bool closeRequested() const { return m_closeRequested; }
    // True once per F12 press since the last call.
    bool TakeScreenshotRequest();
    // Paused for lack of focus or being minimised.
    bool paused() const { return m_minimised || !m_focused; }

    // Seconds each frame should take when the loop paces itself: 0 while
    // vertical sync really paces the swaps; with vertical sync asked for but
    // swaps that do not wait (no display, driver refusal) the display's frame
    // time × Time::vSyncCount(); else 1 / Time::targetFrameRate() (60 frames
    // a second when the target is unset).
    double frameBudgetSeconds() const;

    int drawableWidth() const { return m_drawableWidth; }
    int drawableHeight() const { return m_drawableHeight; }
    SDL_Window* handle() const { return m_window; }

  private:
    Window() = default;
    void RefreshDrawableSize();
    void ApplyPause();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    int m_swapInterval = -1;  // applied value; -1 before the first Present
    bool m_vsyncWorks = false;
    int m_quickSwaps = 0;  // consecutive swaps far shorter than a display frame
    std::uint64_t m_lastSwapTicks = 0;
    double m_refreshSeconds = 1.0 / 60.0;
    bool m_closeRequested = false;
    bool m_screenshotRequested = false;
    bool m_focused = true;
    bool m_minimised = false;
};

}  // namespace engine
