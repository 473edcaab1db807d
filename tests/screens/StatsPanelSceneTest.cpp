// The statistics page in the real main scene, headless, opened by the menu's
// statistics button and driven by taps on its buttons by name: the rows'
// three looks, the header's texts, claims through the item popup (the next
// goal, a second claim of the same kind, the finished ladder), a popup closed
// without its claim, an item already owned, the saved record after the
// claims, the menu's dot on the way back, and saves made with longer ladders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Culture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/MainPanel.h"
#include "screens/StatsGauge.h"
#include "screens/StatsPanel.h"
#include "screens/UnlockPopupScreens.h"
#include "support/MainSceneFixture.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameDatas;
using Vantor::Scene::MainScene::UI::ItemUnlockPopup;
using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::StatsPanel;
using Kind = GameDatas::MissionKind;

// The object name of the claim inside the item popup. A full claim takes two taps: first a name
// from StatsPanel::kClaimNames on the page, then this one.
constexpr const char* kPopupClaim = "StatsPanel_RV_ClaimBtn";
// The popup stays up for a delay after its claim and then plays its closing animation. The extra
// 0.3 s is a margin, so that rounding to whole frames can't leave the popup active when
// ClaimThroughPopup checks that it has gone.
constexpr double kClaimToClosed =
    ItemUnlockPopup::kCloseDelay + ItemUnlockPopup::kCloseAnimationSeconds + 0.3;

// The enumerator's value serves as the index into both the table in Row() and
// StatsPanel::kClaimNames, so renumbering MissionKind means reordering those two lists with it.
std::size_t At(Kind kind) {
    return static_cast<std::size_t>(kind);
}

// The record as the file on disk holds it.
Vantor::SavedDatas ReadSaved(const std::filesystem::path& path) {
    // Binary mode keeps the encoded bytes as they are; text mode could translate line ends on some
    // platforms and spoil the decoding.
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators copy raw bytes, whereas the formatted >> would drop white space.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Vantor::SaveFile::DecodeResult text = Vantor::SaveFile::Decode(bytes);
    // EXPECT and not ASSERT, because a fatal gtest check can only stand in a function returning
    // void. After a failed decode the parse below still runs, and the log shows both errors.
    EXPECT_TRUE(text.ok) << text.error;
    const Vantor::SavedDatasReadResult read = Vantor::SavedDatas::FromJson(text.text);
    EXPECT_TRUE(read.ok) << read.error;
    return read.record;
}

// Fixture for the tests that need the running game. Its helpers write straight into the live
// record and config, then work the page as a player would and look at the row objects behind it.
class StatsScene : public menutest::MainScene {
  protected:
    // A mutable reference to the live record. The tests set a statistic here before the page
    // opens, since the page fills its rows when it is shown.
    static GameDatas& Datas() { return ApplicationManager::datas(); }
    // Goals are read from the loaded config and not written as literals, so most tests keep their
    // meaning when a ladder is retuned. It is mutable too: one test replaces a whole ladder.
    static Vantor::GameConfig::GameSettings& Game() { return ApplicationManager::config().game; }

