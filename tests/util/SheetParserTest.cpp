/*
 * Checks the text side of the sheet downloader on plain strings, with no runtime or server. Whole
 * texts go through ParseCSV from a parameter table, then the two cell steps are tested apart: one
 * turns commas and line ends inside quotes into markers, the other turns markers back. Further
 * tests hold the fast splitter to the regular expression, push large inputs through, and check how
 * addresses are rewritten.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/GoogleSheetDownloader.h"

using Vantor::Helpers::GoogleSheetDownloader;
using Rows = GoogleSheetDownloader::Rows;

namespace {

// ---------------------------------------------------------------------------
// Whole texts through ParseCSV.

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
};

// Each table entry becomes a test of its own, so one failing text doesn't hide the others.
class SheetParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SheetParseTest, GivesTheRowsAfterTheHeader) {
    EXPECT_EQ(GoogleSheetDownloader::ParseCSV(GetParam().text), GetParam().rows);
}

// The header is dropped from the result but sets the maximum width: under a,b the row 1,2,3,4 is
// cut to two cells, while a shorter row is not padded. A line end at the very end opens one more
// row with a single empty cell. Markers typed literally in a cell are decoded like generated ones,
// so x<c>y comes out as x,y.
const ParseCase kParseCases[] = {
    {"QuotedCommaStaysInTheCell", "key,text\nk,\"one, two\"", {{"k", "one, two"}}},
    {"QuotedCellSpanningTwoLines",
     "key,text\nk,\"first\nsecond\"\nz,last",
     {{"k", "first\nsecond"}, {"z", "last"}}},
    {"QuotedCellWithCrLfInsideACrLfText",
     "key,text\r\nk,\"first\r\nsecond\"\r\nz,last",
     {{"k", "first\nsecond"}, {"z", "last"}}},
    {"DoubledQuoteBecomesApostrophe", "key,text\nk,\"say \"\"hi\"\"\"", {{"k", "say 'hi'"}}},
    {"NoQuotesSplitsAtEveryComma", "a,b,c\n1,2,3\n4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"CrLfLineEnds", "a,b\r\n1,2\r\n3,4", {{"1", "2"}, {"3", "4"}}},
    {"LfCrLineEnds", "a,b\n\r1,2\n\r3,4", {{"1", "2"}, {"3", "4"}}},
    {"LoneCrLineEnds", "a,b\r1,2\r3,4", {{"1", "2"}, {"3", "4"}}},
    {"EmptyCells", "a,b,c\n,,\n1,,3", {{"", "", ""}, {"1", "", "3"}}},
    {"TrailingCommaGivesAnEmptyLastCell", "a,b\n1,", {{"1", ""}}},
    {"TrailingCommaInTheHeaderCountsAColumn", "a,b,\n1,2,3", {{"1", "2", "3"}}},
    {"LongerRowIsCutToTheHeader", "a,b\n1,2,3,4", {{"1", "2"}}},
    {"ShorterRowKeepsItsCells", "a,b,c\n1", {{"1"}}},
    {"EmptyLineIsARowOfOneEmptyCell", "a\n1\n\n2", {{"1"}, {""}, {"2"}}},
    {"TextEndingInALineEndHasAnEmptyLastRow", "a,b\n1,2\n", {{"1", "2"}, {""}}},
    {"LiteralMarkersDecode", "a,b\nx<c>y,p<br>q", {{"x,y", "p\nq"}}},
    {"BackslashesAreRemoved", "a,b\nC:\\\\dir,\\n", {{"C:dir", "n"}}},
    {"ByteOrderMarkIsDropped", "\xEF\xBB\xBF\"key\",text\n\"k\",v", {{"k", "v"}}},
    {"InvalidUtf8IsKeptAsBytes", "a,b\nk,\xFF\xC3(", {{"k", "\xFF\xC3("}}},
    {"QuotesInsideQuotesToggle", "a,b\n\"x \"y\" z\",w", {{"x y z", "w"}}},
    {"UnclosedQuoteRunsToTheEnd", "a,b\nk,\"open, still\nopen", {{"k", "open, still\nopen"}}},
    {"HeaderOnly", "key,text", {}},
    {"EmptyText", "", {}},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF", {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, SheetParseTest, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& tested) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and use only letters, digits and underscores.
                             return std::string(tested.param.name);
                         });

// ---------------------------------------------------------------------------
// The two cell steps on their own.

TEST(SheetCellTest, CleanReturnEncodesOnlyInsideQuotes) {
    struct Case {
        std::string text;
        std::string cleaned;
    };
    // A two-character line end inside quotes becomes one <br>, not two. The same pair between
    // quoted cells stays as it is, so it can still end a row.
    const Case cases[] = {
        {"a,b\nc", "a,b\nc"},                    // no quote: unchanged
        {"a\"\"b,c", "a'b,c"},                   // only doubled quotes: apostrophes, nothing else
        {"\"a,b\nc\",d\ne", "a<c>b<br>c,d\ne"},  // encoded inside, plain outside, quotes dropped
        {"\"x\r\ny\"\r\n\"p\n\rq\"", "x<br>y\r\np<br>q"},
        {"\"lone\rcr\"", "lone<br>cr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoogleSheetDownloader::CleanReturnInCsvTexts(c.text), c.cleaned) << c.text;
}

TEST(SheetCellTest, DecodeTrimsQuotesRemovesBackslashesAndRestoresMarkers) {
    struct Case {
        std::string value;
        std::string decoded;
    };
    const Case cases[] = {
        {"\"\"quoted\"\"", "quoted"},
        {"in\"side", "in\"side"},
        {"\"\"\"", ""},
        {"a\\b\\", "ab"},
        {"one<br>two<c>three", "one\ntwo,three"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoogleSheetDownloader::DecodeSpecialCharsFromCSV(c.value), c.decoded);
}

// The single pass that splits long lines agrees with the regular expression.
TEST(SheetCellTest, LinearSplitAgreesWithTheRegularExpression) {
    // Mixes balanced, doubled and unclosed quotes with empty cells and an empty line. No pieces
    // are written out, since the expression serves as the reference: the test proves agreement,
    // not that a given split is right.
    const std::string lines[] = {"a,b",
                                 "\"a,b\",c",
                                 "a,\"b,c\"",
                                 "\"\",\"\"",
                                 "a,\"b",
                                 ",,",
                                 "\",",
                                 "a\"b\"c,d",
                                 "\"a\"\"b\",c",
                                 "",
                                 "no commas",
                                 "\"x\",\"y,z\",",
                                 ",\"a,\"b\",c\"",
                                 "\"\"\",\"\"\""};
    for (const std::string& line : lines) {
        std::vector<std::string> byRegex;
        const char* start = line.data();
        // The default-built iterator marks the end of the matches. Positions count from the start
        // of the line, even for later matches, so they can be added to line.data() directly. For
        // a,b the match at 1 gives the piece a, and start moves to 2.
        for (std::cregex_iterator it(line.data(), line.data() + line.size(), GoogleSheetDownloader::SPLIT_RE),
             done;
             it != done; ++it) {
            byRegex.emplace_back(start, line.data() + it->position(0));
            start = line.data() + it->position(0) + it->length(0);
        }
        // The text after the last match is a piece too. Without a match this is the whole line, so
        // an empty line gives one empty piece.
        byRegex.emplace_back(start, line.data() + line.size());
        EXPECT_EQ(GoogleSheetDownloader::SplitLineLinear(line), byRegex) << line;
        // Both entry points must agree, or a line could parse differently depending on which
        // splitter handles it.
        EXPECT_EQ(GoogleSheetDownloader::SplitLine(line), byRegex) << line;
    }
}

// Lines past the expression's limits: one very long line, and many short
// lines of commas (each a rescan per comma for the expression).
TEST(SheetCellTest, VeryLongLineParsesWithoutExhaustingTheStack) {
    std::string cell(99, 'x');
    std::string line;
    for (int i = 0; i < 5000; ++i) line += (i ? "," : "") + cell;  // about 500 000 bytes on one line
    // The same line serves as header and row, because a narrower header would cut the row below
    // 5000 cells.
    const Rows rows = GoogleSheetDownloader::ParseCSV(line + "\n" + line);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 5000u);
    // The last cell shows that nothing was lost or shifted along the way.
    EXPECT_EQ(rows[0][4999], cell);

    const std::string commas(4000, ',');
    std::string many = commas;
    // With the header this makes 201 lines, hence 200 rows, and 4000 commas separate 4001 empty
    // cells.
    for (int i = 0; i < 200; ++i) many += "\n" + commas;
    const Rows commaRows = GoogleSheetDownloader::ParseCSV(many);
    ASSERT_EQ(commaRows.size(), 200u);
    EXPECT_EQ(commaRows.back().size(), 4001u);
}

TEST(SheetAddressTest, OnlyTheEditMarkerIsRewritten) {
    struct Case {
        std::string url;
        std::string exported;
    };
    // The text edit# is replaced by export?format=csv& and whatever follows it is kept, so gid=42
    // becomes a query parameter. With nothing after the marker the address ends in a bare &. An
    // address without the # directly after edit comes back unchanged.
    const Case cases[] = {
        {"https://docs.google.com/spreadsheets/d/ID/edit#gid=42",
         "https://docs.google.com/spreadsheets/d/ID/export?format=csv&gid=42"},
        {"https://docs.google.com/spreadsheets/d/ID/edit#",
         "https://docs.google.com/spreadsheets/d/ID/export?format=csv&"},
        {"https://docs.google.com/spreadsheets/d/ID/edit?usp=sharing",
         "https://docs.google.com/spreadsheets/d/ID/edit?usp=sharing"},
        {"http://127.0.0.1:8000/sheet.csv", "http://127.0.0.1:8000/sheet.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(GoogleSheetDownloader::ExportUrl(c.url), c.exported);
}

}  // namespace
