#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/SceneFrame.h"
#include "engine/window/Letterbox.h"
#include "support/TestComponents.h"
#include "support/UiTestSupport.h"

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using uitest::UiFixture;

namespace {

void ExpectNear(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

struct WindowCase {
    int width, height;
    float scale;
    glm::vec4 canvasOnScreen;  // x, y, w, h in window pixels
};

}  // namespace

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CanvasScaling, ReferenceRectFitsTheWindowCentred) {
    const WindowCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-6f);
    EXPECT_EQ(canvas->screenRect(), c.canvasOnScreen);
    // The canvas object's own rectangle is the reference rectangle, whatever its fields say.
    RectTransform::Of(*canvasObject).SetSizeDelta({10, 10});
    ExpectNear(RectTransform::Of(*canvasObject).canvasRect(), {0, 0, 1242, 2688});
    ExpectNear(RectTransform::Of(*canvasObject).screenRect(), c.canvasOnScreen);
    // Round trip between window pixels and canvas units.
    const glm::vec2 p = canvas->CanvasToScreen({300, 2000});
    const glm::vec2 back = canvas->ScreenToCanvas(p);
    EXPECT_NEAR(back.x, 300, 1e-3f);
    EXPECT_NEAR(back.y, 2000, 1e-3f);
}

// The rectangle is the 3D view's letterbox, in whole pixels; the scale is the
// smaller of width / 1242 and height / 2688 of that rectangle.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaling,
    ::testing::Values(WindowCase{414, 896, 414.0f / 1242.0f, {0, 0, 414, 896}},
                      WindowCase{828, 1792, 828.0f / 1242.0f, {0, 0, 828, 1792}},
                      WindowCase{1242, 2688, 1.0f, {0, 0, 1242, 2688}},
                      // Wide window: bars left and right (1242 × 1080 / 2688 = 499.02 wide).
                      WindowCase{1920, 1080, 499.0f / 1242.0f, {710, 0, 499, 1080}},
                      // Squatter portrait: bars left and right (415.85 wide); taller: bars
                      // top and bottom (865.70 high).
                      WindowCase{600, 900, 900.0f / 2688.0f, {92, 0, 416, 900}},
                      WindowCase{400, 1000, 400.0f / 1242.0f, {0, 67, 400, 866}}));

namespace {

// Window sizes of every kind: the reference ratio, wider, taller, one pixel
// off it either way, odd sizes whose bars cannot split evenly, and a window
// too narrow to hold a whole pixel of canvas.
const glm::ivec2 kLetterboxWindows[] = {{414, 896},   {1000, 600},  {1242, 2688}, {415, 897},  {413, 895},
                                        {1, 1},       {2, 1},       {3, 7},       {999, 1001}, {1081, 1921},
                                        {1920, 1080}, {1170, 2532}, {621, 1345}};

}  // namespace

class CanvasOnLetterbox : public UiFixture, public ::testing::WithParamInterface<glm::ivec2> {};

