// The match fitted to windows of three shapes: a phone of the reference ratio,
// a squarer tablet-like window and a desktop landscape one. The main camera's
// fitter crops the 3D view to the reference ratio, so the board is framed as
// designed and the UI lies on exactly the same rectangle; the pictures go to
// /tmp/cornhole_fit_*.png for a look. A headless run follows a window resize.
#include <gtest/gtest.h>

#include <string>

#include "base/ButtonNames.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "match_ui/GamePanel.h"
#include "support/FindShown.h"
#include "support/MainSceneScreenshot.h"
#include "util/CameraResizers.h"

namespace {

using testsupport::Near;
using testsupport::Rgb;

struct WindowShape {
    const char* name;
    int width, height;
};

void PrintTo(const WindowShape& shape, std::ostream* os) {
    *os << shape.name;
}

class MatchFit : public testsupport::MainSceneScreenshot, public ::testing::WithParamInterface<WindowShape> {
  protected:
    MatchFit() : MainSceneScreenshot(GetParam().width, GetParam().height) {}

    void StartMatch() {
        Vantor::ApplicationManager::datas().haveCompleteTutorial(true);  // no hand over the picture
        game.Seconds(2.0);
        ASSERT_TRUE(testsupport::TapShown(game.runtime(), Vantor::ButtonNames::kStartGame));
        for (int i = 0; i < 900 && !Vantor::GameManager::Instance()->canInput; ++i) game.Frames(1);
        ASSERT_TRUE(Vantor::GameManager::Instance()->canInput);
        game.Seconds(2.5);  // the turn banner has gone
    }
};

TEST_P(MatchFit, TheBoardKeepsItsFramingAndTheUiItsRectangle) {
    const WindowShape& shape = GetParam();
    StartMatch();
    Shoot(std::string("cornhole_fit_") + shape.name);
    ASSERT_EQ(image.width, shape.width);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->gameObject().GetComponent<Vantor::Camera3DResizer>(), nullptr);
    // The 3D view is the UI's rectangle to the pixel, of the reference ratio.
    const engine::PixelRect view = gl.renderer().lastFrame().viewport;
    const engine::PixelRect letterbox = engine::LetterboxRect(shape.width, shape.height);
    EXPECT_EQ(view, letterbox);
    EXPECT_NEAR(static_cast<double>(view.width) / view.height,
                static_cast<double>(engine::kReferenceWidth) / engine::kReferenceHeight, 1.0 / view.height);
    const bool pillarBox = letterbox.width < shape.width;
    if (pillarBox) {
        EXPECT_LT(camera->rect.z, 1.0f) << "the fitter's crop is the camera's rect";
        // Black bars left and right, the scene right inside them.
        for (int y : {shape.height / 4, shape.height / 2, shape.height * 3 / 4}) {
            EXPECT_TRUE(Near(testsupport::PixelFromBottom(image, view.x - 2, y), Rgb{0, 0, 0}, 2)) << y;
            EXPECT_TRUE(
                Near(testsupport::PixelFromBottom(image, view.x + view.width + 1, y), Rgb{0, 0, 0}, 2))
                << y;
            const Rgb inside = testsupport::PixelFromBottom(image, view.x + 2, y);
            EXPECT_GT(inside.r + inside.g + inside.b, 60) << "the scene reaches the bar: " << y;
        }
    } else {
        EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));
    }

    // The board shows where the UI thinks it is: the same fraction of the
    // view in every window shape, so labels over the bags stay on them.
    Vantor::Level* level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->m_boardMeshParent.Get(), nullptr);
    const glm::vec3 board = level->m_boardMeshParent.Get()->transform().position();
    const engine::ScreenPoint shown = engine::WorldToScreenPoint(*camera, board);
    ASSERT_TRUE(shown.inView);
    const auto onCanvas = Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(board);
    ASSERT_TRUE(onCanvas.has_value());
    const glm::vec2 fraction{(shown.pixel.x - static_cast<float>(view.x)) / static_cast<float>(view.width),
                             (shown.pixel.y - static_cast<float>(view.y)) / static_cast<float>(view.height)};
    EXPECT_NEAR(fraction.x, onCanvas->x / engine::Canvas::kReferenceResolution.x,
                2.0f / static_cast<float>(view.width));
    EXPECT_NEAR(fraction.y, onCanvas->y / engine::Canvas::kReferenceResolution.y,
                2.0f / static_cast<float>(view.height));
    // And a tap on the board's pixel picks a ray that passes through the board.
    const engine::Ray ray = engine::ScreenPointToRay(*camera, shown.pixel);
    const glm::vec3 toBoard = board - ray.origin;
    EXPECT_LT(glm::length(toBoard - ray.direction * glm::dot(toBoard, ray.direction)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, MatchFit,
                         ::testing::Values(WindowShape{"portrait", 414, 896},
                                           WindowShape{"squarer", 600, 800},
                                           WindowShape{"landscape", 1280, 720}),
                         [](const auto& param) { return std::string(param.param.name); });

// Headless, the window turned from portrait to landscape and back: the
// camera's rect follows at the next frame and the 3D view stays the UI's.
TEST(MatchFitHeadless, TheCropFollowsTheWindow) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    engine::Screen::SetSize(414, 896);
    game.Boot();
    game.Seconds(1.0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    struct Step {
        glm::ivec2 window;
        bool cropped;
    };
    for (const Step& step : {Step{{414, 896}, false}, Step{{1280, 720}, true}, Step{{414, 1000}, true},
                             Step{{828, 1792}, false}}) {
        SCOPED_TRACE(testing::Message() << step.window.x << "x" << step.window.y);
        engine::Screen::SetSize(step.window.x, step.window.y);
        game.Frames(1);
        EXPECT_EQ(camera->rect != glm::vec4(0, 0, 1, 1), step.cropped);
        EXPECT_EQ(engine::CameraViewRect(*camera), engine::LetterboxRect(step.window.x, step.window.y));
    }
    engine::Screen::SetSize(414, 896);
}

}  // namespace
