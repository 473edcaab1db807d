// The event journals on disk: whole lines only (a write cut short leaves
// nothing behind and the next line starts on its own line), the size cap with
// its one ".1" generation, the cap read from the services settings, and the
// bounded in-memory records of analytics, attribution and social.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVSocial.h"
#include "services/ServiceJournal.h"
#include "services/ServicesSettings.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvo::ServiceJournal;
using nlohmann::json;

// A line of exactly `size` bytes (newline included) whose text names `tag`.
std::string LineOf(char tag, std::size_t size) {
    // The newline counts towards the size, so 10 gives nine letters and a newline. The size must
    // be at least 1, as 0 would wrap around in the subtraction.
    return std::string(size - 1, tag) + "\n";
}

// ---- rotation at the cap -------------------------------------------------

struct RotationCase {
    // Used as the test's name, so it must hold letters and digits without spaces.
    const char* name;
    std::uint64_t cap;
    std::vector<std::pair<char, std::size_t>> lines;  // appended in order: tag, size in bytes
    std::string expectedFile;                         // tags of the lines left in the file, in order
    std::string expectedRotated;                      // tags of the lines in "<file>.1"; "-" for no file
};

class JournalRotation : public ::testing::TestWithParam<RotationCase> {
  protected:
    // GoogleTest builds a new fixture for each case, so no files are carried from one case to the
    // next.
    ScratchFolder folder;
};

// Boils a file down to the first character of each line, so a whole journal compares as a short
// string such as "ab". An empty line shows as "?" and a missing file as "-", which keeps it apart
// from an empty file.
std::string Tags(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return "-";
    std::string tags;
    for (const std::string& line : ReadLines(path)) tags += line.empty() ? '?' : line.front();
    return tags;
}

TEST_P(JournalRotation, KeepsEachFileUnderTheCapWithOneOlderGeneration) {
    const RotationCase& c = GetParam();
    const auto path = folder.path() / "analytics.jsonl";
    // Each append must report success, including the one that triggers a rotation: the line goes
    // into the fresh file and is not lost.
    for (const auto& [tag, size] : c.lines) {
        std::string error;
        EXPECT_TRUE(ServiceJournal::AppendWhole(path, LineOf(tag, size), c.cap, error)) << error;
    }
    EXPECT_EQ(Tags(path), c.expectedFile);
    EXPECT_EQ(Tags(ServiceJournal::RotatedPath(path)), c.expectedRotated);
    EXPECT_LE(std::filesystem::file_size(path), c.cap);
    for (const auto& file : {path, ServiceJournal::RotatedPath(path)}) {
        // Some cases end without a rotation, so the older file may not exist.
        if (!std::filesystem::exists(file)) continue;
        // A line is built from one repeated letter, so a second letter in it means that a newline
        // was lost between two lines.
        for (const std::string& line : ReadLines(file))
            EXPECT_EQ(line.find_first_not_of(line.front()), std::string::npos) << "lines glued in " << file;
    }
}

// The rotation is decided before writing, from the file size plus the new line. 10 + 10 + 10 = 30
// still fits, while 10 + 10 + 11 = 31 moves "ab" to the older file and starts anew with "c". In
// the fourth case d moves "abc" away, then e (20 + 20 = 40) moves d over it, so "abc" is gone for
// good.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRotation,
    ::testing::Values(RotationCase{"UnderTheCapNothingRotates", 30, {{'a', 10}, {'b', 10}}, "ab", "-"},
                      RotationCase{
                          "ExactlyAtTheCapStillFits", 30, {{'a', 10}, {'b', 10}, {'c', 10}}, "abc", "-"},
                      RotationCase{"OneByteOverRotates", 30, {{'a', 10}, {'b', 10}, {'c', 11}}, "c", "ab"},
                      RotationCase{"ASecondRotationReplacesTheOlderFile",
                                   30,
                                   {{'a', 10}, {'b', 10}, {'c', 10}, {'d', 20}, {'e', 20}},
                                   "e",
                                   "d"},
                      RotationCase{"ALineOfTheWholeCapFillsAFreshFile", 30, {{'a', 5}, {'b', 30}}, "b", "a"}),
    [](const auto& param) { return std::string(param.param.name); });

// A line of 31 bytes cannot fit even an empty file capped at 30. It must be refused before any
// rotation; otherwise the good line would be moved away for nothing.
TEST(JournalLimits, ALineLongerThanTheCapIsNotWrittenAndTheFileIsKept) {
    ScratchFolder folder;
    const auto path = folder.path() / "social.jsonl";
    std::string error;
    ASSERT_TRUE(ServiceJournal::AppendWhole(path, LineOf('a', 10), 30, error));
    EXPECT_FALSE(ServiceJournal::AppendWhole(path, LineOf('b', 31), 30, error));
    EXPECT_NE(error.find("longer than the journal cap"), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), LineOf('a', 10));
    EXPECT_FALSE(std::filesystem::exists(ServiceJournal::RotatedPath(path)));
}

