#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/TestComponents.h"
#include "engine/ui/UiTestSupport.h"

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
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectNear(canvas->screenRect(), c.canvasOnScreen);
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

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaling,
    ::testing::Values(
        WindowCase{414, 896, 414.0f / 1242.0f, {0, (896 - 2688 / 3.0f) / 2, 414, 896.0f}},
        WindowCase{828, 1792, 828.0f / 1242.0f, {0, 0, 828, 1792}},
        WindowCase{1242, 2688, 1.0f, {0, 0, 1242, 2688}},
        // Wide window: bars left and right.
        WindowCase{1920,
                   1080,
                   1080.0f / 2688.0f,
                   {(1920 - 1242 * 1080.0f / 2688) / 2, 0, 1242 * 1080.0f / 2688, 1080}},
        // Squatter portrait: bars left and right; taller: bars top and bottom.
        WindowCase{
            600, 900, 900.0f / 2688.0f, {(600 - 1242 * 900.0f / 2688) / 2, 0, 1242 * 900.0f / 2688, 900}},
        WindowCase{
            400, 1000, 400.0f / 1242.0f, {0, (1000 - 2688 * 400.0f / 1242) / 2, 400, 2688 * 400.0f / 1242}}));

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
    engine::Screen::SetSize(1920, 1080);
    const float s = 1080.0f / 2688.0f;
    ExpectNear(rect.screenRect(), {(1920 - 1242 * s) / 2 + 60 * s, 60 * s, 1122 * s, 2568 * s});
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
