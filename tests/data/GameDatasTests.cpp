// The saved-data holder: first launch, save points, damaged files, load
// repairs, preferences and mixer, and the computed values.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "base/UtcClock.h"
#include "data/GameDatas.h"
#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "support/SaveTestSupport.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using Testing::DistinctRecord;
using Testing::ReadBytes;
using Testing::WriteBytes;

constexpr std::uint32_t kNow = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
constexpr std::uint32_t kDay = 86'400;

std::vector<UnlockableContentScriptable> Items(int count, UnlockableContentType type) {
    // Every item of a kind looks the same, so only pointer identity tells them apart.
    UnlockableContentScriptable item;
    item.name = "item";
    item.contentType = type;
    return std::vector<UnlockableContentScriptable>(count, item);
}

// Catalogues of 3 bags, 2 boards, 4 characters, 2 effects, 3 federations and
// 2 nations; the weekly gifts are board 1 and effect 1. The goal arrays have
// the lengths of the mission lists of DistinctRecord(), which therefore loads
// back without repair.
class GameDatasTest : public ::testing::Test {
  public:
    // The preferences file lives in the scratch folder, so `folder` has to be declared before
    // `prefs`.
    GameDatasTest() : prefs(folder.path() / "prefs.json") {
        assets.unlockableBagScriptableArray = Items(3, UnlockableContentType::BAG);
        assets.unlockableBoardScriptableArray = Items(2, UnlockableContentType::BOARD);
        assets.unlockableCharacterScriptableArray = Items(4, UnlockableContentType::CHARACTER);
        assets.unlockableFxScriptableArray = Items(2, UnlockableContentType::FX);
        assets.federationInfos.resize(3);
        assets.nationInfos.resize(2);
        // These are addresses inside the catalogue vectors filled above. Resizing or reassigning a
        // catalogue afterwards would leave them dangling, so a test that needs other items must
        // set this array again.
        assets.onWeeklyVIPUnlockableContentScriptableArray = {&assets.unlockableBoardScriptableArray[1],
                                                              &assets.unlockableFxScriptableArray[1]};
        // For loading, the number of goals is what matters, not their values: a stored mission
        // list shorter than its goal array is extended. The lengths here are 1, 2, 3, 0, 1 and 2.
        config.game.gameWonMissionGoalArray = {5};
        config.game.throwCountMissionGoalArray = {10, 50};
        config.game.cornholeCountMissionGoalArray = {1, 5, 10};
        config.game.totalScoreMissionGoalArray = {};
        config.game.tournamentDoneCountMissionGoalArray = {1};
        config.game.contentUnlockedCountMissionGoalArray = {2, 4};
    }

    fs::path dataFolder() const { return folder.path() / "data"; }

    // Builds the holder without loading, for tests that look at the state before LoadDatas(). The
    // holder reads `config` and `assets` through references, so tests can change them after
    // construction and see the effect, and both must outlive it. The fixture's members are public
    // because ExpectFreshStartAfterDamage() is a free function and calls this.
    std::unique_ptr<GameDatas> Make(const fs::path& where) {
        return std::make_unique<GameDatas>(config, assets, prefs, where);
    }
    std::unique_ptr<GameDatas> Loaded(const fs::path& where) {
        auto datas = Make(where);
        datas->LoadDatas();
        return datas;
    }
    std::unique_ptr<GameDatas> Loaded() { return Loaded(dataFolder()); }

    // Writes a record as the saved file of `where`.
    static void WriteRecord(const fs::path& where, const SavedDatas& record) {
        // The folder may not exist yet, as the repair cases use a new one per case.
        fs::create_directories(where);
        WriteBytes(where / SavedDatas::FILENAME, SaveFile::Encode(record.ToJson()));
    }

    // The record stored in the saved file of `where`, if it decodes.
    static std::optional<SavedDatas> StoredRecord(const fs::path& where) {
        // Reads the file without going through GameDatas, so a test sees what is on disk and not
        // what the holder keeps in memory or repairs at load. Both layers have to succeed: the
        // binary container first, then the JSON inside it.
        SaveFile::DecodeResult decoded = SaveFile::Decode(ReadBytes(where / SavedDatas::FILENAME));
        if (!decoded) return std::nullopt;
        SavedDatasReadResult parsed = SavedDatas::FromJson(decoded.text);
        if (!parsed) return std::nullopt;
        return parsed.record;
    }

    // The scratch folder comes first among the members, so it is built before the preferences that
    // use its path and destroyed after them.
    Testing::ScratchFolder folder;
    GameConfig config;
    GameAssets assets;
    engine::Preferences prefs;
    // Time stands still at kNow unless a test moves it, which makes the gift stamps and waits
    // exact.
    engine::ScopedWallClock clock{kNow};
};

TEST_F(GameDatasTest, FirstLaunchBuildsARepairedNewRecord) {
    auto datas = Make(dataFolder());
    int raised = 0;
    // The event is static while the callback reads this test's holder, so `datas` must exist
    // before the subscription. The subscription in turn must come before LoadDatas(), which raises
    // the event.
    engine::Subscription token = GameDatas::onLoadComplete.Subscribe([&] {
        ++raised;
        EXPECT_EQ(datas->unlockedBags(), std::vector<std::int32_t>{0});  // the record is in place
    });
    engine::LogCapture log;
    datas->LoadDatas();
    EXPECT_EQ(raised, 1);
    // A missing file is a normal first launch and not damage, so it must not warn.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());

    // Starts from a default record and adds just what the load repairs fill in: one false flag per
    // mission goal, empty beaten lists and the starter item 0 in the unlocked lists.
    SavedDatas expected;
    expected.gameWonMissionClearArray = {{false}};
    expected.throwCountMissionClearArray = {{false, false}};
    expected.cornholeCountMissionClearArray = {{false, false, false}};
    // There are no total score goals, so the list is present but empty. That differs from a
    // missing list, which the comparison of records would tell apart.
    expected.totalScoreMissionClearArray.emplace();
    expected.tournamentDoneCountMissionClearArray = {{false}};
    expected.contentUnlockedCountMissionClearArray = {{false, false}};
    expected.federationDefeated.emplace();
    expected.nationsDefeated.emplace();
    expected.unlockedBags = expected.unlockedBoards = expected.unlockedCharacters =
        expected.unlockedFxs = {{0}};
    EXPECT_EQ(datas->savedDatas(), expected);
    EXPECT_EQ(datas->selectedFederationIndex(), -1);
    EXPECT_EQ(datas->playerRank(), 1u);
    EXPECT_EQ(datas->playerName(), "PLAYER");
    EXPECT_EQ(datas->contentUnlockedCount(), 0);
    EXPECT_TRUE(datas->hasDailyGiftAvailable());
    EXPECT_TRUE(datas->hasDailyVipGiftAvailable());
    EXPECT_EQ(datas->playerPrefDatas(), GameDatas::PlayerPrefDatas{});

    // Loading does not write; the file appears at the save point below.
    EXPECT_FALSE(fs::exists(datas->savePath()));
    EXPECT_TRUE(datas->dirty());  // the repaired record goes to disk at the first save point
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(StoredRecord(dataFolder()), expected);
}

