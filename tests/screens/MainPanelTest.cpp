// The main panel: the start button follows the opponent search, start hands
// over to the match, the labels, and the three notification rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ButtonNames.h"
#include "base/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/ClassicLevel.h"
#include "match_ui/BannerUI.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MoneyBonusPanel.h"
#include "screens/DailyRewards.h"
#include "screens/MainPanel.h"
#include "screens/SelectFlagPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/TournamentScreens.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "support/BonusCourse.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameDatas;
using namespace Vantor::Scene::MainScene::UI;

// Plays the way back to the menu with a chosen search time and observes the start from the level's
// side, not just from the panel's.
class MainPanelScene : public menutest::MainScene {
  protected:
    // Returns to the menu with a search of `searchSeconds`, as a result popup does.
    void ReturnToMenu(float searchSeconds) {
        // Both values are the same, so the search length is exact and the waits in the tests can
        // be worked out. It has to be set before Init, which begins the new visit.
        ApplicationManager::config().game.searchDelayRnd = {searchSeconds, searchSeconds};
        ui->OpenPanel<MainPanel>();
        // Acts on whatever panel is current, so it has to follow OpenPanel.
        ui->SetCurrentPanelAsRoot();
        panel->Init();
    }
    // A level counts as started once it has a bag in play. With no level loaded the answer is
    // false, so this can be called at any moment.
    bool LevelStarted() const {
        Vantor::Level* level = CurrentLevel();
        return level && level->m_actualCornbag.Get() != nullptr;
    }
};

TEST_F(MainPanelScene, StartWorksOnlyOnceTheOpponentIsFound) {
    ReturnToMenu(2.0f);
    game.Frames(3);  // the new level is in and searching
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_FALSE(panel->enemyFound());
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    EXPECT_FALSE(panel->m_tapText->gameObject().activeSelf());

    // Neither a tap nor a direct call starts the match before the reveal.
    EXPECT_TRUE(Tap(MainPanel::kStartButtonName));
    // The tap before this returned true although the button was not interactable: Tap reports that
    // it found the button, not that the press was taken. The direct call goes past the button, so
    // the panel has to refuse by itself.
    panel->OnClickStartGame();
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(LevelStarted());
    EXPECT_TRUE(moneyBar->Visible());

    // 2.2 s outlasts the 2.0 s search with a small margin.
    game.Seconds(2.2);
    EXPECT_TRUE(panel->enemyFound());
    EXPECT_TRUE(panel->m_startBtn->isInteractable());
    EXPECT_TRUE(panel->m_tapText->gameObject().activeSelf());

    ASSERT_TRUE(Tap(MainPanel::kStartButtonName));
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    EXPECT_FALSE(moneyBar->Visible());
    EXPECT_TRUE(LevelStarted());
    // The start uses up the found opponent. The flag has to be false again by now, or another call
    // to OnClickStartGame would pass the same test.
    EXPECT_FALSE(panel->enemyFound()) << "a second start must not start again";
}

// A distance-scored match has an opponent too: coming back to the menu after a
// revealed opponent, START waits for the new search (a tap in between would be
// lost and leave the player on the menu).
TEST_F(MainPanelScene, ADistanceScoredMatchAlsoWaitsForItsOpponent) {
    ReturnToMenu(0.0f);
    // With a search of 0 s this is ample for the reveal, which leaves the button enabled. That is
    // the stale state the second visit must clear.
    game.Seconds(0.5);
    ASSERT_TRUE(panel->m_startBtn->isInteractable()) << "the first opponent is revealed";

    const auto& levels = ApplicationManager::assets().levels();
    std::int32_t distance = 0;
    // The bounds test comes first, so the entry is read only while the index is valid. Without a
    // match the loop ends at size(), which the assertion below reports.
    while (static_cast<std::size_t>(distance) < levels.size() &&
           levels[static_cast<std::size_t>(distance)].levelType() != Vantor::LevelType::DistanceScoreLevel)
        ++distance;
    ASSERT_LT(static_cast<std::size_t>(distance), levels.size()) << "no distance-scored match is shipped";
    // The progression picks the level that the menu loads, so it is set before the return.
    ApplicationManager::datas().levelProgression(distance);
    ReturnToMenu(2.0f);
    // Read before a single frame has run: the return itself must disable the button, without
    // waiting for the new level to arrive.
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    game.Frames(3);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->levelType(), Vantor::LevelType::DistanceScoreLevel);
    EXPECT_FALSE(panel->m_startBtn->isInteractable());
    game.Seconds(2.2);
    EXPECT_TRUE(panel->enemyFound());
    ASSERT_TRUE(Tap(MainPanel::kStartButtonName));
    game.Frames(2);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<GamePanel>());
    EXPECT_TRUE(LevelStarted());
}

