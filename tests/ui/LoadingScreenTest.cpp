/*
 * Checks the loading screen inside a booted game: hidden at start, a single instance, a splash
 * held for a minimum time before it fades, and a plain message that hides at once. The tests act
 * through LoadingScreen's static calls and read the outcome from the instance SetUp created. They
 * move the game forward through the harness, so each timing check depends on the frames run before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/LoadingScreen.h"

using Vantor::UI::LoadingScreen;

namespace {

// The real game runs (the authored splashScreenDuration is 2 s); frames of 1/60 s.
class LoadingScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Boot();
        // The waits below, such as 1.9 s and 2.5 s, are chosen around a duration of 2, so another
        // configured value stops the test here.
        ASSERT_EQ(Vantor::ApplicationManager::config().application.splashScreenDuration, 2);
        screen = LoadingScreen::CreateAuthored();
        ASSERT_NE(screen, nullptr);
    }
    bool visible() const { return screen->gameObject().activeSelf(); }
    float frontAlpha() const { return screen->m_viewPortFront->alpha(); }

    testsupport::ScratchFolder folder;
    // Takes its path from the folder, which must therefore stay declared above it; the game is
    // also destroyed first.
    coretest::GameHarness game{folder.path()};
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, StartsHiddenAndSurvivesSceneLoads) {
    EXPECT_EQ(LoadingScreen::singleton(), screen);
    EXPECT_FALSE(visible());
    EXPECT_EQ(screen->gameObject().scene(), engine::GameObject::kPersistentScene);
    // A second one removes itself; the first stays.
    EXPECT_EQ(LoadingScreen::CreateAuthored(), nullptr);
    game.Frames(1);
    EXPECT_EQ(LoadingScreen::singleton(), screen);
}

TEST_F(LoadingScreenTest, SplashStaysForTheMinimumTimeThenFades) {
    LoadingScreen::ShowSplashScreen();
    EXPECT_TRUE(visible());
    EXPECT_TRUE(screen->splashScreenActivated());
    LoadingScreen::Hide();  // refused while the splash is up
    EXPECT_TRUE(visible());

    // No frame has run since the splash was shown, so this is its starting time.
    const float shownAt = engine::Time::time();
    LoadingScreen::HideSplashScreen();
    game.Seconds(1.9);
    EXPECT_TRUE(visible());
    // Still opaque at 1.9 s. The loop that follows steps single frames to catch the first drop in
    // alpha, and its 3 s limit ends the wait if no fade comes.
    EXPECT_EQ(frontAlpha(), 1.0f);
    while (frontAlpha() == 1.0f && engine::Time::time() < shownAt + 3.0f) game.Frames(1);
    EXPECT_GE(engine::Time::time(), shownAt + 2.0f);
    EXPECT_TRUE(visible());  // fading
    game.Seconds(0.25);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(screen->splashScreenActivated());
    EXPECT_TRUE(screen->m_loader->activeSelf());
    EXPECT_FALSE(screen->m_viewPortFront->gameObject().activeSelf());
}

TEST_F(LoadingScreenTest, HidingTheSplashAfterItsTimeFadesAtOnce) {
    LoadingScreen::ShowSplashScreen();
    game.Seconds(2.5);
    EXPECT_TRUE(visible());
    LoadingScreen::HideSplashScreen();
    // The 2 s minimum counts from showing, not from this hide call, so after 2.5 s two frames are
    // enough to see the fade begin.
    game.Frames(2);
    EXPECT_LT(frontAlpha(), 1.0f);
    game.Seconds(0.25);
    EXPECT_FALSE(visible());
}

TEST_F(LoadingScreenTest, ShowsAndHidesALoadingMessage) {
    LoadingScreen::Show("Loading...");
    EXPECT_TRUE(visible());
    EXPECT_EQ(screen->m_loadingText->text(), "Loading...");
    LoadingScreen::Hide();
    EXPECT_FALSE(visible());
}

}  // namespace
