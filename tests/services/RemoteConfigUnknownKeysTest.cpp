// Keys of the user file and of --remote that no remote value has are kept but
// warned about, once per key for the process, so a typing mistake is noticed.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/KVRemoteConfig.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvo::KVRemoteConfig;

class RemoteConfigUnknownKeysTest : public ServicesTest {
  protected:
    RemoteConfigUnknownKeysTest() { settings.remoteDefaults = {{"BoardSize", 0}, {"ThreeBags", 0}}; }
    Kelvo::ServicesSettings settings;
};

TEST_F(RemoteConfigUnknownKeysTest, UnknownKeysAreWarnedAboutOnceAndKnownOnesNever) {
    WriteText(data.path() / "remote_config.json", R"({"BoardSize": 2, "BordSize": 3})");
    LogCapture log;
    Start(settings, {{"ThreeBags", "1"}, {"ThreBags", "1"}});
    EXPECT_EQ(KVRemoteConfig::GetIntValue("BoardSize"), 2);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("ThreeBags"), 1);
    EXPECT_EQ(KVRemoteConfig::GetIntValue("BordSize"), 3);  // kept all the same
    const auto warnings = log.Texts(LogLevel::Warning);
    auto count = [&](const std::string& fragment) {
        return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& text) {
            return text.find(fragment) != std::string::npos;
        });
    };
    EXPECT_EQ(count("unknown key \"BordSize\" in " + (data.path() / "remote_config.json").string()), 1);
    EXPECT_EQ(count("unknown key \"ThreBags\" in --remote"), 1);
    EXPECT_EQ(count("\"BoardSize\""), 0);
    EXPECT_EQ(count("\"ThreeBags\""), 0);

    // The services start again (a reloaded init scene): no second warning.
    log.Clear();
    Start(settings, {{"ThreBags", "1"}});
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "unknown key"));
}

}  // namespace
}  // namespace services_tests
