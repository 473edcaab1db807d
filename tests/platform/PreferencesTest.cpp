#include "engine/platform/Preferences.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "support/TestFolders.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PreferencesTest : public ::testing::Test {
  protected:
    testsupport::ScratchFolder folder;
    fs::path file = folder.path() / "prefs.json";
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"zero", 0},
        {"negative", -17},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"min", std::numeric_limits<std::int32_t>::min()}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"tiny", 1e-30f},
        {"third", 1.0f / 3.0f},
        {"negativeZero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"subnormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"quotes", "say \"hi\" \\ back"},
        {"lines", "one\ntwo\r\nthree\ttab"},
        {"utf8", "Crème brûlée \xE2\x80\xAF 日本 🎯"},
        {"control", std::string("a\0b\x01", 4)},
        {"clé ünïcode", "key with UTF-8"}};
    {
        Preferences prefs(file);
        for (const auto& [key, value] : ints) prefs.SetInt(key, value);
        for (const auto& [key, value] : floats) prefs.SetFloat(key, value);
        for (const auto& [key, value] : strings) prefs.SetString(key, value);
        ASSERT_TRUE(prefs.Save());
    }
    LogCapture log;
    Preferences reread(file);
    EXPECT_TRUE(log.entries().empty());
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(reread.HasInt(key)) << key;
        EXPECT_EQ(reread.GetInt(key, 12345), value) << key;
    }
    for (const auto& [key, value] : floats) {
        EXPECT_TRUE(reread.HasFloat(key)) << key;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reread.GetFloat(key, 2.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << key;
    }
    for (const auto& [key, value] : strings) EXPECT_EQ(reread.GetString(key, "default"), value) << key;
}

TEST_F(PreferencesTest, ReadsOfAnotherTypeOrMissingKeyGiveTheDefault) {
    Preferences prefs(file);
    prefs.SetInt("int", 3);
    prefs.SetFloat("float", 0.5f);
    prefs.SetString("string", "7");

    EXPECT_EQ(prefs.GetFloat("int", 9.5f), 9.5f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("float", -4), -4);
    EXPECT_EQ(prefs.GetString("float", "d"), "d");
    EXPECT_EQ(prefs.GetInt("string", -4), -4);
    EXPECT_EQ(prefs.GetFloat("string", 9.5f), 9.5f);
    EXPECT_EQ(prefs.GetInt("missing", -4), -4);
    EXPECT_EQ(prefs.GetString("missing"), "");

    EXPECT_TRUE(prefs.HasInt("int"));
    EXPECT_FALSE(prefs.HasFloat("int"));
    EXPECT_TRUE(prefs.HasFloat("float"));
    EXPECT_FALSE(prefs.HasInt("float"));
    EXPECT_FALSE(prefs.HasInt("string"));
    EXPECT_TRUE(prefs.HasKey("string"));
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesAndDeletesPersist) {
    Preferences prefs(file);
    prefs.SetInt("volume", 3);
    prefs.SetFloat("volume", 0.25f);
    EXPECT_FALSE(prefs.HasInt("volume"));
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);

    prefs.SetString("a", "x");
    prefs.SetString("b", "y");
    prefs.DeleteKey("a");
    prefs.DeleteKey("never-set");
    ASSERT_TRUE(prefs.Save());
    Preferences reread(file);
    EXPECT_FALSE(reread.HasKey("a"));
    EXPECT_EQ(reread.GetString("b"), "y");
    EXPECT_EQ(reread.GetFloat("volume"), 0.25f);

    reread.DeleteAll();
    ASSERT_TRUE(reread.Save());
    EXPECT_FALSE(Preferences(file).HasKey("b"));
}

TEST_F(PreferencesTest, FileHoldsOneTypedObjectPerKey) {
    Preferences prefs(file);
    prefs.SetInt("i", 3);
    prefs.SetFloat("f", 0.5f);
    prefs.SetString("s", "x");
    ASSERT_TRUE(prefs.Save());
    const auto written = nlohmann::json::parse(ReadText(file));
    EXPECT_EQ(written, nlohmann::json::parse(R"({"i": {"i": 3}, "f": {"f": 0.5}, "s": {"s": "x"}})"));
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutWarnings) {
    LogCapture log;
    Preferences prefs(folder.path() / "absent" / "prefs.json");
    EXPECT_FALSE(prefs.HasKey("anything"));
    EXPECT_TRUE(log.entries().empty());
    prefs.SetInt("k", 1);
    ASSERT_TRUE(prefs.Save());  // creates the missing folder
    EXPECT_EQ(Preferences(prefs.file()).GetInt("k"), 1);
}

