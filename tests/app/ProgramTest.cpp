// The `cornhole` program as a player's machine runs it: a headless session
// that saves on quit, then the save tool reading and deleting the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "support/RunProgram.h"
#include "support/TestFolders.h"

namespace {

using Result = testsupport::ProgramResult;
constexpr auto RunProgram = testsupport::RunCornhole;

}  // namespace

TEST(Program, HeadlessSessionSavesAndTheSaveToolReadsAndResetsIt) {
    testsupport::ScratchFolder folder;
    const std::string dataDir = "--data-dir '" + folder.path().string() + "'";

    const Result run = RunProgram("--headless --seconds 5 --seed 7 " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string bytes;
    ASSERT_TRUE(engine::ReadWholeFile(folder.path() / "product.sav", bytes));
    // The serialization header, then a string record (id 1) with its length.
    const std::string header(
        "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);
    ASSERT_GT(bytes.size(), header.size() + 2);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(bytes.back(), '\x0b');  // end of the record stream

    const Result shown = RunProgram("save show " + dataDir);
    ASSERT_EQ(shown.exitCode, 0);
    const nlohmann::json record = nlohmann::json::parse(shown.output, nullptr, false);
    ASSERT_TRUE(record.is_object()) << shown.output;
    EXPECT_EQ(record["sessionCount"], 1);
    EXPECT_EQ(record["playerName"], "PLAYER");
    EXPECT_NE(record["firstApplicationLaunchTime"], 0);

    // A second session counts itself.
    ASSERT_EQ(RunProgram("--headless --frames 10 " + dataDir).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunProgram("save show " + dataDir).output)["sessionCount"], 2);

    EXPECT_EQ(RunProgram("save reset " + dataDir).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "product.sav"));
    EXPECT_EQ(RunProgram("save show " + dataDir).exitCode, 1);  // nothing saved
}

TEST(Program, RejectsContradictoryFlags) {
    testsupport::ScratchFolder folder;
    EXPECT_NE(
        RunProgram("--headless --frames 3 --seconds 2 --data-dir '" + folder.path().string() + "'").exitCode,
        0);
}
