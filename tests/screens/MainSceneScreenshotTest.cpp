// The main menu drawn offscreen over the real main scene once the opponent
// has been revealed, written to /tmp for a look, with its main colours
// checked where they belong; and the rewarded-video placeholder over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/AppEnvironment.h"
#include "core/ApplicationManager.h"
#include "core/MainSceneManager.h"
#include "core/MainSceneUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/OffscreenWindow.h"
#include "engine/window/Screen.h"
#include "scenes/GameScenes.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "services/KVRewardedAdScreen.h"
#include "services/KelvoSDK.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"
#include "util/AutoScaleLoop.h"

namespace {

using namespace Vantor::Scene::MainScene;

struct Rgb {
    int r, g, b;
};

class MainSceneScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        window = enginetest::OpenOffscreenWindow(414, 896);
        ASSERT_NE(window, nullptr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Random::InitState(3);
        prefs = std::make_unique<engine::Preferences>(folder.path() / "prefs.json");
        environment = {CORNHOLE_CONTENT_DIR, folder.path(), prefs.get(), {}};
        runtime = std::make_unique<engine::Runtime>();
        input = engine::Input::AttachTo(*runtime);
        renderer = std::make_unique<engine::GlRenderer>();
        renderer->Attach(*runtime);
        Vantor::Scenes::RegisterGameScenes(*runtime, environment);
        runtime->LoadSceneNow(0);
        runtime->RunSeconds(1.0);
        auto* manager = dynamic_cast<MainSceneManager*>(Vantor::ApplicationManager::currentSceneManager());
        ASSERT_NE(manager, nullptr);
        sceneManager = manager;
        ui = manager->UI();
        ASSERT_NE(ui, nullptr);
        panel = ui->GetPanel<UI::MainPanel>();
        ASSERT_NE(panel, nullptr);
        Vantor::ApplicationManager::datas().playerName("Ana Sofía");
        Vantor::ApplicationManager::AddSoftCurrency(1250);
        // The search of the first level, the logo's entry and the money count end within this.
        runtime->RunSeconds(4.0);
        ASSERT_TRUE(panel->enemyFound());
    }
    void TearDown() override {
        input.Reset();
        runtime.reset();
        renderer.reset();
        window.reset();
        Kelvo::KelvoSDK::Shutdown();
        engine::Screen::SetSize(414, 896);
    }
    void Shoot(const std::string& name) {
        runtime->Frame(1.0 / 60.0);
        image = renderer->ReadPixels();
        EXPECT_TRUE(engine::WritePng(image, "/tmp/" + name + ".png"));
    }
    // The colour at a point of an object, as a fraction of its rectangle from its bottom-left corner.
    Rgb At(const engine::GameObject& object, glm::vec2 where = {0.5f, 0.5f}) const {
        const glm::vec4 r = engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).screenRect();
        const int x = static_cast<int>(r.x + r.z * where.x);
        const int y = image.height - 1 - static_cast<int>(r.y + r.w * where.y);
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
    MainSceneManager* sceneManager = nullptr;
    UI::MainSceneUIManager* ui = nullptr;
    UI::MainPanel* panel = nullptr;
    engine::Image image;
};

TEST_F(MainSceneScreenshot, MenuWithTheOpponentRevealed) {
    Shoot("cornhole_main_menu");

    // START: the green main action, at the bottom third.
    const engine::GameObject& start = panel->m_startBtn->gameObject();
    const Rgb startFace = At(start, {0.12f, 0.5f});
    EXPECT_GT(startFace.g, startFace.r + 40);
    EXPECT_LT(engine::RectTransform::Of(const_cast<engine::GameObject&>(start)).screenCenter().y,
              896.0f / 3.0f);
    // The logo's ribbon in gold near the top.
    engine::GameObject* ribbon = panel->m_logoImg->FindChild("Ribbon");
    ASSERT_NE(ribbon, nullptr);
    const Rgb gold = At(*ribbon, {0.1f, 0.5f});
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);
    // The money bar is in, its coin in coin gold.
    auto* bar = ui->GetTopCanvas<Vantor::MoneyTopCanvas>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Visible());
    const engine::GameObject* coinIcon = bar->m_IconAutoScaleLoop->gameObject().FindChild("Face");
    ASSERT_NE(coinIcon, nullptr);
    const Rgb coin = At(*coinIcon);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 140);
    // The side buttons are white discs, inside the screen.
    for (auto* button : {panel->m_shopBtn.Get(), panel->m_settingsBtn.Get(), panel->m_tournamentBtn.Get()}) {
        const glm::vec4 r = engine::RectTransform::Of(button->gameObject()).screenRect();
        EXPECT_GE(r.x, 0.0f) << button->gameObject().name();
        EXPECT_LE(r.x + r.z, 414.0f) << button->gameObject().name();
    }
}

TEST_F(MainSceneScreenshot, RewardedAdPlaceholderCoversTheMenu) {
    ASSERT_TRUE(sceneManager->ShowRewardedVideo([](AdsManagement::RewardedVideoEvent) {}, "RV_Test"));
    runtime->RunSeconds(1.0);
    Shoot("cornhole_rewarded_ad");
    auto* screen = Kelvo::KVRewardedAdScreen::current();
    ASSERT_NE(screen, nullptr);
    // Dark everywhere but the card: the menu's green start button no longer shows.
    const Rgb overStart = At(panel->m_startBtn->gameObject(), {0.12f, 0.5f});
    EXPECT_LT(overStart.g, 60);
    engine::GameObject* mark =
        runtime->FindRoot("RewardedAdScreen")->FindChild("AdCard")->FindChild("AdMark");
    ASSERT_NE(mark, nullptr);
    const Rgb gold = At(*mark, {0.1f, 0.1f});
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);

    runtime->RunSeconds(4.5);
    Shoot("cornhole_rewarded_ad_done");
}

}  // namespace
