/*
 * Runs the whole game in a harness on a scratch folder and checks start-up, delayed saving and the
 * currency functions. The StartUp tests boot by themselves because they vary the folder's
 * contents, the first scene or the options. The Booted tests start two seconds after the boot,
 * when the start-up save is done, so the writes they see come from their own changes. State is
 * read through ApplicationManager's static functions, and saves are checked by decoding the file
 * on disk.
 */
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/feedback/Haptics.h"
#include "engine/platform/FileIO.h"
#include "screens/MainSceneManager.h"
#include "services/KVAnalytics.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using coretest::GameHarness;
using coretest::SaveWriteCounter;
using Vantor::ApplicationManager;

namespace {

// Reads the file in the three steps a load needs: bytes, decoded text, record. The checks are
// EXPECTs because GoogleTest's ASSERTs only work in functions returning void; after a failure the
// function goes on and returns whatever record it has.
Vantor::SavedDatas ReadSave(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_TRUE(engine::ReadWholeFile(path, bytes));
    auto decoded = Vantor::SaveFile::Decode(bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    auto record = Vantor::SavedDatas::FromJson(decoded.text);
    EXPECT_TRUE(record) << record.error;
    return record.record;
}

// Keeps the order of recording. The record also holds events from the boot, so a test that
// compares the full list has to clear it first.
std::vector<std::string> DesignEvents() {
    std::vector<std::string> names;
    for (const auto& e : Kelvo::KVAnalytics::Recorded())
        if (e.kind == "design") names.push_back(e.name);
    return names;
}

struct Booted : ::testing::Test {
    // Declared before the harness, which needs its path when constructed. Members are destroyed in
    // reverse order, so the folder also outlives the game.
    testsupport::ScratchFolder folder;
    GameHarness game{folder.path()};
    void SetUp() override {
        game.Boot();
        game.Seconds(2.0);  // let the start-up save run out
    }
};

}  // namespace

TEST(StartUp, BootsIntoTheMainSceneWithFinalConfiguration) {
    testsupport::ScratchFolder folder;
    GameHarness game(folder.path());
    game.Boot();
    engine::Runtime& runtime = game.runtime();
    EXPECT_EQ(runtime.activeScene(), 1);
    ASSERT_TRUE(ApplicationManager::isInitialized());
    EXPECT_TRUE(ApplicationManager::config().isInitialized);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 60.0f);
    // The cast is not checked at run time; the active scene being 1 is what makes the type right.
    // A null pointer stays null through it, so the ASSERT below still works.
    auto* manager =
        static_cast<Vantor::Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isMenuReady());
    // The manager and the services layer survive the scene change.
    EXPECT_NE(runtime.FindRoot("ApplicationManager"), nullptr);
    EXPECT_NE(runtime.FindRoot("KelvoSDK"), nullptr);
}

TEST(StartUp, SessionCountReachesTheFileAndGrowsEachLaunch) {
    testsupport::ScratchFolder folder;
    for (std::uint32_t launch = 1; launch <= 2; ++launch) {
        // Each harness is destroyed at the end of its round, so the second launch starts from the
        // file the first one left in the shared folder.
        GameHarness game(folder.path());
        game.Boot();
        game.Seconds(2.0);  // no quit: the start-up countdown alone writes it
        EXPECT_EQ(ReadSave(game.savePath()).sessionCount, launch);
    }
}

TEST(StartUp, MainSceneOpenedAloneLoadsTheInitSceneFirst) {
    testsupport::ScratchFolder folder;
    GameHarness game(folder.path());
    game.Boot(1, /*firstScene=*/1);
    // Right after the boot the init scene is active although scene 1 was requested, and the main
    // scene's manager does not exist yet. Within five frames the game moves on to scene 1 by
    // itself.
    EXPECT_EQ(game.runtime().activeScene(), 0);
    EXPECT_EQ(game.runtime().FindRoot("MainSceneManager"), nullptr);
    game.Frames(5);
    EXPECT_EQ(game.runtime().activeScene(), 1);
    EXPECT_TRUE(ApplicationManager::isInitialized());
}

TEST(StartUp, SecondManagerRemovesItselfAndTheSingletonIsClearedOnDestroy) {
    testsupport::ScratchFolder folder;
    GameHarness game(folder.path());
    game.Boot();
    ApplicationManager* first = ApplicationManager::singleton();
    Vantor::AppEnvironment environment{CORNHOLE_CONTENT_DIR, folder.path(), &game.prefs(), {}};
    auto* copy = engine::GameObject::Create("copy");
    copy->AddComponent<ApplicationManager>(environment);
    // The second manager is given a frame to remove itself before the check.
    game.Frames(1);
    EXPECT_EQ(ApplicationManager::singleton(), first);
    EXPECT_EQ(game.runtime().FindRoot("copy"), nullptr);
    game.runtime().Destroy(&first->gameObject());
    game.Frames(1);
    EXPECT_EQ(ApplicationManager::singleton(), nullptr);
}