TEST_F(MainPanelScene, AMoneyBonusLevelStartsOnItsOwnOneFrameAfterInitUnderItsOwnDisplay) {
    bonustest::PushBonusCourse(1);  // the next level the menu loads
    // Has to exist before the return to the menu, or a warning logged on the way would be missed.
    engine::LogCapture log;
    ReturnToMenu(0.0f);
    // Right after Init the menu is still the current panel. The switch comes with the next frame,
    // and the test pins both sides of that step.
    EXPECT_EQ(ui->currentPanel(), panel);
    game.Frames(1);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<MoneyBonusPanel>());
    EXPECT_FALSE(moneyBar->Visible());
    EXPECT_FALSE(ui->GetPanel<GamePanel>()->gameObject().activeSelf()) << "not the match display";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "not available yet"));
    game.Frames(3);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->levelType(), Vantor::LevelType::MoneyBonusLevel);
    EXPECT_TRUE(LevelStarted()) << "without the start button";
    // The level is not a ClassicLevel, the type used where there is an opponent to search for, so
    // enemyFound stays false even though the match has begun.
    EXPECT_EQ(dynamic_cast<Vantor::ClassicLevel*>(CurrentLevel()), nullptr) << "no opponent search";
    EXPECT_FALSE(panel->enemyFound());
    EXPECT_TRUE(ui->GetPanel<MoneyBonusPanel>()->m_banner.Get()->isShowing());
}

// The level label is the number of wins plus one, so 9 wins read LEVEL 10. Raising
// lowerRankTournament from 0 to 1 moves the rank from 8 to 5 and the international threshold from
// 19 to 14.
TEST_F(MainPanelScene, LevelAndRankLabels) {
    const struct {
        std::int32_t levelsWon;
        std::int32_t lowerRankTournament;
        const char* level;
        const char* rank;
        std::int32_t international;
    } cases[] = {
        {0, 0, "LEVEL 1", "RANK 8", 19},
        {9, 0, "LEVEL 10", "RANK 8", 19},
        {3, 1, "LEVEL 4", "RANK 5", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The wins and the setting are written before the return, because the labels are filled in
        // on the way back to the menu.
        ApplicationManager::datas().totalLevelDoneCount(c.levelsWon);
        ApplicationManager::config().game.lowerRankTournament = c.lowerRankTournament;
        ReturnToMenu(0.0f);
        EXPECT_EQ(panel->m_levelText->text(), c.level);
        EXPECT_EQ(panel->m_tournamentBtn->text(), c.rank);
        // The test does not set this value itself. That it follows lowerRankTournament shows that
        // returning to the menu works it out and stores it in the config.
        EXPECT_EQ(ApplicationManager::config().game.rankToUnlockInternationalTournament, c.international);
        EXPECT_FALSE(panel->m_tournamentBtn->isInteractable()) << "locked until the rank is reached";
        // Lets the level of this round come in before the next round asks for another.
        game.Frames(3);
    }
}

TEST_F(MainPanelScene, TheSettingsButtonOpensTheSettingsPopupOverTheMenu) {
    ASSERT_TRUE(Tap("SettingsButton"));
    auto* settings = ui->GetPopup<Vantor::Scene::MainScene::UI::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->gameObject().activeSelf());
    // A popup is tracked apart from the panels: it becomes the active popup while the menu stays
    // the current panel underneath.
    EXPECT_EQ(ui->activePopup(), settings);
    EXPECT_EQ(ui->currentPanel(), panel);
}