// The UI and the 3D view share one rectangle to the pixel: the canvas's, the
// drawn full-canvas image's and the pointer's idea of it all match the
// viewport the scene is drawn into.
TEST_P(CanvasOnLetterbox, RootCanvasLiesExactlyOnTheSceneViewport) {
    const glm::ivec2 window = GetParam();
    engine::Screen::SetSize(window.x, window.y);
    engine::SceneFrame frame;
    frame.Collect(window.x, window.y, engine::DrawLists::Current());
    const engine::PixelRect r = engine::LetterboxRect(window.x, window.y);
    ASSERT_EQ(frame.viewport, r);
    const glm::vec4 viewport{r.x, r.y, r.width, r.height};
    EXPECT_EQ(canvas->screenRect(), viewport);
    EXPECT_EQ(canvas->mapping().rect, viewport);
    // A canvas nested in the root one lies on the root's rectangle.
    GameObject* inner = GameObject::Create("inner", canvasObject);
    EXPECT_EQ(inner->AddComponent<Canvas>()->screenRect(), viewport);
    // The canvas's corners land on the viewport's edges.
    EXPECT_EQ(canvas->CanvasToScreen({0, 0}), glm::vec2(r.x, r.y));
    const glm::vec2 far = canvas->CanvasToScreen(Canvas::kReferenceResolution);
    EXPECT_NEAR(far.x, static_cast<float>(r.x + r.width), 1e-3f);
    EXPECT_NEAR(far.y, static_cast<float>(r.y + r.height), 1e-3f);

    GameObject* full = GameObject::Create("full", canvasObject);
    RectTransform& rect = RectTransform::Of(*full);
    rect.Stretch();
    full->AddComponent<engine::UIImage>();
    ExpectNear(rect.screenRect(), viewport, 1e-3f);
    if (r.width == 0 || r.height == 0) return;
    // Pixel centres just inside the viewport touch the canvas; those of the bars do not.
    const glm::vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
    EXPECT_TRUE(rect.ContainsScreenPoint(lo + 0.5f));
    EXPECT_TRUE(rect.ContainsScreenPoint(hi - 0.5f));
    const bool barLeft = r.x > 0, barBelow = r.y > 0;
    const bool barRight = r.x + r.width < window.x, barAbove = r.y + r.height < window.y;
    EXPECT_FALSE(barLeft && rect.ContainsScreenPoint({lo.x - 0.5f, lo.y + 0.5f}));
    EXPECT_FALSE(barBelow && rect.ContainsScreenPoint({lo.x + 0.5f, lo.y - 0.5f}));
    EXPECT_FALSE(barRight && rect.ContainsScreenPoint({hi.x + 0.5f, hi.y - 0.5f}));
    EXPECT_FALSE(barAbove && rect.ContainsScreenPoint({hi.x - 0.5f, hi.y + 0.5f}));
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasOnLetterbox, ::testing::ValuesIn(kLetterboxWindows),
                         [](const ::testing::TestParamInfo<glm::ivec2>& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

namespace {

struct ReferenceCase {
    const char* name;
    glm::vec2 reference;
    glm::ivec2 window;
    glm::vec4 canvasOnScreen;
    glm::vec2 scale;
};

}  // namespace

class CanvasReference : public UiFixture, public ::testing::WithParamInterface<ReferenceCase> {};

// A canvas of another reference size is fitted to the window for its own
// ratio by the same rule; one without a ratio shows one unit per pixel, centred.
TEST_P(CanvasReference, OtherReferenceSizesFitTheirOwnRatio) {
    const ReferenceCase& c = GetParam();
    engine::Screen::SetSize(c.window.x, c.window.y);
    canvas->SetReferenceResolution(c.reference);
    EXPECT_EQ(canvas->screenRect(), c.canvasOnScreen);
    EXPECT_NEAR(canvas->mapping().scale.x, c.scale.x, 1e-6f);
    EXPECT_NEAR(canvas->mapping().scale.y, c.scale.y, 1e-6f);
    EXPECT_NEAR(canvas->scaleFactor(), std::min(c.scale.x, c.scale.y), 1e-6f);
    // The canvas object's own rectangle is the reference rectangle, shown on the canvas rectangle.
    ExpectNear(RectTransform::Of(*canvasObject).screenRect(), c.canvasOnScreen, 1e-3f);
    const glm::vec2 p = canvas->CanvasToScreen(c.reference * 0.25f);
    const glm::vec2 back = canvas->ScreenToCanvas(p);
    EXPECT_NEAR(back.x, c.reference.x * 0.25f, 1e-3f);
    EXPECT_NEAR(back.y, c.reference.y * 0.25f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    References, CanvasReference,
    ::testing::Values(
        ReferenceCase{"Square", {1000, 1000}, {1000, 600}, {200, 0, 600, 600}, {0.6f, 0.6f}},
        ReferenceCase{"Landscape", {2000, 1000}, {1000, 600}, {0, 50, 1000, 500}, {0.5f, 0.5f}},
        // Half the default size, same ratio: the default rectangle, twice the scale.
        ReferenceCase{
            "HalfDefault", {621, 1344}, {1000, 600}, {361, 0, 277, 600}, {277.0f / 621.0f, 600.0f / 1344.0f}},
        ReferenceCase{"NoWidth", {0, 100}, {400, 800}, {200, 350, 0, 100}, {1, 1}}),
    [](const ::testing::TestParamInfo<ReferenceCase>& p) { return std::string(p.param.name); });

namespace {

struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec4 expected;  // canvas rect inside a parent at (100, 200) of size 1000 × 2000
};

}  // namespace

class RectTransformLayout : public UiFixture {};

class RectLayoutCases : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayoutCases, AnchorsPivotAndSizeGiveTheRectangle) {
    const RectCase& c = GetParam();
    GameObject* parent = Box("parent", nullptr, {600, 1200}, {1000, 2000});  // spans (100, 200)-(1100, 2200)
    GameObject* child = GameObject::Create("child", parent);
    auto& rect = RectTransform::Of(*child);
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.position);
    rect.SetSizeDelta(c.sizeDelta);
    ExpectNear(rect.canvasRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutCases,
    ::testing::Values(
        RectCase{"CentredPoint",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {200, 100},
                 {500, 1150, 200, 100}},
        RectCase{"OffsetFromCentre",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {50, -100},
                 {200, 100},
                 {550, 1050, 200, 100}},
        RectCase{"TopRightCornerPivot", {1, 1}, {1, 1}, {1, 1}, {-60, -140}, {300, 80}, {740, 1980, 300, 80}},
        RectCase{"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 220, 30, 40}},
        RectCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 1000, 2000}},
        // Stretch with margins: sizeDelta -120 wide, pivot shift keeps it centred.
        RectCase{"StretchWithMargins",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, -20},
                 {-120, -240},
                 {160, 300, 880, 1760}},
        RectCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {100, 2000, 1000, 200}},
        RectCase{"LowerHalf", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 1000, 1000}}),
    [](const ::testing::TestParamInfo<RectCase>& p) { return std::string(p.param.name); });

