// The main menu drawn offscreen over the real main scene once the opponent
// has been revealed, written to /tmp for a look, with its main colours
// checked where they belong; and the rewarded-video placeholder over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/KVRewardedAdScreen.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/MoneyTopCanvas.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "util/AutoScaleLoop.h"

namespace {

using namespace Vantor::Scene::MainScene;

using testsupport::Rgb;

class MainSceneScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Random::InitState(3);
        game.DrawWith(gl.renderer());
        game.Boot(0);
        game.Seconds(1.0);
        auto* manager = dynamic_cast<MainSceneManager*>(Vantor::ApplicationManager::currentSceneManager());
        ASSERT_NE(manager, nullptr);
        sceneManager = manager;
        ui = dynamic_cast<Vantor::Scene::MainScene::UI::MainSceneUIManager*>(manager->UI());
        ASSERT_NE(ui, nullptr);
        panel = ui->GetPanel<UI::MainPanel>();
        ASSERT_NE(panel, nullptr);
        Vantor::ApplicationManager::datas().playerName("Ana Sofía");
        Vantor::ApplicationManager::AddSoftCurrency(1250);
        // The search of the first level, the logo's entry and the money count end within this.
        game.Seconds(4.0);
        ASSERT_TRUE(panel->enemyFound());
    }
    void Shoot(const std::string& name) { image = gl.Shoot(game.runtime(), name); }
    // The colour at a point of an object, as a fraction of its rectangle from its bottom-left corner.
    Rgb At(const engine::GameObject& object, glm::vec2 where = {0.5f, 0.5f}) const {
        return testsupport::PixelOn(image, object, where);
    }

    testsupport::ScratchFolder folder;
    testsupport::OffscreenGl gl;
    coretest::GameHarness game{folder.path()};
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
    // Every screen is built up front and keeps its pictures: the caches hold
    // them all, so none was released while a screen still shows it. The level
    // pill keeps its rounded ends (a released picture draws as a plain box).
    EXPECT_LT(engine::RoundedRect::CachedCount(), engine::RoundedRect::kMaxCachedStyles / 2);
    EXPECT_LT(Vantor::UI::FlagPictures::CachedCount(), Vantor::UI::FlagPictures::kMaxCachedPictures / 2);
    engine::GameObject* pill = panel->gameObject().FindChild("LevelPill");
    ASSERT_NE(pill, nullptr);
    const Rgb corner = At(*pill, {0.02f, 0.08f});
    const Rgb middle = At(*pill, {0.5f, 0.08f});
    EXPECT_GT(static_cast<int>(corner.r) + corner.g + corner.b,
              static_cast<int>(middle.r) + middle.g + middle.b + 60)
        << "the pill's corner is filled: its rounded picture is gone";
}

TEST_F(MainSceneScreenshot, RewardedAdPlaceholderCoversTheMenu) {
    ASSERT_TRUE(sceneManager->ShowRewardedVideo([](AdsManagement::RewardedVideoEvent) {}, "RV_Test"));
    game.Seconds(1.0);
    Shoot("cornhole_rewarded_ad");
    auto* screen = Kelvo::KVRewardedAdScreen::current();
    ASSERT_NE(screen, nullptr);
    // Dark everywhere but the card: the menu's green start button no longer shows.
    const Rgb overStart = At(panel->m_startBtn->gameObject(), {0.12f, 0.5f});
    EXPECT_LT(overStart.g, 60);
    engine::GameObject* mark =
        game.runtime().FindRoot("RewardedAdScreen")->FindChild("AdCard")->FindChild("AdMark");
    ASSERT_NE(mark, nullptr);
    const Rgb gold = At(*mark, {0.1f, 0.1f});
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);

    game.Seconds(4.5);
    Shoot("cornhole_rewarded_ad_done");
}

}  // namespace