// ---- notification rules ----------------------------------------------------

constexpr auto kBag = Vantor::UnlockableContentType::BAG;
constexpr auto kBoard = Vantor::UnlockableContentType::BOARD;
constexpr auto kCharacter = Vantor::UnlockableContentType::CHARACTER;
constexpr auto kFx = Vantor::UnlockableContentType::FX;

// The defaults describe a player with nothing to be notified about, so a case names just the
// fields it is about. Designated initialisers must follow the order of declaration, so moving a
// field here can stop the cases from compiling.
struct Saved {
    std::uint64_t coins = 0;
    bool national = false, international = false;
    // Counted from now: 60 is a minute still to wait, 0 ends at this moment and a negative value
    // is already over.
    std::int64_t nationalLeft = 0, internationalLeft = 0;  // seconds of cool-down left
    std::uint64_t throws = 0, cornholes = 0, score = 0, wins = 0;
    bool throwsAllCleared = false;
    // Three bags, and two of each other kind set in Apply, keep the first-item price out of play
    // unless a case lowers this number.
    std::size_t ownedBags = 3;
    // Every Shop item of these kinds owned: the shop has nothing left to draw there.
    std::vector<Vantor::UnlockableContentType> drawnOut = {};
};

class NotificationRules : public menutest::MainScene {
  protected:
    // Writes the whole state the three rules read, prices and goals included, so that one case
    // leaves nothing behind for the next and shipped balance changes cannot shift the expected
    // results.
    void Apply(const Saved& s) {
        GameDatas& d = ApplicationManager::datas();
        auto& g = ApplicationManager::config().game;
        g.classicBuyPrice = 500;
        g.firstBuyPrice = 100;
        g.throwCountMissionGoalArray = {10, 50};
        g.cornholeCountMissionGoalArray = {5, 20};
        g.totalScoreMissionGoalArray = {100, 400};
        g.gameWonMissionGoalArray = {3, 10};
        // One flag for each entry of the goal array. The throw missions are cleared together or
        // not at all; the other three kinds stay open.
        d.throwCountMissionClearArray({s.throwsAllCleared, s.throwsAllCleared});
        d.cornholeCountMissionClearArray({false, false});
        d.totalScoreMissionClearArray({false, false});
        d.gameWonMissionClearArray({false, false});
        d.softCurrency(s.coins);
        d.throwCount(s.throws);
        d.cornholeCount(s.cornholes);
        d.totalScore(s.score);
        d.gameWonCount(s.wins);
        d.tournamentIsUnlocked(s.national);
        d.tournamentInternationalIsUnlocked(s.international);
        // Read once, so both cool-downs are measured from the same instant.
        const auto now = static_cast<std::int64_t>(ApplicationManager::utcTime());
        // What is stored is the moment the cool-down ends, not its length: 60 becomes a time one
        // minute ahead, and -1 one that has just passed.
        d.tournamentUSACooldownRemainingTime(static_cast<std::uint32_t>(now + s.nationalLeft));
        d.tournamentInternationalCooldownRemainingTime(static_cast<std::uint32_t>(now + s.internationalLeft));
        std::vector<std::int32_t> bags;
        for (std::size_t i = 0; i < s.ownedBags; ++i) bags.push_back(static_cast<std::int32_t>(i));
        d.unlockedBags(bags);
        d.unlockedBoards({0, 1});
        d.unlockedCharacters({0, 1});
        d.unlockedFxs({0, 1});
        // Runs after the base lists are set, because it replaces them for the kinds named. Done
        // earlier, it would be overwritten by the short lists above.
        for (Vantor::UnlockableContentType type : s.drawnOut) {
            std::vector<std::int32_t> owned;
            const auto& catalogue = ApplicationManager::assets().Catalogue(type);
            for (std::size_t i = 0; i < catalogue.size(); ++i)
                if (catalogue[i].claimType == Vantor::ClaimType::Shop)
                    owned.push_back(static_cast<std::int32_t>(i));
            // The game manager hands back a reference, so this assignment changes the saved list
            // itself.
            Vantor::GameManager::Instance()->GetUnlockableContentSaveArray(type) = owned;
        }
    }
};

