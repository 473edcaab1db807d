// The program never loses or overwrites the player's bytes: a full disk is
// reported instead of hidden, an unreadable save is left as it is, the save
// tools create nothing, a second run on the same data folder is refused,
// leftovers of interrupted writes go at start, and bad arguments are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/platform/FileIO.h"
#include "support/ChildProcess.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildOptions;
using testsupport::ChildResult;
using testsupport::RunChild;

// The data (and config) folder flags for a scratch folder.
std::vector<std::string> In(const fs::path& folder, std::vector<std::string> arguments) {
    for (const char* flag : {"--data-dir", "--config-dir"}) {
        arguments.push_back(flag);
        arguments.push_back(folder.string());
    }
    return arguments;
}

std::string ReadFile(const fs::path& path) {
    std::string bytes;
    (void)engine::ReadWholeFile(path, bytes);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A saved game holding 300 coins and 2 wins.
std::string RecordWith300Coins() {
    Vantor::SavedDatas record;
    record.softCurrency = 300;
    record.gameWonCount = 2;
    record.sessionCount = 4;
    return Vantor::SaveFile::Encode(record.ToJson());
}

// The summary line is the last one that starts with {"matches".
nlohmann::json Summary(const std::string& out) {
    std::string last;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"matches\"", 0) == 0) last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

// ---- a full disk --------------------------------------------------------------

// Every write past 512 bytes fails (a file size limit in the child), so no save
// of the run reaches the file: the run says so and fails, the summary reports
// the balance the file holds, and the file is the one from before the run.
TEST(SaveSafetyProgram, AFullDiskIsReportedAndTheSummaryClaimsOnlyWhatTheFileHolds) {
    testsupport::ScratchFolder folder;
    const std::string before = RecordWith300Coins();
    WriteFile(folder.path() / "product.sav", before);

    ChildOptions limited;
    limited.fileSizeLimit = 512;
    const ChildResult run =
        RunChild(In(folder.path(), {"--headless", "--autoplay", "2", "--seed", "3"}), limited);
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("progress is NOT saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot write the saved game"), std::string::npos) << run.err;
    const nlohmann::json summary = Summary(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.at("matches"), 2);
    EXPECT_EQ(summary.at("softCurrency"), 300);
    EXPECT_EQ(ReadFile(folder.path() / "product.sav"), before);

    // With room again, the same run saves and ends well; the summary is the file's.
    const ChildResult free = RunChild(In(folder.path(), {"--headless", "--autoplay", "2", "--seed", "3"}));
    EXPECT_EQ(free.exitCode, 0) << free.err;
    const ChildResult shown = RunChild(In(folder.path(), {"save", "show"}));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const nlohmann::json saved = nlohmann::json::parse(shown.out, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << shown.out;
    EXPECT_EQ(Summary(free.out).at("softCurrency"), saved.at("softCurrency"));
    EXPECT_EQ(saved.at("sessionCount"), 5);  // this run's progress reached the file
}

// A run cut short before any match ends still reports the saved balance.
TEST(SaveSafetyProgram, ARunCutShortReportsTheSavedBalance) {
    testsupport::ScratchFolder folder;
    WriteFile(folder.path() / "product.sav", RecordWith300Coins());
    const ChildResult run =
        RunChild(In(folder.path(), {"--headless", "--autoplay", "2", "--frames", "60", "--seed", "3"}));
    EXPECT_EQ(run.exitCode, 1);
    const nlohmann::json summary = Summary(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.at("matches"), 0);
    EXPECT_EQ(summary.at("softCurrency"), 300);
}

// ---- a save that cannot be read -------------------------------------------------