    // The page opened from the menu, a moment later.
    StatsPanel* OpenPage() {
        // A failed tap is reported without stopping, as this helper returns a value; callers must
        // therefore assert that the pointer is not null before they use it.
        EXPECT_TRUE(Tap("StatsButton"));
        game.Seconds(0.3);
        // The cast gives null when another panel is current, so a tap that opened the wrong page
        // is caught too.
        auto* page = dynamic_cast<StatsPanel*>(ui->currentPanel());
        EXPECT_NE(page, nullptr);
        return page;
    }
    StatsGauge* Row(StatsPanel& page, Kind kind) const {
        // The order has to follow the values of MissionKind: throws, cornholes, score, victories,
        // tournaments, content. A swapped pair would make a test inspect another statistic's row
        // without any error here.
        const engine::Ref<StatsGauge>* rows[] = {&page.m_throwStat,      &page.m_cornholeStat,
                                                 &page.m_scoreStat,      &page.m_victoryStat,
                                                 &page.m_tournamentStat, &page.m_contentStat};
        return rows[At(kind)]->Get();
    }
    // Looks at the whole parent chain: an object switched on under a hidden parent counts as not
    // shown. An empty reference counts as not shown as well.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object.Get() != nullptr && object.Get()->activeInHierarchy();
    }
    static std::string Value(const StatsGauge& row) { return row.m_valueTxt.Get()->text(); }
    // Null both when no popup is open and when the open one is of another type.
    ItemUnlockPopup* OpenPopup() const { return dynamic_cast<ItemUnlockPopup*>(ui->activePopup()); }
    // Taps a row's claim, then the popup's claim, and waits for the popup to close.
    void ClaimThroughPopup(Kind kind) {
        // The row must be in its full look, or there is no claim to tap. A failed ASSERT leaves
        // only this helper and not the calling test, so the checks after the call still run and
        // may fail in turn.
        ASSERT_TRUE(Tap(StatsPanel::kClaimNames[At(kind)]));
        game.Seconds(0.5);
        ASSERT_NE(OpenPopup(), nullptr);
        ASSERT_TRUE(Tap(kPopupClaim));
        game.Seconds(kClaimToClosed);
        // The next claim needs a free page, so a popup still closing is treated as a failure here
        // instead of upsetting the following tap.
        ASSERT_EQ(ui->activePopup(), nullptr);
    }
    static bool Owns(const Vantor::UnlockableContentScriptable& item) {
        return Vantor::GameManager::Instance()->IsContentUnlocked(item);
    }
    // The index is checked by at(), which throws past the end; the entry itself is dereferenced
    // unchecked and must not be empty.
    static const Vantor::UnlockableContentScriptable& Reward(const Vantor::GameAssets::ItemList& list,
                                                             std::size_t i) {
        return *list.at(i);
    }
};

// ---- the row's three looks ---------------------------------------------------

