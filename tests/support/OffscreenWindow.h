#pragma once
// Opens a Window on SDL's offscreen video driver (a real GL context through
// EGL, no display needed), so GL tests run anywhere.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/window/Window.h"

namespace enginetest {

inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width = 414, int height = 896) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    auto window = engine::Window::Open(settings);
    EXPECT_NE(window, nullptr) << "no offscreen GL window";
    return window;
}

}  // namespace enginetest
