#pragma once
// One web request (GET, or POST of a form body) on libcurl's multi interface,
// driven by the owner: Poll() does whatever network work is ready without
// waiting and returns at once, so a caller on the main thread polls it once a
// frame (a timed sequence that awaits NextFrame between polls, or a loop).
// No thread is started and nothing calls back from elsewhere: `onComplete`
// runs inside Poll(), once, when the request has finished either way.
//
// Safe forms, always on:
//  - only https:// addresses; plain http:// only to the machine itself
//    (127.0.0.1, localhost, [::1]). Anything else fails before any traffic;
//  - certificates are always verified (peer and host name). `caFile` replaces
//    the system's trusted certificates with the ones in that PEM file (a test
//    server's self-signed certificate, a company's own authority); there is
//    no way to turn verification off;
//  - a connect time-out and a total time-out;
//  - at most `maxResponseBytes` of (decoded) answer: more fails the request
//    and its text is dropped;
//  - a redirect (3xx) is followed only to a host named in `redirectHosts`
//    and only under the address rules above; otherwise it is a failure that
//    names where it pointed. By default no redirect is followed;
//  - an HTTP status of 400 or above is a failure ("HTTP 404").
// The address is sent exactly as given.
//
// Destroying a running request aborts it (no callback). Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WebRequestOptions {
    double connectTimeoutSeconds = 15.0;
    double totalTimeoutSeconds = 60.0;        // the whole transfer, redirects included
    std::size_t maxResponseBytes = 8u << 20;  // 8 MiB
    std::filesystem::path caFile;             // empty: the system's trusted certificates
    // Hosts a redirect may lead to: "example.com" names that host only,
    // ".example.com" any host below it. Empty: redirects are failures.
    std::vector<std::string> redirectHosts;
    int maxRedirects = 5;
};

class WebRequest {
  public:
    enum class State { Running, Succeeded, Failed };

    // Starts the request; it is under way when this returns. An address the
    // rules refuse gives a request that has already failed (Poll reports it).
    static std::unique_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    // POST of `formBody` as application/x-www-form-urlencoded ("" sends an empty form).
    static std::unique_ptr<WebRequest> PostForm(std::string url, std::string formBody,
                                                WebRequestOptions options = {});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Moves the transfer on without waiting; when it has finished, settles the
    // state and calls onComplete (once).
    void Poll();

    State state() const { return m_state; }
    bool isDone() const { return m_state != State::Running; }
    bool succeeded() const { return m_state == State::Succeeded; }
    // The answer's body once succeeded (empty otherwise).
    const std::string& text() const { return m_body; }
    // Why it failed, readable ("HTTP 404", "timed out ...", ...); empty otherwise.
    const std::string& error() const { return m_error; }
    // The last HTTP status seen (0 before any answer).
    long statusCode() const { return m_status; }
    // Body bytes received so far (for progress display).
    std::size_t bytesReceived() const { return m_body.size(); }
    // The address requested last (after followed redirects).
    const std::string& url() const { return m_url; }

    std::function<void(WebRequest&)> onComplete;

    // Why the address rules refuse `url` ("" host, scheme, ...), or nullopt when allowed.
    static std::optional<std::string> AddressRefusal(std::string_view url);
    // The lower-case host of `url`, or "" when it has none or does not parse.
    static std::string HostOf(std::string_view url);

  private:
    struct Transfer;
    WebRequest(std::string url, std::optional<std::string> formBody, WebRequestOptions options);

    void Begin();
    void Finish(int curlCode);
    void Fail(std::string error);
    bool RedirectAllowed(const std::string& host) const;

    std::string m_url;
    std::optional<std::string> m_formBody;  // set: POST of this body
    WebRequestOptions m_options;
    std::unique_ptr<Transfer> m_transfer;
    State m_state = State::Running;
    bool m_reported = false;
    bool m_oversize = false;
    int m_redirects = 0;
    long m_status = 0;
    double m_startSeconds = 0.0;  // steady clock, for the total time-out across redirects
    std::string m_body;
    std::string m_error;
};

}  // namespace engine