struct CorruptCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class CorruptPreferencesTest : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferencesTest, WarnsOnceStartsEmptyAndNextSaveIsClean) {
    GetParam().make(file);
    const bool folderInItsPlace = fs::is_directory(file);
    const std::string damaged = folderInItsPlace ? std::string() : ReadText(file);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("volume"));
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));

    prefs.SetInt("volume", 7);
    if (folderInItsPlace) {
        // A folder is not a damaged file: it stays, nothing replaces it, and the
        // failure is reported, not hidden.
        log.Clear();
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(fs::is_directory(file / "inner"));
        EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.bad"));
        return;
    }
    // The damaged bytes are kept aside, not written over.
    EXPECT_EQ(ReadText(folder.path() / "prefs.json.bad"), damaged);
    ASSERT_TRUE(prefs.Save());
    log.Clear();
    Preferences reread(file);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(reread.GetInt("volume"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptPreferencesTest,
    ::testing::Values(
        CorruptCase{"Garbage", [](const fs::path& f) { WriteText(f, "\x01\xFFnot json at all"); }},
        CorruptCase{"TruncatedJson",
                    [](const fs::path& f) { WriteText(f, R"({"volume": {"i": 3}, "name": {"s)"); }},
        CorruptCase{"ArrayInsteadOfObject",
                    [](const fs::path& f) { WriteText(f, R"([{"volume": {"i": 3}}])"); }},
        CorruptCase{"BareNumber", [](const fs::path& f) { WriteText(f, "42"); }},
        CorruptCase{"EmptyFile", [](const fs::path& f) { WriteText(f, ""); }},
        CorruptCase{"InvalidUtf8InString",
                    [](const fs::path& f) { WriteText(f, "{\"k\": {\"s\": \"\xC3\x28\"}}"); }},
        CorruptCase{"DirectoryInItsPlace", [](const fs::path& f) { fs::create_directories(f / "inner"); }}),
    [](const ::testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

// A damaged file that cannot be kept aside (every kept-copy name is taken)
// stays where it is, and Save() refuses to write over it.
TEST_F(PreferencesTest, ADamagedFileWithNoFreeNameIsNeverWrittenOver) {
    WriteText(file, "{damaged");
    for (const char* name : {"prefs.json.bad", "prefs.json.bad.1", "prefs.json.bad.2"})
        WriteText(folder.path() / name, std::string("older ") + name);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be kept aside"));
    EXPECT_FALSE(prefs.writeRefusal().empty());
    prefs.SetInt("volume", 7);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(ReadText(file), "{damaged");
    for (const char* name : {"prefs.json.bad", "prefs.json.bad.1", "prefs.json.bad.2"})
        EXPECT_EQ(ReadText(folder.path() / name), std::string("older ") + name);
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteText(file, R"({"volume": {"i": 3}})");
    fs::permissions(file, fs::perms::none);
    LogCapture log;
    Preferences prefs(file);
    prefs.SetInt("volume", 7);
    EXPECT_FALSE(prefs.Save());
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read"));
    EXPECT_EQ(Preferences(file).GetInt("volume"), 3);
}

TEST_F(PreferencesTest, MalformedEntriesAreSkippedOneByOne) {
    const std::vector<std::string> bad = {"bare",          "twoTags",   "unknownTag", "intAsFloat",
                                          "intTooLarge",   "intAsText", "stringNum",  "floatAsText",
                                          "floatTooLarge", "empty"};
    WriteText(file, R"({
        "good": {"i": 1}, "alsoGood": {"f": 2.5}, "fine": {"s": "ok"},
        "bare": 5, "twoTags": {"i": 1, "f": 2}, "unknownTag": {"x": 1}, "intAsFloat": {"i": 1.5},
        "intTooLarge": {"i": 3000000000}, "intAsText": {"i": "1"}, "stringNum": {"s": 5},
        "floatAsText": {"f": "nope"}, "floatTooLarge": {"f": 1e300}, "empty": {}
    })");
    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("good"), 1);
    EXPECT_EQ(prefs.GetFloat("alsoGood"), 2.5f);
    EXPECT_EQ(prefs.GetString("fine"), "ok");
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), bad.size());
    for (const std::string& key : bad) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + key + "\"")) << key;
    }
}

TEST_F(PreferencesTest, SaveLeavesOnlyTheTargetFile) {
    Preferences prefs(file);
    for (int round = 0; round < 3; ++round) {
        prefs.SetInt("round", round);
        ASSERT_TRUE(prefs.Save());
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"prefs.json"});
    EXPECT_EQ(Preferences(file).GetInt("round"), 2);
}

TEST_F(PreferencesTest, SaveFailureIsLoggedAndReported) {
    WriteText(folder.path() / "blocker", "a file where a folder should be");
    Preferences prefs(folder.path() / "blocker" / "prefs.json");
    prefs.SetInt("k", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json"));
}

}  // namespace
