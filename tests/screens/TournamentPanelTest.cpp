// The tournament page: its rules (counter text, countdown text, signed
// cool-down arithmetic, the reroll list, draws that must end), and the page
// in the real main scene, headless, on a pinned UTC clock: the roulette on
// opening, the countdown and its end, the cool-down after a lost match, the
// two tabs kept apart, the skip and reroll videos through the real ad
// placeholder, Play handing over to the menu, the world tab's lock and
// unlock, and the world map's zoom onto the drawn nation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "screens/FederationTerritory.h"
#include "screens/TournamentMaps.h"
#include "screens/TournamentPanel.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::TournamentMaps;
using Vantor::Scene::MainScene::UI::TournamentPanel;

// ---- rules ----------------------------------------------------------------------

TEST(TournamentRules, CounterText) {
    struct Case {
        std::size_t defeated, count;
        const char* text;
    };
    // A count from 1 to 9 is padded to two digits, but zero stays a single digit: 5 of 12 reads
    // "05/12" and none reads "0/12". The total is printed as it is.
    const Case cases[] = {{0, 12, "0/12"},   {1, 12, "01/12"},  {5, 12, "05/12"}, {9, 22, "09/22"},
                          {10, 12, "10/12"}, {12, 12, "12/12"}, {22, 22, "22/22"}};
    for (const Case& c : cases)
        EXPECT_EQ(TournamentPanel::CounterText(c.defeated, c.count), c.text) << c.text;
}

TEST(TournamentRules, CountdownTextShowsTheHoursPartAndTwoDigitsEach) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 7509 s is 2 * 3600 + 5 * 60 + 9, hence "02:05:09". The hours wrap at a day: 86400 + 3725 s
    // shows only the 3725 s, "01:02:05". A negative rest is shown as zero.
    const Case cases[] = {
        {0, "00:00:00"},     {1, "00:00:01"},     {59, "00:00:59"},
        {61, "00:01:01"},    {3600, "01:00:00"},  {7509, "02:05:09"},
        {28800, "08:00:00"}, {86399, "23:59:59"}, {86400 + 3725, "01:02:05"},  // days are not shown
        {-30, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TournamentPanel::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST(TournamentRules, TimeLeftIsSignedAndNeverWraps) {
    struct Case {
        std::uint32_t end, now;
        std::int64_t left;
    };
    // The stamps are unsigned 32-bit and the result is signed 64-bit, so the conversion must come
    // before the subtraction. An end stamp of 0 then gives a large negative number, which reads as
    // finished like any other past time. The fourth case, 4294967294, wouldn't fit a signed 32-bit
    // result.
    const Case cases[] = {
        {0, 1'800'000'000u, -1'800'000'000},  // no cool-down
        {100, 200, -100},                     // ended: an unsigned difference would read ~4e9
        {200, 200, 0},
        {4'294'967'295u, 1u, 4'294'967'294},
        {1'800'028'800u, 1'800'000'000u, 28800},
    };
    for (const Case& c : cases) EXPECT_EQ(TournamentPanel::SecondsLeft(c.end, c.now), c.left) << c.end;
}

TEST(TournamentRules, RerollListHasTheUndefeatedTwice) {
    std::vector<std::int32_t> defeated;
    for (std::int32_t i = 0; i < 12; ++i)
        if (i != 7) defeated.push_back(i);
    // Twelve entries plus a second one for number 7, the only one not beaten, make 13. Beaten
    // opponents stay in the list once, so they can still be drawn, at half the weight.
    const std::vector<std::int32_t> list = TournamentPanel::RerollCandidates(12, defeated);
    EXPECT_EQ(list.size(), 13u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 7), 2);
    for (std::int32_t i = 0; i < 12; ++i)
        if (i != 7) {
            EXPECT_EQ(std::count(list.begin(), list.end(), i), 1) << i;
        }
    // With nobody beaten each index appears twice, and this comparison fixes their order as well:
    // the copies stand next to each other.
    EXPECT_EQ(TournamentPanel::RerollCandidates(3, {}), (std::vector<std::int32_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_TRUE(TournamentPanel::RerollCandidates(0, {}).empty());
}

TEST(TournamentRules, DrawsNeverGiveTheExcludedEntryAndAlwaysEnd) {
    struct Case {
        std::vector<std::int32_t> entries;
        std::int32_t excluded;
        std::vector<std::int32_t> possible;
    };
    // The exclusion goes by value and not by position: in {5, 5, 6} both fives are out. It gives
    // way when nothing else remains, as in {3, 3}, where the excluded 3 is returned. An empty list
    // gives -1, the value for no opponent.
    const Case cases[] = {
        {{0, 1, 2, 3}, 2, {0, 1, 3}},
        {{5, 5, 6}, 5, {6}},
        {{4}, 4, {4}},     // one candidate: taken
        {{3, 3}, 3, {3}},  // one undefeated opponent left, drawn before
        {{0}, -1, {0}},
        {{}, -1, {-1}},  // nothing to draw
    };
    for (const Case& c : cases)
        for (int round = 0; round < 40; ++round) {
            // The draw is random, so one round proves little: if all four entries of the first
            // case were equally likely, the excluded one would slip by 3 times in 4. Over 40
            // rounds that falls to about 1 in 100,000.
            const std::int32_t drawn = TournamentPanel::DrawExcluding(c.entries, c.excluded);
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), drawn), c.possible.end()) << drawn;
        }
}

