/*
 * Runs WebRequest against a small HTTP server on the loopback interface and checks how each
 * request settles. A test registers canned answers by path, starts a request with Get or PostForm,
 * and polls it until done, since completion is delivered from Poll. It then compares the result
 * with what the server recorded. Two tables cover answers and address rules; single tests cover
 * redirects, callbacks, aborting and certificate checks. Answers have to be registered before the
 * request starts.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

using engine::WebRequest;
using engine::WebRequestOptions;
using testsupport::CannedAnswer;
using testsupport::LoopbackHttpServer;
using testsupport::PollUntilDone;

namespace {

constexpr const char* kCsv = "key,fr,de,es,en\nhello,bonjour,hallo,hola,hello\n";

// The time limits keep a hung request from blocking the run. The size limit is 65536 bytes, a
// figure that Oversize, the ExactlyTheLimit case and the expected error text repeat, so they must
// change together. No redirect hosts are set, so a test that wants a redirect followed has to list
// them.
WebRequestOptions Quick() {
    WebRequestOptions options;
    options.connectTimeoutSeconds = 5.0;
    options.totalTimeoutSeconds = 5.0;
    options.maxResponseBytes = 64 * 1024;
    return options;
}

// ---------------------------------------------------------------------------
// What the server answers, and what the request makes of it.

struct AnswerCase {
    const char* name;
    CannedAnswer answer;
    // In seconds, replacing the total limit from Quick. The stalled case sets it to 0.4 so that
    // the timeout comes quickly.
    double totalTimeout;
    bool succeeds;
    const char* errorFragment;  // in error() when it fails
};

class WebRequestAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(WebRequestAnswerTest, SettlesAsTheAnswerSays) {
    const AnswerCase& c = GetParam();
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.Answer("/sheet", c.answer);
    WebRequestOptions options = Quick();
    options.totalTimeoutSeconds = c.totalTimeout;
    auto request = WebRequest::Get(server.Url("/sheet"), options);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->succeeded(), c.succeeds) << request->error();
    if (c.succeeds) {
        EXPECT_EQ(request->text(), c.answer.body);
        EXPECT_EQ(request->error(), "");
    } else {
        // Only a part of the message is compared, so the rest of its wording may change freely.
        EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), "") << "a failed request hands out no text";
    }
}

// The default body is not empty on purpose of the failing cases: a 404 that carries "page" must
// still give an empty text().
CannedAnswer Status(int status, const char* reason, std::string body = "page") {
    CannedAnswer answer;
    answer.status = status;
    answer.reason = reason;
    answer.body = std::move(body);
    return answer;
}

CannedAnswer Redirect(int status, std::string location) {
    CannedAnswer answer = Status(status, "Found", "");
    answer.headers = {{"Location", std::move(location)}};
    return answer;
}

CannedAnswer Oversize(bool sendLength) {
    // One byte over the limit, 65537. Together with ExactlyTheLimit this fixes the boundary: 65536
    // bytes pass, one more fails.
    CannedAnswer answer = Status(200, "OK", std::string(64 * 1024 + 1, 'x'));
    // Without an announced length the client can notice the excess only while the body arrives, so
    // both ways need a case.
    answer.sendLength = sendLength;
    return answer;
}

CannedAnswer Stall() {
    CannedAnswer answer;
    answer.stall = true;
    return answer;
}

// An empty body with status 200 counts as success. A redirect to the same host is refused like one
// to another host as long as that host is not listed.
INSTANTIATE_TEST_SUITE_P(
    Answers, WebRequestAnswerTest,
    ::testing::Values(
        AnswerCase{"Csv", Status(200, "OK", kCsv), 5.0, true, ""},
        AnswerCase{"EmptyBody", Status(200, "OK", ""), 5.0, true, ""},
        AnswerCase{"ExactlyTheLimit", Status(200, "OK", std::string(64 * 1024, 'y')), 5.0, true, ""},
        AnswerCase{"NotFound", Status(404, "Not Found"), 5.0, false, "HTTP 404"},
        AnswerCase{"ServerError", Status(500, "Internal Server Error"), 5.0, false, "HTTP 500"},
        AnswerCase{"RedirectElsewhere", Redirect(302, "https://elsewhere.example/sheet"), 5.0, false,
                   "redirect to elsewhere.example not followed"},
        AnswerCase{"RedirectSameHostNotListed", Redirect(301, "/other"), 5.0, false,
                   "redirect to 127.0.0.1 not followed"},
        AnswerCase{"Stalled", Stall(), 0.4, false, "timed out"},
        AnswerCase{"OversizeWithLength", Oversize(true), 5.0, false, "larger than 65536 bytes"},
        AnswerCase{"OversizeWithoutLength", Oversize(false), 5.0, false, "larger than 65536 bytes"}),
    [](const ::testing::TestParamInfo<AnswerCase>& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------
// The address rules, before any traffic.

struct AddressCase {
    const char* url;
    bool allowed;
};

class WebRequestAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebRequestAddressTest, AllowsHttpsAndLoopbackHttpOnly) {
    const AddressCase& c = GetParam();
    // An empty optional means the address is allowed; otherwise it holds the reason for the
    // refusal.
    const auto refusal = WebRequest::AddressRefusal(c.url);
    EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url << ": " << refusal.value_or("allowed");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebRequestAddressTest,
    ::testing::Values(AddressCase{"https://docs.google.com/spreadsheets/d/x/edit", true},
                      AddressCase{"HTTPS://Docs.Google.COM/x", true},
                      AddressCase{"http://127.0.0.1:8080/x", true}, AddressCase{"http://localhost/x", true},
                      AddressCase{"http://[::1]:9/x", true}, AddressCase{"http://docs.google.com/x", false},
                      AddressCase{"http://127.0.0.1.example.com/x", false},
                      AddressCase{"http://localhost.example.com/x", false},
                      AddressCase{"ftp://127.0.0.1/x", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"docs.google.com/x", false}, AddressCase{"", false}));

TEST(WebRequestTest, RefusedAddressFailsWithoutTrafficAndReportsOnce) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    // The loopback server, but named so that plain http is not allowed.
    auto request = WebRequest::Get("http://127.0.0.2:" + std::to_string(server.port()) + "/x", Quick());
    // The refusal is settled inside Get, before any Poll.
    EXPECT_TRUE(request->isDone());
    int calls = 0;
    // Set after the request has already failed, yet still called: the first Poll reports the
    // result, and the second must not repeat it.
    request->onComplete = [&calls](WebRequest& done) {
        ++calls;
        EXPECT_FALSE(done.succeeded());
    };
    request->Poll();
    request->Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(request->error().find("plain http"), std::string::npos) << request->error();
    EXPECT_TRUE(server.requests().empty());
}

TEST(WebRequestTest, CompletionRunsInsidePollOnce) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.Answer("/a", Status(200, "OK", "body"));
    auto request = WebRequest::Get(server.Url("/a"), Quick());
    int calls = 0;
    bool insidePoll = false;
    bool calledOutsidePoll = false;
    request->onComplete = [&](WebRequest& done) {
        ++calls;
        // Once true it stays true, so a single call from outside Poll fails the test even if later
        // calls are in order.
        calledOutsidePoll = calledOutsidePoll || !insidePoll;
        EXPECT_EQ(done.text(), "body");
        EXPECT_EQ(done.statusCode(), 200);
    };
    // Polls by hand instead of through PollUntilDone, so that the flag is raised exactly around
    // each Poll. The 20000 rounds sleep at least 20 s in total, well past the 5 s limit of the
    // request.
    for (int i = 0; i < 20000 && !request->isDone(); ++i) {
        insidePoll = true;
        request->Poll();
        insidePoll = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->isDone());
    request->Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(calledOutsidePoll);
}

TEST(WebRequestTest, PostsAnEmptyFormAndSendsTheAddressAsGiven) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.Answer("/d/abc/export", Status(200, "OK", kCsv));
    // The answer is registered under the bare path, while the recorded target below must hold the
    // query string too, unchanged and in order.
    auto request = WebRequest::PostForm(server.Url("/d/abc/export?format=csv&gid=3"), "", Quick());
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/d/abc/export?format=csv&gid=3");
    EXPECT_EQ(seen[0].body, "");
}

// A redirect is followed only to a listed host; 302 goes on as a GET, 307
// repeats the POST.
TEST(WebRequestTest, FollowsRedirectsToListedHostsOnly) {
    struct Case {
        int status;
        const char* secondMethod;
    };
    for (const Case c : {Case{302, "GET"}, Case{307, "POST"}}) {
        SCOPED_TRACE(c.status);
        LoopbackHttpServer server;
        ASSERT_TRUE(server.running());
        // Both names lead to the same server, which therefore records both hops, but to the
        // redirect rule localhost is a different host from 127.0.0.1.
        server.Answer("/start", Redirect(c.status, server.Url("/file", "localhost")));
        server.Answer("/file", Status(200, "OK", kCsv));
        WebRequestOptions options = Quick();
        options.redirectHosts = {"localhost"};
        auto request = WebRequest::PostForm(server.Url("/start"), "", options);
        ASSERT_TRUE(PollUntilDone(*request));
        ASSERT_TRUE(request->succeeded()) << request->error();
        EXPECT_EQ(request->text(), kCsv);
        // After a followed redirect url() gives the final address, not the one first asked for.
        EXPECT_EQ(request->url(), server.Url("/file", "localhost"));
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].method, c.secondMethod);
    }
}

TEST(WebRequestTest, RedirectToAListedHostStillKeepsTheAddressRules) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    // Plain http to a host that is not loopback. Listing the domain does not lift that rule, so
    // the error must name plain http and the server sees only the first request.
    server.Answer("/start", Redirect(302, "http://files.example.com/sheet"));
    WebRequestOptions options = Quick();
    options.redirectHosts = {".example.com"};
    auto request = WebRequest::Get(server.Url("/start"), options);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find("plain http"), std::string::npos) << request->error();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WebRequestTest, RedirectLoopEndsAtTheLimit) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.Answer("/loop", Redirect(302, server.Url("/loop")));
    WebRequestOptions options = Quick();
    options.redirectHosts = {"127.0.0.1"};
    options.maxRedirects = 3;
    auto request = WebRequest::Get(server.Url("/loop"), options);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find("more than 3 redirects"), std::string::npos) << request->error();
    // The first request plus three followed redirects; the fourth answer asks for one more and
    // ends it.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(WebRequestTest, DestroyingARunningRequestAbortsItWithoutCallback) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.Answer("/slow", Stall());
    bool called = false;
    {
        auto request = WebRequest::Get(server.Url("/slow"), Quick());
        request->onComplete = [&called](WebRequest&) { called = true; };
        // Waits until the server has recorded the request, so that leaving the block destroys a
        // transfer in progress and not one that never got going.
        for (int i = 0; i < 2000 && server.requests().empty(); ++i) {
            request->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_FALSE(request->isDone());
    }
    EXPECT_FALSE(called);
}

TEST(WebRequestTest, ConnectionRefusedIsAFailure) {
    int port = 0;
    {
        // Starting a server and letting it go yields a port number on which this test no longer
        // listens.
        LoopbackHttpServer closed;
        ASSERT_TRUE(closed.running());
        port = closed.port();
    }
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x", Quick());
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->error().empty());
}

// ---------------------------------------------------------------------------
// https with a certificate made for this run: trusted only when given.

TEST(WebRequestTlsTest, VerifiesTheServerAgainstTheGivenCertificate) {
    LoopbackHttpServer server(/*tls=*/true);
    if (!server.running())
        GTEST_SKIP() << "TLS server could not start (OpenSSL certificate or socket setup failed)";
    server.Answer("/sheet", Status(200, "OK", kCsv));
    // The certificate has to be valid for both names, as the host in the address is checked
    // against it.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        WebRequestOptions options = Quick();
        // The server's own certificate serves as the trust anchor; without it the same server is
        // refused, as the next test shows.
        options.caFile = server.certificatePath();
        auto request = WebRequest::Get(server.Url("/sheet", host), options);
        ASSERT_TRUE(PollUntilDone(*request));
        ASSERT_TRUE(request->succeeded()) << request->error();
        EXPECT_EQ(request->text(), kCsv);
    }
}

TEST(WebRequestTlsTest, RefusesAServerItCannotVerify) {
    LoopbackHttpServer server(/*tls=*/true);
    if (!server.running())
        GTEST_SKIP() << "TLS server could not start (OpenSSL certificate or socket setup failed)";
    server.Answer("/sheet", Status(200, "OK", kCsv));
    LoopbackHttpServer other(/*tls=*/true);  // a different self-signed certificate
    // A failure here and not a skip, because the first TLS server has already started in the same
    // environment.
    ASSERT_TRUE(other.running());
    struct Case {
        const char* name;
        std::filesystem::path caFile;
    };
    // An empty path leaves the system certificates in charge, which do not include one made for
    // this run. The second case trusts a certificate, but that of the other server.
    for (const Case& c :
         {Case{"system certificates", {}}, Case{"another certificate", other.certificatePath()}}) {
        SCOPED_TRACE(c.name);
        WebRequestOptions options = Quick();
        options.caFile = c.caFile;
        auto request = WebRequest::Get(server.Url("/sheet"), options);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    }
    EXPECT_TRUE(server.requests().empty()) << "no request goes to a server that failed verification";
}

}  // namespace