TEST_F(StatsScene, ARowShowsTheLockTheFullLookOrTheAllDoneMark) {
    // The page is opened only to get a row with its references wired. The cases then call
    // UpdateGauge directly, so the saved statistics play no part in them.
    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    StatsGauge* row = Row(*page, Kind::TotalScore);
    ASSERT_NE(row, nullptr);
    engine::RectTransform& bar = *row->m_gaugeRect.Get();
    // A badge of a video offer must stay hidden whatever the row shows.
    engine::GameObject* badge = engine::GameObject::Create("Badge", &row->gameObject());
    // Being in this list is what makes the badge the row's to hide. Each case switches it on again
    // first, so the last check shows that this very call hid it.
    row->m_RVIconGOs.push_back(badge);

    // The bar's scale is current / goal only while the goal is ahead: 30 / 120 gives 0.25. At or
    // above the goal it is left alone, so 0.6 stays 0.6 although 120 / 120 is 1. With no mission
    // left it goes to 0 and the text drops the goal, which also keeps the goal of 0 from being a
    // divisor.
    const struct Case {
        const char* name;
        float current, goal;
        bool missionLeft;
        float scaleBefore;
        std::string text;
        bool lock, full, allDone;
        float scaleAfter;
    } cases[] = {
        {"below the goal", 30.0f, 120.0f, true, 0.9f, "30/120", true, false, false, 0.25f},
        {"nothing yet", 0.0f, 40.0f, true, 0.9f, "0/40", true, false, false, 0.0f},
        {"at the goal: the bar keeps its scale", 120.0f, 120.0f, true, 0.6f, "120/120", false, true, false,
         0.6f},
        {"far above the goal", 10000.0f, 250.0f, true, 0.3f, "10000/250", false, true, false, 0.3f},
        {"every mission cleared", 777.0f, 0.0f, false, 0.8f, "777", false, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        badge->SetActive(true);
        // The starting scale differs from the expected one in the locked and finished cases, so a
        // bar nobody wrote to fails there. In the full cases both are equal and below 1, so a bar
        // that was filled fails instead.
        bar.SetLocalScale({c.scaleBefore, 1.0f});
        row->UpdateGauge(c.current, c.goal, c.missionLeft);
        EXPECT_EQ(Value(*row), c.text);
        EXPECT_EQ(Shown(row->m_lockGO), c.lock);
        EXPECT_EQ(Shown(row->m_fullGaugeGO), c.full);
        EXPECT_EQ(Shown(row->m_allDoneGO), c.allDone);
        // The button is not switched by itself here: its visibility must equal that of the full
        // look, which is what keeps an unreached goal from being claimed.
        EXPECT_EQ(row->m_RVbtn.Get()->gameObject().activeInHierarchy(), c.full)
            << "the claim lives in the full look";
        EXPECT_FLOAT_EQ(bar.localScale().x, c.scaleAfter);
        EXPECT_FLOAT_EQ(bar.localScale().y, 1.0f);
        EXPECT_FALSE(badge->activeSelf());
    }
}

// ---- the header ------------------------------------------------------------

TEST(StatsPanelTexts, WorldRankGroupsDigitsAsTheCultureDoes) {
    // The same rank in two cultures shows that the separator comes from the culture passed in. 999
    // and 1000 sit on either side of the first separator.
    const struct {
        std::uint64_t rank;
        const char* culture;
        const char* text;
    } cases[] = {
        {1234567, "en-US", "#1,234,567"},
        {1234567, "de-DE", "#1.234.567"},
        {999, "en-US", "#999"},
        {1000, "en-US", "#1,000"},
        {1, "en-US", "#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.culture);
        EXPECT_EQ(StatsPanel::WorldRankText(c.rank, engine::Culture::FromName(c.culture)), c.text);
    }
    // The rate is passed as a percentage, not as a fraction: 67.0 reads "67%".
    EXPECT_EQ(StatsPanel::WinRateText(0.0f, engine::Culture::FromName("en-US")), "0%");
    EXPECT_EQ(StatsPanel::WinRateText(67.0f, engine::Culture::FromName("en-US")), "67%");
}

TEST_F(StatsScene, TheHeaderReadsTheSavedRecord) {
    // Outer spaces, a lower-case first letter and a non-ASCII character would each reveal
    // trimming, capitalising or a broken encoding.
    Datas().playerName("  zoë O'Neil ");
    Datas().playerRank(12);
    // With no wins and no losses the rate would be 0 / 0, so this case has to be handled apart and
    // read 0%.
    Datas().gameWonCount(0);
    Datas().gameLostCount(0);
    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nameText.Get()->text(), "  zoë O'Neil ") << "the name as stored";
    EXPECT_EQ(page->m_levelText.Get()->text(), "12");
    EXPECT_EQ(page->m_winRateText.Get()->text(), "0%") << "no match played";
    // The expected text uses the culture the application is running with, so the test doesn't
    // depend on the machine's language. The check below pins the one part common to all the cases.
    EXPECT_EQ(page->m_worldWideRankText.Get()->text(),
              StatsPanel::WorldRankText(Datas().playerWorldRank(), ApplicationManager::currentCulture()));
    EXPECT_EQ(page->m_worldWideRankText.Get()->text().front(), '#');

    // Shown again, it redraws: two wins of three.
    ASSERT_TRUE(Tap(StatsPanel::kBackName));
    // Changed while the menu is showing, so the new rate can only appear if the page reads the
    // record again on opening. 2 / 3 is 66.67%, shown as 67%.
    Datas().gameWonCount(2);
    Datas().gameLostCount(1);
    page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_winRateText.Get()->text(), "67%");
}

// ---- claims ----------------------------------------------------------------------

