// The saved-data holder never loses or overwrites the player's bytes: a save
// that cannot be read is left as it is and never written over, damaged files
// take the next free kept-copy name, and when none is free the damaged file
// stays and is not saved over. Also: volumes from the preferences are clamped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "data/GameDatas.h"
#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "support/SaveTestSupport.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using Testing::DistinctRecord;
using Testing::ReadBytes;
using Testing::WriteBytes;

class SaveSafetyTest : public ::testing::Test {
  public:
    SaveSafetyTest() : prefs(folder.path() / "prefs.json") {}

    std::unique_ptr<GameDatas> Loaded(const fs::path& where) {
        auto datas = std::make_unique<GameDatas>(config, assets, prefs, where);
        datas->LoadDatas();
        return datas;
    }

    // Progress made and saved: the record is not written, and stays dirty so
    // that the end of the run reports it.
    static void ExpectNotWrittenOver(GameDatas& datas) {
        datas.softCurrency(999);
        datas.SaveDatas();
        EXPECT_TRUE(datas.dirty());
    }

    Testing::ScratchFolder folder;
    GameConfig config;
    GameAssets assets;
    engine::Preferences prefs;
};

TEST_F(SaveSafetyTest, ASaveThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        std::function<fs::path(const fs::path& root)> make;  // builds the save, returns the data folder
        std::function<void(const fs::path& save)> check;     // the save is as it was
    };
    const std::string valid = SaveFile::Encode(DistinctRecord().ToJson());
    const std::vector<Case> cases = {
        {"a folder in its place", false,
         [](const fs::path& root) {
             fs::create_directories(root / "product.sav" / "inner");
             WriteBytes(root / "product.sav" / "inner" / "keep", "mine");
             return root;
         },
         [](const fs::path& save) { EXPECT_EQ(ReadBytes(save / "inner" / "keep"), "mine"); }},
        {"a name too long", false,
         // The folder's own name is too long for the system, so nothing there can be opened.
         [](const fs::path& root) { return root / std::string(300, 'd'); }, [](const fs::path&) {}},
        {"no permission to read", true,
         [&](const fs::path& root) {
             WriteBytes(root / "product.sav", valid);
             fs::permissions(root / "product.sav", fs::perms::none);
             return root;
         },
         [&](const fs::path& save) {
             fs::permissions(save, fs::perms::owner_all);
             EXPECT_EQ(ReadBytes(save), valid);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[ skipped  ] " << c.name << ": root reads any file\n";
            continue;
        }
        const fs::path root = folder.path() / ("case" + std::to_string(index++));
        fs::create_directories(root);
        const fs::path where = c.make(root);
        engine::LogCapture log;
        auto datas = Loaded(where);
        EXPECT_EQ(datas->savedDatas(), Loaded(folder.path() / "fresh")->savedDatas());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "unusable"));
        EXPECT_NE(datas->saveRefusal().find("is not saved"), std::string::npos) << datas->saveRefusal();
        ExpectNotWrittenOver(*datas);
        EXPECT_FALSE(fs::exists(root / "product.sav.bad"));
        c.check(datas->savePath());
    }
}

// Three damaged saves in a row: each is kept under the next free name, the
// older ones untouched, and each time a clean record is written. The fourth
// finds no free name: it stays where it is and is not saved over.
TEST_F(SaveSafetyTest, DamagedSavesTakeTheNextFreeNameUntilNoneIsLeft) {
    const fs::path where = folder.path() / "data";
    fs::create_directories(where);
    const fs::path save = where / SavedDatas::FILENAME;
    const std::vector<std::string> kept = {"product.sav.bad", "product.sav.bad.1", "product.sav.bad.2"};
    for (std::size_t round = 0; round < kept.size(); ++round) {
        SCOPED_TRACE(round);
        const std::string damage = "damage " + std::to_string(round);
        WriteBytes(save, damage);
        engine::LogCapture log;
        auto datas = Loaded(where);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept as " + (where / kept[round]).string()));
        EXPECT_TRUE(datas->saveRefusal().empty());
        datas->SaveDatas();
        EXPECT_FALSE(datas->dirty());
        EXPECT_TRUE(SaveFile::Decode(ReadBytes(save))) << "a clean record replaces the damaged one";
        for (std::size_t older = 0; older <= round; ++older)
            EXPECT_EQ(ReadBytes(where / kept[older]), "damage " + std::to_string(older));
    }

    WriteBytes(save, "damage 3");
    engine::LogCapture log;
    auto datas = Loaded(where);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be kept aside"));
    EXPECT_FALSE(datas->saveRefusal().empty());
    ExpectNotWrittenOver(*datas);
    EXPECT_EQ(ReadBytes(save), "damage 3");
    for (std::size_t older = 0; older < kept.size(); ++older)
        EXPECT_EQ(ReadBytes(where / kept[older]), "damage " + std::to_string(older));
}

// An old kept copy that is a folder is never removed: the damage goes next to it.
TEST_F(SaveSafetyTest, AnOldKeptFolderIsNeverRemoved) {
    const fs::path where = folder.path() / "data";
    fs::create_directories(where / "product.sav.bad" / "inner");
    WriteBytes(where / "product.sav.bad" / "inner" / "old", "old");
    WriteBytes(where / SavedDatas::FILENAME, "damaged");
    engine::LogCapture log;
    auto datas = Loaded(where);
    EXPECT_EQ(ReadBytes(where / "product.sav.bad" / "inner" / "old"), "old");
    EXPECT_EQ(ReadBytes(where / "product.sav.bad.1"), "damaged");
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());
}

TEST_F(SaveSafetyTest, VolumesOutsideZeroToOneAreClampedWhenRead) {
    struct Case {
        float stored;
        float read;
    };
    for (const Case& c : std::vector<Case>{{7.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}, {1e30f, 1.0f}}) {
        SCOPED_TRACE(c.stored);
        prefs.SetFloat(GameDatas::PlayerPrefKey::MusicVolume, c.stored);
        prefs.SetFloat(GameDatas::PlayerPrefKey::SfxVolume, c.stored);
        auto datas = Loaded(folder.path() / "data");
        EXPECT_EQ(datas->playerPrefDatas().musicVolume, c.read);
        EXPECT_EQ(datas->playerPrefDatas().sfxVolume, c.read);
    }
}

}  // namespace
}  // namespace Vantor
