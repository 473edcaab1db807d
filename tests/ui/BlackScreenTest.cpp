/*
 * Drives the black screen through its static Show and Hide and reads the result from the image's
 * alpha and enabled flag after a counted number of frames. The fixture creates one screen and runs
 * a frame before each test body, so the tests start from a settled, hidden screen. The completion
 * event is static and outlasts a test, which is why it is cleared on both sides.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UIImage.h"
#include "ui/BlackScreen.h"

using Vantor::UI::BlackScreen;

namespace {

// Frames of 1/8 s.
class BlackScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A listener left by another test would otherwise still be subscribed here.
        BlackScreen::onShowComplete.Clear();
        screen = BlackScreen::CreateAuthored();
        Step();
    }
    void TearDown() override { BlackScreen::onShowComplete.Clear(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(0.125);
    }
    engine::UIImage* image() { return screen->image(); }

    engine::Runtime runtime;
    BlackScreen* screen = nullptr;
};

TEST_F(BlackScreenTest, StartsTransparentAndHidden) {
    ASSERT_EQ(BlackScreen::singleton(), screen);
    ASSERT_NE(image(), nullptr);
    EXPECT_EQ(image()->color(), glm::vec4(0, 0, 0, 0));
    EXPECT_FALSE(image()->enabled());
}

TEST_F(BlackScreenTest, ShowFadesInThenCallsItsListenersOnce) {
    int calls = 0;
    auto once = BlackScreen::onShowComplete.Subscribe([&] { ++calls; });
    BlackScreen::Show(0.5f);
    EXPECT_TRUE(image()->enabled());
    // Two frames are 0.25 s of the 0.5 s fade, so alpha must lie strictly between 0 and 1; two
    // more finish it.
    Step(2);
    EXPECT_GT(image()->alpha(), 0.0f);
    EXPECT_LT(image()->alpha(), 1.0f);
    EXPECT_EQ(calls, 0);
    Step(2);
    EXPECT_EQ(image()->alpha(), 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(BlackScreen::onShowComplete.HasSubscribers());

    BlackScreen::Show(0.25f);  // the listener is gone
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(BlackScreenTest, HideFadesOutThenHidesTheImage) {
    BlackScreen::Show(0.25f);
    Step(3);
    BlackScreen::Hide(0.5f);
    Step(2);
    EXPECT_TRUE(image()->enabled());
    EXPECT_LT(image()->alpha(), 1.0f);
    Step(3);
    EXPECT_EQ(image()->alpha(), 0.0f);
    EXPECT_FALSE(image()->enabled());
}

TEST_F(BlackScreenTest, AShowDuringAHideWins) {
    BlackScreen::Show(0.25f);
    Step(3);
    BlackScreen::Hide(0.5f);
    Step(2);
    BlackScreen::Show(0.5f);
    // Eight frames are 1 s, longer than either fade, so a hide still running would have had time
    // to disable the image.
    Step(8);
    EXPECT_TRUE(image()->enabled());
    EXPECT_EQ(image()->alpha(), 1.0f);
}

TEST_F(BlackScreenTest, ASecondBlackScreenRemovesItself) {
    BlackScreen* second = BlackScreen::CreateAuthored();
    EXPECT_EQ(second, nullptr);
    Step();
    EXPECT_EQ(BlackScreen::singleton(), screen);
    EXPECT_EQ(runtime.FindRoot("BlackScreen"), &screen->gameObject());
    int roots = 0;
    for (auto* root : runtime.roots()) roots += root->name() == "BlackScreen";
    EXPECT_EQ(roots, 1);
    runtime.Destroy(&screen->gameObject());
    Step();
    EXPECT_EQ(BlackScreen::singleton(), nullptr);
    BlackScreen::Show(0.1f);  // no screen: nothing happens
}

}  // namespace