TEST(SaveSafetyProgram, AnUnreadableSaveIsLeftAsItIsAndTheRunSaysItDoesNotSave) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        void (*make)(const fs::path& save);
    };
    const std::vector<Case> cases = {
        {"a folder in its place", false,
         [](const fs::path& save) {
             fs::create_directories(save / "inner");
             WriteFile(save / "inner" / "keep", "mine");
         }},
        {"no permission to read", true,
         [](const fs::path& save) {
             WriteFile(save, RecordWith300Coins());
             fs::permissions(save, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[ skipped  ] " << c.name << ": root reads any file\n";
            continue;
        }
        testsupport::ScratchFolder folder;
        const fs::path save = folder.path() / "product.sav";
        c.make(save);
        const ChildResult run = RunChild(In(folder.path(), {"--headless", "--seconds", "4", "--seed", "2"}));
        fs::permissions(save, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("progress is NOT saved"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder.path() / "product.sav.bad"));
        if (fs::is_directory(save)) {
            EXPECT_EQ(ReadFile(save / "inner" / "keep"), "mine");
        } else {
            EXPECT_EQ(ReadFile(save), RecordWith300Coins());
        }
    }
}

// ---- the save tools -------------------------------------------------------------

TEST(SaveSafetyProgram, SaveToolsOnAMissingFolderCreateNothing) {
    testsupport::ScratchFolder folder;
    const fs::path missing = folder.path() / "not" / "there";
    const ChildResult shown = RunChild({"save", "show", "--data-dir", missing.string()});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find("No saved game"), std::string::npos) << shown.err;
    const ChildResult reset = RunChild({"save", "reset", "--data-dir", missing.string()});
    EXPECT_EQ(reset.exitCode, 0);
    EXPECT_NE(reset.out.find("nothing to reset"), std::string::npos) << reset.out;
    EXPECT_FALSE(fs::exists(folder.path() / "not"));

    // An existing folder without a save: nothing to reset, and no lock file made.
    const ChildResult empty = RunChild({"save", "reset", "--data-dir", folder.path().string()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_NE(empty.out.find("nothing to reset"), std::string::npos) << empty.out;
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// ---- two runs on one folder -------------------------------------------------------

TEST(SaveSafetyProgram, ASecondRunOnTheSameDataFolderIsRefusedAndNamesTheFirst) {
    testsupport::ScratchFolder folder;
    WriteFile(folder.path() / "product.sav", RecordWith300Coins());
    testsupport::ChildProcess first;
    ASSERT_TRUE(first.Start(In(folder.path(), {"--headless", "--seed", "5"})));  // runs until stopped
    const std::string pid = std::to_string(first.pid());
    const fs::path lockFile = folder.path() / "cornhole.lock";
    // The first run writes its id into the lock file once it holds the lock.
    for (int i = 0; i < 600 && ReadFile(lockFile) != pid + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(ReadFile(lockFile), pid + "\n");

    const ChildResult second = RunChild(In(folder.path(), {"--headless", "--frames", "5"}));
    EXPECT_EQ(second.exitCode, 5);
    EXPECT_NE(second.err.find("in use by process " + pid), std::string::npos) << second.err;

    // Reading needs no lock; deleting waits for the game to end.
    const ChildResult shown = RunChild(In(folder.path(), {"save", "show"}));
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(nlohmann::json::parse(shown.out, nullptr, false).is_object()) << shown.out;
    const ChildResult reset = RunChild(In(folder.path(), {"save", "reset"}));
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_NE(reset.err.find("process " + pid), std::string::npos) << reset.err;
    EXPECT_TRUE(fs::exists(folder.path() / "product.sav"));

    const ChildResult ended = first.Stop();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    // Once the first run is gone, the folder is free again.
    EXPECT_EQ(RunChild(In(folder.path(), {"--headless", "--frames", "5"})).exitCode, 0);
}

// ---- leftovers and arguments ------------------------------------------------------

TEST(SaveSafetyProgram, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
    testsupport::ScratchFolder folder;
    const std::vector<std::string> stale = {".product.sav.Ab12Cd", ".prefs.json.x9Y8z7"};
    const std::vector<std::string> kept = {".product.sav.notes", "product.sav.Ab12Cd", ".other.txt.Ab12Cd"};
    for (const auto& name : stale) WriteFile(folder.path() / name, "partial");
    for (const auto& name : kept) WriteFile(folder.path() / name, "mine");
    const ChildResult run = RunChild(In(folder.path(), {"--headless", "--frames", "5"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder.path() / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(ReadFile(folder.path() / name), "mine") << name;
}

TEST(SaveSafetyProgram, BadArgumentsAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;  // a fragment of the error stream
    };
    const std::vector<Case> cases = {
        {{"--seed", "-1"}, "0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "0 to 18446744073709551615"},
        {{"--seed", "12abc"}, "0 to 18446744073709551615"},
        {{"--seconds", "nan"}, "above 0"},
        {{"--seconds", "inf"}, "above 0"},
        {{"--seconds", "-2"}, "above 0"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--config-dir", ""}, "--config-dir needs a folder"},
    };
    // Should a refusal fail, the run must still not reach the user's own folders.
    testsupport::ScratchFolder folder;
    testsupport::ScopedEnv env;
    env.Set("CORNHOLE_DATA_DIR", folder.path().string());
    env.Set("CORNHOLE_CONFIG_DIR", folder.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " '" + c.arguments.back() + "'");
        std::vector<std::string> arguments = {"--headless", "--frames", "2"};
        if (c.arguments.front() == "--seconds") arguments = {"--headless"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ChildResult run = RunChild(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The largest seed is a seed like any other.
    EXPECT_EQ(RunChild(In(folder.path(), {"--headless", "--frames", "2", "--seed", "18446744073709551615"}))
                  .exitCode,
              0);
}

}  // namespace
