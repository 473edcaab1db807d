// The match display on the real game, headless: the result it decides and
// the statistics it keeps, the per-bag markers and what each score shows, the
// level label, the swipe hint's rules, and the end of its subscriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "match/Level.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/ScoreFeedback.h"
#include "match_ui/SearchingCanvas.h"
#include "match_ui/SmallScore.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/LosePopup.h"
#include "screens/MainPanel.h"
#include "screens/WinPopup.h"
#include "support/HudFixture.h"

using hudtest::HudTest;
using Vantor::Scene::MainScene::UI::ScoreFeedback;

namespace {

// Drives the match display by raising the match's events or calling the level directly, steps the
// game's clock, and reads the state of the cards, labels, banners and saved statistics. Checks
// made without a step in between see what an event does at once; those after a step see where the
// animations end. The saved counters carry over from case to case, so they are compared with
// values read beforehand. The label helpers skip children already marked for destruction, which
// can still be in the layer's list.
int FeedbackCount(engine::GameObject* layer) {
    int count = 0;
    for (engine::GameObject* child : layer->children())
        if (!child->isDestroying() && child->GetComponent<ScoreFeedback>()) ++count;
    return count;
}

// Walks the children from the back, where the newest label is, and gives null when no live label
// is left.
ScoreFeedback* LastFeedback(engine::GameObject* layer) {
    for (auto it = layer->children().rbegin(); it != layer->children().rend(); ++it)
        if (auto* feedback = (*it)->GetComponent<ScoreFeedback>(); feedback && !(*it)->isDestroying())
            return feedback;
    return nullptr;
}

}  // namespace