TEST_F(GameDatasTest, PropertiesReachTheirFieldsAndLoadBack) {
    // The goal arrays and catalogues of the fixture fit this record, so the reload at the end has
    // nothing to repair and the two records can be compared whole. A value that went into the
    // wrong field, or a field that was not saved, shows up in that comparison. A new saved field
    // needs its setter call added to this list.
    const SavedDatas r = DistinctRecord();
    auto datas = Loaded();
    datas->lastApplicationLaunchTime(r.lastApplicationLaunchTime);
    datas->consecutiveDaysLaunches(r.consecutiveDaysLaunches);
    datas->lastApplicationQuitTime(r.lastApplicationQuitTime);
    datas->firstApplicationLaunchTime(r.firstApplicationLaunchTime);
    datas->sessionCount(r.sessionCount);
    datas->lifetimeCollect(r.lifetimeCollect);
    datas->rateboxShown(r.rateboxShown);
    datas->softCurrency(r.softCurrency);
    datas->hardCurrency(r.hardCurrency);
    datas->playerName(r.playerName);
    datas->playerRank(r.playRank);
    datas->gameWonCount(r.gameWonCount);
    datas->gameLostCount(r.gameLostCount);
    datas->throwCount(r.throwCount);
    datas->cornholeCount(r.cornholeCount);
    datas->totalScore(r.totalScore);
    datas->tournamentDoneCount(r.tournamentDoneCount);
    // The gift stamps have no setter that takes a value: the update methods read the wall clock.
    // The clock is therefore moved to the wanted stamp before each call, and the method to call is
    // picked through a member pointer.
    for (auto [stamp, update] :
         {std::pair{r.lastDailyGiftDate, &GameDatas::UpdateLastDailyGiftDate},
          std::pair{r.lastDailyVIPGiftDate, &GameDatas::UpdateLastDailyVipGiftDate},
          std::pair{r.lastWeeklyVIPGiftDate, &GameDatas::UpdateLastWeeklyVipGiftDate}}) {
        engine::WallClock::SetFixed(stamp);
        ((*datas).*update)();
    }
    // Puts the clock back to the fixture's time, as the loop leaves it at the last stamp.
    engine::WallClock::SetFixed(kNow);
    datas->weeklyVipGiftProgression(r.weeklyVIPGiftProgression);
    datas->gameWonMissionClearArray(*r.gameWonMissionClearArray);
    datas->throwCountMissionClearArray(*r.throwCountMissionClearArray);
    datas->cornholeCountMissionClearArray(*r.cornholeCountMissionClearArray);
    datas->totalScoreMissionClearArray(*r.totalScoreMissionClearArray);
    datas->tournamentDoneCountMissionClearArray(*r.tournamentDoneCountMissionClearArray);
    datas->contentUnlockedCountMissionClearArray(*r.contentUnlockedCountMissionClearArray);
    datas->selectedFederationIndex(r.selectedFederation);
    datas->federationDefeated(*r.federationDefeated);
    datas->nationsDefeated(*r.nationsDefeated);
    datas->tournamentUSACooldownRemainingTime(r.tournamentUSACooldownRemainingTime);
    datas->tournamentInternationalCooldownRemainingTime(r.tournamentInternationalCooldownRemainingTime);
    datas->tournamentModeIsInternational(r.tournamentModeIsInternational);
    datas->tournamentIsUnlocked(r.tournamentIsUnlocked);
    datas->tournamentInternationalIsUnlocked(r.tournamentInternationalIsUnlocked);
    datas->lastRndOpponentFederationIndex(r.lastRndOpponentFederationIndex);
    datas->lastRndOpponentNationIndex(r.lastRndOpponentNationIndex);
    datas->selectedBag(r.selectedBag);
    datas->unlockedBags(*r.unlockedBags);
    datas->selectedBoard(r.selectedBoard);
    datas->unlockedBoards(*r.unlockedBoards);
    datas->selectedCharacter(r.selectedCharacter);
    datas->unlockedCharacters(*r.unlockedCharacters);
    datas->selectedFx(r.selectedFx);
    datas->unlockedFxs(*r.unlockedFxs);
    datas->levelProgression(r.levelProgression);
    datas->postGameLevelDoneCount(r.postGameLevelDoneCount);
    datas->totalLevelDoneCount(r.totalLevelDoneCount);
    datas->totalRewardWatchedCount(r.totalRewardWatchedCount);
    datas->haveCompleteTutorial(r.haveCompleteTutorial);
    datas->gotTwitterReward(r.gotTwitterReward);
    datas->gotInstagramReward(r.gotInstagramReward);
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());

    // A second holder on the same folder gets its record from disk and shares no memory with the
    // first.
    auto reloaded = Loaded();
    EXPECT_EQ(reloaded->savedDatas(), r);
    EXPECT_FALSE(reloaded->dirty());  // nothing needed repair
}

TEST_F(GameDatasTest, SavePointsWriteOnlyWhenDirtyAndAfterLoad) {
    auto datas = Make(dataFolder());
    // The holder has no loaded record yet. The setter works on what is in memory, and the save
    // below skips the game file but still stores the preferences.
    datas->softCurrency(5);
    datas->SaveDatas();
    EXPECT_FALSE(fs::exists(datas->savePath()));  // no record before the first load
    // A new Preferences object reads the file again, so this proves that the key reached the disk
    // and not just the memory of `prefs`.
    EXPECT_TRUE(engine::Preferences(prefs.file()).HasKey(GameDatas::PlayerPrefKey::SoundActive));

    datas->LoadDatas();
    EXPECT_EQ(datas->softCurrency(), 0u);  // the loaded record replaced the early change
    // A first launch leaves the holder dirty because its record was repaired. The flag is cleared
    // by hand so that the next save has nothing to do.
    datas->dirty(false);
    datas->SaveDatas();
    EXPECT_FALSE(fs::exists(datas->savePath()));

    datas->softCurrency(6);
    EXPECT_TRUE(datas->dirty());
    datas->SaveDatas();
    // Asserted, not expected, because the next line dereferences the optional.
    ASSERT_TRUE(StoredRecord(dataFolder()));
    EXPECT_EQ(StoredRecord(dataFolder())->softCurrency, 6u);
}

