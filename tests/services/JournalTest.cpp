/*
 * Drives the analytics, attribution, notification and crosspromo services and checks the two
 * traces a call can leave: an entry kept in memory and a JSON line appended to a file in the data
 * folder. Start brings the services up on that folder; an event sent before it is kept in memory
 * but gets no file. The clock is frozen at kNoon, so timestamps and due times can be compared
 * exactly. The last test checks the date formatter on its own.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVCrosspromo.h"
#include "services/KVNotification.h"
#include "services/ServiceJournal.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;
using namespace Kelvo;

constexpr std::int64_t kNoon = 1714564800;  // 2024-05-01T12:00:00Z

class JournalTest : public ServicesTest {
  protected:
    // Parses without exceptions: a broken line becomes a discarded value, fails the test with its
    // text and still takes its place in the result, so the indices used by the tests keep matching
    // the order of the file.
    std::vector<json> Lines(const char* file) {
        std::vector<json> out;
        for (const auto& line : ReadLines(data.path() / file)) {
            out.push_back(json::parse(line, nullptr, false));
            EXPECT_FALSE(out.back().is_discarded()) << line;
        }
        return out;
    }
    // Built with the fixture, before a test body calls Start, so the services come up under the
    // frozen time.
    engine::ScopedWallClock clock{kNoon};
};

TEST_F(JournalTest, AnalyticsEventsAreRecordedAndAppendedAsJsonLines) {
    Start();
    KVAnalytics::NewDesignEvent("Main menu reach", 0.0f);
    KVAnalytics::NewDesignEvent("TournamentWon", 3.0f);
    KVAnalytics::NewProgressionEvent(ProgressionStatus::Complete, "7", -1);
    KVAnalytics::NewDesignEvent("bad \xff utf8", 0.0f);  // must not break the file
    KVAnalytics::NewErrorEvent(Kelvo::ErrorSeverity::Warning, "EarlyEnd");

    // Five calls must give five lines, so the event with the byte 0xFF is written too. It is
    // lines[3], and parsing it in Lines is its check: the JSON library's default dump throws on
    // invalid UTF-8.
    const auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], json({{"time", "2024-05-01T12:00:00Z"},
                              {"kind", "design"},
                              {"name", "Main menu reach"},
                              {"value", 0.0}}));
    EXPECT_EQ(lines[1]["value"], 3.0);
    EXPECT_EQ(lines[2], json({{"time", "2024-05-01T12:00:00Z"},
                              {"kind", "progression"},
                              {"status", "Complete"},
                              {"name", "7"},
                              {"value", -1}}));

    EXPECT_EQ(lines[4], json({{"time", "2024-05-01T12:00:00Z"},
                              {"kind", "error"},
                              {"severity", "Warning"},
                              {"name", "EarlyEnd"},
                              {"value", 0.0}}));

    const auto& recorded = KVAnalytics::Recorded();
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_EQ(recorded[4].severity, Kelvo::ErrorSeverity::Warning);
    EXPECT_EQ(recorded[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(recorded[2].name, "7");
    EXPECT_EQ(recorded[2].utcSeconds, kNoon);
    KVAnalytics::ClearRecorded();
    EXPECT_TRUE(KVAnalytics::Recorded().empty());
}

TEST_F(JournalTest, AttributionSendsValidTokensOnly) {
    Start();
    // Opened after Start, so the two warnings counted below belong to the two refused tokens,
    // which leave neither a line nor a recorded entry.
    LogCapture log;
    KVAttribution::trackEvent("k3x9p2");
    KVAttribution::trackEvent("");
    KVAttribution::trackEvent("ABCDEF");

    const auto lines = Lines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              json({{"time", "2024-05-01T12:00:00Z"}, {"kind", "attribution"}, {"token", "k3x9p2"}}));
    ASSERT_EQ(KVAttribution::Recorded().size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(JournalTest, AppendFailureIsLoggedOnceAndEventsStayInMemory) {
    std::filesystem::create_directory(data.path() / "analytics.jsonl");  // a folder blocks the file
    Start();
    LogCapture log;
    KVAnalytics::NewDesignEvent("a", 0.0f);
    KVAnalytics::NewDesignEvent("b", 0.0f);
    // Two appends fail but one warning is logged, so a blocked file does not flood the log.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(KVAnalytics::Recorded().size(), 2u);
}

TEST_F(JournalTest, BeforeInitializeNothingIsWritten) {
    KVAnalytics::NewDesignEvent("early", 0.0f);
    EXPECT_EQ(KVAnalytics::Recorded().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "analytics.jsonl"));
}

TEST_F(JournalTest, NotificationsAreScheduledWithTheirDueTime) {
    Start();
    KVNotification::CreateTimeIntervalNotifs("Come back", "Your bags miss you", "channel_id", 1, 8, 0, 30);
    KVNotification::CreateTimeIntervalNotifs("Again", "Later", "channel_id", 1, 0, 1, 0);
    KVNotification::CreateTimeIntervalNotifs("Other", "Soon", "channel_id", 2, 0, 0, -5);

    const auto& scheduled = KVNotification::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);  // the second id 1 replaced the first
    // The list is keyed by id while the file is append-only, hence two entries here and three
    // lines below. The due time is now plus the interval: one minute gives kNoon + 60, and -5
    // seconds is raised to kNoon instead of lying in the past.
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].title, "Again");
    EXPECT_EQ(scheduled[0].dueUtc, kNoon + 60);
    EXPECT_EQ(scheduled[1].dueUtc, kNoon);

    const auto lines = Lines("notifications.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // 8 h 0 min 30 s after 12:00:00. This is the replaced notification, still in the file.
    EXPECT_EQ(lines[0]["due"], "2024-05-01T20:00:30Z");
    EXPECT_EQ(lines[0]["channelId"], "channel_id");
    EXPECT_EQ(lines[0]["text"], "Your bags miss you");
}

TEST_F(JournalTest, CrosspromoPlayIsRecordedAndAnnounced) {
    Start();
    int announced = 0;
    auto sub = KVCrosspromo::Callbacks::OnPlayRequested.Subscribe([&] { ++announced; });
    KVCrosspromo::Play();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(KVCrosspromo::PlayCount(), 1);
    const auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "crosspromo");
}

TEST(UtcText, FormatsCalendarDates) {
    EXPECT_EQ(UtcText(0), "1970-01-01T00:00:00Z");
    // 2000 is divisible by 400, so it has a 29 February although it is a century year.
    EXPECT_EQ(UtcText(951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ(UtcText(kNoon + 3599), "2024-05-01T12:59:59Z");
}

}  // namespace
}  // namespace services_tests
