/*
 * Opens the SDL window with its OpenGL context, turns SDL events into window state and paces the
 * swaps. Open builds everything in order, and the object it returns owns the window and the
 * context until it is destroyed. PumpEvents feeds the focus and minimised flags, whose combination
 * ApplyPause passes to the current Runtime, and sends size changes through RefreshDrawableSize to
 * Screen. Present measures the time between swaps and decides whether vertical sync can be relied
 * on; frameBudgetSeconds reads that decision, so its answer can change after a Present.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/window/PlatformEvents.h"
#include "engine/window/Screen.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    // The mouse becomes finger 0; touches never double as mouse clicks.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: SDL video failed to start: ") + SDL_GetError());
        return nullptr;
    }
    // The attributes come before SDL_CreateWindow because SDL picks the pixel format and context
    // version from them; set later, they would not reach this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> window(new Window());
    window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window->m_window) {
        Log::Error(std::string("Window: could not be created: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context) {
        Log::Error(std::string("Window: no OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window and SDL video
    }
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    // Without this call Screen would keep its default size until the first size event. A 414 × 896
    // window at double pixel density gives 828 × 1792 here.
    window->RefreshDrawableSize();
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::Debug("Window: " + std::to_string(window->m_drawableWidth) + " x " +
               std::to_string(window->m_drawableHeight) + " pixels, video driver " + (driver ? driver : "?"));
    // A failed query or a rate of 0, which SDL uses for unknown, leaves the default of 1/60 s. A
    // 120 Hz display gives about 8.3 ms.
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window->m_window, &mode) == 0 && mode.refresh_rate > 0)
        window->m_refreshSeconds = 1.0 / mode.refresh_rate;
    return window;
}

Window::~Window() {
    // The context goes before the window it was created for. Both checks let a partly opened
    // window be destroyed as well.
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshDrawableSize() {
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
    Screen::SetSize(m_drawableWidth, m_drawableHeight);
}

// Sends the combined state rather than the single event. If the window is restored but has no
// focus yet, paused() is still true and the Runtime stays paused until focus arrives. With no
// Runtime, only the flags change.
void Window::ApplyPause() {
    if (Runtime::HasCurrent()) Runtime::Current().SetApplicationPaused(paused());
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Raised before the switch, so the window's own flags and the Screen size still hold their
        // old values when this event is handed on.
        PlatformEvents::onEvent().Invoke(event);
        switch (event.type) {
            case SDL_QUIT:
                m_closeRequested = true;
                if (Runtime::HasCurrent()) Runtime::Current().Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m_minimised = true;
                ApplyPause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                m_minimised = false;
                ApplyPause();
                break;
            case SDL_KEYDOWN:
                // Holding the key makes SDL send repeated key-downs; the repeat check turns one
                // long press into one request.
                if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) m_screenshotRequested = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another pixel density
                        RefreshDrawableSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        m_focused = false;
                        ApplyPause();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        m_focused = true;
                        ApplyPause();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m_minimised = true;
                        ApplyPause();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        m_minimised = false;
                        ApplyPause();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    const int wanted = Time::vSyncCount() > 0 ? 1 : 0;
    // The field starts at -1, which matches neither 0 nor 1, so the first Present applies an
    // interval. A change also clears the measurements, giving vertical sync a new chance after it
    // was judged not to work.
    if (wanted != m_swapInterval) {
        m_swapInterval = wanted;
        m_vsyncWorks = SDL_GL_SetSwapInterval(wanted) == 0 && wanted > 0;
        m_quickSwaps = 0;
        m_lastSwapTicks = 0;
    }
    SDL_GL_SwapWindow(m_window);

    // Some surfaces accept a swap interval and never wait (offscreen EGL,
    // some compositors); after a run of swaps much faster than the display,
    // the loop paces itself instead.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first swap after an interval change has no earlier time to compare with; it only records
    // its own.
    if (m_vsyncWorks && m_lastSwapTicks != 0) {
        const double interval =
            static_cast<double>(now - m_lastSwapTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
        // At 60 Hz a frame lasts 16.7 ms, so a gap under about 8.3 ms counts as quick. One slower
        // swap resets the count; eight quick ones in a row make frameBudgetSeconds return a real
        // frame time.
        m_quickSwaps = interval < 0.5 * m_refreshSeconds ? m_quickSwaps + 1 : 0;
        if (m_quickSwaps >= 8) {
            m_vsyncWorks = false;
            Log::Info("Window: vertical sync does not wait here; pacing frames by the clock");
        }
    }
    m_lastSwapTicks = now;
}

bool Window::TakeScreenshotRequest() {
    const bool requested = m_screenshotRequested;
    m_screenshotRequested = false;
    return requested;
}

double Window::frameBudgetSeconds() const {
    // If swaps do not wait at 60 Hz, a count of 2 gives 2/60 s, about 33 ms per frame.
    if (Time::vSyncCount() > 0) return m_vsyncWorks ? 0.0 : m_refreshSeconds * Time::vSyncCount();
    const int target = Time::targetFrameRate();
    return 1.0 / (target > 0 ? target : 60);
}

}  // namespace engine