// Each tournament needs its own unlock flag together with an expired cool-down, and one that has
// both is enough. A cool-down ending exactly now counts as over, and an expired one on a locked
// tournament counts for nothing.
TEST_F(NotificationRules, TournamentIsAvailableWhenAnUnlockedOneHasNoCooldownLeft) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"nothing unlocked", {.nationalLeft = -10, .internationalLeft = -10}, false},
        {"national, cool-down over", {.national = true, .nationalLeft = -1}, true},
        {"national, ends right now", {.national = true, .nationalLeft = 0}, true},
        {"national, cooling down", {.national = true, .nationalLeft = 60}, false},
        {"national cooling, international ready",
         {.national = true, .international = true, .nationalLeft = 60, .internationalLeft = -5},
         true},
        {"both cooling",
         {.national = true, .international = true, .nationalLeft = 60, .internationalLeft = 60},
         false},
        {"international only, locked", {.internationalLeft = -5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::HasTournamentAvailable(), c.expected);
    }
}

// The first case sits one below each first goal (9 of 10, 4 of 5, 99 of 100, 2 of 3), and 10
// throws are enough, so reaching a goal counts as equal or more. In the last case 1000 throws pass
// both 10 and 50, but cleared missions give no further gift.
TEST_F(NotificationRules, StatsGiftWhenAMissionGoalIsReached) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"no goal reached", {.throws = 9, .cornholes = 4, .score = 99, .wins = 2}, false},
        {"throws reach the first goal", {.throws = 10}, true},
        {"cornholes reach the first goal", {.cornholes = 5}, true},
        {"score reaches the first goal", {.score = 150}, true},
        {"wins reach the first goal", {.wins = 3}, true},
        {"every throw mission cleared", {.throws = 1000, .throwsAllCleared = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::HasGiftAvailableInStats(), c.expected);
    }
}

// 300 coins cover the first price of 100 but not the classic 500, and with two or more items of
// each kind the lower price does not apply. With one bag owned, 100 coins are enough. Money alone
// does not suffice: 100000 coins give no dot once no Shop item is left.
TEST_F(NotificationRules, ShopDrawWhenTheMoneyCoversAPriceThatStillBuysSomething) {
    const struct {
        const char* name;
        Saved saved;
        bool expected;
    } cases[] = {
        {"poor", {.coins = 99}, false},
        {"first price but every kind has two items", {.coins = 300}, false},
        {"first price and only one bag owned", {.coins = 100, .ownedBags = 1}, true},
        {"classic price with items left to draw", {.coins = 500}, true},
        {"only throw effects left, and they count",
         {.coins = 500, .drawnOut = {kBag, kBoard, kCharacter}},
         true},
        {"rich but the shop is drawn out",
         {.coins = 100000, .drawnOut = {kBag, kBoard, kCharacter, kFx}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.saved);
        EXPECT_EQ(MainPanel::CanDrawInShop(), c.expected);
    }
}

TEST_F(NotificationRules, DotsFollowTheRulesWhenTheMenuShows) {
    // Sets off the three rules together: 500 coins meet the classic price, the national cool-down
    // has ended and 3 wins reach the first goal.
    Apply({.coins = 500, .national = true, .nationalLeft = -1, .wins = 3});
    ui->OpenPanel<MainPanel>();  // hides and shows the menu again
    EXPECT_TRUE(panel->m_shopNotificationGO->activeSelf());
    EXPECT_TRUE(panel->m_statsNotificationGO->activeSelf());
    EXPECT_TRUE(panel->m_tournamentNotificationGO->activeSelf());
    // An empty Saved puts the defaults back. The dots are read after another showing of the menu,
    // since that is when they are brought up to date.
    Apply({});
    ui->OpenPanel<MainPanel>();
    EXPECT_FALSE(panel->m_shopNotificationGO->activeSelf());
    EXPECT_FALSE(panel->m_statsNotificationGO->activeSelf());
    EXPECT_FALSE(panel->m_tournamentNotificationGO->activeSelf());
}

}  // namespace

