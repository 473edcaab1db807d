// The overlay is cut to the view: in a window of another shape than the
// reference, nothing of the UI lands in the bars, and what is left of a quad
// shows the same part of its texture as before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/DrawLists.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"
#include "support/UiTestSupport.h"

namespace {

using engine::OverlayList;
using engine::OverlayVertex;

struct Window {
    const char* name;
    int width, height;
};

void PrintTo(const Window& window, std::ostream* os) {
    *os << window.name;
}

// The view of the current window as corners.
struct View {
    glm::vec2 lo, hi;
    bool Holds(glm::vec2 p, float tolerance = 1e-3f) const {
        return p.x >= lo.x - tolerance && p.y >= lo.y - tolerance && p.x <= hi.x + tolerance &&
               p.y <= hi.y + tolerance;
    }
};

View CurrentView() {
    const engine::PixelRect r = engine::LetterboxRect(engine::Screen::width(), engine::Screen::height());
    return {{float(r.x), float(r.y)}, {float(r.x + r.width), float(r.y + r.height)}};
}

// The texture map of the test quads: u grows with x, v falls with y, both
// affine, so any point of the quad has one right texture coordinate.
struct Map {
    glm::vec2 origin, size;
    glm::vec2 At(glm::vec2 p) const { return {(p.x - origin.x) / size.x, 1.0f - (p.y - origin.y) / size.y}; }
};

void AddMapped(OverlayList& list, const glm::vec2 (&corners)[4], const Map& map) {
    const glm::vec2 uvs[4] = {map.At(corners[0]), map.At(corners[1]), map.At(corners[2]), map.At(corners[3])};
    list.AddQuad(corners, uvs, {1, 1, 1, 1}, 7);
}

float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// The area the list's triangles cover.
float CoveredArea(const OverlayList& list) {
    float area = 0.0f;
    const auto& v = list.vertices();
    const auto& i = list.indices();
    for (std::size_t k = 0; k + 2 < i.size(); k += 3)
        area += TriangleArea(v[i[k]].position, v[i[k + 1]].position, v[i[k + 2]].position);
    return area;
}

class OverlayClip : public ::testing::TestWithParam<Window> {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        view = CurrentView();
    }
    void TearDown() override { engine::Screen::SetSize(414, 896); }

    // Every vertex inside the view, with the texture coordinate the map gives its position.
    void ExpectInsideAndMapped(const OverlayList& list, const Map& map) const {
        for (const OverlayVertex& v : list.vertices()) {
            EXPECT_TRUE(view.Holds(v.position)) << v.position.x << "," << v.position.y;
            const glm::vec2 expected = map.At(v.position);
            EXPECT_NEAR(v.uv.x, expected.x, 1e-4f) << v.position.x << "," << v.position.y;
            EXPECT_NEAR(v.uv.y, expected.y, 1e-4f) << v.position.x << "," << v.position.y;
        }
    }

    View view;
};

TEST_P(OverlayClip, TheViewIsTheLetterboxOfTheWindow) {
    const glm::vec4 rect = OverlayList::ViewRect();
    EXPECT_EQ(glm::vec2(rect.x, rect.y), view.lo);
    EXPECT_EQ(glm::vec2(rect.x + rect.z, rect.y + rect.w), view.hi);
    // A window of another shape than the reference has bars.
    EXPECT_TRUE(view.lo.x > 0.0f || view.lo.y > 0.0f);
}