TEST(TournamentMapsLayout, MarkersSitOnLandApartAndTheZoomCentresEachNation) {
    struct Case {
        bool international;
        std::size_t count;
        float size;
    };
    for (const Case c : {Case{false, 12, 150.0f}, Case{true, 22, 100.0f}}) {
        SCOPED_TRACE(c.international);
        const auto& markers =
            c.international ? TournamentMaps::WorldMarkers() : TournamentMaps::NationalMarkers();
        // Fatal, because the loop below would pass without checking a thing if the list were
        // empty.
        ASSERT_EQ(markers.size(), c.count);
        for (std::size_t i = 0; i < markers.size(); ++i) {
            EXPECT_TRUE(c.international ? TournamentMaps::OnWorldLand(markers[i])
                                        : TournamentMaps::OnNationalLand(markers[i]))
                << i;
            // Starting at i + 1 visits each pair once. The centres must lie further apart than a
            // marker's size plus 15%: 172.5 on the national map and 115 on the world map.
            for (std::size_t j = i + 1; j < markers.size(); ++j)
                EXPECT_GT(glm::length(markers[i] - markers[j]), c.size * 1.15f) << i << " " << j;
        }
    }
}

// ---- the page in the main scene ---------------------------------------------------

constexpr std::int64_t kNow = 1'800'000'000;

// Fixture that starts each test from the same tournament record on a fixed UTC time. Two clocks
// run apart here: game.Seconds() plays frames, animations and the roulette, while only SetClock()
// moves the time the cool-downs are measured against.
class TournamentScene : public menutest::MainScene {
  protected:
    void SetUp() override {
        // Has to come first: the base starts the application, and datas() below refers to the
        // record that belongs to it.
        menutest::MainScene::SetUp();
        auto& d = datas();
        d.tournamentIsUnlocked(true);
        // The world tab starts locked with a rank too low for it, so the tests about the national
        // map aren't interrupted by the unlocking sequence.
        d.tournamentInternationalIsUnlocked(false);
        d.tournamentModeIsInternational(false);
        d.playerRank(10);
        // -1 stands for no opponent drawn. With no cool-down running, that is the state in which
        // opening the page starts the roulette.
        d.lastRndOpponentFederationIndex(-1);
        d.lastRndOpponentNationIndex(-1);
        d.federationDefeated({});
        d.nationsDefeated({});
        // The field holds the time at which the cool-down ends, in spite of its name; 0 lies in
        // the past and so means that none is running.
        d.tournamentUSACooldownRemainingTime(0);
        d.tournamentInternationalCooldownRemainingTime(0);
    }
    static Vantor::GameDatas& datas() { return ApplicationManager::datas(); }
    // Builds an absolute end stamp from an offset to the pinned time. kNow is well below the
    // 32-bit limit of 4294967295, so the offsets used here can't wrap.
    static std::uint32_t At(std::int64_t offset) { return static_cast<std::uint32_t>(kNow + offset); }
    // The offset counts from kNow and not from the last call, so the same number passed to At()
    // and SetClock() names the same instant.
    void SetClock(std::int64_t offset) { engine::WallClock::SetFixed(kNow + offset); }

