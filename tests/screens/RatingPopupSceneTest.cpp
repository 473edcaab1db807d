// The rating dialog in the real main scene: stars, one answer per showing,
// what an answer stores and opens, and the rating prompt drawn through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/ui/UIImage.h"
#include "screens/RateBox.h"
#include "screens/RatingPopup.h"
#include "services/KVAnalytics.h"
#include "services/KelvoSDK.h"
#include "support/WinPopupScene.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::RateBox;
using namespace Vantor::Scene::MainScene::UI;

// Opens the rating dialog in the main scene, presses its buttons and checks what an answer leaves
// behind: analytics events, links handed to the opener, and stored values. Answers come in by
// tapping a button or by calling the popup directly, which also works once it has closed and so
// imitates a late second press. The link opener and the recorded events belong to the process, so
// SetUp replaces or clears them before each test.
class RatingScene : public resultstest::ResultsScene {
  protected:
    void SetUp() override {
        ResultsScene::SetUp();
        RateBox::ClearOpenedLinks();
        RateBox::SetLinkOpener([this](const std::string& link) { opened.push_back(link); });
        Kelvo::KVAnalytics::ClearRecorded();
    }
    // The opener captures this fixture, so it must be removed before the fixture dies.
    void TearDown() override { RateBox::SetLinkOpener(nullptr); }

    // Runs half a second of game time after opening, before the caller taps anything. The result
    // may be null, so callers check it.
    RatingPopup* Show() {
        RatingPopup* popup = ui->OpenPopup<RatingPopup>();
        game.Seconds(0.5);
        return popup;
    }
    // Keeps the events whose name starts with the prefix; rfind with position 0 matches only at
    // the start. The answer is part of the name, as in "Rating_panel_response:false".
    static std::vector<std::string> Responses() {
        std::vector<std::string> names;
        for (const auto& e : Kelvo::KVAnalytics::Recorded())
            if (e.name.rfind("Rating_panel_response", 0) == 0) names.push_back(e.name);
        return names;
    }

    std::vector<std::string> opened;
};

TEST_F(RatingScene, StarsLightUpToThePressedOne) {
    RatingPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap("Star3"));
    EXPECT_EQ(popup->currentRating, 3);
    // Stars count from 0 and ratings from 1, so a rating of 3 fills stars 0, 1 and 2.
    for (std::size_t k = 0; k < RatingPopup::kStarCount; ++k)
        EXPECT_EQ(popup->m_stars[k]->color(), k < 3 ? popup->StarFullColor : popup->StarEmptyColor) << k;
}

TEST_F(RatingScene, RateWithoutAStarDoesNothing) {
    RatingPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap("RateButton"));
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(Responses().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingScene, RatingStoresOpensTheStoreAndCloses) {
    const std::int32_t accepted = ApplicationManager::datas().rateboxShown();
    RatingPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap("Star4"));
    ASSERT_TRUE(Tap("RateButton"));
    popup->SubmitRating();  // a second press in the same showing
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Responses(), (std::vector<std::string>{"Rating_panel_response:true"}));
    EXPECT_EQ(opened, (std::vector<std::string>{Kelvo::KelvoSDK::Settings().storePageLink}));
    EXPECT_EQ(game.prefs().GetInt("HasRated"), 0 + 1);
    // Measured against the count before the showing: two submits must raise it by one, not two.
    EXPECT_EQ(ApplicationManager::datas().rateboxShown(), accepted + 1);
}

TEST_F(RatingScene, EachShowingTakesOneAnswer) {
    RatingPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap("RateCloseButton"));
    // The tap has already closed the dialog; this second cancel must not record another "false".
    popup->Cancel();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Responses(), (std::vector<std::string>{"Rating_panel_response:false"}));

    // Shown again: the stars are as the player left them, and one answer counts again.
    Show();
    popup->StarPressed(5);
    ASSERT_TRUE(Tap("RateButton"));
    EXPECT_EQ(Responses(),
              (std::vector<std::string>{"Rating_panel_response:false", "Rating_panel_response:true"}));
    Show();
    // The rating of 5 lives on in the popup between showings, which is why the next tap is
    // accepted at once.
    EXPECT_EQ(popup->currentRating, 5);
    ASSERT_TRUE(Tap("RateButton"));  // rated before: no star press needed
    EXPECT_EQ(Responses().size(), 3u);
}

TEST_F(RatingScene, TheBackActionLeavesItOpen) {
    RatingPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    // No prompt is waiting for an answer here. In the next test one is, and there the popup's own
    // back action closes it.
    ui->Back();
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

// The rating prompt asks through this dialog; its answer reaches the prompt.
TEST_F(RatingScene, ThePromptAsksThroughTheDialog) {
    RateBox& box = RateBox::Instance();
    ASSERT_TRUE(box.isInitialized());
    ASSERT_NE(box.alertAdapter(), nullptr);
    // An hour ahead, so that the delay after the first launch no longer holds the prompt back.
    engine::ScopedWallClock later(engine::WallClock::UtcSeconds() + 3600);
    ASSERT_TRUE(box.Show());
    game.Seconds(0.5);
    // The box opened this dialog through its adapter; the test only looks it up.
    auto* popup = ui->GetPopup<RatingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    popup->OnBackAction();  // "later"
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(box.CanShow());  // the cool-down runs
    // Putting the prompt off is no answer to the dialog, so no response event is recorded.
    EXPECT_TRUE(Responses().empty());
}

}  // namespace