TEST_F(GameDatasTest, PreferencesAreReadAndOnlyTheirWrittenKeysStored) {
    using Key = GameDatas::PlayerPrefKey;
    prefs.SetInt(Key::SoundActive, 0);
    // Any non-zero integer reads as true, so 7 and the 3 below stand for "on".
    prefs.SetInt(Key::VibrationActive, 7);
    prefs.SetFloat(Key::MusicVolume, 0.25f);
    prefs.SetInt(Key::SfxVolume, 3);  // stored under the wrong type: keeps the default
    prefs.SetInt(Key::EnableOENotifications, 3);
    prefs.SetInt(Key::FirstTimeOEPopup, 0);

    auto datas = Loaded();
    // The fields are in the order sound, vibration, effects volume, music volume, OE
    // notifications, first OE popup. The effects volume is the default 1.0, as its key holds an
    // integer, and the music volume is the stored 0.25.
    GameDatas::PlayerPrefDatas expected{false, true, 1.0f, 0.25f, true, false};
    EXPECT_EQ(datas->playerPrefDatas(), expected);

    datas->isVibrationActive(false);
    // Changed in memory to show that the save leaves this key alone: the file still holds 3 below,
    // not 0.
    datas->enableOENotifications(false);
    datas->SaveDatas();
    engine::Preferences stored(prefs.file());
    // The fallback of -1 tells a stored 0 apart from a missing key, which would otherwise read the
    // same.
    EXPECT_EQ(stored.GetInt(Key::SoundActive, -1), 0);
    EXPECT_EQ(stored.GetInt(Key::VibrationActive, -1), 0);
    EXPECT_TRUE(stored.HasFloat(Key::MusicVolume));
    EXPECT_EQ(stored.GetFloat(Key::MusicVolume), 0.25f);
    // The key held an integer at the start. The save replaced it with a float, so the next launch
    // reads it normally.
    EXPECT_TRUE(stored.HasFloat(Key::SfxVolume));
    EXPECT_EQ(stored.GetFloat(Key::SfxVolume), 1.0f);
    EXPECT_EQ(stored.GetInt(Key::FirstTimeOEPopup, -1), 0);
    EXPECT_EQ(stored.GetInt(Key::EnableOENotifications, -1), 3);  // read only: never written back
    EXPECT_FALSE(stored.HasKey(Key::Language));
}

TEST_F(GameDatasTest, AudioSettersDriveTheMixer) {
    struct Case {
        const char* name;
        std::function<void(GameDatas&)> set;
        const char* parameter;
        float decibels;
    };
    // A volume v becomes 80 * v - 80 decibels: 0.25 gives -60, 0.5 gives -40 and 1 gives 0. The
    // sound switch moves Master between -80 and 0 and leaves the two volumes alone. The cases
    // share one holder and run in order, so the checks after the loop depend on the last music and
    // effects values set here.
    const std::vector<Case> cases = {
        {"music 0.5", [](GameDatas& d) { d.musicVolume(0.5f); }, "Music", -40.0f},
        {"music 1", [](GameDatas& d) { d.musicVolume(1.0f); }, "Music", 0.0f},
        {"music 0", [](GameDatas& d) { d.musicVolume(0.0f); }, "Music", -80.0f},
        {"sfx 0.25", [](GameDatas& d) { d.sfxVolume(0.25f); }, "Sfx", -60.0f},
        {"sound off", [](GameDatas& d) { d.isSoundActive(false); }, "Master", -80.0f},
        {"sound on", [](GameDatas& d) { d.isSoundActive(true); }, "Master", 0.0f},
    };
    auto datas = Loaded();
    for (const Case& c : cases) {
        // Cleared before each case, or the flag left by an earlier setter would hide one that
        // fails to raise it.
        datas->dirty(false);
        c.set(*datas);
        EXPECT_EQ(assets.audioMixer.GetFloat(c.parameter), c.decibels) << c.name;
        EXPECT_TRUE(datas->dirty()) << c.name;
    }
    EXPECT_EQ(datas->musicVolume(), 0.0f);
    EXPECT_EQ(datas->sfxVolume(), 0.25f);
}

TEST_F(GameDatasTest, LoadSettingsAppliesTheStoredAudioAndClearsDirty) {
    prefs.SetInt(GameDatas::PlayerPrefKey::SoundActive, 0);
    prefs.SetFloat(GameDatas::PlayerPrefKey::MusicVolume, 0.5f);
    prefs.SetFloat(GameDatas::PlayerPrefKey::SfxVolume, 0.75f);
    auto datas = Loaded();
    // Must be true beforehand, or the check after LoadSettings() would not show that the call
    // cleared it.
    ASSERT_TRUE(datas->dirty());
    datas->LoadSettings();
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(assets.audioMixer.GetFloat("Master"), -80.0f);
    EXPECT_EQ(assets.audioMixer.GetFloat("Music"), -40.0f);
    // A stored volume of 0.75 gives 80 * 0.75 - 80 = -20 dB, the same scale as in the setters.
    EXPECT_EQ(assets.audioMixer.GetFloat("Sfx"), -20.0f);
}

// ---- Damaged files ----------------------------------------------------------

