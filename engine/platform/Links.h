#pragma once
// Opening web links in the user's browser: the one way the program does it.
//
// OpenLink(url) asks the system to open `url` only when both hold:
//  - the link is an http:// or https:// link (scheme in any case) with a host.
//    It must be printable ASCII (no spaces, no control characters; anything
//    else must be percent-encoded), carry no user name or password before the
//    host, and give a port, if any, as a number up to 65535. Every other
//    scheme (file:, javascript:, mailto:, ...) is refused;
//  - the session shows a window: SDL video is initialised with a driver other
//    than "offscreen" or "dummy". This is read from SDL at each call, so the
//    program sets no switch: headless runs never start SDL video and offscreen
//    runs (tests, screenshots) use the "offscreen" driver, so neither ever
//    opens anything.
// It returns true when it handed the link to the system (SDL_OpenURL) and
// false when it refused the link or the system reported a failure; every
// refusal is logged with its reason (a malformed link and a failure as
// warnings, a session without a window as information). SDL_OpenURL also
// reports success when the machine has no opener installed, so true means
// "asked the system", not "a browser showed it".
//
// Tests install a ScopedLinkOpener so that no browser is ever started.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

bool OpenLink(const std::string& url);

// Why OpenLink refuses `url` for its form, or nullopt when the link is one it opens.
std::optional<std::string> LinkRefusal(std::string_view url);
// Whether a session on this SDL video driver opens links ("" when SDL video
// is not initialised).
bool VideoDriverOpensLinks(std::string_view driver);
// The SDL video driver in use, or "" when SDL video is not initialised.
std::string CurrentVideoDriver();

// Hands a link to the system; true when the system took it.
using LinkOpener = std::function<bool(const std::string& url)>;

// Test seam: while it lives, OpenLink judges the session by the given video
// driver instead of SDL's and hands the links it accepts to the given opener
// instead of the system, recording each one. Seams nest (the innermost one
// serves; the previous one is back when it goes).
class ScopedLinkOpener {
  public:
    // As a session with a window (video driver "x11") whose system takes every link.
    ScopedLinkOpener();
    // As a session on `videoDriver` ("" as if SDL video were not initialised;
    // nullopt: the real SDL state), with `opener` answering for the system
    // (null: it takes every link).
    ScopedLinkOpener(std::optional<std::string> videoDriver, LinkOpener opener);
    ~ScopedLinkOpener();
    ScopedLinkOpener(const ScopedLinkOpener&) = delete;
    ScopedLinkOpener& operator=(const ScopedLinkOpener&) = delete;

    // The links handed to the opener, in order.
    const std::vector<std::string>& calls() const { return m_calls; }

  private:
    friend bool OpenLink(const std::string& url);

    std::optional<std::string> m_videoDriver;
    LinkOpener m_opener;
    std::vector<std::string> m_calls;
    ScopedLinkOpener* m_previous = nullptr;
};

}  // namespace engine
