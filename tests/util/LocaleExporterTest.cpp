/*
 * Tests the path from a CSV table to a locale file and back through the locale parser. The
 * exporter takes the key from the first column and the text from the fifth, and writes members of
 * the form "key":"text" separated by a comma and a line feed. An error in the table stops the
 * whole export, so neither a partial text nor a changed file results. The file tests use two
 * scratch folders, one for the content the table is read from and one for the data folder that
 * output must stay inside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "support/TestFolders.h"
#include "util/GoogleSheetDownloader.h"
#include "util/LocaleParser.h"
#include "util/LocalizationExporter.h"

namespace {

constexpr const char* kHeader = "key,comment,fr,de,en\n";

// ---------------------------------------------------------------------------
// Tables to locale texts.

struct ExportCase {
    const char* name;
    std::string csv;
    std::string localeText;     // when it exports
    const char* errorFragment;  // when it does not
};

class LocaleExportTextTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(LocaleExportTextTest, ExportsWholeOrNotAtAll) {
    const ExportCase& c = GetParam();
    const auto locale = LocalizationExporter::LocaleTextFromCSV(c.csv);
    // An empty errorFragment marks a case that must export. In the others the text must be empty
    // as well, so a caller can't pick up the rows read before the error.
    if (std::string(c.errorFragment).empty()) {
        ASSERT_TRUE(locale.ok) << locale.error;
        EXPECT_EQ(locale.text, c.localeText);
    } else {
        EXPECT_FALSE(locale.ok);
        EXPECT_EQ(locale.text, "");
        EXPECT_NE(locale.error.find(c.errorFragment), std::string::npos) << locale.error;
    }
}

const ExportCase kExportCases[] = {
    {"TwoRows", std::string(kHeader) + "play,button,Jouer,Spielen,Play\nshop,title,Boutique,Laden,Shop",
     "\"play\":\"Play\",\n\"shop\":\"Shop\"", ""},
    {"QuotedTextKeepsCommasAndLineFeeds",
     std::string(kHeader) + "win,,,,\"Well done, champ!\nAgain?\"\nlose,,,,\"He said \"\"no\"\"\"",
     "\"win\":\"Well done, champ!\nAgain?\",\n\"lose\":\"He said 'no'\"", ""},
    {"CrLfTable", "key,c,fr,de,en\r\na,,,,A\r\nb,,,,B\r\n", "\"a\":\"A\",\n\"b\":\"B\"", ""},
    {"BlankLinesAreSkipped", std::string(kHeader) + "\na,,,,A\n\n\nb,,,,B\n", "\"a\":\"A\",\n\"b\":\"B\"",
     ""},
    {"ByteOrderMark", "\xEF\xBB\xBF" + std::string(kHeader) + "a,,,,A", "\"a\":\"A\"", ""},
    {"EmptyText", std::string(kHeader) + "a,,,,", "\"a\":\"\"", ""},
    {"ExtraColumnsAreIgnored", "key,c,fr,de,en,it\na,,,,A,I", "\"a\":\"A\"", ""},
    {"Utf8Texts", std::string(kHeader) + "a,,,,Ärger 🎯", "\"a\":\"Ärger 🎯\"", ""},
    {"RowWithFourColumns", std::string(kHeader) + "a,,,,A\nb,,,", "", "row 2 has 4 columns"},
    {"HeaderWithFourColumns", "key,fr,de,en\na,x,y,z,A", "", "row 1 has 4 columns"},
    {"EmptyKey", std::string(kHeader) + ",,,,A", "", "row 1 has an empty key"},
    {"RepeatedKey", std::string(kHeader) + "a,,,,A\nb,,,,B\na,,,,C", "", "row 3 repeats the key \"a\""},
    {"InvalidUtf8", std::string(kHeader) + "a,,,,A\nb,,,,\xC3\x28", "", "line 3 of the table is not UTF-8"},
    {"HeaderOnly", kHeader, "", "no rows"},
    {"Empty", "", "", "no rows"},
};

INSTANTIATE_TEST_SUITE_P(Tables, LocaleExportTextTest, ::testing::ValuesIn(kExportCases),
                         [](const ::testing::TestParamInfo<ExportCase>& tested) {
                             return std::string(tested.param.name);
                         });

// ---------------------------------------------------------------------------
// Files: inside the data folder only, replaced whole or left alone.

class LocaleExportFileTest : public ::testing::Test {
  protected:
    // Separate folders for input and output let the tests tell which of them a path was resolved
    // against.
    LocaleExportFileTest() {
        exporter.dataFolder = data.path();
        exporter.contentFolder = content.path();
    }
    std::string Read(const std::filesystem::path& path) {
        std::string text;
        EXPECT_TRUE(engine::ReadWholeFile(path, text)) << path;
        return text;
    }
    testsupport::ScratchFolder data;
    testsupport::ScratchFolder content;
    LocalizationExporter exporter;
    const std::string table = std::string(kHeader) + "play,,,,Play\nshop,,,,Shop";
};

TEST_F(LocaleExportFileTest, WritesTheContentTableUnderTheDataFolder) {
    // CreateJSON finds the table at this fixed place under contentFolder; only the output path can
    // be set by the caller.
    const auto tablePath = content.path() / "Localization" / "CSV" / "Localization.csv";
    std::filesystem::create_directories(tablePath.parent_path());
    ASSERT_TRUE(engine::WriteFileAtomically(tablePath, table));
    // The path is relative to the data folder. The Localization folder doesn't exist there yet, so
    // the export has to create it.
    exporter.m_jsonPath = "Localization/en.txt";
    const auto result = exporter.CreateJSON();
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.members, 2u);
    EXPECT_EQ(result.written, data.path() / "Localization" / "en.txt");
    EXPECT_EQ(Read(result.written), "\"play\":\"Play\",\n\"shop\":\"Shop\"");
}

TEST_F(LocaleExportFileTest, MissingTableIsAnError) {
    exporter.m_jsonPath = "en.txt";
    // The capture must exist before the call, since the error is expected both in the result and
    // in the log.
    engine::LogCapture log;
    const auto result = exporter.CreateJSON();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("cannot read the table"), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read the table"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "en.txt"));
}

TEST_F(LocaleExportFileTest, RefusesOutputOutsideTheDataFolder) {
    const std::string outside = (content.path() / "escaped.txt").string();
    // Covers an empty path, absolute paths, paths that climb out and paths that name no file. For
    // example "a/../../escaped.txt" enters a, returns to the data folder and then leaves it, while
    // "a/.." ends at the data folder itself.
    const std::string refused[] = {"",     outside,   "../escaped.txt",  "a/../../escaped.txt",
                                   "a/..", "folder/", "/tmp/escaped.txt"};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        exporter.m_jsonPath = path;
        const auto result = exporter.CreateJSONFromText(table);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("m_jsonPath"), std::string::npos) << result.error;
    }
    EXPECT_FALSE(std::filesystem::exists(content.path() / "escaped.txt"));
    // An empty folder shows that a refusal comes before any subfolder such as a is created.
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
    EXPECT_FALSE(LocalizationExporter::OutputPathRefusal("./en.txt").has_value());
}

TEST_F(LocaleExportFileTest, FailedExportLeavesTheOldFileAlone) {
    exporter.m_jsonPath = "en.txt";
    ASSERT_TRUE(exporter.CreateJSONFromText(table));
    const std::string before = Read(data.path() / "en.txt");
    // Row 2 has three columns, so the export fails even though row 1 is good.
    EXPECT_FALSE(exporter.CreateJSONFromText(std::string(kHeader) + "a,,,,A\nb,,"));
    EXPECT_EQ(Read(data.path() / "en.txt"), before);
    // Calling WriteLocaleFile directly with nothing but the header fails too and keeps the old
    // file.
    EXPECT_FALSE(LocalizationExporter::WriteLocaleFile(data.path() / "en.txt", kHeader));
    EXPECT_EQ(Read(data.path() / "en.txt"), before);
}

TEST_F(LocaleExportFileTest, WarnsWhenTheParserCannotReadEveryMember) {
    std::string big = kHeader;
    // 456 members are one more than the parser reads: its limit of 911 tokens covers 455 pairs,
    // which take 910, plus the key of the next one. The export still succeeds and writes the file;
    // the limit brings a warning, not an error.
    for (int i = 0; i < 456; ++i) big += "k" + std::to_string(i) + ",,,,v\n";
    exporter.m_jsonPath = "big.txt";
    engine::LogCapture log;
    ASSERT_TRUE(exporter.CreateJSONFromText(big));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reads the first 455 only")) << log.Diagnostics();
}

// A table exported and read back gives each key its text column.
TEST_F(LocaleExportFileTest, RoundTripGivesTheTableBack) {
    // The header ends in a bare line feed and the rows in CR LF, so both endings meet in one
    // table, along with a byte order mark, a colon, an empty text and a line break inside quotes.
    const std::string csv = std::string("\xEF\xBB\xBF") + kHeader +
                            "menu.play,Start,Jouer,Spielen,Play\r\n"
                            "menu.quote,,,,\"She said \"\"go\"\", then left\"\r\n"
                            "menu.lines,,,,\"Line one\r\nLine two, and more\"\r\n"
                            "menu.colon,,,,Score: 3\r\n"
                            "menu.empty,,,,\r\n"
                            "menu.unicode,,,,Übung macht den Meister ✓\r\n";
    LocaleParser::Dictionary expected;
    // The expected entries come from the CSV parser. It leaves the header out, otherwise "key"
    // would be a seventh entry.
    for (const auto& row : Vantor::Helpers::GoogleSheetDownloader::ParseCSV(csv))
        if (row.size() > 4) expected[row[0]] = row[4];
    ASSERT_EQ(expected.size(), 6u);
    exporter.m_jsonPath = "en.txt";
    ASSERT_TRUE(exporter.CreateJSONFromText(csv));
    engine::LogCapture log;
    EXPECT_EQ(LocaleParser::ParseLocaleFile(data.path() / "en.txt"), expected);
    EXPECT_EQ(log.Diagnostics(), "");
    // Literal values are checked as well, because the comparison above has the CSV parser on both
    // sides and would miss a change in how it treats quotes or line breaks.
    EXPECT_EQ(expected["menu.quote"], "She said 'go', then left");
    EXPECT_EQ(expected["menu.lines"], "Line one\nLine two, and more");
}

}  // namespace