TEST_F(StatsScene, AStatisticFarAboveItsGoalsClaimsOneMissionAfterAnother) {
    const auto& rewards = ApplicationManager::assets().throwCountMissionUnlockableContentArray;
    const auto& goals = Game().throwCountMissionGoalArray;
    // Two rewards are the least that can show a next goal after the first claim. Equal list
    // lengths let the loop below use the number of rewards as the number of missions.
    ASSERT_GE(rewards.size(), 2u);
    ASSERT_EQ(goals.size(), rewards.size());
    ASSERT_FALSE(Owns(Reward(rewards, 0)));
    ASSERT_FALSE(Owns(Reward(rewards, 1)));
    // Ten times the last goal leaves the statistic above each goal of a rising ladder, so the row
    // is full again after every claim but the last and the loop needs no further throws.
    Datas().throwCount(static_cast<std::uint64_t>(goals.back()) * 10);
    const std::string thrown = std::to_string(goals.back() * 10);

    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    StatsGauge* row = Row(*page, Kind::ThrowCount);
    EXPECT_TRUE(Shown(row->m_fullGaugeGO));
    EXPECT_EQ(Value(*row), thrown + "/" + std::to_string(goals[0]));

    // The first claim is made apart from the others to inspect the state between two missions,
    // while the page stays open and is not rebuilt by a new visit.
    ClaimThroughPopup(Kind::ThrowCount);
    EXPECT_TRUE(Owns(Reward(rewards, 0)));
    EXPECT_EQ(ui->currentPanel(), page) << "the page stays after the claim";
    EXPECT_EQ(Value(*row), thrown + "/" + std::to_string(goals[1])) << "the next goal at once";
    EXPECT_TRUE(Shown(row->m_fullGaugeGO)) << "and reached too";

    // Every claim but the last leaves the ladder open; the last finishes it.
    for (std::size_t i = 1; i < rewards.size(); ++i) {
        // Mission 0 was claimed above, hence the start at 1. Each pass depends on the one before:
        // the row must already offer mission i when the previous popup has closed.
        ClaimThroughPopup(Kind::ThrowCount);
        EXPECT_TRUE(Owns(Reward(rewards, i)));
    }
    EXPECT_EQ(Value(*row), thrown) << "the statistic alone";
    EXPECT_TRUE(Shown(row->m_allDoneGO));
    EXPECT_FALSE(Shown(row->m_fullGaugeGO));
    EXPECT_FALSE(Shown(row->m_lockGO));
    EXPECT_FLOAT_EQ(row->m_gaugeRect.Get()->localScale().x, 0.0f);
    EXPECT_FALSE(StatsPanel::Progress(Kind::ThrowCount).claimable());
    // The claim sits in the full look, now hidden, so the tap finds nothing to press and returns
    // false.
    EXPECT_FALSE(Tap(StatsPanel::kClaimNames[At(Kind::ThrowCount)])) << "nothing left to claim";

    // The saved file holds every cleared entry.
    Datas().SaveDatas();
    // The flags are decoded from the file and not taken from the live record, so a list that was
    // updated but not written would fail here.
    const Vantor::SavedDatas saved = ReadSaved(game.savePath());
    ASSERT_TRUE(saved.throwCountMissionClearArray.has_value());
    const std::vector<bool>& cleared = *saved.throwCountMissionClearArray;
    // The list may be longer than the ladder, as saves keep flags beyond it; only the entries with
    // a reward are checked.
    ASSERT_GE(cleared.size(), rewards.size());
    for (std::size_t i = 0; i < rewards.size(); ++i) EXPECT_TRUE(cleared[i]) << i;
}

