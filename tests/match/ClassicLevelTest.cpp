// The classic match on the real application, headless: the opponent's
// setup, difficulty and rank rules, the let-win rule, the alternating turns
// with their delays, and the end of the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/EnemyCornbagScript.h"
#include "match/PlayerCornbagScript.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::ClassicLevel;
using Vantor::LevelDifficulty;
using Vantor::ThrowType;

namespace {

// Runs the classic match on the booted game in a scratch folder, without a window. Each test calls
// Create once, then drives the level through its own calls, through shared state such as the
// player data and the game configuration, or by firing the bags' landing event by hand. Time moves
// only when a test asks the harness for seconds or frames, so delays can be checked on both sides
// of their limit. Settings that the level reads while it is built have to be in place before
// Create.
struct ClassicLevelTest : ::testing::Test {
    // Declared before the harness because the harness is built from its path; members are
    // destroyed in reverse, so the folder outlives the game.
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    ClassicLevel* level = nullptr;

    void SetUp() override { game.Boot(); }
    Vantor::GameDatas& datas() { return ApplicationManager::datas(); }
    // Works on a copy of the first level template, so forcing the classic type leaves the loaded
    // assets unchanged. The cast gives null if another kind of level comes back, which is why each
    // test asserts the result before using it.
    ClassicLevel* Create() {
        Vantor::LevelTemplate match = ApplicationManager::assets().levels().front();
        match.m_levelType = Vantor::LevelType::ClassicLevel;
        level = dynamic_cast<ClassicLevel*>(Vantor::Level::Instantiate(match));
        return level;
    }
    Vantor::Cornbag* Current() const { return level->m_actualCornbag.Get(); }
    // Which side's bag is current: "P0", "O1"...
    std::string Turn() const {
        Vantor::Cornbag* bag = Current();
        if (!bag) return "-";
        // Any bag that is not an opponent's bag counts as the player's. The number is the bag's
        // own index, starting at 0 on each side.
        return std::string(dynamic_cast<Vantor::EnemyCornbagScript*>(bag) ? "O" : "P") +
               std::to_string(bag->idCornbag);
    }
};

}  // namespace

// Difficulty does not simply rise with progression: it falls back from Hard at 12 to Normal at 15,
// and from VeryHard at 22 to VeryEasy at 25. One level serves all rows, so GetDifficulty has to
// read the progression and the flag afresh on each call.
TEST_F(ClassicLevelTest, DifficultyClimbsWithTheProgression) {
    struct Case {
        std::int32_t progression;
        bool highest;
        LevelDifficulty expected;
    };
    const Case cases[] = {
        {0, false, LevelDifficulty::VeryEasy},  {2, false, LevelDifficulty::Easy},
        {7, false, LevelDifficulty::Normal},    {12, false, LevelDifficulty::Hard},
        {15, false, LevelDifficulty::Normal},   {20, false, LevelDifficulty::Hard},
        {22, false, LevelDifficulty::VeryHard}, {25, false, LevelDifficulty::VeryEasy},
        {72, true, LevelDifficulty::God},
    };
    ASSERT_NE(Create(), nullptr);
    for (const Case& c : cases) {
        datas().levelProgression(c.progression);
        // Written for every row, so the flag never carries over from one case to another.
        ApplicationManager::config().game.cohortHighestDifficulty = c.highest ? 1 : 0;
        EXPECT_EQ(level->GetDifficulty(), c.expected) << c.progression;
    }
}

