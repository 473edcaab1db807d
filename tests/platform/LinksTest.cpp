#include "engine/platform/Links.h"

#include <SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TestFolders.h"

namespace {

using engine::LogLevel;

struct LinkCase {
    const char* name;
    std::string url;
    const char* refusal;  // a fragment of the logged reason; null for a link that opens
};

class LinkForm : public ::testing::TestWithParam<LinkCase> {};

// Every case goes through OpenLink in a windowed session: an accepted link
// reaches the opener exactly once, a refused one never does and says why.
TEST_P(LinkForm, OnlyWellFormedWebLinksReachTheOpener) {
    const LinkCase& c = GetParam();
    const bool opens = c.refusal == nullptr;
    engine::ScopedLinkOpener opener;
    engine::LogCapture log;
    EXPECT_EQ(engine::OpenLink(c.url), opens);
    const std::optional<std::string> refusal = engine::LinkRefusal(c.url);
    EXPECT_EQ(refusal.has_value(), !opens);
    if (opens) {
        EXPECT_EQ(opener.calls(), std::vector<std::string>{c.url});
        EXPECT_EQ(log.Diagnostics(), "");
    } else {
        EXPECT_TRUE(opener.calls().empty());
        EXPECT_THAT(refusal.value_or(""), ::testing::HasSubstr(c.refusal));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Links: not opened, " + refusal.value_or("")))
            << log.Diagnostics();
    }
}

constexpr const char* kOpens = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Links, LinkForm,
    ::testing::Values(
        LinkCase{"Https", "https://example.com", kOpens},
        LinkCase{"HttpWithPathQueryAndFragment", "http://example.com/a/b?q=1&r=2#top", kOpens},
        LinkCase{"UpperCaseScheme", "HTTPS://Example.COM/", kOpens},
        LinkCase{"MixedCaseScheme", "HtTp://example.com", kOpens},
        LinkCase{"Port", "https://example.com:8443/x", kOpens},
        LinkCase{"HighestPort", "https://example.com:65535", kOpens},
        LinkCase{"QueryRightAfterHost", "https://example.com?ref=app", kOpens},
        LinkCase{"FragmentRightAfterHost", "https://example.com#top", kOpens},
        LinkCase{"Ipv6Host", "https://[2001:db8::1]:443/", kOpens},
        LinkCase{"PercentEncodedPath", "https://example.com/caf%C3%A9", kOpens},
        LinkCase{"StoreLink", "https://play.google.com/store/apps/details?id=com.example.app", kOpens},
        LinkCase{"Empty", "", "empty"}, LinkCase{"File", "file:///etc/passwd", "not 'file:'"},
        LinkCase{"JavaScript", "javascript:alert(1)", "not 'javascript:'"},
        LinkCase{"JavaScriptLookingLikeAHost", "javascript://example.com/%0Aalert(1)", "not 'javascript:'"},
        LinkCase{"Mailto", "mailto:someone@example.com", "not 'mailto:'"},
        LinkCase{"Ftp", "ftp://example.com/file", "not 'ftp:'"},
        LinkCase{"SchemeLookalike", "httpx://example.com", "not 'httpx:'"},
        LinkCase{"NoScheme", "example.com", "no scheme"},
        LinkCase{"SchemeRelative", "//example.com", "no scheme"},
        LinkCase{"NoSlashes", "https:example.com", "no host"},
        LinkCase{"OneSlash", "https:/example.com", "no host"}, LinkCase{"NoHost", "https://", "no host"},
        LinkCase{"NoHostBeforePath", "https:///path", "no host"},
        LinkCase{"NoHostBeforePort", "https://:80/", "no host"},
        LinkCase{"DotsOnlyHost", "https://../", "no host"},
        LinkCase{"InnerSpace", "https://exa mple.com", "space"},
        LinkCase{"LeadingSpace", " https://example.com", "space"},
        LinkCase{"TrailingSpace", "https://example.com ", "space"},
        LinkCase{"Tab", "https://example.com/\tx", "control character"},
        LinkCase{"Newline", "https://example.com/\nx", "control character"},
        LinkCase{"Delete", "https://example.com/\x7f", "control character"},
        LinkCase{"EmbeddedNul", std::string("https://example.com\0.evil", 25), "control character"},
        LinkCase{"NonAscii",
                 "https://b\xC3\xBC"
                 "cher.example/",
                 "outside ASCII"},
        LinkCase{"Credentials", "https://user:pass@example.com/", "user name or password"},
        LinkCase{"HostLookalikeBeforeAt", "https://example.com@evil.example/", "user name or password"},
        LinkCase{"PortOutOfRange", "https://example.com:65536/", "out of range"},
        LinkCase{"LeadingZerosInPort", "https://example.com:000080/", kOpens},
        LinkCase{"HugePort", "https://example.com:99999999999999999999/", "out of range"},
        LinkCase{"PortNotANumber", "https://example.com:80a/", "not a number"},
        LinkCase{"UnclosedIpv6", "https://[::1/", "not closed"},
        LinkCase{"BadIpv6Character", "https://[::g]/", "IPv6"},
        LinkCase{"BadHostCharacter", "https://exa<mple.com/", "holds '<'"}),
    [](const ::testing::TestParamInfo<LinkCase>& p) { return std::string(p.param.name); });

