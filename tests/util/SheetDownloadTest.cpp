/*
 * Runs the sheet download coroutine against a loopback HTTP server and checks what reaches the
 * text callback, the error callback and the log. A test scripts an answer for a path, adjusts the
 * settings if needed, then starts the coroutine on a component and steps frames until it ends or
 * its owner is destroyed. The fixture's vectors and counters collect what the callbacks deliver,
 * so the checks come after the frames have run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/LoopbackHttpServer.h"
#include "util/GoogleSheetDownloader.h"

using testsupport::CannedAnswer;
using testsupport::LoopbackHttpServer;
using Vantor::Helpers::GoogleSheetDownloader;

namespace {

// The quoted comma in the last cell makes a plain split at commas give six cells instead of five.
constexpr const char* kCsv = "key,fr,de,es,en\nhello,bonjour,hallo,hola,\"hello, you\"";

// Adds nothing to the base class; it gives the coroutine an owner whose running count shows when
// the download has ended.
class DownloadHost : public engine::Component {};

// A download run the way a component runs it: frames stepped with a short
// real pause between them, until the sequence ends (or a safety cap).
class SheetDownloadTest : public ::testing::Test {
  protected:
    // The body runs after all members are initialised, so the runtime already exists when the
    // object is created. Both timeouts stay well below the 20 second cap in RunFrames.
    SheetDownloadTest() {
        host = engine::GameObject::Create("Host")->AddComponent<DownloadHost>();
        settings.request.connectTimeoutSeconds = 5.0;
        settings.request.totalTimeoutSeconds = 5.0;
        settings.onError = [this](const std::string& error) { errors.push_back(error); };
        settings.onProgress = [this](std::size_t) { ++progressCalls; };
    }

    void Download(const std::string& url) {
        host->StartCoroutine(GoogleSheetDownloader::DownloadCSVCoroutine(
            url, [this](const std::string& text) { texts.push_back(text); }, settings));
        RunFrames();
    }
    // The cap is measured in real time, while each frame reports 1/60 second after a pause of
    // about 2 ms, so the two clocks don't match.
    void RunFrames() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (host->runningCoroutineCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runtime.Frame(1.0 / 60.0);
            ++frames;
        }
        EXPECT_EQ(host->runningCoroutineCount(), 0u) << "the download never ended";
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Runtime runtime;
    engine::LogCapture log;
    DownloadHost* host = nullptr;
    GoogleSheetDownloader::DownloadSettings settings;
    std::vector<std::string> texts;
    std::vector<std::string> errors;
    int progressCalls = 0;
    int frames = 0;
};

// Leaves the status at its default, which the first test relies on being accepted as success.
CannedAnswer Ok(std::string body) {
    CannedAnswer answer;
    answer.body = std::move(body);
    return answer;
}

TEST_F(SheetDownloadTest, PostsToTheExportAddressAndHandsTheTextOver) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    // The answer is registered under the bare path, yet it also serves the request whose recorded
    // target carries a query.
    server.Answer("/spreadsheets/d/abc/export", Ok(kCsv));
    Download(server.Url("/spreadsheets/d/abc/edit#gid=7"));
    ASSERT_EQ(texts.size(), 1u) << log.Diagnostics();
    EXPECT_EQ(texts[0], kCsv);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Diagnostics(), "");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/spreadsheets/d/abc/export?format=csv&gid=7");
    EXPECT_GE(frames, 1) << "the answer comes on a later frame";
    EXPECT_EQ(GoogleSheetDownloader::ParseCSV(texts[0]),
              (GoogleSheetDownloader::Rows{{"hello", "bonjour", "hallo", "hola", "hello, you"}}));
}

TEST_F(SheetDownloadTest, FailuresAreLoggedAndTheCallbackIsNotCalled) {
    struct Case {
        const char* name;
        CannedAnswer answer;
        const char* logged;
    };
    CannedAnswer notFound = Ok("missing");
    notFound.status = 404;
    notFound.reason = "Not Found";
    CannedAnswer failing = Ok("oops");
    failing.status = 500;
    failing.reason = "Internal Server Error";
    CannedAnswer stalled;
    stalled.stall = true;
    CannedAnswer moved;
    moved.status = 302;
    moved.headers = {{"Location", "https://docs.google.com.example/elsewhere"}};
    // Keeps the stalled case short, as only the timeout ends it.
    settings.request.totalTimeoutSeconds = 0.5;
    for (const Case& c :
         {Case{"404", notFound, "Error downloading: HTTP 404"},
          Case{"500", failing, "Error downloading: HTTP 500"},
          Case{"stall", stalled, "Error downloading: timed out"},
          Case{"302", moved, "Error downloading: HTTP 302: redirect to docs.google.com.example"}}) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases in the loop, so results of the previous case must go
        // before the counts below mean anything.
        texts.clear();
        errors.clear();
        log.Clear();
        LoopbackHttpServer server;
        ASSERT_TRUE(server.running());
        server.Answer("/d/x/export", c.answer);
        Download(server.Url("/d/x/edit#gid=0"));
        EXPECT_TRUE(texts.empty());
        ASSERT_EQ(errors.size(), 1u);
        const auto logged = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(logged.size(), 1u);
        // With position 0, rfind can match only at the start, so this is a prefix test and the
        // message may go on after it.
        EXPECT_EQ(logged[0].rfind(c.logged, 0), 0u) << logged[0];
        EXPECT_EQ(logged[0], "Error downloading: " + errors[0]);
    }
}

TEST_F(SheetDownloadTest, OversizeAnswerIsAnError) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    settings.request.maxResponseBytes = 1000;
    // One byte over the limit, the smallest body that has to fail.
    server.Answer("/d/x/export", Ok(std::string(1001, 'a')));
    Download(server.Url("/d/x/edit#gid=0"));
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "larger than 1000 bytes")) << log.Diagnostics();
}

TEST_F(SheetDownloadTest, ReportsProgressWhileWaiting) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    CannedAnswer stalled;
    stalled.stall = true;
    server.Answer("/d/x/export", stalled);
    settings.request.totalTimeoutSeconds = 0.3;
    Download(server.Url("/d/x/edit#gid=0"));
    EXPECT_GE(progressCalls, 2) << "one call per frame while the request runs";
}

// Steps frames by hand, because Download would not return until the coroutine had ended.
TEST_F(SheetDownloadTest, DestroyingTheOwnerStopsTheDownload) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    CannedAnswer stalled;
    stalled.stall = true;
    server.Answer("/d/x/export", stalled);
    host->StartCoroutine(GoogleSheetDownloader::DownloadCSVCoroutine(
        server.Url("/d/x/edit#gid=0"), [this](const std::string& text) { texts.push_back(text); }, settings));
    // Waits until the server has seen the request, so the owner is destroyed with a request in
    // flight and not before it was sent.
    for (int i = 0; i < 2000 && server.requests().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        runtime.Frame(1.0 / 60.0);
    }
    ASSERT_EQ(server.requests().size(), 1u);
    engine::Runtime::Current().Destroy(&host->gameObject());
    // One more frame gives a coroutine that survived its owner a chance to show itself through a
    // callback or the log.
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Diagnostics(), "");
}

}  // namespace
