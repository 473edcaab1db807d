// The start-up splash drawn offscreen on the real game: the first frame shows
// the logo on the sky over the lawn, and the frame after the fade shows the
// menu. Both are written to /tmp for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/LoadingScreen.h"
#include "ui/UiKit.h"

namespace {

using testsupport::Rgb;
using Vantor::UI::LoadingScreen;
namespace Kit = Vantor::UI::Kit;

TEST(StartupSplashScreenshot, LogoOnTheSkyThenTheMenu) {
    testsupport::OffscreenGl gl;
    ASSERT_TRUE(gl.open());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Random::InitState(3);
    testsupport::ScratchFolder folder;
    coretest::GameHarness game(folder.path());
    game.SetSplash(true);
    game.DrawWith(gl.renderer());
    game.Boot(0);

    const engine::Image first = gl.Shoot(game.runtime(), "cornhole_splash_first_frame");
    LoadingScreen* screen = LoadingScreen::singleton();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->splashScreenActivated());
    // The sky at the top, the lawn at the bottom.
    EXPECT_TRUE(testsupport::Near(testsupport::PixelFromTop(first, 207, 4), Kit::Palette::SkyTop, 12));
    const Rgb lawn = testsupport::PixelFromTop(first, 207, 880);
    EXPECT_GT(lawn.g, lawn.r + 40);
    EXPECT_GT(lawn.g, lawn.b + 40);
    // The logo: the gold ribbon and the white name with its dark outline.
    engine::GameObject* logo = screen->m_splashArt->gameObject().FindChild("Ribbon");
    ASSERT_NE(logo, nullptr);
    const Rgb gold = testsupport::PixelOn(first, *logo, {0.08f, 0.5f});
    EXPECT_TRUE(testsupport::Near(gold, Kit::Palette::Gold, 16)) << "ribbon";

    // Until the fade is over, then the menu shows.
    for (int i = 0; i < 60 * 10 && screen->splashScreenActivated(); ++i) game.Frames(1);
    ASSERT_FALSE(screen->splashScreenActivated());
    const engine::Image after = gl.Shoot(game.runtime(), "cornhole_splash_after_fade");
    EXPECT_FALSE(testsupport::Near(testsupport::PixelOn(after, *logo, {0.08f, 0.5f}), gold, 4))
        << "the splash still shows after its fade";
}

}  // namespace
