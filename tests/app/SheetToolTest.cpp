/*
 * Checks the sheet command by serving it canned answers from a loopback HTTP server and comparing
 * its exit code, output, messages and written file. Each download test registers an answer for the
 * export path first, then hands the tool the address of an edit page, so it also relies on the
 * tool turning one address into the other. Most tests call the command in this process through
 * string streams. Two start the real program, and one uses its own TLS server in place of the
 * fixture's plain one.
 */
#include "app/SheetTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/platform/FileIO.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunProgram.h"
#include "support/TestFolders.h"
#include "util/LocaleParser.h"

using testsupport::CannedAnswer;
using testsupport::LoopbackHttpServer;

namespace {

// Packs the awkward CSV forms into one sheet: CRLF row ends, a quoted field holding a comma and a
// bare newline, a blank line, and doubled quotes inside an unquoted field. The tests expect three
// rows from it, because the header and the blank line give none, and `""3""` comes out as '3'.
constexpr const char* kSheet =
    "key,comment,fr,de,en\r\n"
    "menu.play,,Jouer,Spielen,Play\r\n"
    "menu.win,,,,\"Well done, champ!\nAgain?\"\r\n"
    "\r\n"
    "menu.score,,,,Score: \"\"3\"\"\r\n";

// Any status but 200 gets the reason "Error", so the failure cases need to name only a code and a
// body.
CannedAnswer Answer(int status, std::string body) {
    CannedAnswer answer;
    answer.status = status;
    answer.reason = status == 200 ? "OK" : "Error";
    answer.body = std::move(body);
    return answer;
}

// The exit code starts at -1, a value no test here expects, so a run that was never filled in
// can't pass.
struct SheetRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

SheetRun RunSheet(const Vantor::App::SheetOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    SheetRun run;
    run.exitCode = Vantor::App::RunSheet(options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// GoogleTest builds a new fixture for each test, so answers, recorded requests and files don't
// carry over. The members are built before the constructor body runs, which is why it can ask the
// server about its state. It uses EXPECT because the ASSERT macros can't return from a
// constructor.
class SheetToolTest : public ::testing::Test {
  protected:
    SheetToolTest() { EXPECT_TRUE(server.running()); }
    Vantor::App::SheetOptions Options(const std::string& path) {
        Vantor::App::SheetOptions options;
        options.url = server.Url(path);
        options.timeoutSeconds = 5.0;
        return options;
    }
    // Returns a value, which rules out ASSERT here: a failed read is reported and the caller still
    // gets a string to compare.
    std::string Read(const std::filesystem::path& path) {
        std::string text;
        EXPECT_TRUE(engine::ReadWholeFile(path, text)) << path;
        return text;
    }
    LoopbackHttpServer server;
    testsupport::ScratchFolder folder;
};

TEST_F(SheetToolTest, PrintsEachRowAsAJsonArray) {
    server.Answer("/d/s/export", Answer(200, kSheet));
    const SheetRun run = RunSheet(Options("/d/s/edit#gid=0"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The newline inside the "menu.win" text is printed as the two characters \n, so each row
    // stays on one output line.
    EXPECT_EQ(run.out,
              "[\"menu.play\",\"\",\"Jouer\",\"Spielen\",\"Play\"]\n"
              "[\"menu.win\",\"\",\"\",\"\",\"Well done, champ!\\nAgain?\"]\n"
              "[\"menu.score\",\"\",\"\",\"\",\"Score: '3'\"]\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(SheetToolTest, PrintsBytesThatAreNotUtf8AsReplacementCharacters) {
    // A lone E9 byte is é in Latin-1 but an unfinished sequence in UTF-8. It is replaced by U+FFFD
    // (EF BF BD), and the run still succeeds with a note on the error stream.
    server.Answer("/d/s/export", Answer(200, "key,text\nk,caf\xE9"));
    const SheetRun run = RunSheet(Options("/d/s/edit#gid=0"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "[\"k\",\"caf\xEF\xBF\xBD\"]\n");
    EXPECT_NE(run.err.find("not UTF-8"), std::string::npos) << run.err;
}

// Every failure: a clear line, a non-zero exit, and the chosen file untouched.
TEST_F(SheetToolTest, FailuresWriteNothing) {
    struct Case {
        const char* name;
        CannedAnswer answer;
        std::string url;  // "" = the server's /d/s/edit#gid=0
        double timeout;
        std::size_t maxBytes;
        int exitCode;
        const char* message;
    };
    CannedAnswer stalled;
    stalled.stall = true;
    // Exit code 1 stands for a download that failed or was refused, and 3 for a sheet that arrived
    // but can't be used. The size case sends 5000 bytes against a limit of 4096; the other cases
    // allow 8 MiB so that only their own fault shows.
    const Case cases[] = {
        {"404", Answer(404, "gone"), "", 5.0, 8u << 20, 1, "HTTP 404"},
        {"500", Answer(500, "broken"), "", 5.0, 8u << 20, 1, "HTTP 500"},
        {"oversize", Answer(200, std::string(5000, 'a')), "", 5.0, 4096, 1, "larger than 4096 bytes"},
        {"plain http elsewhere", Answer(200, kSheet), "http://example.com/d/s/edit#gid=0", 5.0, 8u << 20, 1,
         "plain http"},
        {"short rows", Answer(200, "key,fr,de,en\na,b,c,d"), "", 5.0, 8u << 20, 3, "row 1 has 4 columns"},
        {"header only", Answer(200, "key,c,fr,de,en\n"), "", 5.0, 8u << 20, 3, "no rows"},
        // Longer than a second: the progress line shows too.
        {"stall", stalled, "", 1.3, 8u << 20, 1, "timed out"},
    };
    const auto target = folder.path() / "en.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for every case, so that a case which changed the file can't affect the
        // next one's check.
        ASSERT_TRUE(engine::WriteFileAtomically(target, "old"));
        server.Answer("/d/s/export", c.answer);
        auto options = Options("/d/s/edit#gid=0");
        if (!c.url.empty()) options.url = c.url;
        options.timeoutSeconds = c.timeout;
        options.maxBytes = c.maxBytes;
        options.out = target;
        const SheetRun run = RunSheet(options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Read(target), "old");
        if (c.answer.stall) {
            EXPECT_NE(run.err.find("Downloading: 0 bytes so far"), std::string::npos) << run.err;
        }
    }
}

// The program itself, end to end: the locale file it writes reads back to the sheet's texts.
TEST_F(SheetToolTest, ProgramWritesALocaleFileThatReadsBack) {
    server.Answer("/d/s/export", Answer(200, kSheet));
    const auto target = folder.path() / "en.txt";
    const auto run = testsupport::RunCornhole("sheet '" + server.Url("/d/s/edit#gid=0") + "' --out '" +
                                              target.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    // The count is of data rows: three, without the header and the blank line.
    EXPECT_EQ(run.output, "Wrote 3 members to " + target.string() + "\n");
    EXPECT_EQ(
        LocaleParser::ParseLocaleFile(target),
        (LocaleParser::Dictionary{
            {"menu.play", "Play"}, {"menu.win", "Well done, champ!\nAgain?"}, {"menu.score", "Score: '3'"}}));
    // A URL fragment isn't sent over HTTP, so the gid has to move from "#gid=0" into the query.
    // Exactly one request is expected.
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/d/s/export?format=csv&gid=0");
}

// Here the target doesn't exist beforehand, so a failure must not leave even an empty file behind.
TEST_F(SheetToolTest, ProgramFailsClearlyOnAnHttpError) {
    server.Answer("/d/s/export", Answer(404, "gone"));
    const auto target = folder.path() / "en.txt";
    const auto run = testsupport::RunCornhole("sheet '" + server.Url("/d/s/edit#gid=0") + "' --out '" +
                                              target.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SheetToolTlsTest, DownloadsOverHttpsWithTheGivenCertificate) {
    LoopbackHttpServer server(/*tls=*/true);
    if (!server.running())
        GTEST_SKIP() << "TLS server could not start (OpenSSL certificate or socket setup failed)";
    server.Answer("/d/s/export", Answer(200, kSheet));
    Vantor::App::SheetOptions options;
    options.url = server.Url("/d/s/edit#gid=0");
    options.timeoutSeconds = 5.0;
    // The same request is made twice and only caFile changes: without it the server's certificate
    // is refused, with it the rows arrive.
    const SheetRun refused = RunSheet(options);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("certificate"), std::string::npos) << refused.err;
    options.caFile = server.certificatePath();
    const SheetRun trusted = RunSheet(options);
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_NE(trusted.out.find("\"Jouer\""), std::string::npos) << trusted.out;
}

}  // namespace