// Loads `where` holding a damaged save and checks the outcome: a new record,
// the damage kept as product.sav.bad, a warning, and a clean file at the next save.
void ExpectFreshStartAfterDamage(GameDatasTest& test, const fs::path& where, const SavedDatas& fresh,
                                 const std::function<void(const fs::path& bad)>& checkBad) {
    // Has to be in place before the load, which is where the warning is logged.
    engine::LogCapture log;
    auto datas = test.Make(where);
    datas->LoadDatas();
    EXPECT_EQ(datas->savedDatas(), fresh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unusable"));
    // The damaged file has been moved away and loading writes nothing in its place. This and
    // checkBad() have to run before the save below, which puts a new file at this path.
    EXPECT_FALSE(fs::exists(datas->savePath()));
    checkBad(datas->damagedSavePath());

    EXPECT_TRUE(datas->dirty());
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());
    // Decodes the file directly, so a load that quietly repaired it could not hide a faulty write.
    // The assertions end just this helper, not the test that called it.
    SaveFile::DecodeResult decoded = SaveFile::Decode(ReadBytes(datas->savePath()));
    ASSERT_TRUE(decoded) << decoded.error;
    SavedDatasReadResult parsed = SavedDatas::FromJson(decoded.text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.record, fresh);
}

TEST_F(GameDatasTest, DamagedFilesAreKeptAsideAndReplacedByANewRecord) {
    // The result of a first launch in a folder of its own. It is the yardstick for what a load
    // must produce once it has given up on a damaged file.
    const SavedDatas fresh = Loaded(folder.path() / "fresh")->savedDatas();
    const std::string valid = SaveFile::Encode(DistinctRecord().ToJson());
    // Wraps a text in a well-formed container, so the cases built with it are refused for their
    // text and not for the bytes around it.
    auto file = [](std::string text) { return SaveFile::Encode(text); };
    // Copies the valid file and overwrites one byte, leaving its size unchanged.
    auto patched = [&](std::size_t offset, char value) {
        std::string out = valid;
        out[offset] = value;
        return out;
    };
    std::string longLength = valid;
    // Offset 22 is where the length prefix starts; the case with the 6-byte prefix cuts the file
    // at the same place. The value fits the present size of DistinctRecord() as JSON, so a change
    // to that record that alters its text length needs a new byte here.
    longLength[22] = static_cast<char>(0x9A);  // one more byte than the text holds

    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: a directory stands where the file should be
        // What already stands at product.sav.bad: a folder with a file in it, or a plain file.
        // Neither may be overwritten or removed.
        bool oldBadIsDirectory;
    };
    // The cases run from the outside in: first the container, then the encoding of the text, the
    // JSON syntax, the types and last the ranges. The two range limits are hit by the smallest
    // value that fails: 4294967296 is 2^32, one more than an unsigned 32-bit time can hold, and
    // 2147483648 is 2^31, one more than a signed 32-bit index can hold.
    const std::vector<Case> cases = {
        {"empty file", std::string(), false},
        {"wrong record byte", patched(17, 0x07), false},
        {"wrong header value", patched(9, 0x02), true},
        {"length prefix of 6 bytes", valid.substr(0, 22) + "\x80\x80\x80\x80\x80\x01{}\x0B", false},
        {"length longer than the file", longLength, false},
        {"end record missing", valid.substr(0, valid.size() - 1), false},
        {"bytes after the end record", valid + "junk", false},
        {"invalid UTF-8", file("{\"playerName\":\"\xC0\xAF\"}"), false},
        {"invalid JSON", file(R"({"softCurrency":)"), false},
        {"JSON array", file("[1,2]"), false},
        {"string for a number", file(R"({"softCurrency":"100"})"), false},
        {"number for a list", file(R"({"unlockedBags":0})"), false},
        {"fraction", file(R"({"selectedBag":1.5})"), false},
        {"negative count", file(R"({"gameWonCount":-3})"), false},
        {"time beyond 32 bits", file(R"({"lastDailyGiftDate":4294967296})"), false},
        {"index beyond 32 bits", file(R"({"unlockedBags":[0,2147483648]})"), false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the file kept aside by one case from taking the name expected in
        // the next.
        const fs::path where = folder.path() / ("case" + std::to_string(index++));
        const fs::path save = where / SavedDatas::FILENAME;
        fs::create_directories(where);
        const fs::path oldBad = where / "product.sav.bad";
        if (c.oldBadIsDirectory) {
            fs::create_directories(oldBad / "inner");
            WriteBytes(oldBad / "inner" / "old", "old");
        } else {
            WriteBytes(oldBad, "old");
        }
        if (c.bytes) {
            WriteBytes(save, *c.bytes);
        } else {
            fs::create_directories(save / "nested");
            WriteBytes(save / "nested" / "file", "x");
        }
        ExpectFreshStartAfterDamage(*this, where, fresh, [&](const fs::path& bad) {
            // The older kept copy stays as it was; the new damage takes the next name.
            EXPECT_EQ(bad, oldBad);
            if (c.oldBadIsDirectory) {
                EXPECT_EQ(ReadBytes(oldBad / "inner" / "old"), "old");
            } else {
                EXPECT_EQ(ReadBytes(oldBad), "old");
            }
            // damagedSavePath() keeps returning the first name even when that name is taken, so
            // the numbered name is spelled out here.
            const fs::path next = where / "product.sav.bad.1";
            if (c.bytes) {
                EXPECT_TRUE(fs::is_regular_file(next));
                // The damage is kept byte for byte, nothing trimmed or converted.
                EXPECT_EQ(ReadBytes(next), *c.bytes);
            }
        });
    }
}

TEST_F(GameDatasTest, EveryTruncatedFileStartsANewRecord) {
    const SavedDatas fresh = Loaded(folder.path() / "fresh")->savedDatas();
    const std::string valid = SaveFile::Encode(DistinctRecord().ToJson());
    const fs::path where = folder.path() / "truncated";
    fs::create_directories(where);
    engine::LogCapture quiet;  // one warning per prefix
    // Covers the lengths from 0, an empty file, up to one byte short of the whole. The full length
    // is left out because that file is valid.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        WriteBytes(where / SavedDatas::FILENAME, valid.substr(0, length));
        auto datas = Loaded(where);
        // Asserts so that the test stops at the first bad prefix and does not report thousands of
        // them.
        ASSERT_EQ(datas->savedDatas(), fresh) << "prefix of " << length << " bytes";
        // Nothing else stands at the first name here, so the kept copy is the prefix just written
        // and has its size.
        ASSERT_EQ(ReadBytes(datas->damagedSavePath()).size(), length);
        ASSERT_FALSE(fs::exists(datas->savePath()));
        fs::remove(datas->damagedSavePath());  // the next prefix takes the first name again
    }
}

