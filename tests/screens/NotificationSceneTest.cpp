// The main scene's notification requests: going to the background or quitting
// schedules the authored reminders into notifications.jsonl, each id replacing
// its earlier schedule; coming back schedules nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WallClock.h"
#include "screens/NotificationKV.h"
#include "services/KVNotification.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace {

using nlohmann::json;
using Vantor::Scene::MainScene::UI::NotificationKV;

// Pins the wall clock, boots the whole game in a scratch folder, makes it leave play, then
// compares two records of the outcome: the lines in notifications.jsonl and the in-memory list
// from KVNotification::Scheduled(). The file grows with each request, while the list keeps one
// entry per id. One set of checks runs for both ways of leaving; the last test drives a
// NotificationKV component directly, with no game around it.
constexpr std::int64_t kNoon = 1714564800;  // 2024-05-01T12:00:00Z

// A file that does not exist gives an empty vector, because the first getline fails. Parsing runs
// with exceptions off, so a malformed line becomes a discarded value that still counts in the
// size.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line, nullptr, false));
    return out;
}

struct Case {
    const char* label;
    std::function<void(coretest::GameHarness&)> leave;
};

// Member order matters: the clock is pinned before the game is constructed, and the folder exists
// before its path is handed over. Destruction runs the other way, so the game is gone before its
// folder.
class NotificationScene : public ::testing::TestWithParam<Case> {
  protected:
    engine::ScopedWallClock clock{kNoon};
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
};

TEST_P(NotificationScene, LeavingTheGameSchedulesTheReminders) {
    game.Boot();
    const std::filesystem::path file = folder.path() / "notifications.jsonl";
    // A resume with no pause before it must not schedule either, which the missing file proves.
    game.runtime().SetApplicationPaused(false);
    game.Frames(2);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is scheduled while the game is played";

    // The clock still stands at kNoon here, so the due times are exactly one and three days later.
    GetParam().leave(game);
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["id"], 1);
    EXPECT_EQ(lines[0]["channelId"], "channel_id");
    EXPECT_EQ(lines[0]["due"], "2024-05-02T12:00:00Z");  // the daily gift, a day later
    EXPECT_FALSE(lines[0]["title"].get<std::string>().empty());
    EXPECT_EQ(lines[1]["id"], 2);
    EXPECT_EQ(lines[1]["due"], "2024-05-04T12:00:00Z");  // the come-back reminder, three days later
    EXPECT_EQ(Kelvo::KVNotification::Scheduled().size(), 2u);
}

// GoogleTest builds the test names from these labels, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Leaving, NotificationScene,
    ::testing::Values(Case{"Background",
                           [](coretest::GameHarness& g) { g.runtime().SetApplicationPaused(true); }},
                      Case{"Quit", [](coretest::GameHarness& g) { g.Quit(); }}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.label); });

// Each return to the background schedules again from that moment; a device
// keeps one schedule per id.
TEST(NotificationSceneRepeat, EachBackgroundReplacesTheEarlierSchedule) {
    engine::ScopedWallClock clock{kNoon};
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    game.Boot();
    game.runtime().SetApplicationPaused(true);
    game.runtime().SetApplicationPaused(false);
    // Moving the clock one hour between the two pauses is what tells the second set of requests
    // from the first.
    engine::WallClock::SetFixed(kNoon + 3600);
    game.runtime().SetApplicationPaused(true);

    const auto& scheduled = Kelvo::KVNotification::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    for (const auto& notification : scheduled) EXPECT_EQ(notification.scheduledUtc, kNoon + 3600);
    // Two pauses times two reminders make four lines: replacing an id changes the list but leaves
    // the earlier lines in the file.
    EXPECT_EQ(Lines(folder.path() / "notifications.jsonl").size(), 4u);
}

TEST(NotificationKVRequest, EmptyRequestIsLoggedAndNotScheduled) {
    // The list is shared by the whole process, so entries from earlier tests must go first.
    Kelvo::KVNotification::ClearScheduled();
    engine::Runtime runtime;
    engine::GameObject* object = engine::GameObject::Create("Request");
    auto* request = object->AddComponent<NotificationKV>();
    request->id = 9;
    engine::LogCapture log;
    request->sendNotification();
    EXPECT_TRUE(Kelvo::KVNotification::Scheduled().empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);

    request->title = "Ready";
    // Five minutes must come out as 300 seconds between scheduling and due time.
    request->minutes = 5;
    request->sendNotification();
    ASSERT_EQ(Kelvo::KVNotification::Scheduled().size(), 1u);
    EXPECT_EQ(Kelvo::KVNotification::Scheduled()[0].channelId, "channel_id");
    EXPECT_EQ(
        Kelvo::KVNotification::Scheduled()[0].dueUtc - Kelvo::KVNotification::Scheduled()[0].scheduledUtc,
        300);
    Kelvo::KVNotification::ClearScheduled();
}

}  // namespace
