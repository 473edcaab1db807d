// Recorded runs played again by the program: `--record FILE` then
// `replay FILE`. An autoplay match replays to the same result and hash; a
// throw changed in the file diverges at the first checkpoint after it; other
// content or remote values are refused, or played with --force; a recording
// made by the release build replays on this build.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/Recording.h"
#include "engine/platform/FileIO.h"
#include "support/RunProgram.h"
#include "support/TestFolders.h"

namespace {

using Vantor::App::ParseRecording;
using Vantor::App::Recording;
namespace fs = std::filesystem;

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ReadText(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(engine::ReadWholeFile(path, text)) << path;
    return text;
}

Recording Parse(const fs::path& path) {
    auto parsed = ParseRecording(ReadText(path));
    EXPECT_TRUE(parsed.recording) << parsed.error;
    return parsed.recording ? *parsed.recording : Recording{};
}

// The whole file again from its parts, in the order the recorder writes them.
std::string Write(const Recording& recording) {
    using namespace Vantor::App;
    std::string text = HeaderLine(recording.header) + "\n";
    std::size_t checkpoint = 0;
    std::size_t match = 0;
    // The match and checkpoint lines of the frames before `frame`, a frame's matches before its checkpoint.
    auto flushUpTo = [&](std::uint64_t frame) {
        for (;;) {
            const bool matchDue = match < recording.matches.size() && recording.matches[match].frame < frame;
            const bool checkpointDue =
                checkpoint < recording.checkpoints.size() && recording.checkpoints[checkpoint].first < frame;
            if (matchDue &&
                (!checkpointDue || recording.matches[match].frame <= recording.checkpoints[checkpoint].first))
                text += MatchLine(recording.matches[match++]) + "\n";
            else if (checkpointDue) {
                const auto& [at, hash] = recording.checkpoints[checkpoint++];
                text += CheckpointLine(at, hash) + "\n";
            } else
                break;
        }
    };
    for (const RecordedFrame& frame : recording.frames) {
        flushUpTo(frame.frame);
        text += FrameLine(frame) + "\n";
    }
    flushUpTo(recording.end.frames + 1);
    return text + EndLine(recording.end) + "\n";
}

// The program with `arguments`, its error stream in its output.
testsupport::ProgramResult RunWithErrors(const std::string& arguments) {
    return testsupport::RunCornhole(arguments + " 2>&1; exit $?");
}

// The frame number in "diverged at frame N", or 0.
std::uint64_t DivergedFrame(const std::string& output) {
    std::smatch found;
    if (!std::regex_search(output, found, std::regex("diverged at frame ([0-9]+)"))) return 0;
    return std::stoull(found[1].str());
}

// One autoplay match recorded once for the tests that read or change it.
class RecordedAutoplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_folder = new testsupport::ScratchFolder();
        s_record =
            testsupport::RunCornhole("--headless --autoplay 1 --seed 5 --data-dir " +
                                     Quote(s_folder->path() / "player") + " --record " + Quote(file()));
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static fs::path file() { return s_folder->path() / "match.jsonl"; }
    static fs::path scratch(const char* name) { return s_folder->path() / name; }

    static inline testsupport::ScratchFolder* s_folder = nullptr;
    static inline testsupport::ProgramResult s_record;
};