    // Keeps the page for the helpers below, which use it unchecked; they may only be called once a
    // page has been opened. The single frame lets the page start its roulette or countdown without
    // running it out.
    TournamentPanel* Open() {
        page = ui->OpenPanel<TournamentPanel>();
        game.Frames(1);
        return page;
    }
    // Lets the roulette (or any draw) run out, with the reveal and the tweens.
    void Settle() { game.Seconds(3.5); }
    static bool Shown(const engine::Ref<Vantor::UI::PushButton>& button) {
        return button.Get() && button->gameObject().activeInHierarchy();
    }
    std::string SkipLabel() const { return page->m_RV_skipCooldownBtn->m_texts.at(0)->text(); }
    // Each map has its own marker list, so the same index means a different opponent depending on
    // the flag. at() throws for an index outside the list, including a converted -1.
    bool Selected(bool international, std::int32_t index) const {
        const auto& markers = international ? page->m_states : page->m_territories;
        return markers.at(static_cast<std::size_t>(index))->isSelected();
    }

    // As a member it is built before SetUp runs, so the game already starts on the pinned time,
    // and it lasts as long as the fixture.
    engine::ScopedWallClock clock{kNow};
    // A plain pointer to a panel that the interface manager handed out; the fixture doesn't delete
    // it.
    TournamentPanel* page = nullptr;
};

TEST_F(TournamentScene, TheMenuButtonOpensThePageAndHomeGoesBack) {
    // Called directly and not tapped, since this test is about where the handler leads. The page
    // is then fetched from the manager, as Open() was not used.
    panel->OnClickTournamentBtn();
    game.Frames(1);
    page = ui->GetPanel<TournamentPanel>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui->currentPanel(), page);
    // The fresh record has no opponent, so the page is rolling and refuses clicks; the home button
    // is used once that has ended.
    Settle();
    ASSERT_TRUE(Tap(TournamentPanel::kHomeName));
    EXPECT_EQ(ui->currentPanel(), panel);
}

