// The start-up splash on the real game, headless with a fixed seed: it is up
// from the first frame and catches every tap, goes down only once the menu
// answers and its minimum time (splashScreenDuration) is over, and after it
// is down the menu's buttons take their taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Screen.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/ShopV2Panel.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/LoadingScreen.h"
#include "ui/PushButton.h"

namespace {

using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::ShopV2Panel;
using Vantor::UI::LoadingScreen;

bool ShopOpen() {
    auto* ui = coretest::MainSceneUINow();
    const ShopV2Panel* shop = ui ? ui->GetPanel<ShopV2Panel>() : nullptr;
    return shop && shop->gameObject().activeInHierarchy();
}

// The menu is up and its buttons usable (what the splash waits for).
bool MenuAnswers() {
    auto* manager = coretest::MainSceneManagerNow();
    auto* ui = coretest::MainSceneUINow();
    if (!manager || !ui || !manager->isMenuReady()) return false;
    const MainPanel* panel = ui->GetPanel<MainPanel>();
    return panel && panel->gameObject().activeInHierarchy() && panel->CanClick() && panel->m_shopBtn &&
           panel->m_shopBtn->IsInteractable();
}

bool SplashUp() {
    const LoadingScreen* screen = LoadingScreen::singleton();
    return screen && screen->gameObject().activeInHierarchy();
}

struct SplashCase {
    std::string name;
    int duration;  // splashScreenDuration, whole seconds
};

class StartupSplash : public ::testing::TestWithParam<SplashCase> {
  protected:
    void TearDown() override { engine::Input::Reset(); }
    testsupport::ScratchFolder folder;
    testsupport::ScratchFolder content;
};

TEST_P(StartupSplash, CoversTheStartUntilTheMenuAnswersAndItsTimeIsOver) {
    const SplashCase& c = GetParam();
    const std::filesystem::path contentDir =
        coretest::ContentWith(content.path() / "content", "/application/splashScreenDuration", c.duration);
    coretest::GameHarness game(folder.path(), {}, contentDir);
    game.SetSplash(true);
    game.Boot(1);

    // Up from the first frame, over the whole window, catching the taps.
    LoadingScreen* screen = LoadingScreen::singleton();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->splashScreenActivated());
    EXPECT_TRUE(SplashUp());
    ASSERT_TRUE(screen->m_viewPortFront);
    EXPECT_TRUE(screen->m_viewPortFront->gameObject().activeInHierarchy());
    EXPECT_FALSE(screen->m_splashScreen.empty()) << "the splash has no picture";
    const glm::vec2 middle{static_cast<float>(engine::Screen::width()) / 2.0f,
                           static_cast<float>(engine::Screen::height()) / 2.0f};
    engine::GameObject* hit = engine::EventSystem::Raycast(middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == &screen->m_viewPortFront->gameObject() || hit->parent() == &screen->gameObject())
        << "the splash does not cover the middle of the screen: " << hit->name();

    // Frame by frame: the splash stays while the menu does not answer or
    // the minimum time is not over; a tap on the shop meanwhile does nothing.
    double answeredAt = -1.0;
    bool tappedUnder = false;
    for (int frame = 0; frame < 60 * 15 && SplashUp(); ++frame) {
        if (answeredAt < 0.0 && MenuAnswers()) answeredAt = engine::Time::timeAsDouble();
        if (answeredAt >= 0.0 && !tappedUnder) {
            ASSERT_TRUE(testsupport::TapShown(game.runtime(), Vantor::ButtonNames::kShop));
            tappedUnder = true;
        }
        game.Frames(1);
        EXPECT_FALSE(ShopOpen()) << "a tap went through the splash";
    }
    const double downAt = engine::Time::timeAsDouble();
    ASSERT_FALSE(SplashUp()) << "the splash never went down";
    ASSERT_GE(answeredAt, 0.0) << "the splash went down before the menu answered";
    EXPECT_TRUE(tappedUnder);
    EXPECT_GE(downAt, static_cast<double>(c.duration)) << "down before its minimum time";
    // The fade follows the answer (it may start in the frame the menu answered).
    EXPECT_GE(downAt, answeredAt + LoadingScreen::kSplashFadeDuration - 1.0 / 60.0 - 1e-3);
    // Not held longer than the fade after both conditions (three frames of slack).
    EXPECT_LE(downAt, std::max(answeredAt, static_cast<double>(c.duration)) +
                          LoadingScreen::kSplashFadeDuration + 3.0 / 60.0 + 1e-3);
    EXPECT_FALSE(screen->splashScreenActivated());

    // Once down it never blocks: the shop opens from a tap.
    EXPECT_TRUE(MenuAnswers());
    ASSERT_TRUE(testsupport::TapShown(game.runtime(), Vantor::ButtonNames::kShop));
    game.Frames(2);
    EXPECT_TRUE(ShopOpen()) << "the menu does not take taps after the splash";
}

INSTANTIATE_TEST_SUITE_P(Durations, StartupSplash,
                         ::testing::Values(SplashCase{"NoMinimum", 0}, SplashCase{"Authored", 2},
                                           SplashCase{"Long", 4}),
                         [](const ::testing::TestParamInfo<SplashCase>& tested) {
                             return tested.param.name;
                         });

TEST(StartupSplashOff, ARunWithoutTheSplashBuildsNoLoadingScreen) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game(folder.path());
    game.Boot(1);
    EXPECT_EQ(LoadingScreen::singleton(), nullptr) << "a run without the splash built a loading screen";
}

}  // namespace