// 20 + 20 = 40 exceeds the cap of 30, so the second append has to rotate, and the folder in the
// way makes that fail. The line is given up; the file neither grows past its cap nor loses what it
// holds.
TEST(JournalLimits, WhenTheOlderGenerationCannotBeReplacedTheLineIsDroppedAndTheCapHolds) {
    ScratchFolder folder;
    const auto path = folder.path() / "attribution.jsonl";
    std::filesystem::create_directory(ServiceJournal::RotatedPath(path));  // rename cannot replace a folder
    // A folder with something in it also resists a plain, non-recursive remove, so clearing the
    // way first would not help the rotation.
    WriteText(ServiceJournal::RotatedPath(path) / "keep", "x");
    std::string error;
    ASSERT_TRUE(ServiceJournal::AppendWhole(path, LineOf('a', 20), 30, error));
    EXPECT_FALSE(ServiceJournal::AppendWhole(path, LineOf('b', 20), 30, error));
    EXPECT_NE(error.find("cannot rotate"), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), LineOf('a', 20));
    EXPECT_TRUE(std::filesystem::exists(ServiceJournal::RotatedPath(path) / "keep"));
}

// ---- a write cut short ---------------------------------------------------

// Runs `body` in a child process whose files may not grow past `limitBytes`
// (RLIMIT_FSIZE: a write crossing it is cut short, the next one fails), and
// returns the child's exit code, or -1 when it did not exit normally.
int InChildWithFileSizeLimit(rlim_t limitBytes, const std::function<int()>& body) {
    // The limit applies to the whole process, and a lowered hard limit cannot normally be raised
    // again, so it is set in a child and the test runner keeps its own.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the failing write reports EFBIG instead of killing
        const rlimit limit{limitBytes, limitBytes};
        // 100 lies outside the values that the body returns, so a failed setup can be told apart.
        // _exit skips the exit handlers and buffered output inherited from the parent, which would
        // otherwise run twice.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    // Covers a failed fork, a failed wait and a child ended by a signal; the exit status below has
    // a meaning only after a normal exit.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    // An exit status carries 8 bits, so the body must return a value from 0 to 255.
    return WEXITSTATUS(status);
}

// Appends a line that fits, one that crosses the file size limit and one that fits again, then
// reads the result in the parent.
TEST(JournalShortWrite, ALineCutShortIsTakenBackAndTheNextLineStandsAlone) {
    ScratchFolder folder;
    const auto path = folder.path() / "analytics.jsonl";
    const std::string first = "{\"name\":\"first\"}\n";
    const std::string cut = "{\"name\":\"" + std::string(200, 'x') + "\"}\n";  // crosses the limit
    const std::string next = "{\"name\":\"next\"}\n";
    // The limit lets `first` and `next` in but ends inside `cut`.
    const auto limit = static_cast<rlim_t>(first.size() + next.size() + 10);

    // A failed expectation in the child would not reach the parent's test results, so each failure
    // sets its own bit in the exit code.
    const int code = InChildWithFileSizeLimit(limit, [&] {
        std::string error;
        int result = 0;
        // The journal cap of 1 << 20 bytes is far above these sizes, so the process limit is the
        // one that cuts the write.
        if (!ServiceJournal::AppendWhole(path, first, 1 << 20, error)) result |= 1;
        if (ServiceJournal::AppendWhole(path, cut, 1 << 20, error)) result |= 2;  // must fail
        // Reads the cause left by the append just above, so it has to come before the next call.
        if (error.find("cannot append") == std::string::npos) result |= 4;
        if (!ServiceJournal::AppendWhole(path, next, 1 << 20, error)) result |= 8;
        return result;
    });
    // Stops here on a failure, including -1 and 100 from the helper, since the file's content
    // would then say little.
    ASSERT_EQ(code, 0) << "bits: 1 first failed, 2 cut line reported written, 4 no cause, 8 next failed";

    EXPECT_EQ(ReadText(path), first + next) << "no partial line stays and the next line is not glued to it";
    // With exceptions turned off, the parser marks broken JSON as discarded instead of throwing.
    for (const std::string& line : ReadLines(path))
        EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded());
}

// The fragment is not removed. It gets its missing newline and stays as a broken second line,
// which gives three lines and leaves the new one readable.
TEST(JournalShortWrite, AFileEndingInsideALineGetsItEndedBeforeTheNextLine) {
    ScratchFolder folder;
    const auto path = folder.path() / "analytics.jsonl";
    WriteText(path, "{\"name\":\"whole\"}\n{\"na");  // cut by a crash during a write
    std::string error;
    ASSERT_TRUE(ServiceJournal::AppendWhole(path, "{\"name\":\"next\"}\n", 1 << 20, error)) << error;
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "{\"name\":\"next\"}");
}

