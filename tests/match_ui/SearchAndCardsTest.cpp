// The opponent search each match level carries, and the per-player score
// cards and name displays, on the real game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "match/Character.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "match_ui/SearchingCanvas.h"
#include "match_ui/SmallScore.h"
#include "support/HudFixture.h"

using hudtest::HudTest;
using Vantor::Scene::MainScene::UI::PlayerSumupDisplay;

namespace {

// Two separate subscriptions to one static event, so a test can see that both listeners are called
// and not only the first or the last. The lambdas capture this, so a Heard has to stay at the
// address where it was built. The vectors are declared before the subscriptions, so they exist
// before a callback can run and are destroyed after a and b.
struct Heard {
    std::vector<SearchingCanvas*> first, second;
    engine::Subscription a =
        SearchingCanvas::OnEnemyFound.Subscribe([this](SearchingCanvas* c) { first.push_back(c); });
    engine::Subscription b =
        SearchingCanvas::OnEnemyFound.Subscribe([this](SearchingCanvas* c) { second.push_back(c); });
};

}  // namespace

TEST_F(HudTest, WithNoSearchTimeTheOpponentIsRevealedOnTheFirstFrameToEveryListener) {
    // With both ends at zero the only delay that can be drawn is zero. The range has to be set
    // before the level loads, because the new search draws from it.
    settings().searchDelayRnd = {0.0f, 0.0f};
    // Listening starts before the load, so a call made while the level is being created would be
    // recorded and break the empty check further down.
    Heard heard;
    Vantor::GameManager::Instance()->LoadNextLevel();
    // The new level appears during a frame; nobody hears of it inside its creation.
    Vantor::ClassicLevel* fresh = nullptr;
    // Stops on the very frame the new level shows up, after five frames at most. The cast gives
    // null for no level or another kind of level, and the loop then goes on. One frame too many
    // would already reveal the opponent and spoil the checks of the state before it.
    for (int i = 0; i < 5 && (!fresh || fresh == level); ++i) {
        game.Frames(1);
        fresh = dynamic_cast<Vantor::ClassicLevel*>(Vantor::GameManager::Instance()->CurrentLevel());
    }
    ASSERT_NE(fresh, nullptr);
    // If the five frames pass with the old level still current, fresh equals level, and the rest
    // would test the wrong search.
    ASSERT_NE(fresh, level);
    SearchingCanvas* search = fresh->searchingCanvas.Get();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(heard.first.empty());
    EXPECT_FALSE(fresh->opponentCharacter.Get()->gameObject().activeSelf());

    game.Frames(1);
    // Comparing with a one-element vector checks two things at once: the event came exactly once,
    // and it carried this canvas.
    EXPECT_EQ(heard.first, std::vector<SearchingCanvas*>{search});
    EXPECT_EQ(heard.second, std::vector<SearchingCanvas*>{search});
    EXPECT_TRUE(search->found());
    EXPECT_TRUE(fresh->opponentCharacter.Get()->gameObject().activeSelf()) << "the level heard it too";
    EXPECT_FALSE(search->m_searchingParentGO.Get()->activeSelf());
    EXPECT_TRUE(search->m_nameParentGO.Get()->activeSelf());
    EXPECT_EQ(search->m_oppInfoDisplay.Get()->m_playerNameTxt.Get()->text(),
              engine::TextRenderer::ToUpper(fresh->opponentName));
}