TEST_F(StatsScene, ClosingThePopupWithoutItsClaimLeavesTheMissionToClaim) {
    const auto& rewards = ApplicationManager::assets().cornholeCountMissionUnlockableContentArray;
    // Exactly the goal and not one more: reaching it is enough to be offered the item.
    Datas().cornholeCount(static_cast<std::uint64_t>(Game().cornholeCountMissionGoalArray[0]));
    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Tap(StatsPanel::kClaimNames[At(Kind::CornholeCount)]));
    game.Seconds(0.5);
    ASSERT_NE(OpenPopup(), nullptr);
    ASSERT_TRUE(Tap(Vantor::Scene::MainScene::UI::UnlockPopupNames::kItemClose));
    // No claim was made, so the wait leaves out the delay that kClaimToClosed contains.
    game.Seconds(0.5);
    ASSERT_EQ(ui->activePopup(), nullptr);

    EXPECT_FALSE(Owns(Reward(rewards, 0)));
    // Progress().index is the first mission not yet cleared; 0 means that merely opening the popup
    // cleared nothing.
    EXPECT_EQ(StatsPanel::Progress(Kind::CornholeCount).index, 0);
    EXPECT_TRUE(Shown(Row(*page, Kind::CornholeCount)->m_fullGaugeGO)) << "the row still offers it";
    EXPECT_TRUE(MainPanel::HasGiftAvailableInStats());

    // Offered again, it is claimed this time.
    ClaimThroughPopup(Kind::CornholeCount);
    EXPECT_TRUE(Owns(Reward(rewards, 0)));
    EXPECT_EQ(StatsPanel::Progress(Kind::CornholeCount).index, 1);
}

// Quitting while a mission's popup is open tears the popup down after the
// application manager: the page must not read the record that has gone.
TEST_F(StatsScene, QuittingWithTheMissionPopupOpenEndsCleanly) {
    Datas().cornholeCount(static_cast<std::uint64_t>(Game().cornholeCountMissionGoalArray[0]));
    ASSERT_NE(OpenPage(), nullptr);
    ASSERT_TRUE(Tap(StatsPanel::kClaimNames[At(Kind::CornholeCount)]));
    game.Seconds(0.5);
    ASSERT_NE(OpenPopup(), nullptr);
    // The popup is left open on purpose of the check: its closing now happens during shutdown, and
    // a read of the destroyed record would show up inside this call.
    game.Quit();
    EXPECT_EQ(ApplicationManager::singleton(), nullptr);
}

TEST_F(StatsScene, AnItemAlreadyOwnedClearsTheMissionAtOnceAndMarksTheRecordToSave) {
    const auto& rewards = ApplicationManager::assets().gameWonMissionUnlockableContentArray;
    // Unlocked through the manager and not through the page, so the item is owned while its
    // mission is still open.
    ASSERT_TRUE(Vantor::GameManager::Instance()->UnlockContent(Reward(rewards, 0)));
    Datas().gameWonCount(static_cast<std::uint64_t>(Game().gameWonMissionGoalArray[0]));
    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Saving first gives a lowered dirty flag, so that the flag seen after the tap can only come
    // from clearing the mission.
    Datas().SaveDatas();
    ASSERT_FALSE(Datas().dirty());

    ASSERT_TRUE(Tap(StatsPanel::kClaimNames[At(Kind::GameWon)]));
    // With the item owned there is nothing left to hand over, so the tap itself moves the index
    // from 0 to 1. Tests with an item not yet owned see that move only after the popup's claim.
    EXPECT_EQ(StatsPanel::Progress(Kind::GameWon).index, 1) << "cleared before any claim in the popup";
    EXPECT_TRUE(Datas().dirty()) << "the cleared mission is written at the next save point";
    // The popup still shows the item; closing it takes nothing back.
    game.Seconds(0.5);
    ASSERT_NE(OpenPopup(), nullptr);
    ASSERT_TRUE(Tap(Vantor::Scene::MainScene::UI::UnlockPopupNames::kItemClose));
    game.Seconds(0.5);
    EXPECT_EQ(StatsPanel::Progress(Kind::GameWon).index, 1);
    // The statistic still equals the first goal, but the row now measures it against the second,
    // so the text is the first goal, a slash and the second goal.
    EXPECT_EQ(Value(*Row(*page, Kind::GameWon)), std::to_string(Game().gameWonMissionGoalArray[0]) + "/" +
                                                     std::to_string(Game().gameWonMissionGoalArray[1]));

    Datas().SaveDatas();
    const Vantor::SavedDatas saved = ReadSaved(game.savePath());
    ASSERT_TRUE(saved.gameWonMissionClearArray.has_value());
    // Reading entry 1 as well shows that one tap cleared one mission only; at() throws if the
    // saved list is shorter than that.
    EXPECT_TRUE(saved.gameWonMissionClearArray->at(0));
    EXPECT_FALSE(saved.gameWonMissionClearArray->at(1));
}