TEST_F(ClassicLevelTest, TheFirstOpponentIsTheSecondCharacterAtARankOfAtLeastOne) {
    ASSERT_NE(Create(), nullptr);
    EXPECT_EQ(level->m_opponentIndex, 1);
    // Compares addresses: the level must point at the shared asset entry itself, not at a copy.
    // The landing effect follows the same index, 1.
    EXPECT_EQ(level->opponentCharacterDatas,
              &ApplicationManager::assets().unlockableCharacterScriptableArray[1]);
    EXPECT_EQ(level->m_enemyCornbagArray.front().Get()->landingFx,
              &ApplicationManager::assets().unlockableFxScriptableArray[1]);
    EXPECT_FALSE(level->opponentName.empty());
    EXPECT_EQ(level->opponentRank, 1);  // rank 1 at VeryEasy: 0 .. 0, shown as 1
    EXPECT_GE(level->opponentFederationNationIndex, 0);
    EXPECT_FALSE(level->opponentCharacter.Get()->gameObject().activeSelf());  // until the search finds it
    level->OnEnemyFound();
    EXPECT_TRUE(level->opponentCharacter.Get()->gameObject().activeSelf());

    datas().playerRank(100);
    // Sets the difficulty directly, so the rank range is tested apart from the progression. At
    // player rank 100, Normal must give 80 to 99; the draw is repeated because it is random.
    level->m_levelDifficulty = LevelDifficulty::Normal;
    for (int i = 0; i < 20; ++i) {
        const std::int32_t rank = level->GenerateOpponentRank();
        EXPECT_GE(rank, 80);
        EXPECT_LT(rank, 100);
    }
}

// While the player is new, the throw depends only on the lead: 5-3 is a lead of 2 and gives Good,
// 6-3 gives VeryGood, and a lead of 1, a tie or a deficit gives Bad.
TEST_F(ClassicLevelTest, TheOpponentLetsANewPlayerWinThenDrawsByWeight) {
    ASSERT_NE(Create(), nullptr);
    struct Case {
        std::int32_t player, opponent;
        ThrowType expected;
    };
    for (const Case& c :
         {Case{5, 3, ThrowType::Good}, Case{6, 3, ThrowType::VeryGood}, Case{4, 3, ThrowType::Bad},
          Case{3, 3, ThrowType::Bad}, Case{1, 3, ThrowType::Bad}}) {
        level->matchScore.Reset(4);
        level->matchScore.Record(0, 0, c.player);
        level->matchScore.Record(1, 0, c.opponent);
        EXPECT_EQ(level->RandThrowType(), c.expected) << c.player << "-" << c.opponent;
    }
    datas().totalLevelDoneCount(3);  // three wins: the weighted draw
    level->m_levelDifficulty = LevelDifficulty::Hard;
    // Puts the whole weight on the last kind of throw, which makes the random draw predictable.
    ApplicationManager::config().game.DifficultyDatasArray[3].throwChance = {0, 0, 0, 10};
    // Back to a tie, where the let-win rule would answer Bad; ten Perfect throws therefore show
    // that the weighted draw has taken over.
    level->matchScore.Reset(4);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(level->RandThrowType(), ThrowType::Perfect);
}

// The let-win rule reads the lead of the bags as they lie now, in this attempt:
// exactly what the score cards show.
TEST_F(ClassicLevelTest, TheLetWinLeadIsTheCurrentValueOfEachBagOfThisAttempt) {
    ASSERT_NE(Create(), nullptr);
    level->StartGame();
    // The player's first bag lands on the board, then the opponent's bag knocks
    // it into the hole: it counts 3, not 1 + 3.
    level->UpdateScore(0, 0, 1, {});
    level->UpdateScore(1, 0, 1, {});
    level->UpdateScore(0, 0, 3, {});
    level->UpdateScore(0, 1, 4, {});  // the zero-point zone counts nothing
    // The second report for the player's bag 0 replaces the first, so the total is 3 + 0. Minus
    // the opponent's 1, the lead is 2.
    EXPECT_EQ(level->matchScore.Total(0), 3);
    EXPECT_EQ(level->matchScore.Lead(), 2);
    EXPECT_EQ(level->GetThrowTypeToLetWin(), ThrowType::Good) << "a lead of 2, not 3";
    // A bag knocked off the board loses its points.
    level->UpdateScore(1, 0, 0, {});
    EXPECT_EQ(level->GetThrowTypeToLetWin(), ThrowType::VeryGood) << "a lead of 3";

    // A retry starts from nothing: no lead carries over.
    level->Retry();
    EXPECT_EQ(level->matchScore.Total(0), 0);
    EXPECT_EQ(level->matchScore.Total(1), 0);
    // A total of 0 could also come from bags that scored nothing, so this checks that the bag's
    // entry itself was cleared.
    EXPECT_FALSE(level->matchScore.IsScored(0, 0));
    EXPECT_EQ(level->GetThrowTypeToLetWin(), ThrowType::Bad);
}