TEST_F(HudTest, TheSearchTakesItsDrawnTimeAndStartsOverEachTimeItIsShown) {
    // Equal ends make the draw predictable: the search must take exactly 1 second.
    settings().searchDelayRnd = {1.0f, 1.0f};
    SearchingCanvas* search = level->searchingCanvas.Get();
    ASSERT_NE(search, nullptr);
    Heard heard;
    // The time is drawn when the object becomes active, so hiding and showing the search is what
    // makes it pick up the new range.
    search->gameObject().SetActive(false);
    search->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(search->searchTime(), 1.0f);
    game.Seconds(0.5);
    EXPECT_FALSE(search->found());
    EXPECT_TRUE(heard.first.empty());
    const float alpha = search->m_searchingCanvasGr.Get()->alpha();
    EXPECT_LT(alpha, 1.0f);  // the searching text pulses
    EXPECT_GE(alpha, 0.5f);
    // 0.5 s plus 0.6 s makes 1.1 s, past the drawn 1.0 s with some room for the length of a frame.
    game.Seconds(0.6);
    EXPECT_TRUE(search->found());
    EXPECT_EQ(heard.first.size(), 1u);

    // The list is not cleared, so the second search must bring it from 1 to 2. Showing the canvas
    // again has to reset found at once, before a frame runs.
    search->gameObject().SetActive(false);
    search->gameObject().SetActive(true);
    EXPECT_FALSE(search->found());
    EXPECT_TRUE(search->m_searchingParentGO.Get()->activeSelf());
    game.Seconds(1.1);
    EXPECT_EQ(heard.first.size(), 2u);

    // Drawn between both ends, both included.
    settings().searchDelayRnd = {0.5f, 2.0f};
    // No frame runs between showing the search and reading its time, so the draw has to happen
    // inside SetActive.
    for (int i = 0; i < 20; ++i) {
        search->gameObject().SetActive(false);
        search->gameObject().SetActive(true);
        EXPECT_GE(search->searchTime(), 0.5f);
        EXPECT_LE(search->searchTime(), 2.0f);
    }
}

TEST_F(HudTest, TheCardUsesOnlyTheConfiguredBagCount) {
    // A threeBags of 1 gives three bags and 0 gives four. With the scores 1, 3, 0, 3 the totals
    // are 1+3+0 = 4 and 1+3+0+3 = 7.
    struct Case {
        std::int32_t threeBags;
        std::vector<std::int32_t> expected;
        std::int32_t total;
    };
    for (const Case& c : {Case{1, {1, 3, 0}, 4}, Case{0, {1, 3, 0, 3}, 7}}) {
        SCOPED_TRACE(c.threeBags);
        settings().cohortThreeBags = c.threeBags;
        PlayerInfo* card = PlayerInfo::CreateAuthored(canvas, true);
        card->Init("A");
        const std::int32_t scores[] = {1, 3, 0, 3};
        // The fourth score is sent to the three-bag card too. The card must ignore it, or its
        // total would be 7 instead of 4.
        for (std::int32_t i = 0; i < 4; ++i) card->SetScore(i, scores[i]);
        EXPECT_EQ(card->GetAllScores(), c.expected);
        EXPECT_EQ(card->GetTotalScore(), c.total);
        EXPECT_EQ(card->m_scoreTxt.Get()->text(), std::to_string(c.total));
        // The fourth bag can be fetched with either count; with three bags it is hidden, not
        // absent.
        EXPECT_EQ(card->GetBag(3)->gameObject().activeSelf(), c.threeBags == 0);
        EXPECT_TRUE(card->GetBag(2)->gameObject().activeSelf());

        // A new match resets the used markers, and follows a bag count changed since.
        settings().cohortThreeBags = 1 - c.threeBags;
        // The flag is flipped by now while c still holds the old value, hence the reversed
        // comparison: a card that began with three bags must now show the fourth.
        card->Init("B");
        EXPECT_EQ(card->GetBag(3)->gameObject().activeSelf(), c.threeBags != 0);
        EXPECT_EQ(card->GetTotalScore(), 0);
        // A dash marks a bag not yet thrown, which keeps it apart from a bag that scored 0.
        EXPECT_EQ(card->GetBag(0)->m_scoreTxt.Get()->text(), "-");
        EXPECT_FALSE(card->GetBag(0)->isScored);
    }
}

