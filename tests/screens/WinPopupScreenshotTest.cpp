// The win and lose popups drawn offscreen over the real main scene, written
// to /tmp for a look, with their main colours checked where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/AppEnvironment.h"
#include "core/ApplicationManager.h"
#include "core/MainSceneManager.h"
#include "core/MainSceneUIManager.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/window/OffscreenWindow.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match_ui/GamePanel.h"
#include "scenes/GameScenes.h"
#include "screens/LosePopup.h"
#include "screens/RatingPopup.h"
#include "screens/WinPopup.h"
#include "services/KelvoSDK.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;

struct Rgb {
    int r, g, b;
};

class ResultsScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        window = enginetest::OpenOffscreenWindow(414, 896);
        ASSERT_NE(window, nullptr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Random::InitState(7);
        prefs = std::make_unique<engine::Preferences>(folder.path() / "prefs.json");
        environment = {CORNHOLE_CONTENT_DIR, folder.path(), prefs.get(), {}};
        runtime = std::make_unique<engine::Runtime>();
        input = engine::Input::AttachTo(*runtime);
        renderer = std::make_unique<engine::GlRenderer>();
        renderer->Attach(*runtime);
        Vantor::Scenes::RegisterGameScenes(*runtime, environment);
        runtime->LoadSceneNow(0);
        runtime->RunSeconds(1.5);
        auto* manager = dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(
            Vantor::ApplicationManager::currentSceneManager());
        ASSERT_NE(manager, nullptr);
        ui = manager->UI();
        ASSERT_NE(ui, nullptr);
        Vantor::ApplicationManager::datas().playerName("Ana Sofía");
        ui->OpenPanel<GamePanel>();
    }
    void TearDown() override {
        input.Reset();
        runtime.reset();
        renderer.reset();
        window.reset();
        Kelvo::KelvoSDK::Shutdown();
        engine::Screen::SetSize(414, 896);
    }
    // Draws a frame and keeps the picture; also written to /tmp/<name>.png.
    void Shoot(const std::string& name) {
        runtime->Frame(1.0 / 60.0);
        image = renderer->ReadPixels();
        EXPECT_TRUE(engine::WritePng(image, "/tmp/" + name + ".png"));
    }
    // The colour at a point of an object's rectangle (0..1 from its bottom-left; the
    // centre by default), in the picture (rows from the top).
    Rgb At(engine::GameObject& object, glm::vec2 at = {0.5f, 0.5f}) const {
        const glm::vec4 r = engine::RectTransform::Of(object).screenRect();
        const glm::vec2 p{r.x + at.x * r.z, r.y + at.y * r.w};
        const int x = static_cast<int>(p.x);
        const int y = image.height - 1 - static_cast<int>(p.y);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }

    testsupport::ScratchFolder folder;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Preferences> prefs;
    Vantor::AppEnvironment environment;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Subscription input;
    std::unique_ptr<engine::GlRenderer> renderer;
    MainSceneUIManager* ui = nullptr;
    engine::Image image;
};

TEST_F(ResultsScreenshot, WinPopup) {
    Vantor::GameManager::Instance()->LoadLevel(3);  // the block's last gauge step: the completed look
    runtime->RunFrames(3);
    WinPopup* popup = ui->OpenPopup<WinPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({3, 1, 0, 1}, {1, 0, 3, 0});
    runtime->RunSeconds(3.5);
    Shoot("cornhole_win_popup");

    const Rgb ribbon = At(*popup->m_topClassicContainer->FindChild("TitleRibbon"));
    EXPECT_GT(ribbon.r, 200);  // gold
    EXPECT_GT(ribbon.g, 150);
    EXPECT_LT(ribbon.b, 120);
    const Rgb collect = At(popup->m_VIPCollectBtn->gameObject(), {0.9f, 0.6f});  // beside the label
    EXPECT_GT(collect.g, collect.r + 40);                                        // the green main action
    const Rgb chip = At(*popup->m_playerScoreTexts[1]->gameObject().parent());
    EXPECT_GT(chip.b, chip.r + 60);  // the player's blue
}

TEST_F(ResultsScreenshot, LosePopup) {
    Vantor::ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    LosePopup* popup = ui->OpenPopup<LosePopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({0, 1, 0, 1}, {3, 1, 1, 0});
    runtime->RunSeconds(2.0);
    Shoot("cornhole_lose_popup");

    const Rgb retry = At(popup->m_RV_RetryBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(retry.g, retry.r + 40);
    const Rgb chip = At(*popup->m_enemyScoreTexts[1]->gameObject().parent());
    EXPECT_GT(chip.r, chip.b + 60);  // the opponent's red
    EXPECT_TRUE(popup->m_noThanksBtn->gameObject().activeInHierarchy());
}

TEST_F(ResultsScreenshot, RatingPopup) {
    RatingPopup* popup = ui->OpenPopup<RatingPopup>();
    ASSERT_NE(popup, nullptr);
    popup->StarPressed(4);
    runtime->RunSeconds(2.0);
    Shoot("cornhole_rating_popup");

    const Rgb lit = At(popup->m_stars[3]->gameObject());
    EXPECT_GT(lit.r, 200);  // gold
    EXPECT_LT(lit.b, 120);
    const Rgb unlit = At(popup->m_stars[4]->gameObject());
    EXPECT_GT(unlit.b, 180);  // the pale empty star
    const Rgb rate = At(popup->m_yesRateButton->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(rate.g, rate.r + 40);
}

}  // namespace
