#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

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
    void SetUp() override {
        Paths::SetApplicationFolderName("someapp");
        Paths::SetFolderVariables("SOMEAPP_DATA_DIR", "SOMEAPP_CONFIG_DIR");
    }
    void TearDown() override {
        Paths::SetDataDirOverride(std::nullopt);
        Paths::SetConfigDirOverride(std::nullopt);
        Paths::SetApplicationFolderName("");
        Paths::SetFolderVariables("", "");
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
    env.Set("SOMEAPP_DATA_DIR", Under(c.cornholeData));
    env.Set("SOMEAPP_CONFIG_DIR", Under(c.cornholeConfig));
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
                                "home/.local/share/someapp", "home/.config/someapp"},
                      PathsCase{"XdgFolders", kNone, kNone, kNone, kNone, "xdata", "xconfig", "xdata/someapp",
                                "xconfig/someapp"},
                      PathsCase{"XdgDataIsNotAnOverride", kNone, kNone, kNone, kNone, "xdata", kNone,
                                "xdata/someapp", "home/.config/someapp"},
                      PathsCase{"EmptyXdgCountsAsUnset", kNone, kNone, kNone, kNone, "", "",
                                "home/.local/share/someapp", "home/.config/someapp"},
                      PathsCase{"RelativeXdgIsIgnored", kNone, kNone, kNone, kNone, "~rel/data",
                                "~rel/config", "home/.local/share/someapp", "home/.config/someapp"},
                      PathsCase{"DataEnvAlsoHoldsConfig", kNone, kNone, "envdata", kNone, "xdata", "xconfig",
                                "envdata", "envdata"},
                      PathsCase{"ConfigEnvBeatsDataEnv", kNone, kNone, "envdata", "envconfig", kNone, kNone,
                                "envdata", "envconfig"},
                      PathsCase{"ConfigEnvAlone", kNone, kNone, kNone, "envconfig", "xdata", "xconfig",
                                "xdata/someapp", "envconfig"},
                      PathsCase{"EmptyDataEnvCountsAsUnset", kNone, kNone, "", "", "xdata", "xconfig",
                                "xdata/someapp", "xconfig/someapp"},
                      PathsCase{"DataFlagBeatsEnv", "flagdata", kNone, "envdata", kNone, "xdata", "xconfig",
                                "flagdata", "flagdata"},
                      PathsCase{"DataFlagYieldsToConfigEnv", "flagdata", kNone, kNone, "envconfig", kNone,
                                kNone, "flagdata", "envconfig"},
                      PathsCase{"ConfigFlagBeatsEverything", "flagdata", "flagconfig", "envdata", "envconfig",
                                "xdata", "xconfig", "flagdata", "flagconfig"},
                      PathsCase{"ConfigFlagAlone", kNone, "flagconfig", kNone, kNone, kNone, kNone,
                                "home/.local/share/someapp", "flagconfig"}),
    [](const ::testing::TestParamInfo<PathsCase>& p) { return std::string(p.param.name); });

TEST(PathsOverrideTest, EmptyFlagCountsAsNotGiven) {
    testsupport::ScratchFolder root;
    testsupport::ScopedEnv env;
    Paths::SetFolderVariables("SOMEAPP_DATA_DIR", "SOMEAPP_CONFIG_DIR");
    env.Set("SOMEAPP_DATA_DIR", (root.path() / "envdata").string());
    Paths::SetDataDirOverride(fs::path());
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "envdata");
    Paths::SetDataDirOverride(std::nullopt);
    Paths::SetFolderVariables("", "");
}

// The folder variables are the program's: until it names them, none is read.
TEST(PathsOverrideTest, OnlyTheVariablesTheProgramNamedChooseFolders) {
    testsupport::ScratchFolder root;
    testsupport::ScopedEnv env;
    env.Set("HOME", (root.path() / "home").string());
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("SOMEAPP_DATA_DIR", (root.path() / "envdata").string());
    Paths::SetApplicationFolderName("someapp");
    Paths::SetFolderVariables("", "");
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "home/.local/share/someapp");
    Paths::SetFolderVariables("OTHERAPP_DATA_DIR", "");
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "home/.local/share/someapp");
    Paths::SetFolderVariables("SOMEAPP_DATA_DIR", "");
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "envdata");
    Paths::SetFolderVariables("", "");
    Paths::SetApplicationFolderName("");
}

// A scratch home with no other source of folders, and a capture of what Paths logs.
class ApplicationFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env.Set("HOME", (root.path() / "home").string());
        for (const char* name :
             {"SOMEAPP_DATA_DIR", "SOMEAPP_CONFIG_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.Set(name, std::nullopt);
        Paths::SetApplicationFolderName("");
        Paths::SetFolderVariables("SOMEAPP_DATA_DIR", "SOMEAPP_CONFIG_DIR");
    }
    void TearDown() override {
        Paths::SetApplicationFolderName("");
        Paths::SetFolderVariables("", "");
    }

    int Warnings() const { return static_cast<int>(log.Texts(engine::LogLevel::Warning).size()); }

    testsupport::ScratchFolder root;
    testsupport::ScopedEnv env;
    engine::LogCapture log;
};

TEST_F(ApplicationFolderTest, NeverSetUsesTheNeutralNameAndWarnsOncePerReset) {
    EXPECT_EQ(Paths::applicationFolderName(), "engine-app");
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "home/.local/share/engine-app");
    EXPECT_EQ(Paths::ConfigPath(), root.path() / "home/.config/engine-app");
    EXPECT_EQ(Warnings(), 1) << log.Diagnostics();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "application folder name"));
    Paths::SetApplicationFolderName("");
    Paths::PersistentDataPath();
    EXPECT_EQ(Warnings(), 2) << log.Diagnostics();
}

TEST_F(ApplicationFolderTest, SetNameNamesBothFoldersWithoutWarning) {
    Paths::SetApplicationFolderName("mygame");
    EXPECT_EQ(Paths::applicationFolderName(), "mygame");
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "home/.local/share/mygame");
    EXPECT_EQ(Paths::ConfigPath(), root.path() / "home/.config/mygame");
    EXPECT_EQ(log.Diagnostics(), "");
}

TEST_F(ApplicationFolderTest, OverriddenFoldersNeedNoName) {
    env.Set("SOMEAPP_DATA_DIR", (root.path() / "envdata").string());
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "envdata");
    EXPECT_EQ(Paths::ConfigPath(), root.path() / "envdata");
    EXPECT_EQ(log.Diagnostics(), "");
}

TEST_F(ApplicationFolderTest, NamesThatAreNotOneFolderAreRefusedAndTheOldNameKept) {
    Paths::SetApplicationFolderName("mygame");
    const std::string refused[] = {".", "..", "a/b", "/abs", "../up", "trailing/", std::string("nul\0x", 5)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        log.Clear();
        Paths::SetApplicationFolderName(name);
        EXPECT_EQ(Paths::applicationFolderName(), "mygame");
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    }
    EXPECT_EQ(Paths::PersistentDataPath(), root.path() / "home/.local/share/mygame");
}

}  // namespace
