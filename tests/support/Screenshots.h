#pragma once
// What the tests that draw offscreen share: a GL window on SDL's offscreen
// driver with a GlRenderer, and the colour of a pixel of the picture read
// back, by window point, by object rectangle, and compared with a tolerance.
// Engine only, so the engine's own tests use it too.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "support/OffscreenWindow.h"

namespace testsupport {

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << c.r << "," << c.g << "," << c.b;
}

// A colour channel of 0..1 in the picture's 0..255.
inline int Channel(float v) {
    return static_cast<int>(v * 255.0f + 0.5f);
}

inline Rgb ToRgb(glm::vec4 colour) {
    return {Channel(colour.r), Channel(colour.g), Channel(colour.b)};
}

// The pixel at column x, row y counted from the top (as ReadPixels and the
// PNG files have them).
inline Rgb PixelFromTop(const engine::Image& image, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// The pixel at a window point with the origin at the bottom-left (as screen
// rectangles and viewports have them).
inline Rgb PixelFromBottom(const engine::Image& image, int x, int y) {
    return PixelFromTop(image, x, image.height - 1 - y);
}
// Where a world point showed in the renderer's last frame, in pixels from the
// top-left of `image` (a screenshot of that frame).
inline glm::ivec2 PixelOfWorld(const engine::GlRenderer& renderer, const engine::Image& image,
                               const glm::vec3& world) {
    const engine::SceneFrame& f = renderer.lastFrame();
    const glm::vec3 ndc = engine::Project(f.viewProjection, world).ndc;
    const int x =
        f.viewport.x + static_cast<int>((ndc.x + 1.0f) * 0.5f * static_cast<float>(f.viewport.width));
    const int y =
        f.viewport.y + static_cast<int>((ndc.y + 1.0f) * 0.5f * static_cast<float>(f.viewport.height));
    return {x, image.height - 1 - y};
}

inline Rgb PixelFromBottom(const engine::Image& image, glm::vec2 point) {
    return PixelFromBottom(image, static_cast<int>(point.x), static_cast<int>(point.y));
}

// The pixel at a point of an object's screen rectangle, given as fractions of
// its width and height from its bottom-left corner (the centre by default).
inline Rgb PixelOn(const engine::Image& image, const engine::GameObject& object,
                   glm::vec2 fraction = {0.5f, 0.5f}) {
    const glm::vec4 r = engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).screenRect();
    return PixelFromBottom(image, glm::vec2{r.x + r.z * fraction.x, r.y + r.w * fraction.y});
}

// The pixel under a point of a canvas (reference units, y up from its bottom).
inline Rgb PixelOnCanvas(const engine::Image& image, const engine::GameObject& canvas,
                         glm::vec2 canvasPoint) {
    return PixelFromBottom(image, canvas.GetComponent<engine::Canvas>()->CanvasToScreen(canvasPoint));
}

// Every channel of `got` within `tolerance` of `want`.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got << " want " << want << " (within " << tolerance << ")";
}
inline ::testing::AssertionResult Near(Rgb got, glm::vec4 want, int tolerance) {
    return Near(got, ToRgb(want), tolerance);
}

// An offscreen GL window of the given size with a GlRenderer (not attached:
// the test attaches it to its runtime, or draws with it itself). On
// destruction the renderer goes first, then the window, and the screen size
// is put back to the portrait default the other tests expect.
class OffscreenGl {
  public:
    explicit OffscreenGl(int width = 414, int height = 896)
        : m_window(enginetest::OpenOffscreenWindow(width, height)) {
        if (m_window) m_renderer = std::make_unique<engine::GlRenderer>();
    }
    ~OffscreenGl() {
        m_renderer.reset();
        m_window.reset();
        engine::Screen::SetSize(414, 896);
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False when no offscreen window could be opened (reported as a failure already).
    bool open() const { return m_renderer != nullptr; }
    engine::GlRenderer& renderer() { return *m_renderer; }
    const engine::GlRenderer& renderer() const { return *m_renderer; }

    // Destroys the renderer now, ahead of the window (for tests of what that undoes).
    void DestroyRenderer() { m_renderer.reset(); }

    // Runs one frame of `runtime` (the renderer attached to it) and reads the
    // picture back; with a name, also writes it to /tmp/<name>.png for a look.
    engine::Image Shoot(engine::Runtime& runtime, const std::string& name = {}) {
        runtime.Frame(1.0 / 60.0);
        engine::Image image = m_renderer->ReadPixels();
        if (!name.empty()) {
            EXPECT_TRUE(engine::WritePng(image, "/tmp/" + name + ".png")) << name;
        }
        return image;
    }

  private:
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::GlRenderer> m_renderer;
};

}  // namespace testsupport