TEST_F(StatsScene, ReturningToTheMenuAfterAClaimRefreshesItsDot) {
    Datas().totalScore(static_cast<std::uint64_t>(Game().totalScoreMissionGoalArray[0]));
    engine::GameObject* dot = panel->m_statsNotificationGO.Get();
    // A missing dot must stop the test here, since the pointer is dereferenced further down.
    ASSERT_NE(dot, nullptr);
    // The menu shown again after the score grew: the dot is up.
    ASSERT_NE(OpenPage(), nullptr);
    // The visit and return make the menu show again; the dot is checked after that and not
    // straight after the score was written.
    ASSERT_TRUE(Tap(StatsPanel::kBackName));
    game.Seconds(0.3);
    ASSERT_EQ(ui->currentPanel(), panel);
    ASSERT_TRUE(dot->activeSelf());

    ASSERT_NE(OpenPage(), nullptr);
    ClaimThroughPopup(Kind::TotalScore);
    ASSERT_TRUE(Tap(StatsPanel::kBackName));
    game.Seconds(0.3);
    EXPECT_EQ(ui->currentPanel(), panel);
    // This covers every ladder, so it relies on the score being below its second goal and on no
    // other statistic of the fixture's record having reached an open goal.
    EXPECT_FALSE(MainPanel::HasGiftAvailableInStats());
    EXPECT_FALSE(dot->activeSelf());

    // The back key leaves the page as well.
    ASSERT_NE(OpenPage(), nullptr);
    Back();
    game.Seconds(0.3);
    EXPECT_EQ(ui->currentPanel(), panel);
}

TEST_F(StatsScene, ClearingAMissionGrowsAShortListAndRefusesANegativeIndex) {
    Datas().tournamentDoneCountMissionClearArray({});
    // The flag is lowered by hand before each call, so the following check tells whether that call
    // alone raised it.
    Datas().dirty(false);
    // Index 1 on an empty list needs two entries: the gap at 0 is filled with false and only entry
    // 1 becomes true.
    Datas().ClearMission(Kind::TournamentDoneCount, 1);
    EXPECT_TRUE(Datas().dirty());
    EXPECT_EQ(Datas().MissionClearList(Kind::TournamentDoneCount), (std::vector<bool>{false, true}));
    Datas().dirty(false);
    // Converted to an unsigned index, -1 would become huge and the list would have to grow to
    // match; it must be refused before that, with neither the list nor the dirty flag touched.
    Datas().ClearMission(Kind::TournamentDoneCount, -1);
    EXPECT_FALSE(Datas().dirty());
    EXPECT_EQ(Datas().MissionClearList(Kind::TournamentDoneCount), (std::vector<bool>{false, true}));
    // Mission 0 is still open: the page offers it, not mission 2.
    EXPECT_EQ(StatsPanel::Progress(Kind::TournamentDoneCount).index, 0);
}

// ---- missions without a reward -------------------------------------------------