// ---- gifts at the menu -----------------------------------------------------

namespace {

using Vantor::ButtonNames::kDailyItemClaim;
using Vantor::ButtonNames::kDailyRewardClaim;
using Vantor::ButtonNames::kVipMoneyClaim;
using Vantor::ButtonNames::kVipWeeklyClaim;

// A fresh install: every gift is due when the menu first shows.
class MenuGifts : public menutest::MainScene {
  public:
    // Done in the constructor because GoogleTest runs it before SetUp. By the time SetUp has put
    // up the menu, it would be too late to make the gifts due.
    MenuGifts() { game.SetMenuGiftsDue(true); }

  protected:
    // Runs up to `seconds` until the named button can be tapped, then taps it.
    bool TapWhenShown(const char* name, double seconds = 5.0) {
        // Counts 60 frames to the second, so the default 5.0 allows 300 tries. The tap comes
        // before the frame, so a button that is already there is pressed without delay.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (Tap(name)) return true;
            game.Frames(1);
        }
        return false;
    }
    // Null when no popup is open, which is how the tests below tell that the gifts are finished.
    const Vantor::UI::AUIPopup* OpenPopup() const { return ui->activePopup(); }
    // Every Shop item of every kind owned: nothing left to draw.
    static void DrawOutTheShop() {
        // Appends to the saved lists and keeps what was owned before, unlike Apply above, which
        // replaces them. There is no way back within a test, so call it after the steps that still
        // need items to draw.
        for (Vantor::UnlockableContentType type : {kBag, kBoard, kCharacter, kFx}) {
            const auto& catalogue = ApplicationManager::assets().Catalogue(type);
            auto& owned = Vantor::GameManager::Instance()->GetUnlockableContentSaveArray(type);
            for (std::size_t i = 0; i < catalogue.size(); ++i)
                if (catalogue[i].claimType == Vantor::ClaimType::Shop)
                    owned.push_back(static_cast<std::int32_t>(i));
        }
    }
};

