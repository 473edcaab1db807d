// A headless frame does no drawing work, yet its layout and hit tests stay:
// the null renderer gathers nothing and the canvases build no quads, texts
// rasterise at the unscaled size so a scale tween renders nothing again, font
// faces are bounded and hold no file handle, and the enabled controls are
// listed for lookups without a walk of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "support/UiTestSupport.h"

namespace {

using engine::NullRenderer;

struct GatherCase {
    const char* name;
    NullRenderer::Gathering gathering;
    bool quads;
};

class HeadlessCanvas : public uitest::UiFixture, public ::testing::WithParamInterface<GatherCase> {};

// The quads in the overlay list when the renderer looks at it, the text's
// picture, and a tap through the frame loop, with the renderer in each mode.
TEST_P(HeadlessCanvas, DrawsOnlyWhenLookedAtButAlwaysAnswersTaps) {
    const GatherCase& c = GetParam();
    NullRenderer renderer(c.gathering);
    engine::Button* button = MakeButton("Play", {621, 600}, {960, 220});
    int clicks = 0;
    const engine::Subscription counter = button->onClick.Subscribe([&] { ++clicks; });
    engine::GameObject* label = Box("label", nullptr, {621, 1400}, {800, 200});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("PLAY");

    std::size_t quads = 0;
    const engine::Subscription probe = runtime->stage(engine::FrameStage::Draw).Subscribe([&] {
        quads = engine::DrawLists::Current().overlay.vertices().size() / 4;
    });
    renderer.Attach(*runtime);  // after the probe: it clears the lists it draws
    runtime->Frame(1.0 / 60);
    EXPECT_EQ(quads > 0, c.quads);
    EXPECT_EQ(text->texture() != 0, c.quads) << "a text is rasterised only when drawn";
    EXPECT_TRUE(engine::DrawLists::Current().overlay.empty()) << "the renderer clears the lists";

    const engine::Subscription input = engine::Input::AttachTo(*runtime);
    const glm::vec2 p = CenterOf(button->gameObject());
    engine::Input::InjectFingerDown(0, p);
    runtime->Frame(1.0 / 60);
    engine::Input::InjectFingerUp(0, p);
    runtime->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    engine::Input::Reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadlessCanvas,
                         ::testing::Values(GatherCase{"Nothing", NullRenderer::Gathering::Nothing, false},
                                           GatherCase{"Scene", NullRenderer::Gathering::Scene, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RendererAttachments, ListsAreDrawnWhileAnyAttachedRendererGathers) {
    engine::Runtime runtime;
    EXPECT_TRUE(engine::Renderer::ListsAreDrawn()) << "with no renderer, whoever fills the lists reads them";
    {
        NullRenderer headless;
        headless.Attach(runtime);
        EXPECT_FALSE(engine::Renderer::ListsAreDrawn());
        headless.Attach(runtime);  // attaching again counts once
        NullRenderer inspecting(NullRenderer::Gathering::Scene);
        inspecting.Attach(runtime);
        EXPECT_TRUE(engine::Renderer::ListsAreDrawn());
        inspecting.Detach();
        inspecting.Detach();  // detaching again counts once
        EXPECT_FALSE(engine::Renderer::ListsAreDrawn());
    }  // destroyed while attached
    EXPECT_TRUE(engine::Renderer::ListsAreDrawn());
}

TEST(RendererAttachments, AHeadlessFrameKeepsTheViewAndGathersNoScene) {
    engine::Runtime runtime;
    NullRenderer renderer;
    renderer.Attach(runtime);
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    engine::DrawLists::Current().billboards.push_back({});
    engine::Screen::SetSize(1000, 896);
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(renderer.lastFrame().viewport, (engine::PixelRect{293, 0, 414, 896}));
    EXPECT_FALSE(renderer.lastFrame().hasCamera);
    EXPECT_TRUE(renderer.lastFrame().billboards.empty());
    EXPECT_TRUE(engine::DrawLists::Current().billboards.empty());
    engine::Screen::SetSize(414, 896);
}

class TextScaling : public uitest::UiFixture {};

// A pop-in scales the label's parent every frame: the picture keeps the size
// it had and the quad grows instead.
TEST_F(TextScaling, AScaledParentStretchesTheQuadAndKeepsThePicture) {
    engine::GameObject* popup = Box("popup", nullptr, {621, 1344}, {1000, 600});
    engine::GameObject* label = engine::GameObject::Create("label", popup);
    engine::RectTransform::Of(*label).Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("YOU WIN");
    text->SetFontSize(80);
    auto draw = [] {
        engine::OverlayList list;
        engine::Canvas::EmitAll(list);
        const auto& v = list.vertices();
        EXPECT_EQ(v.size(), 4u);
        return v.empty() ? glm::vec2(0.0f) : v[2].position - v[0].position;
    };
    const glm::vec2 unscaled = draw();
    const engine::TextureId picture = text->texture();
    const glm::ivec2 pictureSize = text->textureSize();
    ASSERT_NE(picture, 0u);
    for (float scale : {0.2f, 0.73f, 1.0f, 1.5f}) {
        engine::RectTransform::Of(*popup).SetLocalScale(glm::vec2(scale));
        const glm::vec2 quad = draw();
        EXPECT_EQ(text->texture(), picture) << scale;
        EXPECT_EQ(text->textureSize(), pictureSize) << scale;
        EXPECT_NEAR(quad.x, unscaled.x * scale, 0.01f * unscaled.x) << scale;
        EXPECT_NEAR(quad.y, unscaled.y * scale, 0.01f * unscaled.y) << scale;
    }

    // At rest the picture follows a scale above 1, once, and stays sharp; the
    // quad keeps its size. A resting scale below 1 keeps the unscaled picture.
    engine::RectTransform::Of(*popup).SetLocalScale(glm::vec2(2.0f));
    draw();
    const glm::vec2 resting = draw();
    // Within the hinting of the glyphs at twice the pixel size.
    EXPECT_NEAR(static_cast<float>(text->textureSize().x), 2.0f * static_cast<float>(pictureSize.x),
                0.1f * static_cast<float>(pictureSize.x));
    EXPECT_NEAR(resting.x, unscaled.x * 2.0f, 0.1f * unscaled.x);
    const glm::ivec2 sharp = text->textureSize();
    draw();
    EXPECT_EQ(text->textureSize(), sharp) << "nothing renders again while the scale rests";
    engine::RectTransform::Of(*popup).SetLocalScale(glm::vec2(0.5f));
    draw();
    draw();
    EXPECT_EQ(text->textureSize(), pictureSize);
}

int OpenFileHandles() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Every family and fallback at many sizes, as best-fit searches and tweens ask
// for them: the open faces stay within their bound and no file stays open.
TEST(FontFaces, ManySizesKeepTheCacheBoundedAndNoFileOpen) {
    engine::TextLayoutRequest request;
    request.text = "Zoë Жуков ☃ \U0001F3AF";  // main font and all three fallbacks
    request.pixelSize = 37;
    request.family = "League Spartan Black";
    const glm::ivec2 first = engine::TextRenderer::Measure(request);
    ASSERT_GT(first.x, 0);

    const int handles = OpenFileHandles();
    for (const char* family : {"League Spartan Black", "Lato", "Lato Bold", "Noto Sans"}) {
        request.family = family;
        for (int size = 8; size <= 160; size += 3) {
            request.pixelSize = size;
            EXPECT_GT(engine::TextRenderer::Measure(request).x, 0) << family << " " << size;
            EXPECT_LE(engine::TextRenderer::OpenFaceCount(), engine::TextRenderer::kMaxOpenFaces);
        }
    }
    EXPECT_EQ(OpenFileHandles(), handles);

    // A face closed to make room opens again with the same metrics, and a
    // text whose fallbacks push its own main face out still draws in full.
    request.family = "League Spartan Black";
    request.pixelSize = 37;
    EXPECT_EQ(engine::TextRenderer::Measure(request), first);
    const engine::Image picture = engine::TextRenderer::Render(request, engine::HorizontalAlign::Left);
    ASSERT_EQ(picture.width, first.x);
    bool rightEndInked = false;  // the emoji at the end was drawn
    for (int y = 0; y < picture.height; ++y)
        for (int x = picture.width * 3 / 4; x < picture.width; ++x)
            rightEndInked = rightEndInked ||
                            picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] > 128;
    EXPECT_TRUE(rightEndInked);
}

class EnabledControls : public uitest::UiFixture {};

TEST_F(EnabledControls, FollowEnablingActivationAndDestruction) {
    auto listed = [](const engine::Selectable* control) {
        const auto& all = engine::Selectable::Enabled();
        return std::count(all.begin(), all.end(), control);
    };
    engine::Button* a = MakeButton("A", {300, 600});
    engine::Button* b = MakeButton("B", {900, 600});
    EXPECT_EQ(listed(a), 1);
    EXPECT_EQ(listed(b), 1);
    a->SetEnabled(false);
    EXPECT_EQ(listed(a), 0);
    a->SetEnabled(true);
    a->SetEnabled(true);  // no second entry
    EXPECT_EQ(listed(a), 1);
    canvasObject->SetActive(false);
    EXPECT_EQ(listed(a), 0);
    EXPECT_EQ(listed(b), 0);
    canvasObject->SetActive(true);
    EXPECT_EQ(listed(b), 1);
    runtime->Destroy(&b->gameObject());
    runtime->Frame(1.0 / 60);
    EXPECT_EQ(listed(b), 0);
    runtime.reset();  // the end of the runtime disables every control
    EXPECT_TRUE(engine::Selectable::Enabled().empty());
}

}  // namespace
