// The match display drawn offscreen over a real level mid-match: both cards
// with their markers, the turn banner and a floating score. The picture is
// written to /tmp for a look; the checks find the cards' colours where the
// layout puts them.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <memory>

#include <glm/trigonometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/BagTemplates.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/LeaveMatchPopup.h"
#include "match_ui/MatchScreens.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "match_ui/SearchingCanvas.h"
#include "support/HudFixture.h"
#include "support/Screenshots.h"

namespace {

using testsupport::Rgb;

class HudScreenshot : public hudtest::HudTest {
  protected:
    void SetUp() override {
        // The GL renderer is made with the fixture, before the game builds its
        // screens, so their pictures live in the GL store.
        ASSERT_TRUE(gl.open());
        HudTest::SetUp();
    }
    // The game's own headless renderer takes each frame's draw lists, so the
    // picture is drawn once more here, with the canvases' quads of now.
    engine::Image Draw() {
        engine::Canvas::EmitAll(engine::DrawLists::Current().overlay);
        gl.renderer().RenderFrame();
        return gl.renderer().ReadPixels();
    }
    void TearDown() override { game.Quit(); }
    Rgb At(int x, int yFromTop) const { return testsupport::PixelFromTop(image, x, yFromTop); }

    testsupport::OffscreenGl gl;
    engine::Image image;
};

}  // namespace

TEST_F(HudScreenshot, TheCardsSitTopLeftInBlueAndTopRightInRed) {
    // The opponent wears red against a bag that is not reddish (the catalogue's second, Ocean Blue).
    Vantor::GameManager::Instance()->SetCurrentUnlockableContent(Vantor::UnlockableContentType::BAG, 1);
    datas().totalLevelDoneCount(4);
    datas().playerName("Robin");
    panel->ShowHUD();
    Vantor::GameManager::Instance()->StartLoadedLevel();
    game.Seconds(1.5);
    Score(0, 0, 1);
    Score(1, 0, 3);
    Score(0, 1, Vantor::Cornbag::kScoreZeroZone);
    Vantor::Level::SetHUDFocusAction.Invoke(0, true, 0.0f);
    Vantor::Level::SetBagFocusAction.Invoke(0, 2);
    Vantor::Level::SetHUDFocusAction.Invoke(1, false, 0.0f);
    panel->m_banner.Get()->ShowBanner(false);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // A bag 6 m ahead, left of and below the view's centre by fractions of
    // the view there, so it is in sight whatever the lens.
    const float halfHeight = 6.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * 1242.0f / 2688.0f;
    const glm::vec3 bag = camera->transform().position() + camera->transform().forward() * 6.0f -
                          camera->transform().up() * (0.4f * halfHeight) -
                          camera->transform().right() * (0.5f * halfWidth);
    // Where the label goes: the bag's place on the screen when its score arrives.
    const auto at = Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(bag);
    ASSERT_TRUE(at.has_value());
    Score(0, 2, 1, bag);
    game.Seconds(0.4);
    image = Draw();
    ASSERT_EQ(image.width, 414);
    EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_hud.png"));

    // The header bands of the two cards (a sixth of the way in, just under the level label).
    const Rgb blue = At(60, 120);
    const Rgb red = At(354, 120);
    EXPECT_GT(blue.b, blue.r + 80) << blue;
    EXPECT_GT(red.r, red.b + 80) << red;
    // The player's floating score, in blue, just above where the bag shows.
    const float toPixels = 414.0f / 1242.0f;
    bool found = false;
    for (int dy = 0; dy < 90 && !found; dy += 3) {
        const Rgb label =
            At(static_cast<int>(at->x * toPixels), 896 - static_cast<int>(at->y * toPixels) - dy);
        found = label.b > label.r + 80 && label.b > label.g + 20;
    }
    EXPECT_TRUE(found) << "no blue label above the bag";

    // The opponent's turn: the banner in red across the middle.
    game.Seconds(2.0);
    auto* banner = panel->m_banner.Get();
    banner->ShowBanner(false);
    game.Seconds(0.6);
    ASSERT_TRUE(banner->isShowing());
    image = Draw();
    EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_hud_opponent.png"));
    const glm::vec2 middle = engine::RectTransform::Of(banner->gameObject()).screenCenter();
    const Rgb band = At(20, 896 - static_cast<int>(middle.y));
    EXPECT_GT(band.r, band.b + 80) << band;
}