TEST_F(GameDatasTest, FailedWriteKeepsTheDataDirtyAndIsRetried) {
    const fs::path blocker = folder.path() / "blocker";
    // A plain file in the middle of the path makes it impossible to create the data folder below
    // it, so the write has to fail.
    WriteBytes(blocker, "a file where the data folder's parent should be");
    // The load itself succeeds: with no save to be read at that path, the holder starts a new
    // record.
    auto datas = Loaded(blocker / "data");
    datas->softCurrency(9);

    engine::LogCapture log;
    datas->SaveDatas();
    EXPECT_TRUE(datas->dirty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write the saved game: "));

    // With the file gone neither `blocker` nor `data` exists, and the save creates both folders.
    // No setter is called in between, so the retry relies on the dirty flag that the failed write
    // left set.
    fs::remove(blocker);
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());
    ASSERT_TRUE(StoredRecord(blocker / "data"));
    EXPECT_EQ(StoredRecord(blocker / "data")->softCurrency, 9u);
}

// A write cut short (here by a file size limit, which holds even for root)
// leaves the previous file whole and no partial file behind.
TEST_F(GameDatasTest, InterruptedWriteLeavesThePreviousFileWhole) {
    auto datas = Loaded();
    datas->softCurrency(1);
    datas->SaveDatas();
    // The exact bytes of a good save, to compare with the file after the failed one.
    const std::string before = ReadBytes(datas->savePath());

    // The cap of 12 characters is applied at load, so the long name enters the record as it is. At
    // 256 KiB it pushes the file well past the 64 KiB limit set below.
    datas->playerName(std::string(256 * 1024, 'n'));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Lowers the soft limit alone. The hard limit stays, which is what allows the process to raise
    // the soft one again afterwards.
    limited.rlim_cur = 64 * 1024;
    // Passing the limit sends SIGXFSZ, which ends the process by default. With the signal ignored
    // the write returns an error instead, and the save can handle it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    {
        // The inner block captures just the log of this save.
        engine::LogCapture log;
        datas->SaveDatas();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are both restored before the checks, so that whatever the test
    // program writes from here on is not affected.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(datas->dirty());
    EXPECT_EQ(ReadBytes(datas->savePath()), before);
    // Lists the whole folder, so a partial file is found under whatever name it was written. The
    // save itself must be the single entry.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dataFolder())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<fs::path>{SavedDatas::FILENAME});
}

// ---- Repairs at load --------------------------------------------------------

