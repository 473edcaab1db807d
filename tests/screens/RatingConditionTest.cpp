// When the return from a win asks for a rating with the game's own popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "screens/WinPopup.h"
#include "support/TestFolders.h"

namespace {

using Vantor::Scene::MainScene::UI::WinPopup;

// Feeds WinPopup::checkConditionForOpeningRateBox a table of ranks, finished tournaments, earlier
// acceptances and stored triggers, and checks both its answer and the preference values it leaves
// behind. Each row starts from an emptied store, and changed values are read again through a
// second Preferences object on the same file. The last test pins the log lines, and with them the
// order in which the rules are tested.
struct Case {
    const char* what;
    std::uint64_t rank;
    std::uint64_t tournamentsDone;
    std::int32_t rateboxShown;
    std::int32_t p1, p4;  // "RateUsOnTournament1" / "RateUsOnTournament4" before; -1: absent
    bool prompts;
    // Expected values after the call. An absent key reads as 0, so these are never -1.
    std::int32_t p1After, p4After;
};

TEST(RatingCondition, Matrix) {
    // A prompt does not always use up a trigger: rank 75 (3 x 25) prompts and leaves 0/0, while
    // rank 4 turns absent keys into 1/1. The fourth tournament sets only its own trigger, so 0/0
    // becomes 0/1.
    const std::vector<Case> cases = {
        {"accepted once: never again", 4, 1, 1, 0, 0, false, 0, 0},
        {"first milestone uses up both triggers", 4, 0, 0, -1, -1, true, 1, 1},
        {"first tournament uses up both triggers", 5, 1, 0, 0, 0, true, 1, 1},
        {"first tournament keeps a used fourth trigger", 5, 1, 0, 0, 1, true, 1, 1},
        {"fourth tournament after an earlier prompt", 5, 4, 0, 1, 1, false, 1, 1},
        {"fourth tournament with its trigger left", 5, 4, 0, 1, 0, true, 1, 1},
        {"fourth tournament as the first trigger", 5, 4, 0, 0, 0, true, 0, 1},
        {"milestone 15 with the fourth trigger left", 15, 2, 0, 1, 0, true, 1, 1},
        {"milestone prompts every time", 4, 0, 0, 1, 1, true, 1, 1},
        {"milestone 25", 25, 3, 0, 1, 1, true, 1, 1},
        {"multiple of 25 above 25", 50, 0, 0, 1, 1, true, 1, 1},
        {"multiple of 25 with no trigger used", 75, 0, 0, 0, 0, true, 0, 0},
        {"plain rank, no tournament", 5, 0, 0, 0, 0, false, 0, 0},
        {"second tournament", 6, 2, 0, 0, 0, false, 0, 0},
        {"past the fourth tournament", 7, 5, 0, 1, 0, false, 1, 0},
        {"rank 26 is no milestone", 26, 0, 0, 1, 1, false, 1, 1},
    };
    testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Preferences prefs(folder.path() / "prefs.json");
        // The rows share one file, so the values of the row before must be wiped.
        prefs.DeleteAll();
        if (c.p1 >= 0) prefs.SetInt("RateUsOnTournament1", c.p1);
        if (c.p4 >= 0) prefs.SetInt("RateUsOnTournament4", c.p4);
        EXPECT_EQ(WinPopup::checkConditionForOpeningRateBox(c.rank, c.tournamentsDone, c.rateboxShown, prefs),
                  c.prompts);
        EXPECT_EQ(prefs.GetInt("RateUsOnTournament1"), c.p1After);
        EXPECT_EQ(prefs.GetInt("RateUsOnTournament4"), c.p4After);
        // What it sets is stored at once.
        engine::Preferences reread(folder.path() / "prefs.json");
        // Rereads only rows that changed something. An absent -1 counts as 0 here: -1 before and 1
        // after is a change, -1 before and 0 after would not be.
        if (c.p1After != std::max(c.p1, 0) || c.p4After != std::max(c.p4, 0)) {
            EXPECT_EQ(reread.GetInt("RateUsOnTournament1"), c.p1After);
            EXPECT_EQ(reread.GetInt("RateUsOnTournament4"), c.p4After);
        }
    }
}

TEST(RatingCondition, LogsEachTestedRule) {
    testsupport::ScratchFolder folder;
    engine::Preferences prefs(folder.path() / "prefs.json");
    engine::LogCapture log;
    WinPopup::checkConditionForOpeningRateBox(50, 4, 0, prefs);
    // A rule that matches does not end the testing: rank 50 fails 4, 15 and 25, passes %25, and
    // the three tournament rules are still logged after it.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"False 4", "False 15", "False 25", "True %25", "False t1", "True t4",
                                        "False t4+"}));
    log.Clear();
    WinPopup::checkConditionForOpeningRateBox(50, 4, 2, prefs);  // accepted before: nothing is tested
    EXPECT_TRUE(log.Texts(engine::LogLevel::Info).empty());
}

}  // namespace