TEST_F(RecordedAutoplay, ReplaysToTheSameResultAndHash) {
    ASSERT_EQ(s_record.exitCode, 0) << s_record.output;
    const Recording recording = Parse(file());
    ASSERT_EQ(recording.matches.size(), 1u);
    EXPECT_EQ(recording.header.autoplay, 1);
    EXPECT_EQ(recording.header.seed, 5u);
    EXPECT_FALSE(recording.header.window);
    EXPECT_FALSE(recording.frames.empty());
    // The autoplay match line and the recorded match agree on the score.
    const auto& match = recording.matches.front();
    EXPECT_NE(s_record.output.find("player " + std::to_string(match.player) + ", opponent " +
                                   std::to_string(match.opponent) + ", " + match.result),
              std::string::npos)
        << s_record.output;

    const auto replay = testsupport::RunCornhole("replay " + Quote(file()));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(
        replay.output.find("replay: match 1: " + match.result + ", player " + std::to_string(match.player)),
        std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("physics hash " + Vantor::App::HashText(recording.end.physicsHash) +
                                 " (recorded " + Vantor::App::HashText(recording.end.physicsHash) + ")"),
              std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("agrees with the recording"), std::string::npos);
    // The replay ran in a scratch folder, never in the folder the recording was made in.
    EXPECT_EQ(replay.output.find((s_folder->path() / "player").string()), std::string::npos);
}

TEST_F(RecordedAutoplay, AChangedThrowDivergesAtTheFirstCheckpointFromIt) {
    ASSERT_EQ(s_record.exitCode, 0) << s_record.output;
    Recording recording = Parse(file());
    // The first swipe (a lift well above where the finger went down) that does
    // not end on a checkpoint frame: its lift moves sideways.
    std::uint64_t changed = 0;
    double downY = 0.0;
    for (auto& frame : recording.frames) {
        for (auto& touch : frame.touches) {
            if (touch.phase == engine::TouchPhase::Began) downY = touch.y;
            if (touch.phase == engine::TouchPhase::Ended && touch.y - downY > 200.0 &&
                frame.frame % Vantor::App::kCheckpointInterval != 0 && changed == 0) {
                touch.x += 300.0;
                changed = frame.frame;
            }
        }
        if (changed) break;
    }
    ASSERT_NE(changed, 0u) << "no swipe in the recording";
    const fs::path tampered = scratch("tampered.jsonl");
    ASSERT_TRUE(engine::WriteFileAtomically(tampered, Write(recording)));

    const auto replay = testsupport::RunCornhole("replay " + Quote(tampered));
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    const std::uint64_t interval = Vantor::App::kCheckpointInterval;
    EXPECT_EQ(DivergedFrame(replay.output), (changed + interval - 1) / interval * interval) << replay.output;

    // The untouched parts written the same way still agree: the rewrite itself changes nothing.
    const fs::path rewritten = scratch("rewritten.jsonl");
    ASSERT_TRUE(engine::WriteFileAtomically(rewritten, Write(Parse(file()))));
    EXPECT_EQ(
        testsupport::RunCornhole("replay " + Quote(rewritten) + " --frames " + std::to_string(changed + 60))
            .exitCode,
        0);
}

