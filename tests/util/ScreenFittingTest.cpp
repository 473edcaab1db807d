/*
 * Checks how cameras, pictures and notch-aware UI adapt to the screen. The pure calculation of
 * lens and viewport comes first, then the components that apply such a fit to real and virtual
 * cameras, then the image fitter and the safe-area offset. Most component tests set the screen
 * size, configure an inactive object and activate it, because activation takes over the designed
 * values and fits at once. Later screen changes are picked up by running a frame. Screen size and
 * safe-area source are global, so tests that change them have to put them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Screen.h"
#include "util/CameraResizers.h"
#include "util/ResolutionAdaptor.h"
#include "util/UIImageFitter.h"

using Vantor::Camera2DResizer;
using Vantor::Camera3DResizer;
using Vantor::CameraFit;
using Vantor::ResolutionAdaptor;
using Vantor::UIImageFitter;
using Vantor::VCamera2DResizer;
using Vantor::VCamera3DResizer;

namespace {

// The design is 9:16 with lens 5. A taller screen uses the narrow mode and a wider one the largest
// mode; the other mode is set differently in each row so that mixing them up fails.
TEST(CameraFit, LensAndViewportForEveryModeAndScreenShape) {
    using M = CameraFit::Mode;
    struct Case {
        const char* what;
        glm::ivec2 screen;
        M largest, narrow;
        float lens;
        // Position x, y, then width and height, as fractions of the screen.
        glm::vec4 viewport;
        // Tells whether the screen differs from the designed ratio, not whether anything changed:
        // the row with mode None expects true with an untouched lens.
        bool resized;
    };
    // Screen ratio over designed ratio. Below 1 the screen is too narrow: zoom divides the lens by
    // it, crop uses it as the height of the view.
    const float tall = (9.0f / 19.5f) / (9.0f / 16.0f);  // 0.8205
    // On the square screen the factor is 0.5625 / 1, so zoom gives 5 × 0.5625 = 2.8125 and crop
    // leaves a centred strip 0.5625 wide. A height of 0 has no ratio and must give the plain lens
    // and full view.
    const std::vector<Case> cases = {
        {"taller, zoom", {900, 1950}, M::None, M::Zoom, 5.0f / tall, {0, 0, 1, 1}, true},
        {"taller, crop", {900, 1950}, M::None, M::Crop, 5.0f, {0, (1 - tall) / 2, 1, tall}, true},
        {"taller, none", {900, 1950}, M::Zoom, M::None, 5.0f, {0, 0, 1, 1}, true},
        {"wider, zoom", {1600, 1600}, M::Zoom, M::Crop, 5.0f * 0.5625f, {0, 0, 1, 1}, true},
        {"wider, crop", {1600, 1600}, M::Crop, M::Zoom, 5.0f, {(1 - 0.5625f) / 2, 0, 0.5625f, 1}, true},
        {"exact ratio", {900, 1600}, M::Zoom, M::Zoom, 5.0f, {0, 0, 1, 1}, false},
        {"no height", {900, 0}, M::Zoom, M::Zoom, 5.0f, {0, 0, 1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CameraFit fit = CameraFit::Compute(5.0f, {9, 16}, c.screen, c.largest, c.narrow);
        EXPECT_NEAR(fit.lens, c.lens, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(fit.viewport[i], c.viewport[i], 1e-4f);
        EXPECT_EQ(fit.resized, c.resized);
    }
    // The worked figures: about 6.09, and a letter box of (0, 0.0897, 1, 0.8205).
    EXPECT_NEAR(CameraFit::Compute(5, {9, 16}, {900, 1950}, M::None, M::Zoom).lens, 6.09f, 0.005f);
    EXPECT_NEAR(CameraFit::Compute(5, {9, 16}, {900, 1950}, M::None, M::Crop).viewport.y, 0.0897f, 1e-4f);
}

class CameraResizerTest : public ::testing::Test {
  protected:
    // The screen size outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { engine::Screen::SetSize(414, 896); }
    void Step() { runtime.Frame(1.0 / 60.0); }
    engine::Runtime runtime;
};

TEST_F(CameraResizerTest, ZoomsTheCameraAndFollowsTheScreen) {
    engine::Screen::SetSize(900, 1950);
    engine::GameObject* o = engine::GameObject::Create("Main Camera");
    o->SetActive(false);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    auto* fitter = o->AddComponent<Camera3DResizer>();
    fitter->narrowResizeMode = Camera3DResizer::ResizeMode::Zoom;
    o->SetActive(true);  // the camera's lens becomes the design; the fit runs at once
    EXPECT_EQ(fitter->GetFOV(), 50.0f);
    // 50 / 0.8205 is about 60.9: the narrow screen needs a larger vertical angle to keep the
    // designed width.
    EXPECT_NEAR(camera->fieldOfView, 50.0f / ((9.0f / 19.5f) / (9.0f / 16.0f)), 1e-3f);
    EXPECT_EQ(fitter->screenSize(), glm::ivec2(900, 1950));

    engine::Screen::SetSize(900, 1600);  // now the designed ratio
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);

    engine::Screen::SetSize(900, 2000);
    // Replaces the design itself, not the camera's present lens. The fit follows in the next
    // frame: 900 / 2000 = 0.45, over 0.5625 is 0.8, and 40 / 0.8 = 50.
    fitter->SetFOV(40.0f);
    Step();
    EXPECT_NEAR(camera->fieldOfView, 40.0f / ((900.0f / 2000.0f) / (9.0f / 16.0f)), 1e-3f);

    // A hand-set lens stays until the screen changes again.
    camera->fieldOfView = 10.0f;
    Step();
    EXPECT_EQ(camera->fieldOfView, 10.0f);
    // Makes the fitter apply its result in a frame where the screen did not change, so the
    // hand-set 10 gives way to 50.
    fitter->inAnimation = true;
    Step();
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);

    // Removing only the fitter must hand the camera back with the design set last, 40, not the 50
    // it was first activated with.
    runtime.Destroy(fitter);
    Step();
    EXPECT_EQ(camera->fieldOfView, 40.0f);  // the design comes back
}

TEST_F(CameraResizerTest, VirtualCameraFitsOnItsFirstFrame) {
    engine::Screen::SetSize(414, 896);
    engine::GameObject* o = engine::GameObject::Create("VCam");
    auto* vcam = o->AddComponent<engine::VirtualCamera>();
    vcam->fieldOfView = 60.0f;
    auto* fitter = o->AddComponent<VCamera3DResizer>();
    // Here the object is active from the start, and adding the fitter alone leaves the lens as it
    // was until a frame runs.
    EXPECT_EQ(vcam->fieldOfView, 60.0f);
    Step();
    // Designed for 1242 : 2208, narrowed to 414 : 896.
    EXPECT_NEAR(vcam->fieldOfView, 60.0f / ((414.0f / 896.0f) / (1242.0f / 2208.0f)), 1e-3f);
    EXPECT_EQ(fitter->ScreenWidth(), 414);
}

// The orthographic fitter on a real camera: the size it sets and the rect it
// gives the camera, and the window pixels that rect then draws into.
TEST_F(CameraResizerTest, TheOrthographicFitterZoomsOrCropsTheCamera) {
    using Mode = Camera2DResizer::ResizeMode;
    struct Case {
        const char* what;
        glm::ivec2 screen;
        Mode largest, narrow;
        float size;
        glm::vec4 rect;
        // Window pixels, as opposed to the fractions in rect. The figures equal rect cut to a
        // centred area of 414:896: a height of 1600 allows 1600 × 414 / 896, about 739 pixels of
        // width, starting at 80 on a 900 wide screen.
        engine::PixelRect drawn;
    };
    const float tall = (9.0f / 19.5f) / (9.0f / 16.0f);  // 0.8205
    // The pillar box is 0.3164 × 1280 = 405 pixels wide, yet the drawn width expected below is
    // 333, because 720 × 414 / 896 is the tighter limit.
    const float wide = 0.5625f / (1280.0f / 720.0f);     // 0.3164
    const std::vector<Case> cases = {
        {"9:19.5, zoom: about 6.09",
         {900, 1950},
         Mode::None,
         Mode::Zoom,
         5.0f / tall,
         {0, 0, 1, 1},
         {0, 1, 900, 1948}},
        {"9:19.5, crop: a letter box",
         {900, 1950},
         Mode::None,
         Mode::Crop,
         5.0f,
         {0, (1 - tall) / 2, 1, tall},
         {0, 175, 900, 1600}},
        {"exact ratio: the defaults",
         {900, 1600},
         Mode::Crop,
         Mode::Zoom,
         5.0f,
         {0, 0, 1, 1},
         {80, 0, 739, 1600}},
        {"taller, none", {900, 1950}, Mode::Crop, Mode::None, 5.0f, {0, 0, 1, 1}, {0, 1, 900, 1948}},
        {"square, zoom",
         {1600, 1600},
         Mode::Zoom,
         Mode::Crop,
         5.0f * 0.5625f,
         {0, 0, 1, 1},
         {430, 0, 739, 1600}},
        {"landscape, crop: a pillar box",
         {1280, 720},
         Mode::Crop,
         Mode::Zoom,
         5.0f,
         {(1 - wide) / 2, 0, wide, 1},
         {473, 0, 333, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the object is activated, as the fit made on activation reads the screen at
        // that moment.
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        engine::GameObject* o = engine::GameObject::Create("Camera2D");
        o->SetActive(false);
        auto* camera = o->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->rect = {0.1f, 0.1f, 0.2f, 0.2f};  // whatever was there is replaced
        auto* fitter = o->AddComponent<Camera2DResizer>();
        fitter->largestResizeMode = c.largest;
        fitter->narrowResizeMode = c.narrow;
        o->SetActive(true);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera->rect[i], c.rect[i], 1e-4f) << i;
        EXPECT_EQ(fitter->viewport(), camera->rect);
        EXPECT_EQ(fitter->screenSize(), c.screen);
        EXPECT_EQ(engine::CameraViewRect(*camera), c.drawn);
        // Clears this row's camera, with a frame for the removal, before the next row creates its
        // own.
        runtime.Destroy(o);
        Step();
    }
    // The figure the design names: 5 ÷ ((9/19.5) ÷ (9/16)) ≈ 6.09.
    EXPECT_NEAR(cases[0].size, 6.09f, 0.005f);
}

TEST_F(CameraResizerTest, TheOrthographicFitterFollowsTheScreenAndGivesTheCameraBack) {
    engine::Screen::SetSize(900, 1950);
    engine::GameObject* o = engine::GameObject::Create("Camera2D");
    o->SetActive(false);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    auto* fitter = o->AddComponent<Camera2DResizer>();
    fitter->narrowResizeMode = Camera2DResizer::ResizeMode::Crop;
    fitter->largestResizeMode = Camera2DResizer::ResizeMode::Zoom;
    o->SetActive(true);  // the camera's size becomes the design
    EXPECT_EQ(fitter->GetOrtographicSize(), 4.0f);
    // In a glm::vec4 holding x, y, width, height, the member w is the height: 0.8205 for the
    // letter box.
    EXPECT_NEAR(camera->rect.w, (9.0f / 19.5f) / (9.0f / 16.0f), 1e-4f);

    // Also shows that a crop is undone; the full rect must be written back, not just left out.
    engine::Screen::SetSize(900, 1600);  // the designed ratio: the crop goes
    Step();
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(camera->orthographicSize, 4.0f);

    engine::Screen::SetSize(1600, 900);  // landscape: zoomed in to keep the designed width
    // The new design size takes effect in the next frame together with the new screen: 3 × 0.5625
    // / 1.7778 is about 0.95.
    fitter->SetOrtographicSize(3.0f);
    Step();
    EXPECT_NEAR(camera->orthographicSize, 3.0f * (0.5625f / (1600.0f / 900.0f)), 1e-4f);

    // A hand-set size stays until the screen changes or the fit is animated.
    camera->orthographicSize = 10.0f;
    Step();
    EXPECT_EQ(camera->orthographicSize, 10.0f);
    // From here the fit is applied in each frame, so the hand-set 10 is overwritten without a
    // screen change.
    fitter->inAnimation = true;
    Step();
    EXPECT_NEAR(camera->orthographicSize, 3.0f * (0.5625f / (1600.0f / 900.0f)), 1e-4f);

    engine::Screen::SetSize(900, 1950);
    Step();
    // Makes sure a crop is in force; otherwise the full view expected after the removal would
    // prove nothing.
    ASSERT_LT(camera->rect.w, 1.0f);
    runtime.Destroy(fitter);
    Step();
    EXPECT_EQ(camera->orthographicSize, 3.0f);       // the design comes back
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));  // and the whole view
}

// These rows use Zoom and None only, and the expected values concern the size alone, with no
// viewport.
TEST_F(CameraResizerTest, TheVirtualOrthographicFitterOnlyZooms) {
    struct Case {
        glm::ivec2 screen;
        VCamera2DResizer::ResizeMode largest, narrow;
        float size;
    };
    using Mode = VCamera2DResizer::ResizeMode;
    // Against the 16:9 design a portrait phone has a factor of about 0.26, so the size grows from
    // 5 to about 19.2.
    const float portrait = (414.0f / 896.0f) / (16.0f / 9.0f);
    // The last row is wider than the design: 1.7778 / 2.3704 = 0.75, so the size shrinks to 3.75.
    // The row before it is narrow with mode None and keeps 5.
    const std::vector<Case> cases = {
        {{1920, 1080}, Mode::Zoom, Mode::Zoom, 5.0f},  // designed for 16 : 9
        {{414, 896}, Mode::None, Mode::Zoom, 5.0f / portrait},
        {{414, 896}, Mode::Zoom, Mode::None, 5.0f},
        {{2560, 1080}, Mode::Zoom, Mode::None, 5.0f * (16.0f / 9.0f) / (2560.0f / 1080.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        engine::GameObject* o = engine::GameObject::Create("VCam2D");
        o->SetActive(false);
        auto* vcam = o->AddComponent<engine::VirtualCamera>();
        vcam->orthographicSize = 5.0f;
        auto* fitter = o->AddComponent<VCamera2DResizer>();
        EXPECT_EQ(fitter->targetAspectRatio, glm::vec2(16, 9));
        fitter->largestResizeMode = c.largest;
        fitter->narrowResizeMode = c.narrow;
        o->SetActive(true);  // fitted when set up, not a frame later
        EXPECT_NEAR(vcam->orthographicSize, c.size, 1e-3f);
        // 60 is the lens the virtual camera came with, as the test does not set it.
        EXPECT_EQ(vcam->fieldOfView, 60.0f);  // the other lens is left alone
        runtime.Destroy(o);
        Step();
    }
}

class ImageFitterTest : public ::testing::Test {
  protected:
    // The picture is stretched over a 300 × 300 area, so it fills that area until a fit changes
    // it. It stays inactive so that each test can choose the target before activation.
    void SetUp() override {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        area = engine::GameObject::Create("Area", canvas);
        engine::RectTransform::Of(*area).Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        picture = engine::GameObject::Create("Picture", area);
        engine::RectTransform::Of(*picture).Stretch();
        picture->AddComponent<engine::UIImage>();
        picture->SetActive(false);
        fitter = picture->AddComponent<UIImageFitter>();
    }
    glm::vec2 Size() { return engine::RectTransform::Of(*picture).size(); }
    engine::Runtime runtime;
    engine::GameObject* area = nullptr;
    engine::GameObject* picture = nullptr;
    UIImageFitter* fitter = nullptr;
};

TEST_F(ImageFitterTest, FitsTheCustomRatioInsideTheAnchorArea) {
    struct Case {
        glm::vec2 custom, area, expected;
    };
    // The custom size is scaled by the smaller of the two area-to-custom ratios. For 400 × 100 in
    // 300 × 200 these are 0.75 and 2, so the picture becomes 300 × 75; 100 × 50 is also scaled up,
    // as only its ratio counts.
    const std::vector<Case> cases = {
        {{100, 50}, {300, 300}, {300, 150}},  {{50, 100}, {300, 300}, {150, 300}},
        {{100, 100}, {300, 200}, {200, 200}}, {{400, 100}, {300, 200}, {300, 75}},
        {{100, 50}, {600, 300}, {600, 300}},
    };
    fitter->SetTargetType(UIImageFitter::ETargetType::Custom);
    picture->SetActive(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.custom.x << "x" << c.custom.y << " in " << c.area.x << "x" << c.area.y);
        engine::RectTransform::Of(*area).SetSizeDelta(c.area);
        // Refits at once and reads the area just resized, so no frame is needed before the checks.
        fitter->SetCustomSize(c.custom);
        EXPECT_FLOAT_EQ(Size().x, c.expected.x);
        EXPECT_FLOAT_EQ(Size().y, c.expected.y);
    }
}

TEST_F(ImageFitterTest, RefitsWhenTheAreaChangesAndNeedsASource) {
    picture->SetActive(true);  // sprite target without a sprite: nothing to fit
    // -1 stands for no usable source; the stretched size below must then stay as it was.
    EXPECT_EQ(fitter->TargetRatio(), -1.0f);
    EXPECT_EQ(Size(), glm::vec2(300, 300));

    fitter->SetTargetType(UIImageFitter::ETargetType::Custom);
    fitter->SetCustomSize({100, 50});
    EXPECT_EQ(Size(), glm::vec2(300, 150));
    engine::RectTransform::Of(*area).SetSizeDelta({200, 400});
    // Nothing is called on the fitter after the area changed, so the new area is noticed during
    // the frame. The ratios are 2 and 8, and 2 wins: 200 × 100.
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(Size(), glm::vec2(200, 100));

    engine::Sprite sprite;
    sprite.texture = 1;
    sprite.size = {30, 60};
    picture->GetComponent<engine::UIImage>()->SetSprite(sprite);
    fitter->SetTargetType(UIImageFitter::ETargetType::Sprite);
    // Width over height, 30 / 60. In the 200 × 400 area the picture then takes the full height and
    // a width of 200.
    EXPECT_FLOAT_EQ(fitter->TargetRatio(), 0.5f);
    EXPECT_EQ(Size(), glm::vec2(200, 400));

    fitter->SetCustomSize({0, 50});  // a custom size without area fits nothing
    fitter->SetTargetType(UIImageFitter::ETargetType::Custom);
    EXPECT_EQ(fitter->TargetRatio(), -1.0f);
    // With a width of 0 there is no ratio, so the last fitted size remains instead of collapsing
    // to nothing.
    EXPECT_EQ(Size(), glm::vec2(200, 400));
}

TEST(ResolutionAdaptorTest, ClearsAThirdOfTheUnsafeArea) {
    engine::Runtime runtime;
    engine::Screen::SetSize(414, 896);  // 1/3 of a canvas unit per pixel
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Places an inactive object, adds the adaptor and activates it, so the offset is applied to
    // (5, -100). Each call uses a new object, so offsets do not add up.
    const auto adapted = [&](const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, canvas);
        o->SetActive(false);
        engine::RectTransform::Of(*o).SetAnchoredPosition({5, -100});
        o->AddComponent<ResolutionAdaptor>();
        o->SetActive(true);
        return engine::RectTransform::Of(*o).anchoredPosition();
    };
    EXPECT_EQ(adapted("Desktop"), glm::vec2(5, -100));  // no unsafe area
    // The source reports the safe height in pixels: 806 of 896 leaves 90 unsafe, a third of which
    // is 30. At 2688 / 896 = 3 canvas units per pixel the object rises by 90, from -100 to -10.
    ResolutionAdaptor::SetSafeAreaSource([] { return 896 - 90; });
    const glm::vec2 notched = adapted("Notched");  // 30 pixels up, 90 canvas units
    // The source is static and would reach later tests, so it is cleared as soon as the position
    // has been read.
    ResolutionAdaptor::SetSafeAreaSource({});
    EXPECT_FLOAT_EQ(notched.x, 5.0f);
    EXPECT_NEAR(notched.y, -100.0f + 30.0f * (2688.0f / 896.0f), 1e-3f);
}

}  // namespace