struct DriverCase {
    const char* name;
    const char* driver;
    bool opens;
};

class LinkSession : public ::testing::TestWithParam<DriverCase> {};

TEST_P(LinkSession, OnlySessionsWithAWindowOpenLinks) {
    const DriverCase& c = GetParam();
    engine::ScopedLinkOpener opener(std::string(c.driver), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(engine::VideoDriverOpensLinks(c.driver), c.opens);
    EXPECT_EQ(engine::OpenLink("https://example.com/"), c.opens);
    EXPECT_EQ(opener.calls().size(), c.opens ? 1u : 0u);
    if (!c.opens) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, "without a window")) << log.Diagnostics();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, LinkSession,
    ::testing::Values(DriverCase{"VideoNotInitialised", "", false},
                      DriverCase{"Offscreen", "offscreen", false}, DriverCase{"Dummy", "dummy", false},
                      DriverCase{"X11", "x11", true}, DriverCase{"Wayland", "wayland", true},
                      DriverCase{"Windows", "windows", true}, DriverCase{"Cocoa", "cocoa", true}),
    [](const ::testing::TestParamInfo<DriverCase>& p) { return std::string(p.param.name); });

// Without a faked driver the seam reads SDL itself: with video not started
// (a headless run) and with the offscreen driver, nothing reaches the opener.
TEST(LinkHeadless, RealSdlStateWithoutAWindowOpensNothing) {
    engine::ScopedLinkOpener opener(std::nullopt, nullptr);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(engine::CurrentVideoDriver(), "");
    EXPECT_FALSE(engine::OpenLink("https://example.com/"));

    testsupport::ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(engine::CurrentVideoDriver(), "offscreen");
    EXPECT_FALSE(engine::OpenLink("https://example.com/"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_TRUE(opener.calls().empty());
}

TEST(LinkSeam, ReportsTheOpenersAnswerAndNestedSeamsRestoreTheOuterOne) {
    engine::ScopedLinkOpener outer;
    {
        engine::ScopedLinkOpener inner(std::string("x11"), [](const std::string&) { return false; });
        EXPECT_FALSE(engine::OpenLink("https://example.com/a"));
        EXPECT_EQ(inner.calls(), std::vector<std::string>{"https://example.com/a"});
    }
    EXPECT_TRUE(engine::OpenLink("https://example.com/b"));
    EXPECT_EQ(outer.calls(), std::vector<std::string>{"https://example.com/b"});
}

}  // namespace