// ---- through the services layer -----------------------------------------

class JournalCapTest : public ServicesTest {
  protected:
    // A member of the fixture, so the scoped clock is in place before the test body calls Start.
    engine::ScopedWallClock clock{1714564800};
};

// Forty events outgrow 400 bytes several times over, so the earliest ones have been dropped and
// both files exist at the end.
TEST_F(JournalCapTest, TheLayerRotatesAtTheCapOfItsSettingsAndEveryLineIsWhole) {
    Kelvo::ServicesSettings settings;
    settings.journalMaxBytes = 400;
    Start(settings);
    for (int i = 0; i < 40; ++i) Kelvo::KVAnalytics::NewDesignEvent("event " + std::to_string(i), 1.0f);

    const auto path = data.path() / "analytics.jsonl";
    const auto rotated = ServiceJournal::RotatedPath(path);
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(path), 400u);
    EXPECT_LE(std::filesystem::file_size(rotated), 400u);
    std::vector<std::string> names;
    // The rotated file holds the older lines, so reading it first puts the names in the order they
    // were sent.
    for (const auto& file : {rotated, path})
        for (const std::string& line : ReadLines(file)) {
            const json parsed = json::parse(line, nullptr, false);
            ASSERT_FALSE(parsed.is_discarded()) << line;
            names.push_back(parsed["name"].get<std::string>());
        }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "event 39") << "the newest line is the last of the current file";
    for (std::size_t i = 0; i < names.size();
         ++i)  // the two files hold one unbroken run of the newest events
        EXPECT_EQ(names[i], "event " + std::to_string(40 - names.size() + i));
}

// The 200-character name makes a line longer than the cap of 100. Two failures in a row give one
// warning; the short line gets written and ends that run, so the next failure warns again.
TEST_F(JournalCapTest, AFailureIsLoggedOnceUntilALineIsWrittenAgain) {
    Kelvo::ServicesSettings settings;
    settings.journalMaxBytes = 100;
    Start(settings);
    LogCapture log;
    const std::string tooLong(200, 'x');
    Kelvo::KVAnalytics::NewDesignEvent(tooLong, 0.0f);
    Kelvo::KVAnalytics::NewDesignEvent(tooLong, 0.0f);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    Kelvo::KVAnalytics::NewDesignEvent("short", 0.0f);
    Kelvo::KVAnalytics::NewDesignEvent(tooLong, 0.0f);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u) << "a new run of failures is reported again";
    EXPECT_EQ(ReadLines(data.path() / "analytics.jsonl").size(), 1u);
}

// One row: the text of a settings table, the cap it must lead to, and whether an error is logged
// on the way.
struct CapSettingCase {
    const char* name;
    const char* json;
    std::int32_t expected;
    bool logsError;
};

class JournalCapSetting : public ::testing::TestWithParam<CapSettingCase> {};

TEST_P(JournalCapSetting, IsReadFromTheTableAndBadValuesAreRefused) {
    const CapSettingCase& c = GetParam();
    Kelvo::ServicesSettings settings;
    LogCapture log;
    // Applying the table succeeds even with a bad cap: the one entry is refused with an error, and
    // the rest of the table still counts.
    ASSERT_TRUE(settings.ApplyJson(c.json, "services.json"));
    EXPECT_EQ(settings.journalMaxBytes, c.expected);
    EXPECT_EQ(log.Texts(LogLevel::Error).empty(), !c.logsError);
}

