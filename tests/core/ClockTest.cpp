// Launch and resume bookkeeping over several runs of one installation, on
// pinned dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/ApplicationManager.h"
#include "engine/platform/WallClock.h"
#include "services/AttributionTokens.h"
#include "services/KVAttribution.h"
#include "services/KelvoSDK.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using coretest::GameHarness;
using Vantor::ApplicationManager;

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kJan1st2026 = 1767225600;  // 2026-01-01 00:00:00 UTC

// One run of the game at `launch`: boots, optionally goes to the background
// and comes back at `resume`, then quits.
struct Run {
    std::int64_t launch;
    std::int64_t resume = 0;  // 0: no trip to the background
};

void Play(const testsupport::ScratchFolder& folder, const Run& run) {
    engine::ScopedWallClock clock(run.launch);
    GameHarness game(folder.path());
    game.Boot();
    if (run.resume != 0) {
        game.runtime().SetApplicationPaused(true);
        engine::WallClock::SetFixed(run.resume);
        game.runtime().SetApplicationPaused(false);
    }
    game.Quit();
}

// The record as the next launch finds it.
struct Stamps {
    std::uint32_t first, lastLaunch, days;
};
Stamps Launch(const testsupport::ScratchFolder& folder, std::int64_t at) {
    engine::ScopedWallClock clock(at);
    GameHarness game(folder.path());
    game.Boot();
    const Vantor::GameDatas& datas = ApplicationManager::datas();
    return {datas.firstApplicationLaunchTime(), datas.lastApplicationLaunchTime(),
            datas.consecutiveDaysLaunches()};
}

bool Tracked(const std::string& token) {
    const auto& events = Kelvo::KVAttribution::Recorded();
    return std::ranges::any_of(events, [&](const auto& e) { return e.token == token; });
}

}  // namespace

TEST(Clock, TimeStampsAreSecondsSince1970) {
    const Vantor::UtcDateTime epoch = ApplicationManager::ConvertTimeStampToDateTime(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.month, 1u);
    EXPECT_EQ(epoch.day, 1u);
    EXPECT_EQ(epoch.hour + epoch.minute + epoch.second, 0u);
    const Vantor::UtcDateTime next = ApplicationManager::ConvertTimeStampToDateTime(86400);
    EXPECT_EQ(next.day, 2u);
    EXPECT_EQ(next.dayOfYear, 2u);
    EXPECT_EQ(next.hour, 0u);

    engine::ScopedWallClock clock(kJan1st2026 + 59);
    EXPECT_EQ(ApplicationManager::utcTime(), static_cast<std::uint32_t>(kJan1st2026 + 59));
}

TEST(Clock, FirstLaunchIsStampedOnce) {
    testsupport::ScratchFolder folder;
    const Stamps first = Launch(folder, kJan1st2026);
    EXPECT_EQ(first.first, static_cast<std::uint32_t>(kJan1st2026));
    EXPECT_EQ(first.lastLaunch, 0u);  // only a return to the foreground writes it
    EXPECT_EQ(first.days, 1u);
    const Stamps later = Launch(folder, kJan1st2026 + 3 * kDay);
    EXPECT_EQ(later.first, static_cast<std::uint32_t>(kJan1st2026));
}

TEST(Clock, ResumeStampsTheLastLaunch) {
    testsupport::ScratchFolder folder;
    Play(folder, {kJan1st2026, kJan1st2026 + kHour});
    EXPECT_EQ(Launch(folder, kJan1st2026 + 2 * kHour).lastLaunch,
              static_cast<std::uint32_t>(kJan1st2026 + kHour));
}

// The day counter compares the launch day with the day of the last return to
// the foreground, in whole UTC days.
TEST(Clock, ConsecutiveDaysFollowTheCalendar) {
    struct Case {
        const char* name;
        std::int64_t resume;  // the last return to the foreground, in the first run
        std::int64_t launch;  // the next launch
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"the next day", kJan1st2026 + 10 * kHour, kJan1st2026 + kDay + 9 * kHour, 2},
        {"the same day", kJan1st2026 + 8 * kHour, kJan1st2026 + 20 * kHour, 1},
        {"days later", kJan1st2026 + 10 * kHour, kJan1st2026 + 4 * kDay, 1},
        {"over new year", kJan1st2026 - kHour, kJan1st2026 + kHour, 2},
        {"a year and a day later", kJan1st2026 + kHour, kJan1st2026 + 366 * kDay, 1},
        {"clock set back", kJan1st2026 + 2 * kDay, kJan1st2026 + kDay, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder folder;
        Play(folder, {c.resume - kHour, c.resume});  // first launch: the counter starts at 1
        EXPECT_EQ(Launch(folder, c.launch).days, c.expected);
    }
}

TEST(Clock, PlayTimeAddsTheMinutesSpentInTheForeground) {
    testsupport::ScratchFolder folder;
    engine::ScopedWallClock clock(kJan1st2026);
    GameHarness game(folder.path());
    game.Boot();
    ASSERT_TRUE(game.prefs().HasInt(Kelvo::KelvoSDK::kPlayTimeKey));
    EXPECT_EQ(game.prefs().GetInt(Kelvo::KelvoSDK::kPlayTimeKey), 0);

    auto awayAndBack = [&](std::int64_t pauseAt, std::int64_t resumeAt) {
        engine::WallClock::SetFixed(pauseAt);
        game.runtime().SetApplicationPaused(true);
        engine::WallClock::SetFixed(resumeAt);
        game.runtime().SetApplicationPaused(false);
    };
    // 9 min 50 s played, then a long time away that does not count.
    awayAndBack(kJan1st2026 + 590, kJan1st2026 + 2 * kHour);
    EXPECT_EQ(game.prefs().GetInt(Kelvo::KelvoSDK::kPlayTimeKey), 9);
    EXPECT_FALSE(Tracked(Kelvo::AttributionTokens::PT1Token()));

    // Six more minutes from the resume: past the 15-minute milestone.
    awayAndBack(kJan1st2026 + 2 * kHour + 360, kJan1st2026 + 3 * kHour);
    EXPECT_EQ(game.prefs().GetInt(Kelvo::KelvoSDK::kPlayTimeKey), 15);
    EXPECT_TRUE(Tracked(Kelvo::AttributionTokens::PT1Token()));
}