TEST_F(ClassicLevelTest, TurnsAlternateWithTheirDelaysAndTheMatchEndsAfterTheLastOpponentBag) {
    // Must come before Create, since the bags are made with the level; the six turns below rely on
    // three bags a side.
    ApplicationManager::config().game.cohortThreeBags = 1;
    ASSERT_NE(Create(), nullptr);
    int finished = 0;
    auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { ++finished; });
    level->StartGame();
    EXPECT_EQ(Turn(), "P0");  // chosen at once, handed out after 1.0 s
    EXPECT_FALSE(Current()->gameObject().activeSelf());
    game.Seconds(1.05);
    EXPECT_TRUE(Current()->gameObject().activeSelf());
    EXPECT_TRUE(Vantor::GameManager::Instance()->canInput);

    std::vector<std::string> order{Turn()};
    for (int step = 0; step < 5; ++step) {
        // Read before the event is fired, because the current bag changes once the landing pause
        // is over.
        const bool player = dynamic_cast<Vantor::PlayerCornbagScript*>(Current()) != nullptr;
        // Stands in for a real throw: the event carries the bag, its side and the pause in
        // seconds, so no physics is needed to advance the turn.
        Vantor::Cornbag::OnCornbagLanded.Invoke(Current(), player, 2.0f);
        game.Seconds(2.05);  // the landing pause
        order.push_back(Turn());
        // Later bags are handed out as soon as the pause ends, without the extra second the first
        // bag waits.
        ASSERT_TRUE(Current()->gameObject().activeSelf());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"P0", "O0", "P1", "O1", "P2", "O2"}));

    Vantor::Cornbag::OnCornbagLanded.Invoke(Current(), false, 2.0f);  // the last bag: the end starts at once
    game.Seconds(4.9);
    EXPECT_EQ(finished, 0);
    // Brings the time since the last landing to 5.7 s, so the match must finish, exactly once,
    // between 4.9 and 5.7 s.
    game.Seconds(0.8);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(level->m_vCamPlayers.Get()->priority, 11);
}

TEST_F(ClassicLevelTest, WinningRaisesTheRankAndEachSideCelebratesOrSlumps) {
    ASSERT_NE(Create(), nullptr);
    level->OnEnemyFound();
    const auto rank = datas().playerRank();
    level->OnLevelWon();
    game.Frames(2);
    EXPECT_EQ(datas().playerRank(), rank + 1);
    EXPECT_EQ(level->playerCharacter.Get()->m_animator.Get()->currentState(), "Win");
    EXPECT_EQ(level->opponentCharacter.Get()->m_animator.Get()->currentState(), "Lose");
    // Called on the same level after the win, so an unchanged rank + 1 shows that a defeat neither
    // adds to the rank nor takes from it.
    level->OnLevelFailed();
    game.Frames(2);
    EXPECT_EQ(datas().playerRank(), rank + 1);
    EXPECT_EQ(level->playerCharacter.Get()->m_animator.Get()->currentState(), "Lose");
}

TEST_F(ClassicLevelTest, ARetryEasesTheOpponentAndKeepsWhoItIs) {
    datas().levelProgression(12);  // Hard
    ASSERT_NE(Create(), nullptr);
    ASSERT_EQ(level->m_levelDifficulty, LevelDifficulty::Hard);
    const std::string name = level->opponentName;
    // A copy of the handles, kept because Retry fills the level's own array with new bags.
    const auto oldBags = level->m_enemyCornbagArray;
    level->StartGame();
    level->Retry();
    game.Frames(1);
    EXPECT_EQ(level->m_levelDifficulty, LevelDifficulty::Normal);
    EXPECT_EQ(level->opponentName, name);
    // Null handles prove that the old bags were destroyed, not reset and used again.
    for (const auto& bag : oldBags) EXPECT_EQ(bag.Get(), nullptr);
    EXPECT_EQ(level->m_enemyCornbagArray.size(), 4u);

    // VeryEasy is the floor: another retry has no easier step to take and must leave it as it is.
    level->m_levelDifficulty = LevelDifficulty::VeryEasy;
    level->Retry();
    EXPECT_EQ(level->m_levelDifficulty, LevelDifficulty::VeryEasy);
}
