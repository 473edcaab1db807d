#pragma once
// The size of the drawing surface in pixels, as the game and the UI canvas
// read it. The window keeps it up to date (drawable size, so high-DPI screens
// report real pixels); headless runs keep the portrait default 414 × 896
// unless a test sets another size. Main thread only.
namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // Called by the window when its drawable size changes, and by tests.
    static void SetSize(int width, int height);
};

}  // namespace engine