TEST_F(StatsScene, GoalsWithoutARewardAreNeverOffered) {
    auto& rewards = ApplicationManager::assets().contentUnlockedCountMissionUnlockableContentArray;
    ASSERT_GE(rewards.size(), 2u);
    // The ladder grows past the rewards (as a remote value could make it).
    Game().contentUnlockedCountMissionGoalArray = {1, 2, 3, 4, 5, 6};
    // Four bags and three boards are seven entries, above the top goal of 6, so reached goals
    // alone can't make the ladder look finished.
    Datas().unlockedBags({0, 1, 2, 4});
    Datas().unlockedBoards({0, 2, 8});
    // One flag per reward and none for the goals beyond. If those goals counted as missions, the
    // first of them would be open and offered without an item to give.
    Datas().contentUnlockedCountMissionClearArray(std::vector<bool>(rewards.size(), true));
    const StatsPanel::MissionProgress progress = StatsPanel::Progress(Kind::ContentUnlockedCount);
    // The ladder ends where the shorter of goals and rewards ends, so the six goals count only as
    // far as there are rewards.
    EXPECT_EQ(progress.count, static_cast<std::int32_t>(rewards.size()));
    EXPECT_TRUE(progress.allDone());
    EXPECT_FALSE(progress.claimable());
    EXPECT_EQ(progress.reward, nullptr);

    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    StatsGauge* row = Row(*page, Kind::ContentUnlockedCount);
    EXPECT_TRUE(Shown(row->m_allDoneGO));
    EXPECT_FALSE(Shown(row->m_fullGaugeGO));
    EXPECT_FALSE(StatsPanel::AnyMissionClaimable());
}

// A save made when the ladders were longer: its lists hold more flags than
// today's ladders have goals.
class StatsOldSave : public StatsScene {
  protected:
    // The file must be on disk before the base SetUp starts the game, because the record is loaded
    // during that start. Written afterwards, it would not be what these tests play with.
    void SetUp() override {
        Vantor::SavedDatas record;
        record.throwCount = 100000;
        record.cornholeCount = 100000;
        // Every goal of today's throw ladder cleared, the later ones not.
        record.throwCountMissionClearArray =
            std::vector<bool>{true, true, true, false, false, false, false, false, false, false};
        // Only the first cornhole goal cleared.
        record.cornholeCountMissionClearArray =
            std::vector<bool>{true, false, true, false, false, false, false, false, false, false};
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the load that follows sees the complete file.
        std::ofstream(folder.path() / Vantor::SavedDatas::FILENAME, std::ios::binary)
            << Vantor::SaveFile::Encode(record.ToJson());
        StatsScene::SetUp();
    }
};

TEST_F(StatsOldSave, KeepsEveryFlagAndOffersNoMissionTwice) {
    ASSERT_EQ(Datas().MissionClearList(Kind::ThrowCount).size(), 10u) << "no flag is dropped";
    // Only the first three of the ten flags belong to today's throw goals, and they are all true.
    // The seven false ones behind them must not reopen the ladder.
    const StatsPanel::MissionProgress throws = StatsPanel::Progress(Kind::ThrowCount);
    EXPECT_TRUE(throws.allDone()) << "today's throw goals are all cleared";
    EXPECT_FALSE(throws.claimable());

    const StatsPanel::MissionProgress cornholes = StatsPanel::Progress(Kind::CornholeCount);
    // The first false flag is at 1, so that is the mission on offer, even though the flag at 2 is
    // true.
    EXPECT_EQ(cornholes.index, 1);
    EXPECT_TRUE(cornholes.claimable());

    StatsPanel* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(Row(*page, Kind::ThrowCount)->m_allDoneGO));
    ClaimThroughPopup(Kind::CornholeCount);
    // The old list's flag at 2 lies beyond today's two goals: the ladder is done.
    EXPECT_TRUE(StatsPanel::Progress(Kind::CornholeCount).allDone());
    EXPECT_TRUE(Shown(Row(*page, Kind::CornholeCount)->m_allDoneGO));
    EXPECT_FALSE(MainPanel::HasGiftAvailableInStats());
    // Clearing mission 1 changes one flag in place; the list isn't cut to today's two goals, so
    // the older flags survive another save.
    EXPECT_EQ(Datas().MissionClearList(Kind::CornholeCount).size(), 10u);
}

}  // namespace