TEST_F(MenuGifts, AFreshInstallClaimsTheWeeklyItemThenTheMoneyThenTheCalendarOneAfterAnother) {
    GameDatas& datas = ApplicationManager::datas();
    // Fetched before the claim: afterwards the progression has moved on by one, and the same call
    // could name another item.
    const Vantor::UnlockableContentScriptable* weekly =
        Vantor::GameManager::Instance()->NextVipUnlockableContent();
    ASSERT_NE(weekly, nullptr);
    ASSERT_FALSE(Vantor::GameManager::Instance()->IsContentUnlocked(*weekly));
    const std::int32_t progression = datas.weeklyVipGiftProgression();

    ASSERT_TRUE(TapWhenShown(kVipWeeklyClaim)) << "the weekly VIP item opens first";
    EXPECT_TRUE(Vantor::GameManager::Instance()->IsContentUnlocked(*weekly));
    EXPECT_EQ(datas.weeklyVipGiftProgression(), progression + 1);

    // Read between the two claims, so the difference is the daily bonus and nothing the weekly
    // item may have changed.
    const std::uint64_t coins = datas.softCurrency();
    ASSERT_TRUE(TapWhenShown(kVipMoneyClaim)) << "the daily money follows the weekly item";
    EXPECT_EQ(datas.softCurrency(), coins + ApplicationManager::config().game.vipDailyMoneyBonus);

    ASSERT_TRUE(TapWhenShown(kDailyRewardClaim)) << "the calendar waits for the gift popups, then opens";
    // Leaves time for the calendar to close and for a further popup to appear, so the null check
    // covers both.
    game.Seconds(3.0);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(datas.hasWeeklyVipGiftAvailable());
    EXPECT_FALSE(datas.hasDailyVipGiftAvailable());

    // Back on the menu later the same day: nothing opens again.
    ui->OpenPanel<MainPanel>();
    panel->Init();
    game.Seconds(1.0);
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MenuGifts, TheGiftButtonDrawsAShopItemAndGoesOnceClaimedOrWhenTheShopIsDrawnOut) {
    GameDatas& datas = ApplicationManager::datas();
    // Take the popups of the first visit out of the way: the gift button is what is tested.
    datas.UpdateLastWeeklyVipGiftDate();
    // With both VIP gifts marked as taken today, opening the menu again will not bring them back
    // over the gift button.
    datas.UpdateLastDailyVipGiftDate();
    ui->CloseActivePopup(true);
    // The calendar keeps its last claim in the preferences as a number of seconds written as text.
    // Storing the present time makes today's reward count as collected.
    game.prefs().SetString(Vantor::Scene::MainScene::UI::DailyRewards::PrefKey::LastClaim,
                           std::to_string(ApplicationManager::utcTime()));
    ui->OpenPanel<MainPanel>();
    game.Frames(2);
    // Closes what may still have come up when the menu was shown again, so the tap below is not
    // caught by a popup.
    ui->CloseActivePopup(true);
    game.Frames(2);

    ASSERT_TRUE(datas.hasDailyGiftAvailable());
    ASSERT_TRUE(panel->m_giftBtn->gameObject().activeSelf());
    // Adds up what is left to draw over the four kinds, because the gift is random and the test
    // cannot know which list will grow.
    const auto shopItemsLeft = [] {
        std::int32_t count = 0;
        for (Vantor::UnlockableContentType type : {kBag, kBoard, kCharacter, kFx})
            count += Vantor::GameManager::Instance()->RandomUnlockableContentRemainingCount(type);
        return count;
    };
    const std::int32_t left = shopItemsLeft();
    ASSERT_TRUE(TapWhenShown(Vantor::ButtonNames::kGift));
    // The button goes as soon as the gift is opened, before the item is claimed, so the same gift
    // cannot be opened twice.
    EXPECT_FALSE(panel->m_giftBtn->gameObject().activeSelf());
    ASSERT_TRUE(TapWhenShown(kDailyItemClaim));
    game.Seconds(3.0);
    const std::int32_t after = shopItemsLeft();
    EXPECT_EQ(after, left - 1) << "one locked Shop item was given";
    EXPECT_FALSE(datas.hasDailyGiftAvailable());
    ui->OpenPanel<MainPanel>();
    EXPECT_FALSE(panel->m_giftBtn->gameObject().activeSelf());

    // The next day the gift is due again, but with the shop drawn out the button stays hidden.
    engine::WallClock::SetFixed(static_cast<std::int64_t>(ApplicationManager::utcTime()) + 2 * 86400);
    DrawOutTheShop();
    // The gift is due by date, so the hidden button below can be put down to the empty shop and
    // not to the calendar.
    ASSERT_TRUE(datas.hasDailyGiftAvailable());
    ui->OpenPanel<MainPanel>();
    game.Frames(2);
    ui->CloseActivePopup(true);  // the VIP money of the new day
    EXPECT_FALSE(panel->m_giftBtn->gameObject().activeSelf());
    panel->OnClickGift();  // even a stray call draws nothing and opens nothing
    game.Frames(2);
    EXPECT_EQ(OpenPopup(), nullptr);
    // The fixed clock is set for the whole process, not for this fixture, and would otherwise stay
    // in force for the tests that run next.
    engine::WallClock::ClearOverride();
}