// The level declares the result from its own score at the end of the match;
// the display shows it with the level's per-bag points.
TEST_F(HudTest, TheLevelDeclaresTheResultFromItsScoreAndATieIsAWin) {
    // The position in each list is the bag's id, and `won` is the expected result for the player.
    struct Case {
        const char* name;
        std::vector<std::int32_t> player, enemy;
        bool won;
    };
    // The totals are 4 to 4, 7 to 5, 2 to 3 and 0 to 0, so both draws have to count as wins, and
    // one point behind is enough to lose.
    const Case cases[] = {
        {"tie", {1, 3, 0, 0}, {1, 1, 1, 1}, true},
        {"ahead", {3, 3, 0, 1}, {1, 0, 3, 1}, true},
        {"behind by one", {1, 1, 0, 0}, {3, 0, 0, 0}, false},
        {"nothing scored", {0, 0, 0, 0}, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's result, or the check for exactly one result would fail from
        // the second case on.
        results.clear();
        panel->ShowHUD();
        // The level keeps its own score apart from the cards, so it needs its own reset before the
        // bags report.
        level->matchScore.Reset(4);
        for (std::int32_t bag = 0; bag < 4; ++bag) {
            Score(0, bag, c.player[static_cast<std::size_t>(bag)]);
            Score(1, bag, c.enemy[static_cast<std::size_t>(bag)]);
        }
        const auto won = datas().gameWonCount(), lost = datas().gameLostCount();
        const auto total = datas().totalScore();
        const auto levels = datas().totalLevelDoneCount();
        // Set by hand, so that finding it false afterwards proves that the end of the match
        // cleared it.
        settings().isGamePlayState = true;
        // Called directly in place of the closing fade. No frame runs before the checks, so the
        // result has to be declared within this call.
        level->OnLevelEndFadeInFinished();

        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(panel->playerInfo(0)->GetTotalScore(), level->matchScore.Total(0)) << "the cards agree";
        EXPECT_EQ(panel->playerInfo(1)->GetTotalScore(), level->matchScore.Total(1));
        EXPECT_EQ(results[0].won, c.won);
        EXPECT_EQ(results[0].player, c.player);
        EXPECT_EQ(results[0].enemy, c.enemy);
        EXPECT_EQ(datas().gameWonCount(), won + (c.won ? 1 : 0));
        EXPECT_EQ(datas().gameLostCount(), lost + (c.won ? 0 : 1));
        // The player's points are added to the saved total on a loss too: the case behind by one
        // still adds 2.
        std::uint64_t sum = 0;
        for (std::int32_t s : c.player) sum += static_cast<std::uint64_t>(s);
        EXPECT_EQ(datas().totalScore(), total + sum);
        // The game manager heard the result: a classic win counts a level done.
        EXPECT_EQ(datas().totalLevelDoneCount(), levels + (c.won ? 1 : 0));
        EXPECT_FALSE(settings().isGamePlayState);
    }
}

TEST_F(HudTest, EachScoreShowsOnItsMarkerWithItsOwnFeedback) {
    panel->ShowHUD();
    PlayerInfo* player = panel->playerInfo(0);
    engine::GameObject* layer = panel->m_scoreFeedbackParent.Get();
    auto* perfect = panel->m_perfectBanner.Get();

    // A bag on the board, then knocked into the hole by another bag.
    Score(0, 1, 1);
    EXPECT_EQ(player->GetBag(1)->m_scoreTxt.Get()->text(), "1");
    EXPECT_EQ(player->GetTotalScore(), 1);
    EXPECT_EQ(FeedbackCount(layer), 1);
    EXPECT_FALSE(perfect->isShowing());
    // A new score for the same bag replaces the old one, so the total becomes 3 and not 4.
    Score(0, 1, 3);
    EXPECT_EQ(player->GetBag(1)->m_scoreTxt.Get()->text(), "3");
    EXPECT_EQ(player->GetTotalScore(), 3);
    EXPECT_TRUE(perfect->isShowing());
    EXPECT_EQ(perfect->m_text.Get()->text(), "PERFECT +3");
    EXPECT_EQ(FeedbackCount(layer), 1);  // the hole shows the banner, not a label

    // The same report again is not shown twice.
    Score(0, 2, 1);
    EXPECT_EQ(FeedbackCount(layer), 2);
    // Bag 1 was shown again above because its score had changed; here the value is the same, so no
    // label is added.
    Score(0, 2, 1);
    EXPECT_EQ(FeedbackCount(layer), 2);

    // The zero-point zone: 0 on the marker, its own label; a miss: the miss label.
    Score(0, 3, Vantor::Cornbag::kScoreZeroZone);
    EXPECT_EQ(player->GetBag(3)->m_scoreTxt.Get()->text(), "0");
    // The flag tells a bag that scored 0 from one that has no score yet, which the total alone
    // cannot show.
    EXPECT_TRUE(player->GetBag(3)->isScored);
    // Bag 1 gives 3, bag 2 gives 1 and the zero-point zone adds nothing.
    EXPECT_EQ(player->GetTotalScore(), 4);
    ScoreFeedback* zero = LastFeedback(layer);
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->m_typeGOs[ScoreFeedback::ZeroZone].Get()->activeSelf());
    EXPECT_FALSE(zero->m_typeGOs[ScoreFeedback::PlayerScored].Get()->activeSelf());
    Score(1, 0, 0);
    ScoreFeedback* miss = LastFeedback(layer);
    EXPECT_TRUE(miss->m_typeGOs[ScoreFeedback::NoZone].Get()->activeSelf());
    Score(1, 1, 1);
    ScoreFeedback* red = LastFeedback(layer);
    EXPECT_TRUE(red->m_typeGOs[ScoreFeedback::OpponentScored].Get()->activeSelf());
    EXPECT_EQ(red->m_scoreTMPs[1].Get()->text(), "+1");
    EXPECT_EQ(panel->playerInfo(1)->GetTotalScore(), 1);

    // Labels float away and are gone after their fade.
    game.Seconds(2.2);
    EXPECT_EQ(FeedbackCount(layer), 0);
}

TEST_F(HudTest, AScoreLabelAppearsWhereTheBagShowsOnTheScreen) {
    panel->ShowHUD();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // A point straight ahead of the camera shows in the middle of the canvas.
    const glm::vec3 ahead = camera->transform().position() + camera->transform().forward() * 6.0f;
    const auto centre = Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(ahead);
    ASSERT_TRUE(centre.has_value());
    // Half of a canvas 1242 wide and 2688 high.
    EXPECT_NEAR(centre->x, 621.0f, 1.0f);
    EXPECT_NEAR(centre->y, 1344.0f, 1.0f);
    // Right of the camera shows right of the middle, above shows higher; behind shows nowhere.
    const auto right =
        Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(ahead + camera->transform().right());
    const auto up = Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(ahead + camera->transform().up());
    EXPECT_GT(right->x, centre->x + 50.0f);
    EXPECT_GT(up->y, centre->y + 50.0f);
    // A point behind the view would come out mirrored if it were projected like the others, so it
    // has to give no position at all.
    EXPECT_FALSE(Vantor::Scene::MainScene::UI::GamePanel::WorldToCanvas(camera->transform().position() -
                                                                        camera->transform().forward())
                     .has_value());

    // The bag's world position goes with the score, and the label is read before any frame runs,
    // as it drifts upwards with time.
    Score(0, 0, 1, ahead + camera->transform().right());
    ScoreFeedback* label = LastFeedback(panel->m_scoreFeedbackParent.Get());
    ASSERT_NE(label, nullptr);
    const glm::vec2 placed = engine::RectTransform::Of(label->gameObject()).anchoredPosition();
    EXPECT_NEAR(placed.x, right->x, 0.5f);
    EXPECT_NEAR(placed.y, right->y, 0.5f);
}