TEST_F(GameDatasTest, LoadRepairsRecordsThatNoLongerFit) {
    using Edit = std::function<void(SavedDatas&)>;
    // One row of the repair table. The expected record is the damaged one with `repair` applied,
    // so `repair` names just the fields that loading changes and the others must come back as they
    // were stored.
    struct Case {
        const char* name;
        Edit damage;  // applied to DistinctRecord() before it is written
        Edit repair;  // what loading must change; nullptr: nothing
    };
    // Rows with short entries, in numbers: a name is cut to 12 characters and put in capitals, as
    // "Annabelle-Marie" becomes "ANNABELLE-MA", while a name that fits keeps its small letters.
    // The weekly list has two gifts, so a progression of 3 comes down to 2 and -1 goes up to 0; 2,
    // the end of the list, is valid and stays.
    const std::vector<Case> cases = {
        {"nothing to repair", [](SavedDatas&) {}, nullptr},
        {"short mission lists grow",
         [](SavedDatas& r) {
             // Empties the list but keeps it present, unlike reset() in the missing-list rows.
             r.gameWonMissionClearArray.emplace();
             r.cornholeCountMissionClearArray = {{true}};
         },
         [](SavedDatas& r) {
             r.gameWonMissionClearArray = {{false}};
             // The goal array has 3 entries, so two false flags are appended and the stored true
             // keeps its place.
             r.cornholeCountMissionClearArray = {{true, false, false}};
         }},
        {"long mission lists keep their entries",
         [](SavedDatas& r) {
             // Four flags for two goals. The extra ones are kept, so progress survives if the
             // goals come back.
             r.throwCountMissionClearArray = {{true, false, true, true}};
         },
         nullptr},
        {"missing mission list", [](SavedDatas& r) { r.tournamentDoneCountMissionClearArray.reset(); },
         [](SavedDatas& r) { r.tournamentDoneCountMissionClearArray = {{false}}; }},
        {"missing beaten lists",
         [](SavedDatas& r) {
             r.federationDefeated.reset();
             r.nationsDefeated.reset();
         },
         [](SavedDatas& r) {
             // A missing list becomes an empty one, so the getters always have a list to return
             // after a load.
             r.federationDefeated.emplace();
             r.nationsDefeated.emplace();
         }},
        {"beaten lists lose unknown and repeated entries",
         [](SavedDatas& r) {
             // With 3 federations the valid indexes are 0 to 2: -1 and 3 go, and so does the
             // second 2. With 2 nations, 2 is one past the end.
             r.federationDefeated = {{2, -1, 3, 2, 0}};
             r.nationsDefeated = {{1, 1, 2}};
         },
         [](SavedDatas& r) {
             // The entries that stay keep their stored order; the list is not sorted.
             r.federationDefeated = {{2, 0}};
             r.nationsDefeated = {{1}};
         }},
        {"empty unlocked list", [](SavedDatas& r) { r.unlockedFxs.emplace(); },
         [](SavedDatas& r) { r.unlockedFxs = {{0}}; }},
        {"missing unlocked list unequips", [](SavedDatas& r) { r.unlockedBoards.reset(); },
         [](SavedDatas& r) {
             r.unlockedBoards = {{0}};
             // The list now holds just the starter, so the stored board is no longer owned and the
             // choice falls back to 0.
             r.selectedBoard = 0;
         }},
        {"unlocked entries negative or repeated go, those past the catalogue stay",
         [](SavedDatas& r) {
             // Of these, 3 is one past the catalogue of 3 bags and stays, while -4 and the second
             // 2 can be no one's progress and go.
             r.unlockedBags = {{0, 2, 3, -4, 2}};
         },
         [](SavedDatas& r) {
             r.unlockedBags = {{0, 2, 3}};
         }},
        {"only entries past the catalogue: the starter joins them",
         [](SavedDatas& r) {
             r.unlockedCharacters = {{7, 9}};
         },
         [](SavedDatas& r) {
             // Neither 7 nor 9 exists among the 4 characters, so the player would have nothing to
             // use. The starter is put in front, and as the stored choice is not in the list, it
             // becomes 0.
             r.unlockedCharacters = {{0, 7, 9}};
             r.selectedCharacter = 0;
         }},
        {"owned and equipped items past the catalogue stay saved",
         [](SavedDatas& r) {
             r.unlockedBoards = {{0, 1, 6, 40}};
             // An equipped item is checked against the unlocked list, not the catalogue. Board 40
             // is in the list and stays equipped, although the catalogue ends at 1.
             r.selectedBoard = 40;
         },
         nullptr},
        {"equipped item not unlocked", [](SavedDatas& r) { r.selectedFx = 1; },
         [](SavedDatas& r) { r.selectedFx = 0; }},
        {"equipped item not owned or negative",
         [](SavedDatas& r) {
             // Unlike board 40 above, bag 5 is not in the unlocked list, so it is replaced by the
             // starter.
             r.selectedBag = 5;
             r.selectedCharacter = -1;
         },
         [](SavedDatas& r) {
             r.selectedBag = 0;
             r.selectedCharacter = 0;
         }},
        {"negative level counters",
         [](SavedDatas& r) {
             // The lowest 32-bit value has no positive counterpart, so it also catches a repair
             // that negates instead of clamping.
             r.levelProgression = std::numeric_limits<std::int32_t>::min();
             r.postGameLevelDoneCount = -1;
             r.totalLevelDoneCount = -5;
             r.totalRewardWatchedCount = -2;
         },
         [](SavedDatas& r) {
             r.levelProgression = r.postGameLevelDoneCount = r.totalLevelDoneCount = 0;
             r.totalRewardWatchedCount = 0;
         }},
        {"progression past the levels won",
         [](SavedDatas& r) { r.levelProgression = std::numeric_limits<std::int32_t>::max(); },
         [](SavedDatas& r) { r.levelProgression = 124; }},
        {"progression equal to the levels won, huge post-game count",
         [](SavedDatas& r) {
             // The progression may not pass totalLevelDoneCount, which is how the row above comes
             // down to 124. Equality is allowed, even at the largest value, and the post-game
             // count has no upper limit of its own.
             r.levelProgression = r.totalLevelDoneCount = std::numeric_limits<std::int32_t>::max();
             r.postGameLevelDoneCount = std::numeric_limits<std::int32_t>::max();
         },
         nullptr},
        {"name past the cap of 12 characters", [](SavedDatas& r) { r.playerName = "Annabelle-Marie"; },
         [](SavedDatas& r) { r.playerName = "ANNABELLE-MA"; }},
        {"name of exactly 12 characters", [](SavedDatas& r) { r.playerName = "Ann de Marie"; }, nullptr},

        {"opponent indexes outside their lists",
         [](SavedDatas& r) {
             // 3 is one past the 3 federations and 2 is one past the 2 nations.
             r.selectedFederation = 3;
             r.lastRndOpponentFederationIndex = -7;
             r.lastRndOpponentNationIndex = 2;
         },
         [](SavedDatas& r) {
             // An index outside its list becomes -1, "none chosen", and not 0, which would name a
             // real opponent.
             r.selectedFederation = r.lastRndOpponentFederationIndex = r.lastRndOpponentNationIndex = -1;
         }},
        {"no federation chosen", [](SavedDatas& r) { r.selectedFederation = -1; }, nullptr},
        {"weekly progression past the list", [](SavedDatas& r) { r.weeklyVIPGiftProgression = 3; },
         [](SavedDatas& r) { r.weeklyVIPGiftProgression = 2; }},
        {"weekly progression negative", [](SavedDatas& r) { r.weeklyVIPGiftProgression = -1; },
         [](SavedDatas& r) { r.weeklyVIPGiftProgression = 0; }},
        {"weekly progression at the list end", [](SavedDatas& r) { r.weeklyVIPGiftProgression = 2; },
         nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path where = folder.path() / ("case" + std::to_string(index++));
        SavedDatas stored = DistinctRecord();
        c.damage(stored);
        WriteRecord(where, stored);
        // Copied after the damage, so a row without a repair demands exactly what was stored.
        SavedDatas expected = stored;
        if (c.repair) c.repair(expected);

        auto datas = Loaded(where);
        EXPECT_EQ(datas->savedDatas(), expected);
        // A load that changed nothing must leave the holder clean, and one that repaired something
        // must mark it dirty so that the repair reaches the disk.
        EXPECT_EQ(datas->dirty(), c.repair != nullptr);
    }
}

TEST_F(GameDatasTest, EmptyCataloguesKeepProgressAndDefaults) {
    // Stands for a game whose catalogues are not filled in. The range checks have nothing to
    // compare with and must be left out, or they would wipe the player's progress.
    GameAssets empty;
    SavedDatas stored = DistinctRecord();
    // The repeated 5 goes even so, since removing duplicates needs no catalogue.
    stored.unlockedBags = {{0, 5, 5}};
    stored.selectedBag = 5;
    // Above, a federation index past a filled list became -1. Here 9 stays, as does the weekly
    // progression of 7.
    stored.selectedFederation = 9;
    stored.federationDefeated = {{4, 4}};
    stored.weeklyVIPGiftProgression = 7;
    WriteRecord(dataFolder(), stored);

    GameDatas datas(config, empty, prefs, dataFolder());
    datas.LoadDatas();
    // Two lists lose a repeated entry; everything else must come back as stored.
    SavedDatas expected = stored;
    expected.unlockedBags = {{0, 5}};
    expected.federationDefeated = {{4}};
    EXPECT_EQ(datas.savedDatas(), expected);

    GameDatas firstLaunch(config, empty, prefs, folder.path() / "new");
    firstLaunch.LoadDatas();
    // The starter is granted without looking it up, so a new player owns item 0 even when the
    // catalogue is empty.
    EXPECT_EQ(firstLaunch.unlockedBags(), std::vector<std::int32_t>{0});
    EXPECT_EQ(firstLaunch.unlockedFxs(), std::vector<std::int32_t>{0});
    EXPECT_EQ(firstLaunch.selectedBag(), 0);
    EXPECT_EQ(firstLaunch.selectedFederationIndex(), -1);
}

// ---- Computed values --------------------------------------------------------

TEST_F(GameDatasTest, CurrentMissionIndexIsTheFirstOpenGoal) {
    // The index is that of the first false flag, limited to the last goal. For the flags true,
    // true, true, false and 3 goals the first open flag is 3, which is cut to 2. With no false
    // flag, or with no goals, the result is 0.
    struct Case {
        std::vector<bool> clear;
        std::size_t goals;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {{}, 3, 0},
        {{false, false, false}, 3, 0},
        {{true, false, false}, 3, 1},
        {{true, true, false}, 3, 2},
        {{true, true, true}, 3, 0},         // every goal cleared
        {{true, true, true, false}, 3, 2},  // past the goals: the last goal
        {{true, true, true, true, false}, 3, 2},
        {{true, false}, 0, 0},
    };
    auto datas = Loaded();
    for (const Case& c : cases) {
        // Changed after the load on purpose: the index is computed from the present goals, and the
        // load repairs do not run again to pad the flags.
        config.game.gameWonMissionGoalArray.assign(c.goals, 1);
        datas->gameWonMissionClearArray(c.clear);
        EXPECT_EQ(datas->gameWonCurrentMissionIndex(), c.expected)
            << c.clear.size() << " flags, " << c.goals << " goals";
    }

    // Each index reads its own list and goal array.
    using Index = std::int32_t (GameDatas::*)() const;
    using List = std::vector<bool>& (GameDatas::*)();
    // Member pointers tie a flag list to the goal array and the index method that belong to it.
    // The List type selects the overload that returns a reference that can be changed, which the
    // loop below fills in place.
    struct Pair {
        List list;
        std::vector<std::int32_t>* goals;
        Index index;
    };
    const std::vector<Pair> pairs = {
        {&GameDatas::gameWonMissionClearArray, &config.game.gameWonMissionGoalArray,
         &GameDatas::gameWonCurrentMissionIndex},
        {&GameDatas::throwCountMissionClearArray, &config.game.throwCountMissionGoalArray,
         &GameDatas::throwCountCurrentMissionIndex},
        {&GameDatas::cornholeCountMissionClearArray, &config.game.cornholeCountMissionGoalArray,
         &GameDatas::cornholeCountCurrentMissionIndex},
        {&GameDatas::totalScoreMissionClearArray, &config.game.totalScoreMissionGoalArray,
         &GameDatas::totalScoreCurrentMissionIndex},
        {&GameDatas::tournamentDoneCountMissionClearArray, &config.game.tournamentDoneCountMissionGoalArray,
         &GameDatas::tournamentDoneCountCurrentMissionIndex},
        {&GameDatas::contentUnlockedCountMissionClearArray, &config.game.contentUnlockedCountMissionGoalArray,
         &GameDatas::contentUnlockedCountCurrentMissionIndex},
    };
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // Eight goals leave room for the largest index tested, 6, so the cut to the last goal
        // plays no part.
        pairs[k].goals->assign(8, 1);
        std::vector<bool>& list = ((*datas).*pairs[k].list)();
        // List k gets k + 1 true flags and then a false one, so its first open goal is k + 1 and
        // no two lists share an answer.
        list.assign(k + 1, true);
        list.push_back(false);
    }
    // A separate loop, run once the lists are all filled. If two methods read the same list, the
    // later fill would have changed the earlier answer.
    for (std::size_t k = 0; k < pairs.size(); ++k)
        EXPECT_EQ(((*datas).*pairs[k].index)(), static_cast<std::int32_t>(k + 1)) << "list " << k;
}