// A short menu run: enough for the fingerprint checks.
class ShortRecording : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto run =
            testsupport::RunCornhole("--headless --frames 130 --seed 2 --data-dir " +
                                     Quote(m_folder.path() / "player") + " --record " + Quote(file()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    fs::path file() const { return m_folder.path() / "menu.jsonl"; }
    testsupport::ScratchFolder m_folder;
};

TEST_F(ShortRecording, OtherContentOrRemoteValuesAreRefusedUnlessForced) {
    // A copy of the content with one harmless byte more in its read-me.
    const fs::path content = m_folder.path() / "content";
    fs::copy(CORNHOLE_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        std::string readme = ReadText(content / "README.md");
        ASSERT_TRUE(engine::WriteFileAtomically(content / "README.md", readme + "\n"));
    }
    struct Case {
        const char* name;
        std::string arguments;
        const char* difference;  // printed in the refusal and in the forced run
    };
    const Case cases[] = {
        {"content", "--content-dir " + Quote(content), "the content differs"},
        {"remote", "--remote OpponentSpeed=2", "OpponentSpeed 0 -> 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = RunWithErrors("replay " + Quote(file()) + " " + c.arguments);
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
        EXPECT_NE(refused.output.find("refused"), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find(c.difference), std::string::npos) << refused.output;
        EXPECT_EQ(refused.output.find("replay: frames"), std::string::npos) << "it ran anyway";

        const auto forced = testsupport::RunCornhole("replay " + Quote(file()) + " --force " + c.arguments);
        EXPECT_NE(forced.output.find("replay: forced: "), std::string::npos) << forced.output;
        EXPECT_NE(forced.output.find(c.difference), std::string::npos) << forced.output;
        EXPECT_NE(forced.output.find("replay: frames 130"), std::string::npos) << forced.output;
    }
    // The same content and values: no refusal.
    EXPECT_EQ(testsupport::RunCornhole("replay " + Quote(file())).exitCode, 0);
}

TEST_F(ShortRecording, UnusableFilesAreReportedWithoutACrash) {
    const std::string text = ReadText(file());
    const std::string withoutEnd = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"no end line", withoutEnd, "without its end line (truncated)"},
        {"cut inside a line", text.substr(0, text.size() - 5), "cut short"},
        {"future version",
         std::regex_replace(text, std::regex("\"cornholeRecording\":1"), "\"cornholeRecording\":7"),
         "newer than this build reads"},
        {"not a recording", "hello\n", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bad = m_folder.path() / "bad.jsonl";
        ASSERT_TRUE(engine::WriteFileAtomically(bad, c.bytes));
        const auto replay = RunWithErrors("replay " + Quote(bad));
        EXPECT_EQ(replay.exitCode, 2) << replay.output;
        EXPECT_NE(replay.output.find("is not a usable recording"), std::string::npos) << replay.output;
        EXPECT_NE(replay.output.find(c.message), std::string::npos) << replay.output;
    }
    const auto missing = RunWithErrors("replay " + Quote(m_folder.path() / "none.jsonl"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

// The newest modification time of any file under `folder`.
fs::file_time_type Newest(const fs::path& folder) {
    fs::file_time_type newest{};
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) newest = std::max(newest, it->last_write_time(ec));
    return newest;
}

// A recording by the release build replays on this one (in the sanitizer
// build, under the sanitizers). It needs a release binary built from this
// tree: build/release/cornhole newer than every source and content file.
// Without one, the committed recording tests/data/replays/menu.jsonl stands
// in: its format stays readable, but its fingerprints and states are those of
// the tree that made it, so it is forced and only a clean run is asked of it.
TEST(ReleaseRecording, ReplaysOnThisBuild) {
    const fs::path source = fs::path(CORNHOLE_TEST_DATA).parent_path().parent_path();
    const fs::path release = source / "build" / "release" / "cornhole";
    std::error_code ec;
    bool current = fs::exists(release, ec);
    if (current) {
        const auto built = fs::last_write_time(release, ec);
        for (const char* folder : {"src", "engine", "app", "content"})
            if (Newest(source / folder) > built) current = false;
    }
    testsupport::ScratchFolder folder;
    if (current) {
        const fs::path file = folder.path() / "release.jsonl";
        const std::string record = release.string() + " --headless --autoplay 1 --seed 11 --data-dir " +
                                   Quote(folder.path() / "player") + " --record " + Quote(file) +
                                   " >/dev/null 2>&1";
        ASSERT_EQ(std::system(record.c_str()), 0);
        const auto replay = testsupport::RunCornhole("replay " + Quote(file));
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_NE(replay.output.find("agrees with the recording"), std::string::npos) << replay.output;
        return;
    }
    const fs::path committed = fs::path(CORNHOLE_TEST_DATA) / "replays" / "menu.jsonl";
    ASSERT_TRUE(fs::exists(committed));
    const auto replay = testsupport::RunCornhole("replay --force " + Quote(committed));
    EXPECT_TRUE(replay.exitCode == 0 || replay.exitCode == 1) << replay.output;
    EXPECT_NE(replay.output.find("replay: frames 240"), std::string::npos) << replay.output;
}

}  // namespace