TEST_F(HudTest, TheCardsFocusLookComesAndGoes) {
    PlayerInfo* card = PlayerInfo::CreateAuthored(canvas, false);
    card->Init("B");
    card->SetFocus(true);
    // Long enough for the animation to end, so the checks below compare final values and not a
    // moment on the way.
    game.Seconds(0.6);
    EXPECT_NEAR(card->m_containerRect.Get()->anchoredPosition().x, card->m_containerXposes[1], 0.01f);
    EXPECT_NEAR(card->m_backImg.Get()->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(card->m_shadowImg.Get()->alpha(), 0.2f, 1e-4f);
    EXPECT_NEAR(card->m_shadowImg.Get()->rectTransform().anchoredPosition().y, -30.0f, 0.01f);
    EXPECT_NEAR(card->m_outerStrokeImg.Get()->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(card->m_outerStrokeImg.Get()->rectTransform().localScale().x, 1.0f, 1e-4f);
    // Init puts the unfocused look back at once, stopping the running animation.
    card->SetFocus(true);
    card->Init("B");
    // A focus animation still running would reach the focused values in this time, so the wait is
    // what shows that Init stopped it.
    game.Seconds(0.6);
    EXPECT_NEAR(card->m_containerRect.Get()->anchoredPosition().x, card->m_containerXposes[0], 0.01f);
    EXPECT_NEAR(card->m_backImg.Get()->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(card->m_outerStrokeImg.Get()->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(card->m_outerStrokeImg.Get()->rectTransform().localScale().x, 0.7f, 1e-4f);
}

TEST_F(HudTest, TheNameDisplayPicksItsFlagFromTheRightList) {
    const auto& assets = Vantor::ApplicationManager::assets();
    // The cases take the addresses of entries 1 and 2, so both lists need at least three entries.
    ASSERT_GE(assets.federationInfos.size(), 3u);
    ASSERT_GE(assets.nationInfos.size(), 3u);
    struct Case {
        const char* what;
        std::int32_t flagIndex;
        bool isPlayer, international;
        const Vantor::FederationInfo* expected;
    };
    // The international flag chooses between the nation and federation lists, and flagIndex then
    // picks the entry. The player abroad is the exception: index 2 is passed, yet entry 0 of the
    // nations is expected.
    const Case cases[] = {
        {"no flag", -1, false, false, nullptr},
        {"federation", 2, false, false, &assets.federationInfos[2]},
        {"player's federation", 1, true, false, &assets.federationInfos[1]},
        {"opponent nation", 2, false, true, &assets.nationInfos[2]},
        {"player abroad", 2, true, true, &assets.nationInfos[0]},
    };
    // One display serves all the cases, so each call must also undo what the previous one left,
    // such as a shown flag.
    PlayerSumupDisplay* display = PlayerSumupDisplay::CreateAuthored(canvas, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display->SetNameRankAndFlag("Zoë", 42, c.flagIndex, c.isPlayer, c.international);
        EXPECT_EQ(display->shownFlag, c.expected);
        // The card has two name texts. With a flag, the one beside the icon is active and the
        // other is faded to alpha 0; without a flag it is the reverse. Both texts are filled in
        // either way.
        const bool flag = c.flagIndex != -1;
        EXPECT_EQ(display->m_flagIcon.Get()->gameObject().activeSelf(), flag);
        EXPECT_EQ(display->m_nameTxt.Get()->gameObject().activeSelf(), flag);
        EXPECT_FLOAT_EQ(display->m_playerNameCanvasGr.Get()->alpha(), flag ? 0.0f : 1.0f);
        if (c.expected) {
            EXPECT_EQ(display->flagSprite, c.expected->miniFlagSprite);
            EXPECT_EQ(display->m_flagIcon.Get()->color(), c.expected->color);
        }
        // The ë must become Ë, so upper-casing has to handle more than ASCII letters.
        EXPECT_EQ(display->m_playerNameTxt.Get()->text(), "ZOË");
        EXPECT_EQ(display->m_nameTxt.Get()->text(), "ZOË");
        EXPECT_EQ(display->m_rankingLvl.Get()->text(), "42");
    }
    // An empty name for the player's own side is replaced by a fixed word.
    display->SetNameRankAndFlag("", 1, -1, true, false);
    EXPECT_EQ(display->m_playerNameTxt.Get()->text(), "PLAYER");
}
