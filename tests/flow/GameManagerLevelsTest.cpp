// The level half of the game manager inside the booted application: which
// level comes next, loading and starting, and the bookkeeping of a result.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ApplicationManager.h"
#include "engine/feedback/Haptics.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "services/AttributionTokens.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::GameManager;

namespace {

// Boots the whole application for each test with its own scratch folder, so the counters start
// from zero. The folder is declared before the harness because its path is passed to the harness
// constructor.
struct GameManagerLevels : ::testing::Test {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    GameManager* manager = nullptr;
    std::int32_t listLength = 0;

    void SetUp() override {
        game.Boot();
        manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        listLength = static_cast<std::int32_t>(ApplicationManager::assets().levels().size());
        // The cases below use index 3 and expect a replay count of listLength + 3 to wrap round to
        // 3, which needs at least four levels.
        ASSERT_GE(listLength, 4);
    }
    Vantor::GameDatas& datas() { return ApplicationManager::datas(); }
    // Loads the level of that index and waits for it to exist.
    void Load(std::int32_t index) {
        manager->LoadLevel(index);
        // Loading is not finished when LoadLevel returns; the frames let the old level go and the
        // new one appear.
        game.Frames(2);
    }
    // Looks through all events recorded so far, so a caller that means one result must clear the
    // record first. Events without a status are skipped before it is dereferenced.
    static bool Progression(const char* status) {
        const auto& events = Kelvo::KVAnalytics::Recorded();
        return std::ranges::any_of(events, [&](const Kelvo::AnalyticsEvent& e) {
            return e.status && std::string(Kelvo::KVAnalytics::StatusName(*e.status)) == status;
        });
    }
};

}  // namespace

TEST_F(GameManagerLevels, TheNextLevelFollowsTheListThenReplaysItInOrder) {
    struct Case {
        std::int32_t progression, postGame, expected;
    };
    // While progression is inside the list it alone decides, so {3, 5} gives 3. Once it reaches
    // the list's length, the post-game count modulo that length takes over: listLength + 3 gives
    // 3.
    const Case cases[] = {{0, 0, 0},          {1, 0, 1},          {3, 5, 3},
                          {listLength, 0, 0}, {listLength, 1, 1}, {listLength, listLength + 3, 3}};
    for (const Case& c : cases) {
        datas().levelProgression(c.progression);
        datas().postGameLevelDoneCount(c.postGame);
        EXPECT_EQ(manager->LoadNextLevel(), c.expected) << c.progression << "/" << c.postGame;
        game.Frames(2);
        EXPECT_EQ(manager->CurrentLevelIndex(), c.expected);
    }
}

// Only winning the level at the current progression moves it forward. Winning an earlier one
// raises the post-game count instead, and both kinds raise the total.
TEST_F(GameManagerLevels, WinningTheNextLevelAdvancesAndReplayingOnlyCountsAsPostGame) {
    Load(manager->LoadNextLevel());
    manager->LevelWon();
    EXPECT_EQ(datas().levelProgression(), 1);
    EXPECT_EQ(datas().totalLevelDoneCount(), 1);
    EXPECT_EQ(manager->LoadNextLevel(), 1);
    game.Frames(2);

    Load(0);  // an earlier level again
    manager->LevelWon();
    EXPECT_EQ(datas().levelProgression(), 1);
    EXPECT_EQ(datas().postGameLevelDoneCount(), 1);
    EXPECT_EQ(datas().totalLevelDoneCount(), 2);

    // Cleared so that the Fail status and the last haptic below can only come from the loss.
    Kelvo::KVAnalytics::ClearRecorded();
    engine::Haptics::ClearPlayed();
    manager->LevelFailed();  // a loss changes no counter
    EXPECT_EQ(datas().totalLevelDoneCount(), 2);
    EXPECT_TRUE(Progression("Fail"));
    EXPECT_EQ(engine::Haptics::Played().back(), engine::HapticPreset::Failure);
}

// A level loaded from a template has no place in the list, so its index is -1 and winning it must
// leave the progression and the total untouched.
TEST_F(GameManagerLevels, ATournamentWinSendsItsOwnEventAndNoProgression) {
    Vantor::LevelTemplate tournament = ApplicationManager::assets().tournamentLevel;
    manager->LoadLevel(tournament, false);
    game.Frames(2);
    EXPECT_EQ(manager->CurrentLevelIndex(), -1);
    Kelvo::KVAnalytics::ClearRecorded();
    manager->LevelWon();
    EXPECT_EQ(datas().levelProgression(), 0);
    EXPECT_EQ(datas().totalLevelDoneCount(), 0);
    EXPECT_FALSE(Progression("Complete"));
    const auto& events = Kelvo::KVAnalytics::Recorded();
    EXPECT_TRUE(std::ranges::any_of(events, [](const auto& e) { return e.name == "TournamentWon"; }));
}

TEST_F(GameManagerLevels, TheFourthAndTenthWinsAskForAReviewAndMilestonesAreSent) {
    std::vector<std::int32_t> asked;
    // Stands in for the review prompt and notes the total at the moment it is asked. The win is
    // not yet counted then, so the fourth win records 3 and the tenth records 9.
    manager->appReview = [&] { asked.push_back(datas().totalLevelDoneCount()); };
    Kelvo::KVAttribution::ClearRecorded();
    for (int won = 0; won < 11; ++won) {
        // Past the end of a short list the last level is played again; such wins still raise the
        // total, so eleven wins are reached with any list length.
        Load(std::min(won, listLength - 1));
        manager->LevelWon();
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{3, 9}));  // levels won before those wins
    const auto milestone = Kelvo::AttributionTokens::LevelMilestoneToken(4);
    ASSERT_TRUE(milestone.has_value());
    const auto& sent = Kelvo::KVAttribution::Recorded();
    EXPECT_TRUE(std::ranges::any_of(sent, [&](const auto& e) { return e.token == *milestone; }));
}

// A start requested while levels are being exchanged must be neither lost nor applied twice. The
// started count is taken after the first load, so a difference of one proves a single start.
TEST_F(GameManagerLevels, AStartDuringALoadRunsOnceTheNewLevelExists) {
    Load(0);
    // Kept only to compare addresses later, because this level is destroyed by the next load.
    Vantor::Level* old = manager->CurrentLevel();
    const std::int32_t started = manager->nbLevel;
    manager->LoadLevel(1);  // the old level goes at the end of this frame
    game.Frames(1);
    manager->StartLoadedLevel();  // asked between the two levels, or on the new one at once
    game.Frames(2);
    Vantor::Level* fresh = manager->CurrentLevel();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(manager->nbLevel, started + 1);  // started, once
    // A started level holds one bag per configured throw, which shows that the start reached the
    // new level.
    EXPECT_EQ(fresh->m_playerCornbagArray.size(),
              static_cast<std::size_t>(ApplicationManager::config().game.throwCount()));
}