TEST_F(GameDatasTest, WinRateRoundsHalfToEven) {
    // The rate is the share of wins in percent, rounded to a whole number: 1 win and 2 losses give
    // 33.3, hence 33. With no games played it is 0 instead of a division by zero.
    struct Case {
        std::uint64_t won, lost;
        float expected;
    };
    // 1/7 gives 12.5, 5/3 gives 62.5 and 3/5 gives 37.5: ties go to the even neighbour.
    const std::vector<Case> cases = {
        {1, 2, 33.0f}, {1, 7, 12.0f}, {0, 0, 0.0f},   {1, 1, 50.0f},  {5, 3, 62.0f},
        {3, 5, 38.0f}, {0, 4, 0.0f},  {9, 0, 100.0f}, {1, 0, 100.0f},
    };
    auto datas = Loaded();
    for (const Case& c : cases) {
        datas->gameWonCount(c.won);
        datas->gameLostCount(c.lost);
        EXPECT_EQ(datas->WinRate(), c.expected) << c.won << " won, " << c.lost << " lost";
    }
}

TEST_F(GameDatasTest, WorldRankShrinksWithProgress) {
    // Leaves nothing to gain: full catalogues, all opponents beaten and more levels won than the
    // 100 that count towards the rank.
    auto ownEverything = [](GameDatas& d) {
        d.unlockedBags({0, 1, 2});
        d.unlockedBoards({0, 1});
        d.unlockedCharacters({0, 1, 2, 3});
        d.unlockedFxs({0, 1});
        d.federationDefeated({0, 1, 2});
        d.nationsDefeated({0, 1});
        d.totalLevelDoneCount(101);
    };
    struct Case {
        const char* name;
        float increment;
        std::function<void(GameDatas&)> progress;
        std::uint64_t expected;
    };
    // The rank is the fourth power of a sum S, rounded up. Missing items weigh 1, unbeaten
    // federations 8, unbeaten nations 16 and levels short of 100 weigh 4, all times the increment.
    // It does not fall below 1, the result when S is 0.
    const std::vector<Case> cases = {
        // 0.16 * (2 + 1 + 3 + 1 + 3 * 8 + 2 * 16 + 100 * 4) = 74.08 in floats; S^4 in
        // doubles would give 30116459.
        {"new player", 0.16f, [](GameDatas&) {}, 30116460u},
        {"everything owned and beaten", 0.16f, ownEverything, 1u},
        {"some left",  // 0.5 * 2 + 0.5 * 1 * 8 + 0.5 * 1 * 4 = 7
         0.5f,
         [&](GameDatas& d) {
             ownEverything(d);
             // Two bags, one federation and one level are now open, which gives S = 1 + 4 + 2 = 7
             // and 7^4 = 2401.
             d.unlockedBags({0});
             d.federationDefeated({0, 2});
             d.totalLevelDoneCount(99);
         },
         2401u},
        {"more owned than the catalogue holds", 0.5f,
         [&](GameDatas& d) {
             ownEverything(d);
             // Five owned bags against a catalogue of 3 must count as none missing. A difference
             // of -2 would lower the sum or, in unsigned arithmetic, turn huge.
             d.unlockedBags({0, 1, 2, 3, 4});
         },
         1u},
        {"beyond 64 bits", 1e6f, [](GameDatas&) {}, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const Case& c : cases) {
        config.game.baseWorldRankIncrementValue = c.increment;
        // The cases can share a folder because none of them saves, so each one starts from a new
        // record. The increment is set in `config` beforehand. In the last case S is 1e6 * 463,
        // whose fourth power is about 4.6e34, so the result stops at the largest 64-bit value.
        auto datas = Loaded(folder.path() / "rank");
        c.progress(*datas);
        EXPECT_EQ(datas->playerWorldRank(), c.expected) << c.name;
    }
}

TEST_F(GameDatasTest, ContentUnlockedCountLeavesOutTheFirstItems) {
    auto datas = Loaded();
    datas->unlockedBags({0, 1, 2});
    datas->unlockedCharacters({0, 3});
    datas->unlockedFxs({0, 1});
    // Two bags, one character and one effect, and no board, as the starter 0 in each list is not
    // counted.
    EXPECT_EQ(datas->contentUnlockedCount(), 4);
    // Entries today's catalogue does not hold (3 bags, 4 characters) stay saved but do not count.
    datas->unlockedBags({0, 1, 2, 3, 17});
    datas->unlockedCharacters({0, 3, 4});
    EXPECT_EQ(datas->contentUnlockedCount(), 4);
    EXPECT_TRUE(datas->IsKnownItem(UnlockableContentType::BAG, 2));
    // There are 3 bags, so 2 is the last known index and 3 the first unknown one.
    EXPECT_FALSE(datas->IsKnownItem(UnlockableContentType::BAG, 3));
    EXPECT_FALSE(datas->IsKnownItem(UnlockableContentType::CHARACTER, -1));
}

TEST_F(GameDatasTest, GiftStampsAndDailyAvailability) {
    using Update = void (GameDatas::*)();
    using Date = UtcDateTime (GameDatas::*)() const;
    using Available = bool (GameDatas::*)() const;
    // One gift kind per row. The three kinds share the same rules and differ in their methods and
    // in the wait, so the loop reaches them through member pointers.
    struct Stamp {
        const char* name;
        Update update;
        Date date;
        Available available;
        std::uint32_t wait;  // seconds until the gift is back
    };
    // The weekly gift also needs a locked weekly item; board 1 is locked here.
    const std::vector<Stamp> stamps = {
        {"daily", &GameDatas::UpdateLastDailyGiftDate, &GameDatas::lastDailyGiftDate,
         &GameDatas::hasDailyGiftAvailable, kDay},
        {"daily VIP", &GameDatas::UpdateLastDailyVipGiftDate, &GameDatas::lastDailyVipGiftDate,
         &GameDatas::hasDailyVipGiftAvailable, kDay},
        {"weekly VIP", &GameDatas::UpdateLastWeeklyVipGiftDate, &GameDatas::lastWeeklyVipGiftDate,
         &GameDatas::hasWeeklyVipGiftAvailable, 7 * kDay},
    };
    for (const Stamp& s : stamps) {
        SCOPED_TRACE(s.name);
        // The previous row leaves the clock ten days before kNow, so it is set again before the
        // new holder is made.
        engine::WallClock::SetFixed(kNow);
        auto datas = Loaded();
        EXPECT_TRUE(((*datas).*s.available)());  // never taken: the stamp reads 1970
        // A first launch leaves the flag set, which would hide an update that does not raise it.
        datas->dirty(false);
        ((*datas).*s.update)();
        EXPECT_TRUE(datas->dirty());
        // Kept in a named variable because std::tie takes references and cannot bind to the fields
        // of a temporary.
        const UtcDateTime date = ((*datas).*s.date)();
        EXPECT_EQ(std::tie(date.year, date.month, date.day, date.hour, date.minute, date.second),
                  std::make_tuple(2023, 11u, 14u, 22u, 13u, 20u));

        // The gift is back exactly when the wait is over, not a second earlier. The last offset
        // puts the clock ten days before the stamp. That is longer than both waits, so a
        // difference taken without its sign, or one that wraps round, would wrongly offer the
        // gift.
        for (auto [offset, expected] :
             {std::pair{0, false}, std::pair{static_cast<int>(s.wait) - 1, false},
              std::pair{static_cast<int>(s.wait), true}, std::pair{-10 * 86'400, false}}) {
            // Widened to signed 64 bits so that the negative offset is a plain subtraction.
            engine::WallClock::SetFixed(static_cast<std::int64_t>(kNow) + offset);
            EXPECT_EQ(((*datas).*s.available)(), expected) << offset << " s after the stamp";
        }
    }
}

TEST_F(GameDatasTest, WeeklyGiftNeedsALockedWeeklyItem) {
    auto datas = Loaded();  // weekly items: board 1 and effect 1, both locked
    engine::WallClock::SetFixed(kNow + 7 * kDay);
    EXPECT_TRUE(datas->hasWeeklyVipGiftAvailable());
    datas->unlockedFxs({0, 1});
    EXPECT_TRUE(datas->hasWeeklyVipGiftAvailable());  // board 1 is still locked (board 0 looks the same)
    // Both weekly items are now owned. Enough time has passed, so the missing gift is due to the
    // items alone.
    datas->unlockedBoards({0, 1});
    EXPECT_FALSE(datas->HasWeeklyVipUnlockableContentRemaining());
    EXPECT_FALSE(datas->hasWeeklyVipGiftAvailable());

    // Entries that are not catalogue items cannot be unlocked and are ignored.
    UnlockableContentScriptable stray;
    stray.name = "item";
    stray.contentType = UnlockableContentType::BOARD;
    assets.onWeeklyVIPUnlockableContentScriptableArray.push_back(&stray);
    // A null entry must be skipped as well. If it or the stray one counted as locked, the gift
    // would be offered with nothing to give.
    assets.onWeeklyVIPUnlockableContentScriptableArray.push_back(nullptr);
    EXPECT_FALSE(datas->hasWeeklyVipGiftAvailable());

    assets.onWeeklyVIPUnlockableContentScriptableArray.clear();
    // Locks board 1 again, so that the refusal below comes from the empty weekly list and not from
    // owning everything.
    datas->unlockedBoards({0});
    EXPECT_FALSE(datas->hasWeeklyVipGiftAvailable());
}

}  // namespace
}  // namespace Vantor
