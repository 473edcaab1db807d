// The win popup in the real main scene: the rows, the gauge sequence, one
// payment per win, the return to the menu as the root, and the rating step on
// the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/ClassicLevel.h"
#include "match_ui/GamePanel.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/RateBox.h"
#include "screens/RatingPopup.h"
#include "screens/WinPopup.h"
#include "services/KVAnalytics.h"
#include "support/WinPopupScene.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameManager;
using namespace Vantor::Scene::MainScene::UI;

// Collects the names of the recorded design events that start with the prefix, in the order they
// were recorded. rfind with position 0 can match only at the very start, so a name holding the
// prefix further along is left out.
std::vector<std::string> DesignEvents(std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& e : Kelvo::KVAnalytics::Recorded())
        if (e.kind == "design" && e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
    return names;
}

// The remote pairs are handed to the base scene's constructor, so a derived fixture fixes its
// remote values before its test body runs.
class WinScene : public resultstest::ResultsScene {
  protected:
    explicit WinScene(std::vector<std::pair<std::string, std::string>> remote = {})
        : ResultsScene(std::move(remote)) {}

    static float GaugeWidth(const WinPopup& popup) { return popup.m_gaugeRect->sizeDelta().x; }
    static std::string GaugeLabel(const WinPopup& popup) { return popup.m_gaugeText->text(); }
};

// A row is the name, the four counts and their sum: 3 + 1 + 0 + 1 gives "5" for the player and 1 +
// 0 + 1 + 0 gives "2" for the opponent. The scores differ between the sides, so swapped rows would
// show.
TEST_F(WinScene, ShowsBothRowsWithTotals) {
    WinPopup* popup = Win(0, {3, 1, 0, 1}, {1, 0, 1, 0});
    ASSERT_NE(popup, nullptr);
    const auto texts = [](const WinPopup::ScoreTexts& row) {
        std::vector<std::string> out;
        for (const auto& t : row) out.push_back(t->text());
        return out;
    };
    const std::string player = ApplicationManager::datas().playerName();
    EXPECT_EQ(texts(popup->m_playerScoreTexts), (std::vector<std::string>{player, "3", "1", "0", "1", "5"}));
    // The opponent's name is read from the ClassicLevel type, so a level of another kind stops the
    // test here.
    const auto* level = dynamic_cast<const Vantor::ClassicLevel*>(GameManager::Instance()->CurrentLevel());
    ASSERT_NE(level, nullptr);
    // The popup shows the opponent's name in capitals, unlike the player's. The lambda takes an
    // unsigned char because toupper is undefined for a negative char value.
    std::string upper = level->opponentName;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(texts(popup->m_enemyScoreTexts), (std::vector<std::string>{upper, "1", "0", "1", "0", "2"}));
}