TEST_F(TournamentScene, AFreshUnlockRollsOnOpeningAndLandsOnTheLastTick) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(page->isRolling());
    EXPECT_FALSE(page->CanClick());
    // Play and skip are both hidden while rolling: there is no opponent yet to play and no
    // cool-down to skip. The status text takes their place.
    EXPECT_FALSE(Shown(page->m_playBtn));
    EXPECT_FALSE(Shown(page->m_RV_skipCooldownBtn));
    EXPECT_TRUE(page->m_statusText->gameObject().activeInHierarchy());
    EXPECT_EQ(page->m_statusText->text(), TournamentPanel::kDrawingText);
    // The two waits bracket the end of the roll, which takes about 2.5 s: still rolling after 2.2
    // s, finished after 2.7 s.
    game.Seconds(2.2);
    EXPECT_TRUE(page->isRolling());  // about 2.5 s
    // The ticks move only the highlight. The record is written when the roll lands, so leaving it
    // at -1 until then is part of the rule.
    EXPECT_EQ(datas().lastRndOpponentFederationIndex(), -1);
    game.Seconds(0.5);
    EXPECT_FALSE(page->isRolling());
    EXPECT_GT(page->rouletteTicks(), 8);
    const std::int32_t drawn = datas().lastRndOpponentFederationIndex();
    // The opponent stored must be the one the highlight stopped on; a separate draw at the end
    // would show one marker and save another.
    EXPECT_EQ(drawn, page->rouletteCurrent());
    ASSERT_GE(drawn, 0);
    EXPECT_TRUE(page->CanClick());
    EXPECT_TRUE(Shown(page->m_playBtn));
    EXPECT_TRUE(Shown(page->m_RV_ChangeFederationBtn));
    EXPECT_TRUE(Selected(false, drawn));
    EXPECT_FALSE(page->m_statusText->gameObject().activeInHierarchy());
    game.Seconds(1.5);
    // The emblem block slid left and the prize block right, both shown.
    EXPECT_FLOAT_EQ(page->m_opponentFedCanvasGr->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(page->m_opponentFedRect->anchoredPosition().x, TournamentPanel::kOpponentShownX);
    EXPECT_FLOAT_EQ(page->m_rewardCanvasGr->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(page->m_rewardRect->anchoredPosition().x, TournamentPanel::kRewardShownX);
}

TEST_F(TournamentScene, ARouletteThatNeverTickedStillPicksOnceAndOneMarkerEnds) {
    struct Case {
        const char* what;
        float curve;
        std::size_t markers;
    };
    // A constant of 100 keeps any tick from firing during the roll, so the landing has to make the
    // one pick itself. With 0.02 the ticks come fast, but there is just one marker to move to,
    // which a search for a different one would never find.
    for (const Case c : {Case{"curve never fires", 100.0f, 12}, Case{"one marker", 0.02f, 1}}) {
        SCOPED_TRACE(c.what);
        // The previous pass stored an opponent, and with one present the page wouldn't roll again.
        datas().lastRndOpponentFederationIndex(-1);
        page = ui->GetPanel<TournamentPanel>();
        ASSERT_NE(page, nullptr);
        // The curve and the markers are changed on the panel before it is shown, because the roll
        // begins with Open().
        page->m_tickSelectorFrqCurve = engine::AnimationCurve::Constant(c.curve);
        // The order of the cases matters: going from 12 to 1 drops entries, whereas growing the
        // list again would add empty references.
        page->m_territories.resize(c.markers);
        ASSERT_NE(Open(), nullptr);
        Settle();
        EXPECT_FALSE(page->isRolling());
        const std::int32_t drawn = datas().lastRndOpponentFederationIndex();
        EXPECT_GE(drawn, 0);
        EXPECT_LT(drawn, static_cast<std::int32_t>(c.markers));
        if (c.curve > 10.0f) {
            // The one tick counted is the forced pick at the landing.
            EXPECT_EQ(page->rouletteTicks(), 1);
        }
        if (c.markers == 1) {
            EXPECT_GT(page->rouletteTicks(), 5);
        }
        EXPECT_TRUE(Shown(page->m_playBtn));
        ASSERT_TRUE(Tap(TournamentPanel::kHomeName));
    }
}

TEST_F(TournamentScene, TheCounterFollowsTheDefeatedListAndTurnsGoldWhenAllAreBeaten) {
    struct Case {
        std::size_t defeated;
        const char* text;
        bool gold;
    };
    for (const Case c : {Case{0, "0/12", false}, Case{5, "05/12", false}, Case{12, "12/12", true}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::int32_t> defeated;
        // The first entries are the beaten ones, so the loop over the markers can expect a tick
        // exactly where i is below the number defeated.
        for (std::size_t i = 0; i < c.defeated; ++i) defeated.push_back(static_cast<std::int32_t>(i));
        datas().federationDefeated(defeated);
        // An opponent is already set, so no roulette starts and the page settles within the second
        // waited below.
        datas().lastRndOpponentFederationIndex(11);
        ASSERT_NE(Open(), nullptr);
        game.Seconds(1.0);
        EXPECT_EQ(page->m_cupCounterTxt->text(), c.text);
        // Text and icon share one colour: white until the last opponent is beaten, then gold. 5 of
        // 12 is white, 12 of 12 is gold.
        const glm::vec4 expected = c.gold ? TournamentPanel::kAllBeatenGold : glm::vec4(1.0f);
        EXPECT_EQ(page->m_cupCounterTxt->color(), expected);
        EXPECT_EQ(page->m_cupCounterImage->color(), expected);
        // The markers reveal the ticks of the beaten ones.
        for (std::size_t i = 0; i < page->m_territories.size(); ++i)
            EXPECT_EQ(page->m_territories[i]->isDone(), i < c.defeated) << i;
        ASSERT_TRUE(Tap(TournamentPanel::kHomeName));
    }
}

TEST_F(TournamentScene, TheCountdownShowsOnTheSkipButtonAndItsEndStartsADraw) {
    datas().tournamentUSACooldownRemainingTime(At(2 * 3600 + 5 * 60 + 9));
    ASSERT_NE(Open(), nullptr);
    // This second passes in the game only. The pinned clock stands still, so the label still shows
    // the full 2 h 5 min 9 s afterwards.
    game.Seconds(1.0);
    EXPECT_TRUE(Shown(page->m_RV_skipCooldownBtn));
    EXPECT_FALSE(Shown(page->m_playBtn));
    EXPECT_FALSE(page->isRolling());
    EXPECT_EQ(SkipLabel(), "02:05:09");
    EXPECT_EQ(page->m_statusText->text(), TournamentPanel::kWaitingText);
    EXPECT_TRUE(page->m_statusText->gameObject().activeInHierarchy());
    EXPECT_FALSE(page->m_usNotification->activeSelf());
    // One second before the end stamp: the label follows the wall clock on the next frame and
    // jumps from "02:05:09" to "00:00:01".
    SetClock(2 * 3600 + 5 * 60 + 8);
    game.Frames(1);
    EXPECT_EQ(SkipLabel(), "00:00:01");
    SetClock(2 * 3600 + 5 * 60 + 9);
    game.Frames(1);
    // Zero seconds left already counts as finished, so the page changes at the end stamp itself
    // and not a second later.
    EXPECT_TRUE(page->IsCoolDownFinished());
    EXPECT_FALSE(Shown(page->m_RV_skipCooldownBtn));
    // The roll starts by itself because no opponent was stored. With one stored, the end of the
    // cool-down just brings Play back, as the lost match below shows.
    EXPECT_TRUE(page->isRolling());
    Settle();
    EXPECT_GE(datas().lastRndOpponentFederationIndex(), 0);
    EXPECT_TRUE(Shown(page->m_playBtn));
}

TEST_F(TournamentScene, AnEndStampInThePastIsNoCooldown) {
    // An unsigned difference would turn these -5 seconds into a wait of more than 4 billion, and
    // the skip button would be showing.
    datas().tournamentUSACooldownRemainingTime(At(-5));  // ended 5 s ago
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(page->IsCoolDownFinished());
    EXPECT_TRUE(page->isRolling());
    EXPECT_FALSE(Shown(page->m_RV_skipCooldownBtn));
}

TEST_F(TournamentScene, AfterALostMatchTheSameOpponentWaitsForTheCooldown) {
    datas().lastRndOpponentFederationIndex(3);
    datas().tournamentUSACooldownRemainingTime(At(600));
    ASSERT_NE(Open(), nullptr);
    game.Seconds(1.5);
    EXPECT_TRUE(Shown(page->m_RV_skipCooldownBtn));
    EXPECT_EQ(SkipLabel(), "00:10:00");
    EXPECT_FALSE(Shown(page->m_playBtn));
    EXPECT_FALSE(Shown(page->m_RV_ChangeFederationBtn));
    EXPECT_FALSE(Tap(TournamentPanel::kPlayName));
    // The button is hidden, but the method must hold the rule on its own. Had it gone through, the
    // menu would be the current panel and the end stamp would have been set anew.
    page->OnClickPlayAgainstSelectedOpponent();  // not even by call
    EXPECT_EQ(ui->currentPanel(), page);
    EXPECT_EQ(datas().tournamentUSACooldownRemainingTime(), At(600));
    // Who comes next still shows.
    EXPECT_TRUE(Selected(false, 3));
    EXPECT_FLOAT_EQ(page->m_opponentFedCanvasGr->alpha(), 1.0f);

    SetClock(600);
    game.Frames(1);
    // The stored opponent survives the wait: no new roll and the same index 3, so losing can't be
    // used to get an easier opponent.
    EXPECT_FALSE(page->isRolling());
    EXPECT_EQ(datas().lastRndOpponentFederationIndex(), 3);
    EXPECT_TRUE(Shown(page->m_playBtn));
    EXPECT_FALSE(Shown(page->m_RV_skipCooldownBtn));
}

TEST_F(TournamentScene, EachTabKeepsItsOwnOpponentAndCooldown) {
    datas().tournamentInternationalIsUnlocked(true);
    datas().playerRank(30);
    datas().lastRndOpponentFederationIndex(2);
    datas().lastRndOpponentNationIndex(5);
    // The national side is ready to play while the world side has 500 s to wait, so a value read
    // from the wrong tab shows at once in the buttons.
    datas().tournamentInternationalCooldownRemainingTime(At(500));
    ASSERT_NE(Open(), nullptr);
    game.Seconds(1.0);
    EXPECT_FALSE(page->isInternational());
    EXPECT_TRUE(Shown(page->m_playBtn));
    EXPECT_FALSE(page->m_worldNotification->activeSelf());  // its cool-down runs

    ASSERT_TRUE(Tap(TournamentPanel::kWorldTabName));
    game.Seconds(2.0);  // the reveal of 22 markers
    EXPECT_TRUE(page->isInternational());
    EXPECT_TRUE(datas().tournamentModeIsInternational());
    EXPECT_TRUE(page->m_mapContainers[1]->activeSelf());
    EXPECT_FALSE(page->m_mapContainers[0]->activeSelf());
    EXPECT_TRUE(Shown(page->m_RV_skipCooldownBtn));
    EXPECT_FALSE(Shown(page->m_playBtn));
    // 500 s is 8 * 60 + 20, which only the world side's own stamp can give.
    EXPECT_EQ(SkipLabel(), "00:08:20");
    EXPECT_EQ(datas().lastRndOpponentNationIndex(), 5);
    // Each tab's mark tells whether that tournament is ready, so it is up for the national one now
    // and was down for the world one while its cool-down ran.
    EXPECT_TRUE(page->m_usNotification->activeSelf());  // the national one is ready

    EXPECT_TRUE(page->CanClick());
    EXPECT_TRUE(page->m_usTabBtn->isInteractable());
    ASSERT_TRUE(Tap(TournamentPanel::kNationalTabName));
    game.Seconds(1.0);
    EXPECT_FALSE(page->isInternational());
    EXPECT_TRUE(Shown(page->m_playBtn));
    // Going to the world tab and back must leave both opponents and the running stamp as they
    // were; a switch neither redraws nor restarts anything.
    EXPECT_EQ(datas().lastRndOpponentFederationIndex(), 2);
    EXPECT_EQ(datas().lastRndOpponentNationIndex(), 5);
    EXPECT_EQ(datas().tournamentInternationalCooldownRemainingTime(), At(500));
    EXPECT_TRUE(Selected(false, 2));
}

TEST_F(TournamentScene, SkippingByVideoClearsTheCooldownAndStartsADraw) {
    datas().tournamentUSACooldownRemainingTime(At(3600));
    ASSERT_NE(Open(), nullptr);
    game.Seconds(1.0);
    ASSERT_TRUE(Tap(TournamentPanel::kSkipCoolDownName));
    // Clicks are refused from the tap until the video is over, so a second tap can't start another
    // offer meanwhile.
    EXPECT_FALSE(page->CanClick());
    // The ad can be closed only after its countdown, so a shorter wait would make the tap below
    // fail.
    game.Seconds(6.0);  // the ad's countdown
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kAdClose));
    game.Seconds(0.3);
    // The wall clock hasn't moved, so the cool-down can only have ended through its stamp being
    // reset to 0.
    EXPECT_EQ(datas().tournamentUSACooldownRemainingTime(), 0u);
    EXPECT_TRUE(page->IsCoolDownFinished());
    EXPECT_TRUE(page->isRolling());
    Settle();
    EXPECT_GE(datas().lastRndOpponentFederationIndex(), 0);
    EXPECT_TRUE(Shown(page->m_playBtn));
    EXPECT_TRUE(page->CanClick());
}