TEST_F(RectTransformLayout, StretchedRectFollowsTheWindowInScreenPixels) {
    // A panel with 60-unit margins, drawn on windows of different sizes.
    GameObject* panel = GameObject::Create("panel", canvasObject);
    auto& rect = RectTransform::Of(*panel);
    rect.Stretch();
    rect.SetSizeDelta({-120, -120});
    ExpectNear(rect.canvasRect(), {60, 60, 1122, 2568});
    engine::Screen::SetSize(828, 1792);
    ExpectNear(rect.screenRect(), {40, 40, 748, 1712});
    engine::Screen::SetSize(1920, 1080);  // the canvas on the letterbox {710, 0, 499, 1080}
    const float sx = 499.0f / 1242.0f, sy = 1080.0f / 2688.0f;
    ExpectNear(rect.screenRect(), {710 + 60 * sx, 60 * sy, 1122 * sx, 2568 * sy});
}

TEST_F(RectTransformLayout, ScaleAndRotationApplyAboutThePivotAndReachChildren) {
    GameObject* parent = Box("parent", nullptr, {600, 1000}, {200, 100});
    auto& prect = RectTransform::Of(*parent);
    prect.SetLocalScale({2, 2});
    GameObject* child = GameObject::Create("child", parent);
    RectTransform::Of(*child).Stretch();
    ExpectNear(RectTransform::Of(*child).canvasRect(), {400, 900, 400, 200});
    EXPECT_NEAR(RectTransform::Of(*child).size().x, 200, 1e-3f);  // size is before scale

    prect.SetLocalScale({1, 1});
    prect.SetLocalRotation(std::numbers::pi_v<float> / 2);
    ExpectNear(RectTransform::Of(*child).canvasRect(), {550, 900, 100, 200});
    EXPECT_TRUE(RectTransform::Of(*child).ContainsScreenPoint(Screen({560, 1090})));
    const glm::vec2 center = RectTransform::Of(*child).screenCenter();
    EXPECT_NEAR(center.x, Screen({600, 1000}).x, 1e-3f);
    EXPECT_NEAR(center.y, Screen({600, 1000}).y, 1e-3f);
    EXPECT_FALSE(RectTransform::Of(*child).ContainsScreenPoint(Screen({520, 1000})));
}

TEST_F(RectTransformLayout, SetSizeAccountsForStretchedAnchors) {
    GameObject* parent = Box("parent", nullptr, {600, 1000}, {800, 400});
    GameObject* child = GameObject::Create("child", parent);
    auto& rect = RectTransform::Of(*child);
    rect.SetAnchors({0.25f, 0}, {0.75f, 1});
    rect.SetSize({100, 50});
    EXPECT_NEAR(rect.size().x, 100, 1e-3f);
    EXPECT_NEAR(rect.size().y, 50, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta().x, -300, 1e-3f);
}

TEST_F(RectTransformLayout, SiblingOrderMovesWithoutActivationNotices) {
    enginetest::Journal journal;
    GameObject* parent = Box("parent", nullptr, {600, 1000}, {800, 400});
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(GameObject::Create(name, parent));
        kids.back()->AddComponent<enginetest::Recorder>(journal, name);
    }
    auto names = [&] {
        std::string s;
        for (GameObject* o : parent->children()) s += o->name();
        return s;
    };
    RectTransform::Of(*kids[0]).SetAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    RectTransform::Of(*kids[3]).SetSiblingIndex(1);
    EXPECT_EQ(names(), "bdca");
    RectTransform::Of(*kids[0]).SetAsFirstSibling();
    EXPECT_EQ(names(), "abdc");
    EXPECT_EQ(RectTransform::Of(*kids[2]).siblingIndex(), 3);

    // Under an inactive parent, moving must not wake the children up.
    parent->SetActive(false);
    journal.clear();
    RectTransform::Of(*kids[1]).SetAsLastSibling();
    EXPECT_EQ(names(), "adcb");
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_TRUE(kids[1]->activeSelf());
    journal.clear();
    parent->SetActive(true);
    EXPECT_EQ(journal.size(), 4u);  // each child enables once
    runtime.reset();                // the recorders write to the journal until destroyed
}