TEST_F(HudTest, ShowingTheHudPreparesTheCardsAndTheLevelLabel) {
    // Nine levels done means the tenth is being played, hence LEVEL 10 below.
    datas().totalLevelDoneCount(9);
    datas().playerName("Robin");
    // Switched on first, so that the check after ShowHUD shows that it takes input away.
    Vantor::GameManager::Instance()->canInput = true;
    ASSERT_NE(level->searchingCanvas.Get(), nullptr);
    EXPECT_TRUE(level->searchingCanvas.Get()->gameObject().activeSelf()) << "shown on the menu";
    panel->ShowHUD();
    EXPECT_FALSE(level->searchingCanvas.Get()->gameObject().activeSelf()) << "it would cover the match";
    EXPECT_FALSE(Vantor::GameManager::Instance()->canInput);
    EXPECT_EQ(panel->m_levelText.Get()->text(), "LEVEL 10");
    EXPECT_EQ(panel->playerInfo(0)->m_nameTxt.Get()->text(), "Robin");
    EXPECT_EQ(panel->playerInfo(1)->m_nameTxt.Get()->text(),
              engine::TextRenderer::ToUpper(level->opponentName));
    // No time has passed since ShowHUD, so the cards and the level label are still at their hidden
    // places, where the slide starts.
    EXPECT_FLOAT_EQ(panel->m_playerInfoRects[0].Get()->anchoredPosition().x,
                    panel->m_playerInfoHiddenXPoses[0]);
    EXPECT_FLOAT_EQ(panel->m_levelText.Get()->rectTransform().anchoredPosition().y, 80.0f);
    game.Seconds(0.8);
    EXPECT_NEAR(panel->m_playerInfoRects[0].Get()->anchoredPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(panel->m_playerInfoRects[1].Get()->anchoredPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(panel->m_levelText.Get()->rectTransform().anchoredPosition().y, -40.0f, 0.01f);
    // The first focus comes 1.2 s after the HUD shows, with the player's turn banner.
    EXPECT_FALSE(panel->m_banner.Get()->isShowing());
    // 0.8 s and 0.5 s make 1.3 s, just past the 1.2 s at which the first focus comes.
    game.Seconds(0.5);
    EXPECT_TRUE(panel->m_banner.Get()->isShowing());
    EXPECT_EQ(panel->m_banner.Get()->m_text.Get()->text(), "YOUR TURN");

    // The end of the match slides everything out again.
    Vantor::Level::HideHUDAction.Invoke();
    game.Seconds(0.6);
    EXPECT_NEAR(panel->m_playerInfoRects[1].Get()->anchoredPosition().x, panel->m_playerInfoHiddenXPoses[1],
                0.01f);
    EXPECT_NEAR(panel->m_levelText.Get()->rectTransform().anchoredPosition().y, 80.0f, 0.01f);
}

TEST_F(HudTest, TheLevelsFocusEventsMoveTheCardsAndTheOpponentsTurnCompletesTheTutorial) {
    panel->ShowHUD();
    // Lets the opening focus at 1.2 s and its movements finish, so that what is read below comes
    // from the events raised here.
    game.Seconds(2.0);
    // Cleared only after the opening focus, so that the opponent's turn is what has to set it
    // again.
    datas().haveCompleteTutorial(false);
    Vantor::Level::SetHUDFocusAction.Invoke(1, true, 0.0f);
    Vantor::Level::SetBagFocusAction.Invoke(1, 2);
    Vantor::Level::SetHUDFocusAction.Invoke(0, false, 0.0f);
    // A bag index of -1 takes the focus off the player's bags.
    Vantor::Level::SetBagFocusAction.Invoke(0, -1);
    game.Seconds(0.7);
    PlayerInfo* opponent = panel->playerInfo(1);
    // Entry 1 of the positions is the card's place while it has the turn, and entry 0 its place
    // while it waits.
    EXPECT_NEAR(opponent->m_containerRect.Get()->anchoredPosition().x, opponent->m_containerXposes[1], 0.01f);
    EXPECT_NEAR(panel->playerInfo(0)->m_containerRect.Get()->anchoredPosition().x,
                panel->playerInfo(0)->m_containerXposes[0], 0.01f);
    // The inner stroke rests at scale 1 on the bag in focus and at 2 on the others.
    EXPECT_NEAR(opponent->GetBag(2)->m_innerStrokeImg.Get()->rectTransform().localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(panel->playerInfo(0)->GetBag(0)->m_innerStrokeImg.Get()->rectTransform().localScale().x, 2.0f,
                0.01f);
    EXPECT_TRUE(datas().haveCompleteTutorial());
}

TEST_F(HudTest, TheSwipeHintComesBackAtOnceUntilAThrowWasCompletedThenAfterTheIdleTime) {
    // It is the player's turn to throw here; the throw further down switches input off, and each
    // round switches it on again.
    Vantor::GameManager::Instance()->canInput = true;
    engine::GameObject* hint = panel->m_tutoGO.Get();
    const glm::vec2 finger{200.0f, 150.0f};

    struct Case {
        bool completed;
        double idleBeforeHint;  // seconds without a touch before the hint shows again
    };
    for (const Case c : {Case{false, 0.0}, Case{true, 2.0}}) {
        SCOPED_TRACE(c.completed ? "after a completed throw" : "before any completed throw");
        datas().haveCompleteTutorial(c.completed);
        // Starts a new player's turn, and with it the wait before the hint watch begins.
        panel->UpdateFocus(0, true, 0.0f);
        // 1.0 s is just short of the watch's 1.1 s start, and the further 0.3 s goes just past it.
        game.Seconds(1.0);
        EXPECT_FALSE(hint->activeSelf());
        game.Seconds(0.3);  // the hint watch starts 1.1 s after the turn
        EXPECT_EQ(hint->activeSelf(), !c.completed);
        // After a completed throw the hint is due 1.1 + 2.0 = 3.1 s into the turn; this step
        // reaches 3.3 s.
        if (c.completed) game.Seconds(c.idleBeforeHint);
        ASSERT_TRUE(hint->activeSelf());

        engine::Input::InjectFingerDown(0, finger);
        game.Frames(2);
        EXPECT_FALSE(hint->activeSelf()) << "a finger on the screen hides the hint";
        // Longer than the 2 s idle time, so a touch that is still held must not count as idle.
        game.Seconds(3.0);
        EXPECT_FALSE(hint->activeSelf()) << "it stays hidden while the finger stays";
        engine::Input::InjectFingerUp(0, finger);
        game.Frames(3);
        if (c.completed) {
            EXPECT_FALSE(hint->activeSelf());
            // The idle time starts again when the finger lifts: after a further 1.7 s the hint is
            // still hidden, and 0.4 s later the 2 s have passed.
            game.Seconds(c.idleBeforeHint - 0.3);
            EXPECT_FALSE(hint->activeSelf());
            game.Seconds(0.4);
        }
        EXPECT_TRUE(hint->activeSelf());

        // The swipe: the finger hides the hint, the throw ends the hint for the turn.
        engine::Input::InjectFingerDown(0, finger);
        game.Frames(2);
        Vantor::Cornbag::OnCornbagThrowed.Invoke();
        Vantor::GameManager::Instance()->canInput = false;
        engine::Input::InjectFingerUp(0, finger);
        // Again longer than the idle time, so it is the throw that keeps the hint away and not a
        // wait still running.
        game.Seconds(3.0);
        EXPECT_FALSE(hint->activeSelf());
        Vantor::GameManager::Instance()->canInput = true;
    }
}

TEST_F(HudTest, ADestroyedPanelNoLongerHearsTheMatch) {
    panel->ShowHUD();
    const auto won = datas().gameWonCount();
    engine::Runtime::Current().Destroy(&panel->gameObject());
    // The destruction is carried out by the time this frame ends. A subscription left behind would
    // then call into a panel that no longer exists.
    game.Frames(1);
    // A bag in the hole followed by the end of the match would give a win, so both the result list
    // and the win count would show a handler still listening.
    Score(0, 0, 3);
    Vantor::Level::SetHUDFocusAction.Invoke(0, true, 0.0f);
    Vantor::Level::OnMatchFinished.Invoke();
    Vantor::Level::HideHUDAction.Invoke();
    Vantor::Cornbag::OnCornbagThrowed.Invoke();
    game.Frames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(datas().gameWonCount(), won);
}

TEST_F(HudTest, AWholeMatchEndsWithTheTotalsTheCardsShow) {
    // Every score the bags report, as the cards should keep it: the last value per bag.
    std::int32_t lastScore[2][4] = {};
    // Overwriting by bag keeps the last report, as the cards do when a bag is knocked to another
    // place. The array is declared before the subscription, so it outlives it.
    auto heard = Vantor::Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t player, std::int32_t bag, std::int32_t score, glm::vec3) {
            if (player >= 0 && player < 2 && bag >= 0 && bag < 4)
                lastScore[player][bag] = score == Vantor::Cornbag::kScoreZeroZone ? 0 : score;
        });
    panel->ShowHUD();
    Vantor::GameManager::Instance()->StartLoadedLevel();
    game.Seconds(1.2);

    // The player's bags report their zones through the bag events; the opponent throws for real.
    const std::int32_t playerValues[] = {1, 3, 0, 1};
    int turns = 0;
    // At most 40 rounds of one second each, so a match that gets stuck ends in a failed check
    // instead of an endless loop.
    while (turns < 40 && results.empty()) {
        ++turns;
        Vantor::Cornbag* bag = level->m_actualCornbag.Get();
        // The bag is switched off once it has reported, so a later round that still finds it as
        // the current bag does not report it twice.
        if (bag && bag->isPlayer() && bag->gameObject().activeSelf()) {
            // The score is reported before the landing, so it is already counted if the landing
            // ends the match.
            Score(0, bag->idCornbag, playerValues[bag->idCornbag]);
            Vantor::Cornbag::OnCornbagLanded.Invoke(bag, true, 2.0f);
            bag->gameObject().SetActive(false);  // out of the opponent's way
        }
        game.Seconds(1.0);
    }
    ASSERT_EQ(results.size(), 1u) << "the match did not end";
    const std::vector<std::int32_t> opponent(std::begin(lastScore[1]), std::end(lastScore[1]));
    EXPECT_EQ(results[0].player, (std::vector<std::int32_t>{1, 3, 0, 1}));
    EXPECT_EQ(results[0].enemy, opponent);
    std::int32_t opponentTotal = 0;
    for (std::int32_t s : opponent) opponentTotal += s;
    EXPECT_EQ(panel->playerInfo(1)->GetTotalScore(), opponentTotal);
    // The player's bags make 1 + 3 + 0 + 1 = 5, and an equal total counts as a win.
    EXPECT_EQ(results[0].won, 5 >= opponentTotal);
    game.Seconds(1.0);
    EXPECT_NEAR(panel->m_playerInfoRects[0].Get()->anchoredPosition().x, panel->m_playerInfoHiddenXPoses[0],
                0.01f)
        << "the cards leave at the end";
}

TEST_F(HudTest, TheSceneLinksOpenTheResultPopupsAndHideTheMenuCard) {
    auto* win = canvas->GetComponentInChildren<Vantor::Scene::MainScene::UI::WinPopup>();
    auto* lose = canvas->GetComponentInChildren<Vantor::Scene::MainScene::UI::LosePopup>();
    if (!win || !lose || !sceneOpensResult) GTEST_SKIP() << "the main scene's UI has no result popups";
    // Hiding the match display hides the menu's player card, through the scene's link.
    auto* menu = canvas->GetComponentInChildren<Vantor::Scene::MainScene::UI::MainPanel>();
    ASSERT_NE(menu, nullptr);
    engine::GameObject* playerCard = menu->m_playerCanvas.Get();
    ASSERT_NE(playerCard, nullptr);
    // Shown by hand first, so that the check below sees it being hidden.
    playerCard->SetActive(true);
    Vantor::Level::HideHUDAction.Invoke();
    EXPECT_FALSE(playerCard->activeSelf());
    // The scene's own handler goes on the panel here, so that a declared result opens the real
    // popups.
    panel->openResultPopup = sceneOpensResult;
    struct Case {
        std::int32_t player, enemy;
        bool won;
    };
    for (const Case c : {Case{3, 1, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        panel->ShowHUD();
        level->matchScore.Reset(4);
        Score(0, 0, c.player);
        Score(1, 0, c.enemy);
        level->OnLevelEndFadeInFinished();
        // Gives the popups a frame to react before their state is read.
        game.Frames(1);
        EXPECT_EQ(win->gameObject().activeSelf(), c.won);
        EXPECT_EQ(lose->gameObject().activeSelf(), !c.won);
        // Both are closed again, or the win popup left from the first case would fail the check in
        // the lost one.
        win->gameObject().SetActive(false);
        lose->gameObject().SetActive(false);
        game.Frames(1);
    }
}