TEST_F(TournamentScene, ANewOpponentByVideoNeverRedrawsTheCurrentOne) {
    std::vector<std::int32_t> defeated;
    for (std::int32_t i = 0; i < 12; ++i)
        if (i != 7) defeated.push_back(i);
    // The hardest case for a redraw: 7 is the only one not beaten and also the current opponent.
    // It stands twice in the reroll list, and both copies must be left out, so a beaten opponent
    // comes up.
    datas().federationDefeated(defeated);
    datas().lastRndOpponentFederationIndex(7);
    ASSERT_NE(Open(), nullptr);
    game.Seconds(1.0);
    ASSERT_TRUE(Tap(TournamentPanel::kRerollName));
    game.Seconds(6.0);
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kAdClose));
    game.Seconds(0.3);
    const std::int32_t drawn = datas().lastRndOpponentFederationIndex();
    EXPECT_NE(drawn, 7);
    EXPECT_GE(drawn, 0);
    EXPECT_TRUE(Selected(false, drawn));
    EXPECT_FALSE(Selected(false, 7));
    EXPECT_TRUE(page->CanClick());
    // The draw is random, so one good result could be luck. Calling the draw directly saves thirty
    // videos, and each round excludes the opponent that the round before stored.
    for (int round = 0; round < 30; ++round) {
        const std::int32_t before = datas().lastRndOpponentFederationIndex();
        page->DoRerollSelectedOpponent();
        EXPECT_NE(datas().lastRndOpponentFederationIndex(), before);
    }
}