namespace {

class MenuScreenshot : public HudScreenshot {
  protected:
    MenuScreenshot() { aloneOnScreen = false; }
};

}  // namespace

TEST_F(MenuScreenshot, TheOpponentRevealShowsOverTheSceneOnTheMenu) {
    SearchingCanvas* search = level->searchingCanvas.Get();
    ASSERT_NE(search, nullptr);
    // While it searches (the shortest search is longer than this).
    search->gameObject().SetActive(false);
    search->gameObject().SetActive(true);
    game.Seconds(0.2);
    ASSERT_FALSE(search->found());
    EXPECT_TRUE(engine::WritePng(Draw(), "/tmp/cornhole_searching.png"));
    game.Seconds(settings().searchDelayRnd.y + 0.2);
    ASSERT_TRUE(search->found());
    image = Draw();
    EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_search.png"));
    // The opponent card's rank badge, in the opponent's team colour (purple
    // against the starting red bag).
    engine::GameObject* badge = search->m_oppInfoDisplay.Get()->m_rankingLvl.Get()->gameObject().parent();
    const glm::vec2 centre = engine::RectTransform::Of(*badge).screenCenter();
    const Rgb shown = At(static_cast<int>(centre.x) - 15, 896 - static_cast<int>(centre.y));
    const glm::vec4 team = Vantor::BagTemplates::OpponentBagColor();
    EXPECT_NEAR(shown.r, team.r * 255.0f, 12.0f) << shown;
    EXPECT_NEAR(shown.g, team.g * 255.0f, 12.0f) << shown;
    EXPECT_NEAR(shown.b, team.b * 255.0f, 12.0f) << shown;
}

// The two yes / no popups: quitting the game from the menu, leaving a paused match.
struct ConfirmCase {
    const char* name;
    Vantor::UI::AConfirmPopup* (*build)(engine::GameObject* canvas);
    const char* picture;
    const char* accept;   // red
    const char* decline;  // green
};

template <typename Popup, Popup* (*Build)(engine::GameObject*)>
Vantor::UI::AConfirmPopup* FindOrBuild(engine::GameObject* canvas) {
    if (auto* popup = canvas->GetComponentInChildren<Popup>()) return popup;
    return Build(canvas);
}

class ConfirmScreenshot : public MenuScreenshot, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmScreenshot, TheQuestionSitsOnTheVeilWithItsTwoAnswers) {
    const ConfirmCase& c = GetParam();
    Vantor::UI::AConfirmPopup* popup = c.build(canvas);
    popup->gameObject().SetActive(true);
    game.Seconds(0.5);
    image = Draw();
    EXPECT_TRUE(engine::WritePng(image, c.picture));
    auto colourOf = [&](const char* name) {
        engine::GameObject* box = popup->gameObject().FindChild("Box");
        engine::GameObject* button = box ? box->FindChild(name) : nullptr;
        EXPECT_NE(button, nullptr) << name;
        const glm::vec2 centre = button ? engine::RectTransform::Of(*button).screenCenter() : glm::vec2(0.0f);
        // Left of the label, on the button face.
        return At(static_cast<int>(centre.x) - 60, 896 - static_cast<int>(centre.y));
    };
    const Rgb accept = colourOf(c.accept);
    const Rgb decline = colourOf(c.decline);
    EXPECT_GT(accept.r, accept.g + 80) << accept;
    EXPECT_GT(decline.g, decline.r + 60) << decline;
    popup->gameObject().SetActive(false);
}

using Vantor::Scene::MainScene::UI::BuildLeaveGamePopup;
using Vantor::Scene::MainScene::UI::BuildLeaveMatchPopup;
using Vantor::Scene::MainScene::UI::LeaveGamePopup;
using Vantor::Scene::MainScene::UI::LeaveMatchPopup;

INSTANTIATE_TEST_SUITE_P(
    Popups, ConfirmScreenshot,
    ::testing::Values(ConfirmCase{"Quit", &FindOrBuild<LeaveGamePopup, &BuildLeaveGamePopup>,
                                  "/tmp/cornhole_leave.png", "LeaveGameAcceptButton",
                                  "LeaveGameDeclineButton"},
                      ConfirmCase{"PausedMatch", &FindOrBuild<LeaveMatchPopup, &BuildLeaveMatchPopup>,
                                  "/tmp/cornhole_pause.png", "LeaveMatchButton", "ResumeMatchButton"}),
    [](const auto& param) { return std::string(param.param.name); });