TEST_F(MenuGifts, WithEveryWeeklyItemOwnedOnlyTheMoneyGiftOpens) {
    Vantor::GameManager* gameManager = Vantor::GameManager::Instance();
    // Closed twice with frames in between, because closing the first gift popup can let the next
    // one open.
    ui->CloseActivePopup(true);
    game.Frames(2);
    ui->CloseActivePopup(true);
    // The list may hold null entries, which are skipped. Unlocking goes through the game manager,
    // so the weekly check sees the items as owned.
    for (const auto* item : ApplicationManager::assets().onWeeklyVIPUnlockableContentScriptableArray)
        if (item) gameManager->UnlockContent(*item);
    ASSERT_FALSE(ApplicationManager::datas().hasWeeklyVipGiftAvailable());
    ui->OpenPanel<MainPanel>();
    game.Frames(2);
    // The weekly gift is dropped and does not hold up the queue: the daily money opens in its
    // place.
    EXPECT_NE(dynamic_cast<const Vantor::Scene::MainScene::UI::VIPDailyMoneyPopup*>(OpenPopup()), nullptr);
}

TEST_F(MenuGifts, TheCalendarButtonFollowsTheSettingAndWhatIsLeftToDraw) {
    // The drawn-out case has to stay last, since nothing gives the shop its items back within the
    // test.
    const struct {
        const char* name;
        std::int32_t setting;
        bool drawnOut;
        bool shown;
    } cases[] = {{"on", 1, false, true}, {"off", 0, false, false}, {"nothing left to draw", 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationManager::config().application.dailyReward = c.setting;
        if (c.drawnOut) DrawOutTheShop();
        ui->OpenPanel<MainPanel>();
        panel->Init();
        // Read before a frame has run, so the visibility has to be settled by OpenPanel and Init
        // themselves.
        EXPECT_EQ(panel->dailyRewardButton->gameObject().activeSelf(), c.shown);
        game.Frames(3);
    }
}

}  // namespace

namespace {

TEST_F(MainPanelScene, ThePlayerCardLeadsToTheFlagChoiceUntilAFlagIsChosen) {
    using Vantor::Scene::MainScene::UI::SelectFlagPopup;
    // -1 stands for no flag chosen yet. The card leads on to the flag choice just in that state,
    // so the test makes sure of it first.
    ASSERT_EQ(ApplicationManager::datas().selectedFederationIndex(), -1);
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    // The card starts the name entry; Return ends it and opens the flag choice.
    ASSERT_TRUE(panel->m_nameInputField->isFocused());
    // Feeds the submit straight to the field, as the Return key would. Ending the entry, not the
    // tap on the card, is what opens the popup.
    panel->m_nameInputField->FeedSubmit();
    game.Seconds(0.5);
    auto* popup = ui->GetPopup<SelectFlagPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Picking a flag and confirming it are two steps. The number in the button name is the index
    // that is saved, so button 2 has to end up as federation 2.
    ASSERT_TRUE(Tap(Vantor::Scene::MainScene::UI::FlagButtonName(2)));
    ASSERT_TRUE(Tap(Vantor::Scene::MainScene::UI::kConfirmFlag));
    game.Seconds(1.0);
    EXPECT_EQ(ApplicationManager::datas().selectedFederationIndex(), 2);
    EXPECT_FALSE(panel->m_inputBtn->isInteractable()) << "the flag is chosen once from the card";
}

}  // namespace