TEST(StartUp, RemoteValuesApplyOnceFromTheCommandLine) {
    testsupport::ScratchFolder folder;
    GameHarness game(folder.path(), {{"ThreeBags", "1"}, {"OpponentSpeed", "1"}});
    game.Boot();
    const auto& settings = ApplicationManager::config().game;
    // The option's value is a switch and not the setting itself: "1" for ThreeBags gives 3 throws,
    // and "1" for OpponentSpeed gives 0.2.
    EXPECT_EQ(settings.throwCount(), 3);
    EXPECT_FLOAT_EQ(settings.timeBetweenThrow(), 0.2f);
}

TEST(StartUp, VibrationPreferenceSwitchesHaptics) {
    testsupport::ScratchFolder folder;
    {
        // Written and saved in a block of its own, so the value is on disk and this object is gone
        // before the harness boots on the same folder.
        engine::Preferences prefs(folder.path() / "prefs.json");
        prefs.SetInt(Vantor::GameDatas::PlayerPrefKey::VibrationActive, 0);
        ASSERT_TRUE(prefs.Save());
    }
    GameHarness game(folder.path());
    game.Boot();
    EXPECT_FALSE(engine::Haptics::hapticsActive());
    // The switch is static and outlasts the harness, so it is turned back on for the tests that
    // follow.
    engine::Haptics::SetHapticsActive(true);
}

TEST_F(Booted, TwoCurrencyChangesOneSecondApartSaveOnce) {
    SaveWriteCounter writes(game);
    ApplicationManager::AddSoftCurrency(10);
    // 60 frames are one second, less than the 1.5 s countdown, so nothing may be written yet.
    EXPECT_TRUE(writes.RunFrames(60).empty());
    ApplicationManager::AddSoftCurrency(5);
    // Frames are counted from the start of this call. The second change restarts the countdown, so
    // the write comes at 1.5 * 60 = 90; had the first countdown gone on, it would come near frame
    // 30. Running on to 180 leaves room for an unwanted second write to show.
    const auto at = writes.RunFrames(180);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 90, 1);  // 1.5 s after the second change (float countdown: within a frame)
    EXPECT_EQ(ReadSave(game.savePath()).softCurrency, 15u);
}

TEST_F(Booted, PauseSavesAtOnceAndTheCountdownThenWritesNothing) {
    ApplicationManager::AddSoftCurrency(7);
    SaveWriteCounter writes(game);
    // Half a second in, the countdown is still running, so the save seen below can only come from
    // the pause.
    writes.RunFrames(30);
    // The pause saves between frames, where no frame is run to count it. A changed inode shows
    // that a new file has taken the old one's place.
    const auto before = game.saveInode();
    game.runtime().SetApplicationPaused(true);
    EXPECT_NE(game.saveInode(), before);
    EXPECT_EQ(ReadSave(game.savePath()).softCurrency, 7u);
    SaveWriteCounter after(game);
    // Two seconds, longer than what was left of the countdown.
    EXPECT_TRUE(after.RunFrames(120).empty());
    EXPECT_LE(ApplicationManager::timeBeforeSave(), 0.0f);
}

TEST_F(Booted, QuitSaves) {
    ApplicationManager::AddSoftCurrency(3);
    // Called with no frames run since the change, so the countdown had no time to save first.
    game.Quit();
    EXPECT_EQ(ReadSave(game.savePath()).softCurrency, 3u);
}

TEST_F(Booted, CurrencyChangesRaiseEventsAndAnalytics) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> coins, hard;
    auto a = ApplicationManager::onCoinsChange.Subscribe([&](auto o, auto n) { coins.emplace_back(o, n); });
    auto b = ApplicationManager::onHardChange.Subscribe([&](auto o, auto n) { hard.emplace_back(o, n); });
    // Drops what the boot recorded, so that the list compared below holds just the four changes
    // made here.
    Kelvo::KVAnalytics::ClearRecorded();
    ApplicationManager::AddSoftCurrency(100);
    EXPECT_TRUE(ApplicationManager::RemoveSoftCurrency(40));
    ApplicationManager::AddHardCurrency(2);
    EXPECT_TRUE(ApplicationManager::RemoveHardCurrency(2));
    using P = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(coins, (std::vector<P>{{0, 100}, {100, 60}}));
    EXPECT_EQ(hard, (std::vector<P>{{0, 2}, {2, 0}}));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"SoftCurrency_in", "SoftCurrency_out",
                                                        "HardCurrency_in", "HardCurrency_out"}));
}

TEST_F(Booted, RemovingMoreThanTheBalanceIsRefused) {
    ApplicationManager::AddSoftCurrency(5);
    ApplicationManager::AddHardCurrency(1);
    int events = 0;
    auto a = ApplicationManager::onCoinsChange.Subscribe([&](auto, auto) { ++events; });
    auto b = ApplicationManager::onHardChange.Subscribe([&](auto, auto) { ++events; });
    engine::LogCapture logs;
    EXPECT_FALSE(ApplicationManager::RemoveSoftCurrency(6));
    // The largest amount catches a check made after subtracting: in unsigned arithmetic 1 minus
    // this value wraps round to 2, which looks like a valid balance.
    EXPECT_FALSE(ApplicationManager::RemoveHardCurrency(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), 5u);
    EXPECT_EQ(ApplicationManager::datas().hardCurrency(), 1u);
    EXPECT_EQ(events, 0);
    // One error for each refused removal.
    EXPECT_EQ(logs.Texts(engine::LogLevel::Error).size(), 2u);
}