TEST_F(TournamentScene, AnOwnedPrizeShowsCoinsInstead) {
    const auto& federations = ApplicationManager::assets().federationInfos;
    ASSERT_NE(federations.at(4).unlockableContent, nullptr);
    struct Case {
        bool owned;
    };
    // The unowned case has to run first, as the item unlocked in the second pass stays owned for
    // the rest of the test.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.owned);
        if (c.owned) {
            ASSERT_TRUE(Vantor::GameManager::Instance()->UnlockContent(*federations[4].unlockableContent));
        }
        // Opponent 4 is the one whose prize is unlocked above; another index would show a
        // different prize and prove nothing.
        datas().lastRndOpponentFederationIndex(4);
        ASSERT_NE(Open(), nullptr);
        game.Seconds(1.5);
        EXPECT_EQ(page->m_rewardImg->gameObject().activeSelf(), !c.owned);
        EXPECT_EQ(page->m_rewardMoneyContainer->activeSelf(), c.owned);
        ASSERT_TRUE(Tap(TournamentPanel::kHomeName));
    }
}

TEST_F(TournamentScene, PlayStartsTheCooldownAndHandsOverToTheMenu) {
    datas().lastRndOpponentFederationIndex(4);
    ASSERT_NE(Open(), nullptr);
    game.Seconds(1.0);
    ASSERT_TRUE(Tap(TournamentPanel::kPlayName));
    const std::uint32_t coolDown = ApplicationManager::config().game.tournamentCoolDown;
    // The cool-down begins when the match is started and not when it is lost, so leaving a match
    // half-way doesn't avoid it.
    EXPECT_EQ(datas().tournamentUSACooldownRemainingTime(), At(coolDown));
    // The opponent must outlive the page, since the menu's match still needs to know who is
    // played.
    EXPECT_EQ(datas().lastRndOpponentFederationIndex(), 4);
    EXPECT_EQ(ui->currentPanel(), panel);
    // The menu's pre-match state of a tournament match.
    EXPECT_FALSE(panel->m_tournamentBtn->gameObject().activeSelf());
    EXPECT_FALSE(panel->m_shopBtn->gameObject().activeSelf());
    EXPECT_FALSE(panel->m_startBtn->requestedInteractable());
    ASSERT_NE(panel->m_flagImg.Get(), nullptr);
    EXPECT_TRUE(panel->m_flagImg->gameObject().activeInHierarchy());
}

