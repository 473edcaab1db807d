#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include "support/TestFolders.h"

namespace {

using engine::Paths;
namespace fs = std::filesystem;

// Every path in a case is relative to the test's scratch folder, except that a
// leading '~' passes the rest on as a relative path; "" marks an environment
// variable set to the empty string, nullopt one that is unset.
struct PathsCase {
    const char* name;
    std::optional<std::string> dataFlag, configFlag;
    std::optional<std::string> cornholeData, cornholeConfig, xdgData, xdgConfig;
    std::string expectedData, expectedConfig;
};

class PathsTest : public ::testing::TestWithParam<PathsCase> {
  protected:
    void TearDown() override {
        Paths::SetDataDirOverride(std::nullopt);
        Paths::SetConfigDirOverride(std::nullopt);
    }

    std::optional<std::string> Under(const std::optional<std::string>& value) const {
        if (!value || value->empty()) return value;
        if (value->front() == '~') return value->substr(1);
        return (root.path() / *value).string();
    }

    testsupport::ScratchFolder root;
    testsupport::ScopedEnv env;
};

TEST_P(PathsTest, FollowsPrecedenceAndCreatesTheFolders) {
    const PathsCase& c = GetParam();
    env.Set("HOME", (root.path() / "home").string());
    env.Set("CORNHOLE_DATA_DIR", Under(c.cornholeData));
    env.Set("CORNHOLE_CONFIG_DIR", Under(c.cornholeConfig));
    env.Set("XDG_DATA_HOME", Under(c.xdgData));
    env.Set("XDG_CONFIG_HOME", Under(c.xdgConfig));
    if (c.dataFlag) Paths::SetDataDirOverride(root.path() / *c.dataFlag);
    if (c.configFlag) Paths::SetConfigDirOverride(root.path() / *c.configFlag);

    const fs::path data = Paths::PersistentDataPath();
    const fs::path config = Paths::ConfigPath();
    EXPECT_EQ(data, root.path() / c.expectedData);
    EXPECT_EQ(config, root.path() / c.expectedConfig);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(config));
}

const auto kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Precedence, PathsTest,
    ::testing::Values(PathsCase{"HomeFallback", kNone, kNone, kNone, kNone, kNone, kNone,
                                "home/.local/share/cornhole", "home/.config/cornhole"},
                      PathsCase{"XdgFolders", kNone, kNone, kNone, kNone, "xdata", "xconfig",
                                "xdata/cornhole", "xconfig/cornhole"},
                      PathsCase{"XdgDataIsNotAnOverride", kNone, kNone, kNone, kNone, "xdata", kNone,
                                "xdata/cornhole", "home/.config/cornhole"},
                      PathsCase{"EmptyXdgCountsAsUnset", kNone, kNone, kNone, kNone, "", "",
                                "home/.local/share/cornhole", "home/.config/cornhole"},
                      PathsCase{"RelativeXdgIsIgnored", kNone, kNone, kNone, kNone, "~rel/data",
                                "~rel/config", "home/.local/share/cornhole", "home/.config/cornhole"},
                      PathsCase{"DataEnvAlsoHoldsConfig", kNone, kNone, "envdata", kNone, "xdata", "xconfig",
                                "envdata", "envdata"},
                      PathsCase{"ConfigEnvBeatsDataEnv", kNone, kNone, "envdata", "envconfig", kNone, kNone,
                                "envdata", "envconfig"},
                      PathsCase{"ConfigEnvAlone", kNone, kNone, kNone, "envconfig", "xdata", "xconfig",
                                "xdata/cornhole", "envconfig"},
                      PathsCase{"EmptyDataEnvCountsAsUnset", kNone, kNone, "", "", "xdata", "xconfig",
                                "xdata/cornhole", "xconfig/cornhole"},
                      PathsCase{"DataFlagBeatsEnv", "flagdata", kNone, "envdata", kNone, "xdata", "xconfig",
                                "flagdata", "flagdata"},
                      PathsCase{"DataFlagYieldsToConfigEnv", "flagdata", kNone, kNone, "envconfig", kNone,
                                kNone, "flagdata", "envconfig"},
                      PathsCase{"ConfigFlagBeatsEverything", "flagdata", "flagconfig", "envdata", "envconfig",
                                "xdata", "xconfig", "flagdata", "flagconfig"},
                      PathsCase{"ConfigFlagAlone", kNone, "flagconfig", kNone, kNone, kNone, kNone,
                                "home/.local/share/cornhole", "flagconfig"}),
    [](const ::testing::TestParamInfo<PathsCase>& p) { return std::string(p.param.name); });

TEST(PathsOverrideTest, EmptyFlagCountsAsNotGiven) {
    testsupport::ScratchFolder root;
    testsupport::ScopedEnv env;
    env.Set("CORNHOLE_DATA_DIR", (root.path() / "envdata").string());
    Paths::SetDataDirOverride(fs::path());
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "envdata");
    Paths::SetDataDirOverride(std::nullopt);
}

}  // namespace
