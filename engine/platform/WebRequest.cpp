/*
 * Runs one HTTP request as a small state machine over a libcurl multi handle and a single easy
 * handle. Get and PostForm build the object and call Begin, which checks the address and the time
 * left and then queues the transfer. Poll drives it and hands the result to Finish, which settles
 * the state or, for a permitted redirect, changes m_url and calls Begin again. Errors go through
 * Fail, and the completion callback is left to Poll, so it does not run inside Get or PostForm.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool CurlReady() {
    // The static makes the global set-up run once, at the first call, and remembers its result; a
    // failure is not tried again.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// A steady clock keeps the total time-out right when the system time is changed.
double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares exactly, so the host must already be in lower case, as ParseAddress returns it, with an
// IPv6 address in its brackets.
bool IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The parts of an address curl's own parser sees, so the check and the
// transfer never disagree on what the host is.
struct AddressParts {
    bool parsed = false;
    std::string scheme;
    std::string host;
};

AddressParts ParseAddress(std::string_view url) {
    AddressParts parts;
    CURLU* handle = curl_url();
    if (handle == nullptr) return parts;
    // curl needs a terminated string, which a string_view does not promise.
    const std::string text(url);
    // With no flags curl does not guess a scheme, so "example.com/a" fails here and parts.parsed
    // stays false.
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
            parts.scheme = Lower(scheme);
            parts.parsed = true;
        }
        if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr)
            parts.host = Lower(host);
        // curl hands these strings over to the caller. They were copied above, and a part that was
        // not found is still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return parts;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// Rounds up and gives at least 1, because libcurl reads 0 as "use the default" instead of "no
// time": 1.5 s gives 1500 and 0.0004 s gives 1.
long Milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

}  // namespace

namespace {

// Appends the answer to the request's body; refusing a chunk (returning less
// than its size) ends the transfer with a write error.
struct BodySink {
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* sink = static_cast<BodySink*>(user);
        const std::size_t bytes = size * count;
        // An answer of exactly the limit passes: with a limit of 10 and 8 bytes held, a chunk of 2
        // is kept and a chunk of 3 is refused. The flag lets Finish tell this from other write
        // errors.
        if (sink->body->size() + bytes > sink->limit) {
            *sink->oversize = true;
            return 0;
        }
        sink->body->append(data, bytes);
        return bytes;
    }
    std::string* body = nullptr;
    bool* oversize = nullptr;
    std::size_t limit = 0;
};

}  // namespace

// libcurl keeps pointers to errorText and sink while a transfer runs, so this object must stay at
// one address; WebRequest holds it by unique_ptr.
struct WebRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    BodySink sink;

    ~Transfer() {
        if (easy != nullptr) {
            // The easy handle must leave the multi handle before either is cleaned up.
            if (multi != nullptr) curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) curl_multi_cleanup(multi);
    }
};

std::optional<std::string> WebRequest::AddressRefusal(std::string_view url) {
    // Begin passes through this check before it creates any handle, so curl is initialised by
    // then.
    if (!CurlReady()) return "the web library could not be initialised";
    const AddressParts parts = ParseAddress(url);
    if (!parts.parsed) return "'" + std::string(url) + "' is not a web address";
    if (parts.scheme != "https" && parts.scheme != "http")
        return "only https:// addresses are fetched, not " + parts.scheme + "://";
    if (parts.host.empty()) return "'" + std::string(url) + "' names no host";
    if (parts.scheme == "http" && !IsLoopbackHost(parts.host))
        return "plain http:// is allowed only to 127.0.0.1 or localhost; use https:// for " + parts.host;
    return std::nullopt;
}

std::string WebRequest::HostOf(std::string_view url) {
    if (!CurlReady()) return {};
    return ParseAddress(url).host;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WebRequest> request(new WebRequest(std::move(url), std::nullopt, std::move(options)));
    request->Begin();
    return request;
}

std::unique_ptr<WebRequest> WebRequest::PostForm(std::string url, std::string formBody,
                                                 WebRequestOptions options) {
    std::unique_ptr<WebRequest> request(
        new WebRequest(std::move(url), std::move(formBody), std::move(options)));
    request->Begin();
    return request;
}

WebRequest::WebRequest(std::string url, std::optional<std::string> formBody, WebRequestOptions options)
    : m_url(std::move(url)),
      m_formBody(std::move(formBody)),
      m_options(std::move(options)),
      m_startSeconds(NowSeconds()) {}

// Defined here because unique_ptr needs the complete Transfer type to delete it.
WebRequest::~WebRequest() = default;

// Sets up one hop of the request (the first, or a followed redirect).
void WebRequest::Begin() {
    if (auto refusal = AddressRefusal(m_url)) {
        Fail(*refusal);
        return;
    }
    // Time is counted from construction, not from this hop: with a limit of 60 s, a redirect that
    // arrives after 12 s leaves 48 s for the next hop.
    const double remaining = m_options.totalTimeoutSeconds - (NowSeconds() - m_startSeconds);
    if (remaining <= 0.0) {
        Fail("timed out after " + SecondsText(m_options.totalTimeoutSeconds));
        return;
    }
    if (!m_transfer) {
        m_transfer = std::make_unique<Transfer>();
        m_transfer->multi = curl_multi_init();
        m_transfer->easy = curl_easy_init();
        if (m_transfer->multi == nullptr || m_transfer->easy == nullptr) {
            Fail("the web library could not start a transfer");
            return;
        }
    } else {
        // After a redirect the handle is still attached, and it must be detached before it can be
        // added again. The reset drops the previous hop's options, including a POST that should
        // not be repeated, so every option is set again below.
        curl_multi_remove_handle(m_transfer->multi, m_transfer->easy);
        curl_easy_reset(m_transfer->easy);
    }
    m_body.clear();
    m_oversize = false;
    m_transfer->errorText.fill('\0');

    CURL* easy = m_transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects come back to Finish as plain 3xx answers, where the host list and address rules
    // are applied.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(m_options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(remaining));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.empty()) {
        // Only the given certificates are trusted, not the system's as well.
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_options.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // This can stop a transfer from its announced size; the sink's own limit counts the bytes that
    // arrive, announced or not.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "engine-web-request/1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_transfer->errorText.data());
    // The machine itself is never reached through a proxy.
    if (IsLoopbackHost(HostOf(m_url))) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    m_transfer->sink.body = &m_body;
    m_transfer->sink.oversize = &m_oversize;
    m_transfer->sink.limit = m_options.maxResponseBytes;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &BodySink::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &m_transfer->sink);
    if (m_formBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size keeps a zero byte in the form from ending it early. libcurl does not
        // copy the data set by CURLOPT_POSTFIELDS, so m_formBody must stay unchanged while the
        // transfer runs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_formBody->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_formBody->c_str());
    }
    if (curl_multi_add_handle(m_transfer->multi, easy) != CURLM_OK)
        Fail("the web library refused the transfer");
}

void WebRequest::Poll() {
    // A request refused by the address rules has no transfer and is already Failed, so it goes
    // straight to the report below.
    if (m_state == State::Running && m_transfer) {
        int running = 0;
        curl_multi_perform(m_transfer->multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_transfer->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The result is passed by value because Finish may call Begin, which removes the
            // handle and makes the message invalid.
            Finish(static_cast<int>(message->data.result));
            break;  // a followed redirect restarted the transfer; its news comes on later polls
        }
    }
    if (m_state != State::Running && !m_reported) {
        // Set before the call, so a callback that polls again does not run twice.
        m_reported = true;
        if (onComplete) {
            // The local copy keeps the function alive if the callback replaces onComplete, and no
            // member is used after the call.
            auto callback = onComplete;
            callback(*this);
        }
    }
}

bool WebRequest::RedirectAllowed(const std::string& host) const {
    for (const std::string& allowed : m_options.redirectHosts) {
        const std::string name = Lower(allowed);
        // HostOf gives an empty host for an address it cannot parse; without this skip an empty
        // list entry would match it.
        if (name.empty()) continue;
        if (name.front() == '.') {
            // ".example.com" admits "cdn.example.com" but not "example.com", which is shorter, nor
            // "badexample.com", which lacks the dot.
            if (host.size() > name.size() && host.ends_with(name)) return true;
        } else if (host == name) {
            return true;
        }
    }
    return false;
}

void WebRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    CURL* easy = m_transfer->easy;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A hop that got no answer leaves the earlier status in place, so a 302 followed by a failed
    // connection still reports 302.
    if (status != 0) m_status = status;
    if (code != CURLE_OK) {
        if (m_oversize || code == CURLE_FILESIZE_EXCEEDED) {
            Fail("the answer is larger than " + std::to_string(m_options.maxResponseBytes) + " bytes");
        } else {
            // The buffer holds curl's detailed message when there is one; otherwise the general
            // text for the code is used.
            const std::string detail = m_transfer->errorText[0] != '\0'
                                           ? std::string(m_transfer->errorText.data())
                                           : std::string(curl_easy_strerror(code));
            Fail(code == CURLE_OPERATION_TIMEDOUT ? "timed out: " + detail : detail);
        }
        return;
    }
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        // curl resolves a relative Location against the current address, so the result is
        // absolute. The string belongs to the handle and is copied before Begin resets it.
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (location == nullptr) {
            Fail("HTTP " + std::to_string(status) + " without a place to go");
            return;
        }
        const std::string target = location;
        const std::string host = HostOf(target);
        if (!RedirectAllowed(host)) {
            Fail("HTTP " + std::to_string(status) + ": redirect to " + (host.empty() ? target : host) +
                 " not followed");
            return;
        }
        if (auto refusal = AddressRefusal(target)) {
            Fail("HTTP " + std::to_string(status) + ": redirect refused: " + *refusal);
            return;
        }
        // With maxRedirects at 5 the fifth redirect is followed and the sixth fails; at 0 the
        // first one fails.
        if (++m_redirects > m_options.maxRedirects) {
            Fail("more than " + std::to_string(m_options.maxRedirects) + " redirects");
            return;
        }
        // As browsers do: 301, 302 and 303 go on as a GET; 307 and 308 repeat the request.
        if (status == 301 || status == 302 || status == 303) m_formBody.reset();
        m_url = target;
        // The state stays Running throughout, and Begin clears any body that came with the
        // redirect.
        Begin();
        return;
    }
    if (status >= 400) {
        Fail("HTTP " + std::to_string(status));
        return;
    }
    m_state = State::Succeeded;
}

void WebRequest::Fail(std::string error) {
    m_state = State::Failed;
    m_error = std::move(error);
    // Part of an answer may have arrived before the failure; dropping it keeps text() empty for
    // failed requests.
    m_body.clear();
    m_body.shrink_to_fit();
}

}  // namespace engine