TEST_F(TournamentScene, TheWorldTabIsVeiledUntilTheRankThenUnlocks) {
    ASSERT_NE(Open(), nullptr);
    Settle();
    const std::int32_t rank = ApplicationManager::config().game.rankToUnlockInternationalTournament;
    EXPECT_TRUE(page->m_lockWorldTournamentBlackVeilGO->activeInHierarchy());
    EXPECT_EQ(page->m_lockWorldTournamentBlackVeilText->text(), "RANK " + std::to_string(rank));
    // The result of the tap is ignored on purpose of the next check: what counts is that neither a
    // touch nor a direct call changes the tab.
    Tap(TournamentPanel::kWorldTabName);  // the veil takes it
    page->OnClickUSWorldTab();            // and a call does nothing either
    EXPECT_FALSE(page->isInternational());
    ASSERT_TRUE(Tap(TournamentPanel::kHomeName));

    // Exactly the required rank is enough. The unlocking isn't done at this point but the next
    // time the page opens.
    datas().playerRank(static_cast<std::uint64_t>(rank));
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(page->isUnlocking());
    // These two seconds cover a whole chain: the unlock effect, the veil going away, the change to
    // the world tab and the first draw of a nation. The checks below follow it link by link.
    game.Seconds(2.0);
    EXPECT_TRUE(datas().tournamentInternationalIsUnlocked());
    EXPECT_FALSE(page->m_lockWorldTournamentBlackVeilGO->activeSelf());
    EXPECT_FALSE(page->m_unlockTournamentFXGO->activeSelf());
    EXPECT_TRUE(page->isInternational());
    EXPECT_GE(datas().lastRndOpponentNationIndex(), 0);
    EXPECT_TRUE(Shown(page->m_playBtn));
}