// Zero, a negative number, a fraction and text each leave the default of 1048576 in place and log
// an error. An absent key gives the same number without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalCapSetting,
    ::testing::Values(CapSettingCase{"Absent", "{}", 1048576, false},
                      CapSettingCase{"Given", R"({"journalMaxBytes": 4096})", 4096, false},
                      CapSettingCase{"Zero", R"({"journalMaxBytes": 0})", 1048576, true},
                      CapSettingCase{"Negative", R"({"journalMaxBytes": -5})", 1048576, true},
                      CapSettingCase{"Fraction", R"({"journalMaxBytes": 1.5})", 1048576, true},
                      CapSettingCase{"Text", R"({"journalMaxBytes": "1MB"})", 1048576, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Reads the table from the content folder. A refused entry would fall back to the same 1048576, so
// the empty error log is what shows that the table itself was accepted.
TEST(JournalCapSetting, TheAuthoredTableCapsAtOneMebibyte) {
    LogCapture log;
    const auto settings = Kelvo::ServicesSettings::Load(CORNHOLE_CONTENT_DIR, {});
    EXPECT_EQ(settings.journalMaxBytes, 1048576);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// ---- bounded memory ------------------------------------------------------

struct WindowCase {
    // The three services keep records of different types, so each row brings its own functions for
    // sending and reading, and the event numbers are compared as text.
    const char* name;
    std::size_t window;
    std::function<void(int)> send;  // sends the i-th event
    std::function<std::size_t()> kept;
    std::function<std::string()> oldestKept;
    std::function<std::string()> newestKept;
};

// Builds a token of six characters: "t" and the number padded to five digits. The digits are
// filled in from the right, so 42 becomes "t00042" and 0 stays "t00000". Numbers must stay below
// 100000, as a sixth digit would overwrite the "t".
std::string Token(int i) {
    std::string token = "t00000";
    for (std::size_t at = 5; i > 0; --at, i /= 10) token[at] = static_cast<char>('0' + i % 10);
    return token;
}

class RecordWindow : public ServicesTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RecordWindow, KeepsOnlyTheMostRecentEvents) {
    const WindowCase& c = GetParam();
    Start();
    // Sends 25 more events than the window holds. Numbers 0 to 24 must then have dropped out,
    // which makes 25 the oldest one left: a window of 100 would get 125 events and keep 25 to 124.
    const int total = static_cast<int>(c.window) + 25;
    for (int i = 0; i < total; ++i) c.send(i);
    EXPECT_EQ(c.kept(), c.window);
    EXPECT_EQ(c.oldestKept(), std::to_string(25));
    EXPECT_EQ(c.newestKept(), std::to_string(total - 1));
}

// The event number is sent as the name or token, so the oldest and newest records show directly
// which events were kept.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordWindow,
    ::testing::Values(WindowCase{"Analytics", Kelvo::KVAnalytics::kRecentEvents,
                                 [](int i) { Kelvo::KVAnalytics::NewDesignEvent(std::to_string(i), 0.0f); },
                                 [] { return Kelvo::KVAnalytics::Recorded().size(); },
                                 [] { return Kelvo::KVAnalytics::Recorded().front().name; },
                                 [] { return Kelvo::KVAnalytics::Recorded().back().name; }},
                      WindowCase{"Attribution", Kelvo::KVAttribution::kRecentEvents,
                                 [](int i) { Kelvo::KVAttribution::trackEvent(Token(i)); },
                                 [] { return Kelvo::KVAttribution::Recorded().size(); },
                                 [] {
                                     // Undoes Token: the "t" is cut off and the conversion to a
                                     // number drops the zeros, so "t00025" reads as "25" like in
                                     // the other rows.
                                     return std::to_string(
                                         std::stoi(Kelvo::KVAttribution::Recorded().front().token.substr(1)));
                                 },
                                 [] {
                                     return std::to_string(
                                         std::stoi(Kelvo::KVAttribution::Recorded().back().token.substr(1)));
                                 }},
                      WindowCase{
                          "Social", Kelvo::KVSocial::kRecentEvents,
                          [](int i) { Kelvo::KVSocial::LogAppEvent(std::to_string(i)); },
                          [] { return Kelvo::KVSocial::Recorded().size(); },
                          // The layer's own start reports activateApp first; it is long gone from the window.
                          [] { return Kelvo::KVSocial::Recorded().front().event; },
                          [] { return Kelvo::KVSocial::Recorded().back().event; }}),
    [](const auto& param) { return std::string(param.param.name); });

// The count covers what was sent, not what is still held: three events past the window it reads
// window + 3. Repeated names and tokens count each time.
TEST_F(JournalCapTest, TheCountsGoOnPastTheWindowUntilCleared) {
    Start();
    const auto total = Kelvo::KVAnalytics::kRecentEvents + 3;
    for (std::size_t i = 0; i < total; ++i) Kelvo::KVAnalytics::NewDesignEvent("e", 0.0f);
    for (std::size_t i = 0; i < Kelvo::KVAttribution::kRecentEvents + 3; ++i)
        Kelvo::KVAttribution::trackEvent("k3x9p2");
    EXPECT_EQ(Kelvo::KVAnalytics::RecordedCount(), total);
    EXPECT_EQ(Kelvo::KVAttribution::RecordedCount(), Kelvo::KVAttribution::kRecentEvents + 3);
    // Clearing has to empty the kept records and also set the running count back to 0.
    Kelvo::KVAnalytics::ClearRecorded();
    Kelvo::KVAttribution::ClearRecorded();
    EXPECT_EQ(Kelvo::KVAnalytics::RecordedCount(), 0u);
    EXPECT_TRUE(Kelvo::KVAnalytics::Recorded().empty());
    EXPECT_EQ(Kelvo::KVAttribution::RecordedCount(), 0u);
}

}  // namespace
}  // namespace services_tests