// The gauge of the fourth level of a block fills 75 → 100 %, plays its
// completion, and only then (2.2 s after it starts) lets the buttons in.
TEST_F(WinScene, GaugeCompletesTheBlockBeforeTheButtonsComeIn) {
    // Level indexes count from 0, so 3 is the fourth level. The gauge opens at the share reached
    // before this win, 3 × 25 = 75, and its width equals the percentage.
    WinPopup* popup = Win(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(GaugeWidth(*popup), 75.0f);
    EXPECT_EQ(GaugeLabel(*popup), "75%");
    EXPECT_FALSE(popup->m_btnContainer->gameObject().activeSelf());

    // Running total: the gauge starts at 0.4 s and is full by 1.45 s, the completion shows by 1.75
    // s, and the buttons are due at 0.4 + 2.2 = 2.6 s, just before the check at 2.65 s.
    game.Seconds(0.4);  // the opening animation hands over to the gauge
    game.Seconds(1.05);
    EXPECT_FLOAT_EQ(GaugeWidth(*popup), 100.0f);
    EXPECT_EQ(GaugeLabel(*popup), "100%");
    EXPECT_FALSE(popup->m_completeInnerGaugeGO->activeSelf());  // the 0.2 s pause
    game.Seconds(0.3);
    EXPECT_TRUE(popup->m_completeInnerGaugeGO->activeSelf());
    // The completion swaps the two titles: entry 0 goes away as entry 1 appears.
    EXPECT_FALSE(popup->m_gaugeTitleTexts[0]->activeSelf());
    EXPECT_TRUE(popup->m_gaugeTitleTexts[1]->activeSelf());
    EXPECT_FALSE(popup->m_btnContainer->gameObject().activeSelf());
    game.Seconds(0.9);
    EXPECT_TRUE(popup->m_btnContainer->gameObject().activeSelf());
    // The container becomes active before it is in place; it rests at y = 0 once it has slid in.
    game.Seconds(0.6);
    EXPECT_FLOAT_EQ(popup->m_btnContainer->anchoredPosition().y, 0.0f);
}

// Index 1 goes from 25 to 50. With no completion to play, the buttons are in by 1.6 s, while the
// fourth level still holds them back at 1.75 s.
TEST_F(WinScene, GaugeOfAnEarlierLevelFillsOneQuarter) {
    WinPopup* popup = Win(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(GaugeWidth(*popup), 25.0f);
    game.Seconds(1.6);
    EXPECT_FLOAT_EQ(GaugeWidth(*popup), 50.0f);
    EXPECT_EQ(GaugeLabel(*popup), "50%");
    EXPECT_FALSE(popup->m_completeInnerGaugeGO->activeSelf());
    EXPECT_TRUE(popup->m_btnContainer->gameObject().activeSelf());
}

// Index 4 hides the whole gauge block, so the buttons need to wait only for the 0.4 s opening.
TEST_F(WinScene, TheFifthLevelOfABlockHasNoGauge) {
    WinPopup* popup = Win(4);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->m_gaugeUnlockParent->gameObject().activeSelf());
    game.Seconds(0.4);
    EXPECT_TRUE(popup->m_btnContainer->gameObject().activeSelf());
}

TEST_F(WinScene, CollectPaysOnceAndReturnsToTheMenuAsRoot) {
    // Read before the win, so that the later comparisons count whatever is paid from here on.
    const std::uint64_t before = ApplicationManager::datas().softCurrency();
    const std::int32_t gain = ApplicationManager::config().game.softCurrencyGain;
    WinPopup* popup = Win(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Tap("CollectButton"));  // not there before the gauge is done
    game.Seconds(2.0);
    ASSERT_NE(Button("CollectButton"), nullptr);
    EXPECT_EQ(Button("CollectButton")->text(), std::to_string(3 * gain));
    ASSERT_TRUE(Tap("CollectButton"));
    // The result of this second tap is ignored on purpose: it may or may not land, as long as the
    // balance does not rise again.
    Tap("CollectButton");
    popup->OnClickVIPCollect();  // however it is asked
    // No time has passed since the tap, so the full amount must be booked at once and not at the
    // end of the label's countdown.
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + 3 * static_cast<std::uint64_t>(gain));

    // The label counts down from 3 × gain to 0. Half a second in it must be strictly between the
    // two, and by 1.1 s it must read "0".
    game.Seconds(0.5);
    const std::int64_t halfway = std::stoll(popup->m_VIPCollectBtn->text());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 3 * gain);
    game.Seconds(0.6);
    EXPECT_EQ(popup->m_VIPCollectBtn->text(), "0");
    game.Seconds(2.0);  // the close, the fade to black and back
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    // The menu must be the root with an empty history; otherwise going back could lead into the
    // finished match.
    EXPECT_EQ(ui->rootPanel(), ui->currentPanel());
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + 3 * static_cast<std::uint64_t>(gain));
}

// One row: the rank and unlock state set before the win, and whether the prompt must follow. The
// text in what also becomes the test's name.
struct RatingReturn {
    const char* what;
    std::uint64_t rank;
    bool tournamentUnlocked;
    bool ratingShown;
};

class WinRatingReturn : public WinScene, public ::testing::WithParamInterface<RatingReturn> {
  protected:
    WinRatingReturn() : WinScene({{"RateBoxNew", "1"}}) {}
};

// Closes the popup without collecting, so the way back to the menu is tested apart from the
// payment.
TEST_P(WinRatingReturn, AsksOnlyWhereTheRulesSay) {
    const RatingReturn c = GetParam();
    ApplicationManager::datas().playerRank(c.rank);
    ApplicationManager::datas().tournamentIsUnlocked(c.tournamentUnlocked);
    // Past the national unlock the international one is done too, so that no
    // unlock popup of the menu stands in for the rating prompt.
    ApplicationManager::datas().tournamentInternationalIsUnlocked(c.tournamentUnlocked);
    // Drops what was recorded up to now, so the event check below sees only this return.
    Kelvo::KVAnalytics::ClearRecorded();
    WinPopup* popup = Win(0);
    ASSERT_NE(popup, nullptr);
    popup->Close();
    game.Seconds(1.5);
    // The popup object exists in every row, shown or not, so its active state is what tells the
    // rows apart.
    auto* rating = ui->GetPopup<RatingPopup>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->gameObject().activeSelf(), c.ratingShown);
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    // The event name ends with the rank, as in "Rating_panel_shown_1 Level_4" for rank 4, hence
    // the search by prefix.
    const std::vector<std::string> shown = DesignEvents("Rating_panel_shown_");
    if (c.ratingShown)
        EXPECT_EQ(shown, (std::vector<std::string>{"Rating_panel_shown_1 Level_" + std::to_string(c.rank)}));
    else
        EXPECT_TRUE(shown.empty());
}

// Rank 25 appears twice with only the unlock flag changed: while the tournament is still locked
// the prompt stays away, and once it is unlocked the prompt comes.
INSTANTIATE_TEST_SUITE_P(Ranks, WinRatingReturn,
                         ::testing::Values(RatingReturn{"milestone rank", 4, false, true},
                                           RatingReturn{"plain rank", 5, false, false},
                                           RatingReturn{"tournament unlock moment", 25, false, false},
                                           RatingReturn{"milestone after the unlock", 25, true, true}),
                         [](const ::testing::TestParamInfo<RatingReturn>& param) {
                             // GoogleTest does not accept spaces in parameter names, so "plain
                             // rank" becomes "plain_rank".
                             std::string name = param.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