// Upright rectangles against each side of the view: cut to the part inside,
// still one quad, its texture following.
TEST_P(OverlayClip, UprightRectanglesAreCutToTheViewWithTheirTexture) {
    const glm::vec2 size = view.hi - view.lo;
    const glm::vec2 mid = (view.lo + view.hi) * 0.5f;
    struct Case {
        const char* what;
        glm::vec2 lo, hi;  // the rectangle
    };
    const std::vector<Case> cases = {
        {"inside", mid - size * 0.2f, mid + size * 0.2f},
        {"through the top", {mid.x - 40.0f, view.hi.y - 30.0f}, {mid.x + 40.0f, view.hi.y + 70.0f}},
        {"through the bottom", {mid.x - 40.0f, view.lo.y - 55.0f}, {mid.x + 40.0f, view.lo.y + 25.0f}},
        {"through the left", {view.lo.x - 60.0f, mid.y}, {view.lo.x + 20.0f, mid.y + 50.0f}},
        {"through the right", {view.hi.x - 20.0f, mid.y}, {view.hi.x + 90.0f, mid.y + 50.0f}},
        {"over the whole window", {-100.0f, -100.0f}, {5000.0f, 5000.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayList list;
        const Map map{c.lo, c.hi - c.lo};
        const glm::vec2 corners[4] = {c.lo, {c.hi.x, c.lo.y}, c.hi, {c.lo.x, c.hi.y}};
        AddMapped(list, corners, map);
        ASSERT_EQ(list.vertices().size(), 4u);
        ASSERT_EQ(list.indices().size(), 6u);
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_EQ(list.batches()[0].texture, 7u);
        ExpectInsideAndMapped(list, map);
        const glm::vec2 keptLo = glm::max(c.lo, view.lo), keptHi = glm::min(c.hi, view.hi);
        EXPECT_NEAR(CoveredArea(list), (keptHi.x - keptLo.x) * (keptHi.y - keptLo.y), 0.5f);
    }
}

TEST_P(OverlayClip, QuadsWhollyInTheBarsAreDropped) {
    OverlayList list;
    list.AddRect({view.lo.x + 10.0f, view.hi.y + 1.0f, 50.0f, 40.0f}, {1, 1, 1, 1});   // above the view
    list.AddRect({view.lo.x + 10.0f, view.lo.y - 41.0f, 50.0f, 40.0f}, {1, 1, 1, 1});  // below it
    list.AddRect({view.lo.x - 80.0f, view.lo.y + 10.0f, 60.0f, 40.0f}, {1, 1, 1, 1});  // left of it
    list.AddRect({view.hi.x + 5.0f, view.lo.y + 10.0f, 60.0f, 40.0f}, {1, 1, 1, 1});   // right of it
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
    // A quad after the dropped ones still draws.
    list.AddRect({view.lo.x + 10.0f, view.lo.y + 10.0f, 20.0f, 20.0f}, {1, 1, 1, 1});
    EXPECT_EQ(list.indices().size(), 6u);
}

// A turned quad across a corner of the view: what is left covers exactly its
// part inside the view, and every vertex keeps the texture of its position.
TEST_P(OverlayClip, TurnedQuadsKeepOnlyTheirPartInsideTheView) {
    OverlayList list;
    const glm::vec2 center = view.hi - glm::vec2(10.0f, 15.0f);  // near the top-right corner
    const float half = 60.0f;
    // A square turned by 45 degrees, corners in the order the list takes.
    const glm::vec2 corners[4] = {center + glm::vec2(0.0f, -half), center + glm::vec2(half, 0.0f),
                                  center + glm::vec2(0.0f, half), center + glm::vec2(-half, 0.0f)};
    const Map map{center - glm::vec2(half), glm::vec2(2.0f * half)};
    AddMapped(list, corners, map);
    ASSERT_FALSE(list.empty());
    ExpectInsideAndMapped(list, map);

    // The expected area, by sampling the turned square on a fine grid.
    float inside = 0.0f;
    const float step = 0.25f;
    for (float x = center.x - half; x < center.x + half; x += step)
        for (float y = center.y - half; y < center.y + half; y += step) {
            const glm::vec2 p{x + step * 0.5f, y + step * 0.5f};
            const bool inSquare = std::abs(p.x - center.x) + std::abs(p.y - center.y) <= half;
            if (inSquare && view.Holds(p, 0.0f)) inside += step * step;
        }
    EXPECT_NEAR(CoveredArea(list), inside, inside * 0.01f);
    EXPECT_LT(CoveredArea(list), 2.0f * half * half - 1.0f) << "the part in the bars is gone";
}

// Quads of one texture stay in one batch whether they were cut or not.
TEST_P(OverlayClip, CutQuadsShareTheirBatch) {
    OverlayList list;
    list.AddRect({view.lo.x + 10.0f, view.lo.y + 10.0f, 20.0f, 20.0f}, {1, 1, 1, 1}, 3);
    list.AddRect({view.lo.x - 10.0f, view.lo.y - 10.0f, 30.0f, 30.0f}, {1, 1, 1, 1}, 3);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
}

// The whole UI path: images of a canvas placed partly and wholly outside the
// reference rectangle leave nothing in the bars.
class CanvasInWindow : public uitest::UiFixture, public ::testing::WithParamInterface<Window> {};

TEST_P(CanvasInWindow, DrawsNothingInTheBars) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    const View view = CurrentView();
    const glm::vec2 reference = engine::Canvas::kReferenceResolution;
    ImageBox("AboveTheTop", nullptr, {reference.x * 0.5f, reference.y + 120.0f}, {300.0f, 200.0f});
    ImageBox("OverTheTop", nullptr, {reference.x * 0.25f, reference.y}, {300.0f, 200.0f});
    ImageBox("OverTheLeft", nullptr, {0.0f, reference.y * 0.5f}, {300.0f, 200.0f});
    ImageBox("Inside", nullptr, reference * 0.5f, {300.0f, 200.0f});
    OverlayList list;
    engine::Canvas::EmitAll(list);
    ASSERT_FALSE(list.empty());
    for (const OverlayVertex& v : list.vertices())
        EXPECT_TRUE(view.Holds(v.position)) << v.position.x << "," << v.position.y;
    // The inside image whole, the two crossing ones by half, the one above not at all.
    const float scale = (view.hi.x - view.lo.x) / reference.x;
    const float image = 300.0f * 200.0f * scale * scale;
    EXPECT_NEAR(CoveredArea(list), image * 2.0f, image * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasInWindow,
                         ::testing::Values(Window{"tall", 414, 1000}, Window{"wide", 1280, 720}),
                         [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Windows, OverlayClip,
                         ::testing::Values(Window{"tall", 414, 1000}, Window{"taller", 400, 1000},
                                           Window{"wide", 1280, 720}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OverlayClipNoWindow, AnEmptyScreenCutsNothing) {
    engine::Screen::SetSize(0, 0);
    OverlayList list;
    list.AddRect({-50.0f, -50.0f, 100.0f, 100.0f}, {1, 1, 1, 1});
    engine::Screen::SetSize(414, 896);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, glm::vec2(-50.0f, -50.0f));
    EXPECT_EQ(list.vertices()[2].position, glm::vec2(50.0f, 50.0f));
}

}  // namespace
