// Whole-file reads that tell a missing file from an unreadable one, damaged
// files kept aside without ever replacing anything, and the clean-up of
// temporary files that interrupted writes leave.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// can be read on the next line. Binary mode keeps them unchanged.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, so comparing with a non-empty text also
// shows that the file is there.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadWholeFile, TellsAMissingFileFromOneThatCannotBeRead) {
    testsupport::ScratchFolder folder;
    const fs::path root = folder.path();
    struct Case {
        const char* name;
        // Called inside the loop, so each case creates what it needs just before the read.
        std::function<fs::path()> make;  // the path to read
        bool missing;
        const char* cause;  // a fragment of the error
    };
    // A path that leads through a plain file counts as missing, since nothing can exist there. A
    // folder, a pipe or an overlong name is an error of another kind, because a caller that took
    // it for a missing file might start afresh over something that exists. The 300 characters
    // exceed the usual limit of 255 bytes for a name.
    const std::vector<Case> cases = {
        {"no file", [&] { return root / "absent"; }, true, "does not exist"},
        {"no folder", [&] { return root / "no" / "folder" / "file"; }, true, "does not exist"},
        {"a file where a folder should be",
         [&] {
             Write(root / "plain", "x");
             return root / "plain" / "file";
         },
         true, "does not exist"},
        {"a folder",
         [&] {
             fs::create_directories(root / "folder" / "inner");
             return root / "folder";
         },
         false, "not a regular file"},
        {"a name too long", [&] { return root / std::string(300, 'n'); }, false, "too long"},
        {"a pipe",
         [&] {
             ::mkfifo((root / "pipe").c_str(), 0600);
             // Nobody writes to this pipe, so a plain blocking open for reading would wait
             // forever. The reader has to recognise it without getting stuck.
             return root / "pipe";
         },
         false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.make();
        std::string bytes;
        const engine::FileResult read = engine::ReadWholeFile(path, bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_NE(read.error.find(c.cause), std::string::npos) << read.error;
    }
}

TEST(ReadWholeFile, APermissionDeniedIsNotMissing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    testsupport::ScratchFolder folder;
    const fs::path file = folder.path() / "locked";
    Write(file, "bytes");
    // Even the owner loses access, so the file exists but opening it fails. That must not look
    // like a missing file.
    fs::permissions(file, fs::perms::none);
    std::string bytes;
    const engine::FileResult read = engine::ReadWholeFile(file, bytes);
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.missing);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

TEST(ReadWholeFile, ReadsARegularFileWhole) {
    testsupport::ScratchFolder folder;
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // the first character. The last byte is not valid UTF-8, so the read must not treat the
    // content as text.
    const std::string bytes("a\0b\xff", 4);
    Write(folder.path() / "f", bytes);
    std::string out;
    ASSERT_TRUE(engine::ReadWholeFile(folder.path() / "f", out));
    EXPECT_EQ(out, bytes);
    // The file has 4 bytes and the cap is 3: the read fails as a whole instead of returning the
    // first 3 bytes.
    EXPECT_FALSE(engine::ReadWholeFile(folder.path() / "f", out, 3).ok);  // over the size cap
}

// The damaged file takes the first free generation name; what holds the other
// names (files, folders with content) is never touched.
TEST(KeepDamagedFile, TakesTheFirstFreeNameAndNeverReplacesAnything) {
    // With generations 0 and 1 taken the file goes to 2. With only 1 taken it goes to 0, so gaps
    // are filled and the search does not start after the highest one. Three generations are the
    // limit.
    struct Case {
        const char* name;
        std::vector<int> taken;  // generations already present
        bool takenAsFolder;      // present as folders with content instead of files
        int expected;            // the generation it goes to; -1: it stays in place
    };
    const std::vector<Case> cases = {
        {"none taken", {}, false, 0},
        {"first taken", {0}, false, 1},
        {"first taken by a folder", {0}, true, 1},
        {"first two taken", {0, 1}, false, 2},
        {"only the middle one taken", {1}, false, 0},
        {"all three taken", {0, 1, 2}, false, -1},
        {"all three taken by folders", {0, 1, 2}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so names taken in one do not count in the next.
        testsupport::ScratchFolder folder;
        const fs::path file = folder.path() / "product.sav";
        Write(file, "damaged bytes");
        for (int generation : c.taken) {
            const fs::path old = engine::DamagedFilePath(file, generation);
            if (c.takenAsFolder) {
                fs::create_directories(old / "inner");
                // The number in the text tells the old files apart, so a swap between generations
                // would be noticed as well as a loss.
                Write(old / "inner" / "old", "old " + std::to_string(generation));
            } else {
                Write(old, "old " + std::to_string(generation));
            }
        }
        const engine::KeepResult kept = engine::KeepDamagedFile(file);
        EXPECT_EQ(kept.kept, c.expected >= 0) << kept.error;
        if (c.expected >= 0) {
            EXPECT_EQ(kept.keptAs, engine::DamagedFilePath(file, c.expected));
            EXPECT_EQ(Read(kept.keptAs), "damaged bytes");
            // The damaged file is moved and not copied, which leaves its old name free for a new
            // save.
            EXPECT_FALSE(fs::exists(file));
        } else {
            // With no free name the damaged file stays where it is, still complete, and the error
            // says why.
            EXPECT_EQ(Read(file), "damaged bytes");
            EXPECT_NE(kept.error.find("taken"), std::string::npos) << kept.error;
        }
        for (int generation : c.taken) {
            const fs::path old = engine::DamagedFilePath(file, generation);
            EXPECT_EQ(Read(c.takenAsFolder ? old / "inner" / "old" : old),
                      "old " + std::to_string(generation));
        }
    }
}

TEST(KeepDamagedFile, TheGenerationNames) {
    const fs::path file = fs::path("data") / "prefs.json";
    // The first generation has no number, and the later ones count from 1. All stay in the folder
    // of the original file.
    EXPECT_EQ(engine::DamagedFilePath(file, 0), fs::path("data") / "prefs.json.bad");
    EXPECT_EQ(engine::DamagedFilePath(file, 1), fs::path("data") / "prefs.json.bad.1");
    EXPECT_EQ(engine::DamagedFilePath(file, 2), fs::path("data") / "prefs.json.bad.2");
}

TEST(RemoveStaleTemporaryFiles, RemovesOnlyTheWritersOwnLeftovers) {
    testsupport::ScratchFolder folder;
    const fs::path target = folder.path() / "product.sav";
    Write(target, "the save");
    // A leftover is a dot, the target's name, another dot and exactly six letters or digits.
    const std::vector<std::string> stale = {".product.sav.Ab12Cd", ".product.sav.XXXXXX"};
    // Each name misses the pattern in one way: seven characters at the end, only three, no leading
    // dot, another target's name, or no ending at all.
    const std::vector<std::string> others = {".product.sav.notes1x", ".product.sav.abc", "product.sav.Ab12Cd",
                                             ".prefs.json.Ab12Cd", ".product.sav"};
    for (const auto& name : stale) Write(folder.path() / name, "partial");
    for (const auto& name : others) Write(folder.path() / name, "mine");
    // The ending has six letters and would fit, but this is a folder and must stay along with its
    // content.
    fs::create_directories(folder.path() / ".product.sav.Folder" / "inner");

    engine::LogCapture log;
    EXPECT_EQ(engine::RemoveStaleTemporaryFiles(target), stale.size());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder.path() / name)) << name;
    for (const auto& name : others) EXPECT_EQ(Read(folder.path() / name), "mine") << name;
    EXPECT_TRUE(fs::exists(folder.path() / ".product.sav.Folder" / "inner"));
    EXPECT_EQ(Read(target), "the save");
    // A folder that does not exist simply has nothing to remove, so the count is 0.
    EXPECT_EQ(engine::RemoveStaleTemporaryFiles(folder.path() / "missing" / "product.sav"), 0u);
}

// A write that fails part way (a file size limit, which holds even for root)
// leaves the old file and no temporary behind, and says why.
TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    testsupport::ScratchFolder folder;
    const fs::path target = folder.path() / "product.sav";
    ASSERT_TRUE(engine::WriteFileAtomically(target, "old"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. The 64
    // bytes written below exceed 16, so the write fails.
    limited.rlim_cur = 16;
    // Going over the limit raises this signal, which ends the process by default. When it is
    // ignored, the write returns an error that the code can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const engine::FileResult written = engine::WriteFileAtomically(target, std::string(64, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the signal handling apply to the whole process, so both are put back before
    // the checks, whose messages may themselves go to a file.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("cannot write"), std::string::npos) << written.error;
    EXPECT_EQ(Read(target), "old");
    std::vector<fs::path> names;
    // The listing includes names that start with a dot, so a temporary file left behind would
    // appear beside the target and break the comparison.
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{"product.sav"});
}

}  // namespace
