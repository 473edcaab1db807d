/*
 * Decides whether a web link may be opened and hands it on. A link passes a check of its form
 * first and of the session's video driver second; only then does it go to SDL or, when one is
 * installed, to the innermost ScopedLinkOpener. The form check returns the reason for a refusal as
 * text, which ends up in the log. Installed openers form a stack through one static pointer and
 * each object's link to the one before.
 */
#include "engine/platform/Links.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Returns a reference so that the constructor and destructor of ScopedLinkOpener can assign
// through it; null means that links go to the system.
ScopedLinkOpener*& InstalledSeam() {
    static ScopedLinkOpener* seam = nullptr;
    return seam;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Used for comparing the scheme only; the link itself is opened with its case unchanged.
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The link as it can go into a one-line log: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view url) {
    std::string out;
    for (char ch : url) {
        // Without the unsigned step a byte such as 0xE9 could be negative and print as FFFFFFE9
        // instead of E9.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            // Room for the backslash, 'x', two digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

// A registered name (letters, digits, '-', '.', '_' with at least one letter
// or digit) or a bracketed IPv6 address.
std::optional<std::string> HostRefusal(std::string_view host) {
    if (host.empty()) return "it has no host";
    if (host.front() == '[') {
        // A size below 3 catches "[" and "[]", which hold no address.
        if (host.size() < 3 || host.back() != ']') return "its IPv6 host is not closed by ']'";
        for (char c : host.substr(1, host.size() - 2))
            if (!IsHexDigit(c) && c != ':' && c != '.')
                return "its IPv6 host holds a character other than hex digits, ':' and '.'";
        return std::nullopt;
    }
    bool hasLetterOrDigit = false;
    for (char c : host) {
        if (IsAsciiLetterOrDigit(c)) {
            hasLetterOrDigit = true;
        } else if (c != '-' && c != '.' && c != '_') {
            // The character can be quoted as it is, because LinkRefusal has already turned away
            // everything but printable ASCII.
            return std::string("its host holds '") + c + "'";
        }
    }
    // Catches hosts made of punctuation alone, such as "-.-".
    if (!hasLetterOrDigit) return "it has no host";
    return std::nullopt;
}

// Empty (the scheme's default) or a number up to 65535.
std::optional<std::string> PortRefusal(std::string_view port) {
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "its port is not a number";
    int value = 0;
    for (char c : port) {
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long number cannot overflow: the largest value reached is
        // 65535 * 10 + 9. "65536" grows to 6553, then 65536, and is refused.
        if (value > 65535) return "its port is out of range";
    }
    return std::nullopt;
}

bool SystemOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Links: the system could not open " + Printable(url) + " (" + SDL_GetError() + ")");
    return false;
}

}  // namespace

std::optional<std::string> LinkRefusal(std::string_view url) {
    if (url.empty()) return "the link is empty";
    // Runs before any parsing, so the later messages can quote parts of the link.
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') return "it contains a space";
        if (c < 0x20 || c == 0x7F) return "it contains a control character";
        if (c > 0x7F) return "it contains a character outside ASCII (it must be percent-encoded)";
    }
    // The first colon ends the scheme, so "example.com:80" is read as the scheme "example.com" and
    // refused.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it has no scheme";
    const std::string scheme = Lowered(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return "only http and https links open, not '" + scheme + ":'";
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return "it has no host";
    rest.remove_prefix(2);
    // Ends at the first '/', '?' or '#', so an '@' later in the path or query is allowed.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "it carries a user name or password";
    // The port follows the last ':' outside an IPv6 host's brackets.
    const std::size_t closing = authority.rfind(']');
    // For "[::1]:8080" the ']' is at 4 and the search from there finds the colon at 5, giving host
    // "[::1]" and port "8080". Without brackets the first colon counts, so "a:1:2" has port "1:2",
    // which is not a number.
    const std::size_t portColon = authority.find(':', closing == std::string_view::npos ? 0 : closing);
    const std::string_view host = authority.substr(0, portColon);
    if (auto refusal = HostRefusal(host)) return refusal;
    if (portColon != std::string_view::npos)
        if (auto refusal = PortRefusal(authority.substr(portColon + 1))) return refusal;
    return std::nullopt;
}

bool VideoDriverOpensLinks(std::string_view driver) {
    return !driver.empty() && driver != "offscreen" && driver != "dummy";
}

std::string CurrentVideoDriver() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "";
    const char* driver = SDL_GetCurrentVideoDriver();
    // A std::string must not be built from a null pointer.
    return driver != nullptr ? driver : "";
}

bool OpenLink(const std::string& url) {
    if (auto refusal = LinkRefusal(url)) {
        Log::Warning("Links: not opened, " + *refusal + ": " + Printable(url));
        return false;
    }
    ScopedLinkOpener* seam = InstalledSeam();
    // A seam without a driver of its own falls back to the real SDL state.
    const std::string driver = seam && seam->m_videoDriver ? *seam->m_videoDriver : CurrentVideoDriver();
    if (!VideoDriverOpensLinks(driver)) {
        // The link needs no Printable here, having passed LinkRefusal.
        Log::Info("Links: not opened in a session without a window (video driver '" + driver + "'): " + url);
        return false;
    }
    if (!seam) return SystemOpen(url);
    // Recorded before the opener runs, so calls() also lists links the opener then turns down.
    seam->m_calls.push_back(url);
    return !seam->m_opener || seam->m_opener(url);
}

ScopedLinkOpener::ScopedLinkOpener() : ScopedLinkOpener(std::string("x11"), nullptr) {}

// m_previous takes the seam installed so far before the body replaces it.
ScopedLinkOpener::ScopedLinkOpener(std::optional<std::string> videoDriver, LinkOpener opener)
    : m_videoDriver(std::move(videoDriver)), m_opener(std::move(opener)), m_previous(InstalledSeam()) {
    InstalledSeam() = this;
}

// Seams must go in the reverse order of their creation, as nested scopes do; otherwise the pointer
// could return to one already destroyed.
ScopedLinkOpener::~ScopedLinkOpener() {
    InstalledSeam() = m_previous;
}

}  // namespace engine
