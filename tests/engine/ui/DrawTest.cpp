/*
 * Checks what the UI canvas emits for drawing, mostly by building a small tree of boxes and
 * images, drawing it into a list and comparing the resulting quads with rectangles worked out by
 * hand. The fixture sets a window where a canvas unit is a pixel, so expected numbers can be read
 * straight from the positions and sizes given to the boxes. Several tests change the tree and draw
 * again, since a change must show at the next draw, and some compare the drawing with pointer hit
 * tests. The rounded rectangle test stands apart: it reads the pixels of a rendered picture
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RoundedRect.h"
#include "support/UiTestSupport.h"

using engine::GameObject;
using engine::OverlayList;
using engine::UIImage;
using uitest::UiFixture;

namespace {

// One drawn rectangle or wedge piece, taken back out of the batches. Corners run from bottom-left
// to bottom-right, top-right and top-left for an upright image, and uv uses the same order. The
// clip is that of the whole batch.
struct Quad {
    glm::vec2 p[4];
    glm::vec2 uv[4];
    glm::vec4 color;
    engine::TextureId texture;
    glm::vec4 clip;
    // Returns x, y, width and height of the smallest upright box around the corners, not two
    // opposite corners, so results compare directly with the rectangles the tests spell out.
    glm::vec4 bounds() const {
        glm::vec2 lo = p[0], hi = p[0];
        for (const auto& v : p) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        return {lo, hi - lo};
    }
    // Splits the quad along the diagonal from corner 0 to corner 2 and adds both triangles.
    // Absolute values make the winding irrelevant, and a quad with two equal corners simply counts
    // as one triangle. The sum is right for convex quads.
    float area() const {
        auto tri = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
            return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        };
        return tri(p[0], p[1], p[2]) + tri(p[0], p[2], p[3]);
    }
};

// Flattens the list in batch order, so the position in the result is the drawing order that the
// tests rely on when they index it.
std::vector<Quad> Quads(const OverlayList& list) {
    std::vector<Quad> out;
    for (const auto& batch : list.batches()) {
        // Six indices make the two triangles of one quad, hence the step. Batches with another
        // index layout would be misread here.
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 6) {
            Quad q;
            // The first index of a quad must point at its first vertex, with the other three
            // stored right after it.
            const std::uint32_t base = list.indices()[i];
            for (std::uint32_t k = 0; k < 4; ++k) {
                q.p[k] = list.vertices()[base + k].position;
                q.uv[k] = list.vertices()[base + k].uv;
            }
            // Colour is read from the first corner alone, which is enough while all four corners
            // share it.
            q.color = list.vertices()[base].color;
            q.texture = batch.texture;
            q.clip = batch.clip;
            out.push_back(q);
        }
    }
    return out;
}

void ExpectRect(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace

class CanvasDrawing : public UiFixture {
  protected:
    // The base set-up runs first and the window size is set after it, so this size is the one in
    // force when a test starts.
    void SetUp() override {
        UiFixture::SetUp();
        engine::Screen::SetSize(1242, 2688);  // one window pixel per canvas unit
    }
    // Each call fills a fresh list, so repeated draws never pile up and a test can compare the
    // state before and after a change without running a frame.
    std::vector<Quad> Draw() {
        OverlayList list;
        engine::Canvas::EmitAll(list);
        return Quads(list);
    }
    // Marks an image by its red channel so it can be recognised after drawing. All tagged images
    // share the same place and size, which leaves order as the thing to tell apart.
    UIImage* Tagged(const char* name, GameObject* parent, float tag) {
        auto* image = ImageBox(name, parent, {621, 1344}, {100, 100})->GetComponent<UIImage>();
        image->SetColor({tag, 0, 0, 1});
        return image;
    }
};

TEST_F(CanvasDrawing, GroupAlphaReachesTheVertexColours) {
    GameObject* outer = Box("outer", nullptr, {621, 1344}, {600, 600});
    auto* outerGroup = outer->AddComponent<engine::CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    GameObject* inner = Box("inner", outer, {300, 300}, {400, 400});
    auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    auto* image = ImageBox("image", inner, {200, 200}, {100, 100})->GetComponent<UIImage>();
    image->SetColor({1, 0.5f, 0.25f, 0.8f});

    auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // Image alpha times both groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_NEAR(quads[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(quads[0].color.g, 0.5f, 1e-5f);  // colour channels are untouched

    // With the parents ignored, the walk stops at the inner group: 0.8 × 0.5 = 0.4. AlphaAt
    // answers for the groups alone, so it gives 0.5 without the image's own 0.8.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_NEAR(Draw()[0].color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(engine::CanvasGroup::AlphaAt(image->gameObject()), 0.5f, 1e-5f);

    outerGroup->SetAlpha(0.0f);  // ignored below the inner group
    EXPECT_EQ(Draw().size(), 1u);
    innerGroup->SetIgnoreParentGroups(false);
    EXPECT_TRUE(Draw().empty());  // fully transparent: nothing to draw
}

// The walks keep what they found among an object's components until the
// component list changes: parts added or removed after a first draw count
// at the next one, for drawing and for hit tests alike.
TEST_F(CanvasDrawing, PartsAddedOrRemovedAfterADrawCountAtTheNext) {
    // A bare box has no graphic, so it neither draws nor catches a pointer. Drawing and hit
    // testing it first gives the walks a chance to remember that, which the later steps must
    // overcome.
    GameObject* box = Box("box", nullptr, {621, 1344}, {200, 200});
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(engine::EventSystem::Raycast({621, 1344}), nullptr);

    auto* image = box->AddComponent<UIImage>();
    image->SetColor({1, 0, 0, 1});
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_EQ(engine::EventSystem::Raycast({621, 1344}), box);

    auto* group = box->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    // Drawing and hit testing part ways here: the image still draws at half alpha while the
    // pointer passes through it.
    group->SetBlocksRaycasts(false);
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_NEAR(Draw()[0].color.a, 0.5f, 1e-5f);
    EXPECT_EQ(engine::EventSystem::Raycast({621, 1344}), nullptr);

    runtime->Destroy(group);
    runtime->RunFrames(1);  // destruction happens at the end of the frame
    EXPECT_NEAR(Draw()[0].color.a, 1.0f, 1e-5f);
    EXPECT_EQ(engine::EventSystem::Raycast({621, 1344}), box);

    runtime->Destroy(image);
    runtime->RunFrames(1);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(engine::EventSystem::Raycast({621, 1344}), nullptr);
}

TEST_F(CanvasDrawing, DrawOrderFollowsSiblingsAndSortOrders) {
    Tagged("a1", nullptr, 0.1f);
    GameObject* nested = Box("nested", nullptr, {621, 1344}, {1242, 2688});
    auto* nestedCanvas = nested->AddComponent<engine::Canvas>();
    Tagged("n1", nested, 0.5f);
    Tagged("a2", nullptr, 0.2f);
    GameObject* lowObject = GameObject::Create("Low");
    lowObject->AddComponent<engine::Canvas>()->SetSortOrder(-1);
    Tagged("low", lowObject, 0.9f);
    Tagged("hidden", nullptr, 0.7f)->gameObject().SetActive(false);
    Tagged("disabled", nullptr, 0.8f)->SetEnabled(false);

    // Rounding to one decimal gives back the exact float of the tag, so the lists can be compared
    // with plain equality.
    auto order = [&] {
        std::vector<float> tags;
        for (const Quad& q : Draw()) tags.push_back(std::round(q.color.r * 10) / 10);
        return tags;
    };
    // A nested canvas without its own sorting draws in place.
    EXPECT_EQ(order(), (std::vector<float>{0.9f, 0.1f, 0.5f, 0.2f}));
    // With its own sort order 3 the nested canvas leaves its place between a1 and a2 and draws
    // after the whole parent canvas. Moving a2 to the front later reorders the parent's images but
    // leaves 0.5 last.
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortOrder(3);
    EXPECT_EQ(order(), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.5f}));
    canvasObject->FindChild("a2")->GetComponent<engine::RectTransform>()->SetAsFirstSibling();
    EXPECT_EQ(order(), (std::vector<float>{0.9f, 0.2f, 0.1f, 0.5f}));
}

TEST_F(CanvasDrawing, QuadsAreInWindowPixelsWithTheLetterbox) {
    engine::Screen::SetSize(414, 896);
    GameObject* full = GameObject::Create("full", canvasObject);
    engine::RectTransform::Of(*full).Stretch();
    full->AddComponent<UIImage>();
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // 1242 / 3 = 414 and 2688 / 3 = 896, so the canvas fills this window exactly and needs no
    // bars.
    ExpectRect(quads[0].bounds(), {0, 0, 414, 896});
    // The letterbox of the 3D view: 1242 × 1000 / 2688 = 462.05 rounds to 462 pixels wide.
    engine::Screen::SetSize(1000, 1000);
    // The bars share the remaining width equally: (1000 - 462) / 2 = 269 pixels on the left.
    ExpectRect(Draw()[0].bounds(), {269, 0, 462, 1000});
}

TEST_F(CanvasDrawing, MasksSetTheBatchClip) {
    GameObject* viewport = Box("viewport", nullptr, {621, 1000}, {400, 200});
    viewport->AddComponent<engine::RectMask>();
    ImageBox("content", viewport, {200, 100}, {1000, 1000});
    GameObject* inner = Box("inner", viewport, {300, 100}, {400, 400});
    inner->AddComponent<engine::RectMask>();
    // This image spans y 775 to 825, wholly below the clip that begins at 900, yet its quad is
    // still counted. A mask sets the clip of the batch and does not drop quads.
    ImageBox("deep", inner, {0, 0}, {50, 50});
    ImageBox("outside", nullptr, {100, 100}, {50, 50});
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    ExpectRect(quads[0].clip, {421, 900, 400, 200});
    // The inner mask spans x 521 to 921 and y 800 to 1200, the viewport x 421 to 821 and y 900 to
    // 1100. What they share starts at 521, 900 and measures 300 by 200.
    ExpectRect(quads[1].clip, {521, 900, 300, 200});  // the two masks intersect
    // A negative width marks a batch without any mask, which keeps it distinct from an empty clip
    // of width zero.
    EXPECT_LT(quads[2].clip.z, 0.0f);
}

TEST_F(CanvasDrawing, SlicedImagesKeepTheirBordersAndShowPadding) {
    engine::Sprite sprite;
    sprite.texture = 7;
    sprite.size = {100, 100};
    sprite.border = {20, 20, 20, 20};
    auto* image = ImageBox("panel", nullptr, {621, 1344}, {400, 200})->GetComponent<UIImage>();
    image->SetSprite(sprite);
    image->SetType(UIImage::Type::Sliced);
    auto quads = Draw();
    // Three columns by three rows, listed from the bottom-left: index 0 is that corner, 4 the
    // middle and 8 the top-right corner.
    ASSERT_EQ(quads.size(), 9u);
    ExpectRect(quads[0].bounds(), {421, 1244, 20, 20});    // bottom-left corner keeps its size
    ExpectRect(quads[4].bounds(), {441, 1264, 360, 160});  // the middle stretches
    EXPECT_NEAR(quads[0].uv[0].y, 1.0f, 1e-5f);            // bottom of the rectangle: bottom of the picture
    EXPECT_NEAR(quads[0].uv[2].x, 0.2f, 1e-5f);

    // Borders larger than the rectangle shrink so the corners meet.
    image->rectTransform().SetSizeDelta({20, 200});
    quads = Draw();
    // Left and right borders want 20 + 20 = 40 units in a width of 20, so both are halved to 10.
    EXPECT_NEAR(quads[0].bounds().z, 10.0f, 1e-4f);

    // Padding: the picture reaches past the rectangle, the rectangle catches pointers.
    image->rectTransform().SetSizeDelta({400, 200});
    // Sides go left, bottom, right, top. The borders are measured from the edge of the picture, so
    // each is the earlier 20 plus the padding on its side.
    sprite.padding = {10, 30, 10, 0};
    sprite.border = {30, 50, 30, 20};
    image->SetSprite(sprite);
    quads = Draw();
    glm::vec4 all = quads[0].bounds();
    const glm::vec4 top = quads[8].bounds();
    // The first and last quads are opposite corners of the grid, so together they give the full
    // extent: 400 + 10 + 10 = 420 wide and 200 + 30 + 0 = 230 high.
    all = {all.x, all.y, top.x + top.z - all.x, top.y + top.w - all.y};
    ExpectRect(all, {411, 1214, 420, 230});
    // x 415 lies in the left padding, between 411 and the rectangle's edge at 421: drawn, but not
    // hit.
    EXPECT_EQ(engine::EventSystem::Raycast({415, 1300}), nullptr);
}

TEST_F(CanvasDrawing, LinearFillsRevealPartOfTheSprite) {
    auto* image = ImageBox("gauge", nullptr, {621, 1344}, {400, 100})->GetComponent<UIImage>();
    image->SetSprite(engine::Sprite{3, {64, 16}});
    image->SetType(UIImage::Type::Filled);
    image->SetFillAmount(0.25f);
    image->SetFillOrigin(UIImage::FillOrigin::Right);
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // A quarter of 400 is 100 units, measured from the right edge at 821, so the fill starts at
    // 721. The uv range shrinks with it, to 0.75 through 1, so the picture is cut off and not
    // squeezed.
    ExpectRect(quads[0].bounds(), {721, 1294, 100, 100});
    EXPECT_NEAR(quads[0].uv[0].x, 0.75f, 1e-5f);
    EXPECT_NEAR(quads[0].uv[1].x, 1.0f, 1e-5f);

    image->SetFillMethod(UIImage::FillMethod::Vertical);
    image->SetFillOrigin(UIImage::FillOrigin::Bottom);
    image->SetFillAmount(0.5f);
    quads = Draw();
    ExpectRect(quads[0].bounds(), {421, 1294, 400, 50});
    EXPECT_NEAR(quads[0].uv[3].y, 0.5f, 1e-5f);  // top edge of the fill: the picture's middle row
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().empty());
    // Amounts above 1 are clamped when set, as the getter shows.
    image->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

namespace {

struct RadialCase {
    float amount;
    UIImage::FillOrigin origin;
    bool clockwise;
    glm::vec2 size;
};

}  // namespace

class RadialFill : public CanvasDrawing, public ::testing::WithParamInterface<RadialCase> {};

// Adds up the emitted quads and compares them with a sampled reference. Overlapping or missing
// pieces would shift the sum, so the test does not depend on how the wedge is cut into quads.
TEST_P(RadialFill, CoversTheFilledShareOfTheRectangle) {
    const RadialCase& c = GetParam();
    auto* image = ImageBox("timer", nullptr, {621, 1344}, c.size)->GetComponent<UIImage>();
    image->SetType(UIImage::Type::Filled);
    image->SetFillMethod(UIImage::FillMethod::Radial360);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    float area = 0.0f;
    const auto quads = Draw();
    for (const Quad& q : quads) area += q.area();
    // By angle, not by area: compare with the exact area of the swept sector of the rectangle.
    const int samples = 400;
    int inside = 0;
    // Angles follow atan2: zero points right and they grow counterclockwise, so the top is 90 and
    // the bottom 270.
    const float start = c.origin == UIImage::FillOrigin::Top     ? 90.0f
                        : c.origin == UIImage::FillOrigin::Left  ? 180.0f
                        : c.origin == UIImage::FillOrigin::Right ? 0.0f
                                                                 : 270.0f;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            // Samples sit at cell centres, relative to the middle of the rectangle. With an even
            // sample count none falls on the middle itself, where the angle would mean nothing.
            const float x = (static_cast<float>(i) + 0.5f) / samples * c.size.x - c.size.x / 2;
            const float y = (static_cast<float>(j) + 0.5f) / samples * c.size.y - c.size.y / 2;
            float a = std::atan2(y, x) * 180.0f / 3.14159265f;
            float swept = c.clockwise ? start - a : a - start;
            // Brings the angle into 0 to 360, since fmod keeps the sign of its input. Clockwise
            // from the top, a point on the left has 90 - 180 = -90, which becomes 270.
            swept = std::fmod(std::fmod(swept, 360.0f) + 360.0f, 360.0f);
            if (swept <= c.amount * 360.0f) ++inside;
        }
    }
    // The share of samples inside scales the full area. For 0.6 counterclockwise from the top of
    // 300 by 100 that is about 15,900, not 0.6 × 30,000 = 18,000, because equal angles cover
    // unequal areas in an oblong.
    const float expected = c.size.x * c.size.y * static_cast<float>(inside) / (samples * samples);
    EXPECT_NEAR(area, expected, c.size.x * c.size.y * 0.01f);
    // Every emitted point lies in the rectangle.
    for (const Quad& q : quads)
        for (const auto& p : q.p) {
            EXPECT_GE(p.x, 621 - c.size.x / 2 - 0.01f);
            EXPECT_LE(p.x, 621 + c.size.x / 2 + 0.01f);
        }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RadialFill,
                         ::testing::Values(RadialCase{0.1f, UIImage::FillOrigin::Top, true, {200, 200}},
                                           RadialCase{0.25f, UIImage::FillOrigin::Top, true, {200, 200}},
                                           RadialCase{0.6f, UIImage::FillOrigin::Top, false, {300, 100}},
                                           RadialCase{0.9f, UIImage::FillOrigin::Bottom, true, {100, 300}},
                                           RadialCase{0.4f, UIImage::FillOrigin::Left, false, {200, 200}},
                                           RadialCase{1.0f, UIImage::FillOrigin::Right, true, {200, 120}}));

TEST_F(CanvasDrawing, PreserveAspectFitsTheSpriteInside) {
    auto* image = ImageBox("flag", nullptr, {621, 1344}, {400, 400})->GetComponent<UIImage>();
    image->SetSprite(engine::Sprite{5, {200, 100}});
    image->SetPreserveAspect(true);
    // The smaller of the two scales wins: min(400 / 200, 400 / 100) = 2 gives 400 by 200, centred
    // in the square. In the flatter box below it is min(2, 1) = 1.
    ExpectRect(Draw()[0].bounds(), {421, 1244, 400, 200});
    image->rectTransform().SetSizeDelta({400, 100});
    ExpectRect(Draw()[0].bounds(), {521, 1294, 200, 100});
}

TEST_F(CanvasDrawing, TheFrameAppendsTheCanvasToTheOverlayList) {
    ImageBox("a", nullptr, {621, 1344}, {100, 100});
    ImageBox("b", nullptr, {621, 1344}, {100, 100});
    // Quads left over in the shared list would be counted too, so it is emptied before the frame.
    engine::DrawLists::Current().Clear();
    std::size_t seen = 0;
    auto probe = runtime->stage(engine::FrameStage::Draw).Subscribe([&] {
        seen = engine::DrawLists::Current().overlay.vertices().size();
    });
    runtime->Frame(1.0 / 60);
    // Two images with four vertices each.
    EXPECT_EQ(seen, 8u);
}

TEST(RoundedRect, PictureHasRoundCornersAndASoftShadowBelow) {
    engine::RoundedRectStyle style;
    style.radius = 20;
    engine::Sprite layout;
    engine::Image plain = engine::RoundedRect::Render(style, &layout);
    // Twice the radius plus a straight stretch of 4 pixels: 2 × 20 + 4 = 44.
    ASSERT_EQ(plain.width, 44);
    ASSERT_EQ(plain.height, 44);
    auto alpha = [](const engine::Image& im, int col, int row) {
        return im.rgba[(static_cast<std::size_t>(row) * im.width + col) * 4 + 3];
    };
    EXPECT_EQ(alpha(plain, 0, 0), 0);      // outside the corner arc
    EXPECT_EQ(alpha(plain, 22, 22), 255);  // body
    EXPECT_EQ(alpha(plain, 22, 0), 255);   // straight top edge
    // The pixel centre (6.5, 5.5) is about 19.8 from the arc's centre at (20, 20), within half a
    // pixel of the radius, so the edge crosses it.
    EXPECT_GT(alpha(plain, 6, 5), 0);      // on the arc: partly covered
    EXPECT_LT(alpha(plain, 6, 5), 255);
    EXPECT_EQ(layout.border, glm::vec4(20));
    EXPECT_EQ(layout.padding, glm::vec4(0));

    style.shadow = true;
    style.shadowBlur = 10;
    style.shadowOffset = {0, -6};
    engine::Image shadowed = engine::RoundedRect::Render(style, &layout);
    // The blur reaches 10 to every side and the offset moves it 6 down: bottom 10 + 6 = 16, top 10
    // - 6 = 4, sides 10.
    EXPECT_EQ(layout.padding, glm::vec4(10, 16, 10, 4));
    EXPECT_EQ(shadowed.height, 44 + 20);
    // Just below the body: shadow (dark, partly opaque); the same distance above: fainter.
    const int midCol = shadowed.width / 2;
    // Row 0 is the top. The body fills rows 4 to 47 of 64, so rows 50 and 2 show shadow alone.
    const int belowRow = shadowed.height - 16 + 2, aboveRow = 4 - 2;
    EXPECT_GT(alpha(shadowed, midCol, belowRow), alpha(shadowed, midCol, aboveRow));
    EXPECT_EQ(shadowed.rgba[(static_cast<std::size_t>(belowRow) * shadowed.width + midCol) * 4], 0);
    EXPECT_EQ(alpha(shadowed, midCol, shadowed.height / 2), 255);

    // Equal styles share a texture.
    const engine::Sprite a = engine::RoundedRect::Make(style), b = engine::RoundedRect::Make(style);
    style.radius = 40;
    const engine::Sprite c = engine::RoundedRect::Make(style);
    EXPECT_NE(a.texture, 0u);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
}

// A group removed from an object stops counting at once: the walk up the
// hierarchy skips objects that hold no group any more.
TEST_F(CanvasDrawing, ARemovedGroupNoLongerCounts) {
    GameObject* outer = Box("outer", nullptr, {621, 1344}, {600, 600});
    auto* group = outer->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetInteractable(false);
    auto* image = ImageBox("image", outer, {200, 200}, {100, 100})->GetComponent<UIImage>();
    // Asking before the removal as well means an answer remembered from here would be caught by
    // the same questions afterwards.
    EXPECT_NEAR(engine::CanvasGroup::AlphaAt(image->gameObject()), 0.5f, 1e-5f);
    EXPECT_FALSE(engine::CanvasGroup::InteractableAt(image->gameObject()));
    engine::Runtime::Current().Destroy(group);
    engine::Runtime::Current().Frame(1.0 / 60.0);
    EXPECT_NEAR(engine::CanvasGroup::AlphaAt(image->gameObject()), 1.0f, 1e-5f);
    EXPECT_TRUE(engine::CanvasGroup::InteractableAt(image->gameObject()));
}

// A picture given as a source is made at the first draw only, once, and a
// sprite set before that draw cancels it.
TEST_F(CanvasDrawing, ASpriteSourceRunsAtTheFirstDrawOnly) {
    auto* image = ImageBox("lazy", nullptr, {621, 1344}, {100, 100})->GetComponent<UIImage>();
    int made = 0;
    image->SetSpriteSource({}, [&made] {
        ++made;
        engine::Sprite sprite;
        sprite.texture = 7;
        sprite.size = {10.0f, 10.0f};
        return sprite;
    });
    EXPECT_TRUE(image->hasPendingSprite());
    EXPECT_EQ(made, 0) << "nothing is painted before a draw";
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, 7u);
    Draw();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(image->hasPendingSprite());

    auto* other = ImageBox("cancelled", nullptr, {621, 1344}, {100, 100})->GetComponent<UIImage>();
    other->SetSpriteSource({}, [&made] {
        ++made;
        return engine::Sprite{};
    });
    // Even an empty sprite counts as set and cancels the source, so the counter stays at the 1
    // from the first image.
    other->SetSprite({});
    Draw();
    EXPECT_EQ(made, 1);
}
