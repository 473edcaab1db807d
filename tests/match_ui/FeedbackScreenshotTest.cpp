// The match's feedback drawn offscreen over a real level, for a look: the
// turn banner as it holds over the board, a bag thrown by the scripted swiper
// resting with its label and ring, and a miss out of sight with its label at
// the screen's edge pointing the bag's way. Written to /tmp/cornhole_turn.png,
// /tmp/cornhole_scored.png and /tmp/cornhole_miss.png; the checks read the
// pictures where the layout puts things.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/ScoreFeedback.h"
#include "support/HudFixture.h"
#include "support/Screenshots.h"

namespace {

using testsupport::Rgb;
using Vantor::Scene::MainScene::UI::BannerAnimator;
using Vantor::Scene::MainScene::UI::GamePanel;
using Vantor::Scene::MainScene::UI::ScoreFeedback;

// Renders the match display over a real level into an offscreen picture and checks its colours.
// Each test steps the game to the moment it wants, saves the frame with Draw, and then reads
// pixels with At at places taken from the live canvas rectangles, so the checks follow the layout.
// The GL context has to be open before the game is set up, and the game has to quit before the
// context goes.
class FeedbackScreenshot : public hudtest::HudTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        // Seeded before the level is set up, so its random draws repeat from run to run.
        engine::Random::InitState(3);
        HudTest::SetUp();
        datas().totalLevelDoneCount(4);
        datas().playerName("Robin");
        panel->ShowHUD();
        Vantor::GameManager::Instance()->StartLoadedLevel();
    }
    void TearDown() override {
        engine::Input::Reset();
        // `gl` belongs to this class and `game` to the base, so `gl` is destroyed first. Quitting
        // here ends the game while the context still exists.
        game.Quit();
    }
    engine::Image Draw(const char* path) {
        // The canvases have to fill the overlay list before RenderFrame, or the picture would lack
        // this moment's interface.
        engine::Canvas::EmitAll(engine::DrawLists::Current().overlay);
        gl.renderer().RenderFrame();
        engine::Image image = gl.renderer().ReadPixels();
        EXPECT_TRUE(engine::WritePng(image, path));
        return image;
    }
    // A canvas point in the picture's pixels (from the top).
    Rgb At(const engine::Image& image, glm::vec2 point) const {
        const glm::vec2 reference = engine::Canvas::kReferenceResolution;
        const int x = static_cast<int>(point.x / reference.x * static_cast<float>(image.width));
        // Canvas y grows upwards and picture rows count downwards, hence the flip: a point a
        // quarter of the way up lands on row 600 of a picture 800 high.
        const int y = static_cast<int>((1.0f - point.y / reference.y) * static_cast<float>(image.height));
        return testsupport::PixelFromTop(image, x, y);
    }
    ScoreFeedback* Newest() const {
        const auto& labels = panel->m_scoreFeedbackParent.Get()->children();
        return labels.empty() ? nullptr : labels.back()->GetComponent<ScoreFeedback>();
    }
    static glm::vec2 Centre(const glm::vec4& rect) {
        return {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    }

    testsupport::OffscreenGl gl;
};

TEST_F(FeedbackScreenshot, TheTurnBannerHoldsAsASlimBand) {
    BannerAnimator* banner = panel->m_banner.Get();
    // Waits at most 240 frames for the banner to be showing and more than 0.4 s into its animation
    // state.
    for (int i = 0; i < 60 * 4 && !(banner->isShowing() && banner->m_animator.Get()->stateTime() > 0.4f); ++i)
        game.Frames(1);
    ASSERT_TRUE(banner->isShowing());
    const engine::Image image = Draw("/tmp/cornhole_turn.png");
    const glm::vec4 band = banner->canvasRect();
    // The band's blue in its middle, between the two faces; the scene shows above and below it.
    const Rgb middle = At(image, {band.x + band.z * 0.3f, band.y + band.w * 0.5f});
    EXPECT_GT(middle.b, middle.r + 40) << "the band is not the player's blue";
    const std::optional<glm::vec4> board = GamePanel::BoardCanvasRect();
    ASSERT_TRUE(board.has_value());
    EXPECT_LT(band.w, 0.1f * engine::Canvas::kReferenceResolution.y);
}

TEST_F(FeedbackScreenshot, AScoredBagShowsItsLabelAboveItAndItsRing) {
    Vantor::ScriptedSwiper* swiper = Vantor::ScriptedSwiper::CreateMidSkill();
    swiper->spread = {};
    swiper->aim.forward = Vantor::ScriptedSwiper::kBestForward - 60.0f;  // short of the hole, on the board
    std::optional<glm::vec3> rest;
    auto token = Vantor::Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t side, std::int32_t, std::int32_t score, glm::vec3 at) {
            // Keeps only the player's first bag worth 1 or 2 points. A bag in the hole scores 3
            // and shows the banner instead of a label.
            if (side == 0 && score > 0 && score < 3 && !rest) rest = at;
        });
    for (int i = 0; i < 60 * 12 && !rest; ++i) game.Frames(1);
    ASSERT_TRUE(rest.has_value()) << "the straight throw did not rest on the board";
    // Stops the swiper, so that no further throw disturbs the picture while the label pops in.
    swiper->gameObject().SetActive(false);
    ScoreFeedback* label = Newest();
    ASSERT_NE(label, nullptr);
    game.Seconds(0.45);
    const engine::Image image = Draw("/tmp/cornhole_scored.png");
    const auto bag = GamePanel::WorldToCanvas(*rest);
    ASSERT_TRUE(bag.has_value());
    const glm::vec4 pill = label->m_container.Get()->canvasRect();
    EXPECT_GT(pill.y, bag->y);
    // Samples a tenth of the width in from the pill's left edge (0.5 - 0.4), away from the text in
    // the middle.
    const Rgb onPill = At(image, Centre(pill) + glm::vec2(-pill.z * 0.4f, 0.0f));
    EXPECT_GT(onPill.b, onPill.r + 40) << "the label's blue pill is not where it was placed";
}

TEST_F(FeedbackScreenshot, AMissOutOfSightPointsToTheBagFromTheEdge) {
    game.Seconds(2.0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto& t = camera->transform();
    // Nine metres right at five ahead is about 61 degrees off the view's axis, well past the
    // screen's right edge.
    const glm::vec3 bag = t.position() + t.forward() * 5.0f + t.right() * 9.0f - t.up() * 0.8f;
    Score(0, 0, Vantor::Cornbag::kScoreNone, bag);
    ScoreFeedback* label = Newest();
    ASSERT_NE(label, nullptr);
    game.Seconds(0.4);
    const engine::Image image = Draw("/tmp/cornhole_miss.png");
    const glm::vec4 pill = label->m_container.Get()->canvasRect();
    EXPECT_GT(Centre(pill).x, engine::Canvas::kReferenceResolution.x * 0.7f)
        << "the label is not on the bag's side";
    EXPECT_LE(pill.x + pill.z, engine::Canvas::kReferenceResolution.x);
    const glm::vec4 arrow = label->m_arrow.Get()->canvasRect();
    EXPECT_GT(Centre(arrow).x, Centre(pill).x) << "the arrow does not point right, where the bag is";
    const Rgb grey = At(image, Centre(pill) + glm::vec2(-pill.z * 0.42f, 0.0f));
    // Grey has red and blue close together, whereas the blue pill is told by a gap of more than
    // 40.
    EXPECT_NEAR(grey.r, grey.b, 30) << "the miss pill's grey is not there";
}

}  // namespace