TEST_F(TournamentScene, TheWorldMapZoomsOntoTheDrawnNation) {
    const auto& game_ = ApplicationManager::config().game;
    // The loop below uses one index for the levels, the offsets and the markers, so a length that
    // differs would read past the end of a list.
    ASSERT_EQ(game_.nationsZoomLvls.size(), ApplicationManager::assets().nationInfos.size());
    ASSERT_EQ(game_.nationsZoomOffsets.size(), game_.nationsZoomLvls.size());
    // Every configured zoom shows its nation's marker well inside the map view.
    for (std::size_t i = 0; i < game_.nationsZoomLvls.size(); ++i) {
        // The map is scaled about its centre and then moved, so a marker at p appears at p * zoom
        // + offset. That point must stay 80 units inside each edge of the view.
        const glm::vec2 shown =
            TournamentMaps::MarkerPosition(true, i) * game_.nationsZoomLvls[i] + game_.nationsZoomOffsets[i];
        EXPECT_LT(std::abs(shown.x), TournamentMaps::kMapSize.x * 0.5f - 80.0f) << i;
        EXPECT_LT(std::abs(shown.y), TournamentMaps::kMapSize.y * 0.5f - 80.0f) << i;
    }
    datas().tournamentInternationalIsUnlocked(true);
    // The stored mode makes the page open straight on the world map, without a tap on its tab.
    datas().tournamentModeIsInternational(true);
    datas().playerRank(30);
    datas().lastRndOpponentNationIndex(9);
    ASSERT_NE(Open(), nullptr);
    game.Seconds(3.0);
    const engine::RectTransform& map = *page->m_worldMapRect;
    // A tolerance is used because these values are reached by an animation; the 3 s above give it
    // time to finish.
    EXPECT_NEAR(map.anchoredPosition().x, game_.nationsZoomOffsets[9].x, 1.0f);
    EXPECT_NEAR(map.anchoredPosition().y, game_.nationsZoomOffsets[9].y, 1.0f);
    EXPECT_NEAR(map.localScale().x, game_.nationsZoomLvls[9], 0.01f);
    EXPECT_TRUE(Selected(true, 9));
}

TEST_F(TournamentScene, ASingleNationIsDrawnAgainWithoutLooping) {
    // Cut down before the page opens, so that the page and its draws see a single nation.
    ApplicationManager::assets().nationInfos.resize(1);
    datas().tournamentInternationalIsUnlocked(true);
    datas().tournamentModeIsInternational(true);
    datas().playerRank(30);
    ASSERT_NE(Open(), nullptr);
    // One frame after opening the nation is already stored: this draw is immediate, unlike the
    // national roulette of about 2.5 s.
    EXPECT_EQ(datas().lastRndOpponentNationIndex(), 0);  // the opening draw
    // Here the nation to exclude is the only candidate. A draw that repeated until it found
    // another would hang the test, so returning at all is half of what is checked.
    page->SelectRandomNational();                        // the only one, drawn before
    EXPECT_EQ(datas().lastRndOpponentNationIndex(), 0);
}

}  // namespace
