// The autoplay driver on stand-in screens: a canvas with a main panel, a win
// popup and a lose popup carrying the buttons the driver looks for, and the
// flow between them around real classic matches on the headless game. The
// driver taps through the input path, the swiper throws every player bag,
// results and coins are reported per match and in the summary, a button that
// never becomes tappable fails the run within the limit, and the run hook
// ends the run when the driver is done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/AutoplayMatch.h"
#include "app/GameRunner.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "match/ScriptedSwiper.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::App::AutoplayDriver;
using Vantor::App::AutoplayOptions;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The stand-in screens and their flow.
struct FakeScreens {
    // ByScore shows the popup that the score calls for, AlwaysLost shows the lose popup even after
    // a win, and NoPopup leaves the driver without any button to press after the match.
    enum class Result { ByScore, AlwaysLost, NoPopup };
    Result result = Result::ByScore;
    // Taps that reached each button, counted in the handlers so the tests can compare them with
    // the driver's own summary.
    int starts = 0, collects = 0, declines = 0, retries = 0;
    engine::GameObject* canvas = nullptr;
    engine::GameObject *menu = nullptr, *win = nullptr, *lose = nullptr;
    engine::Button *start = nullptr, *collect = nullptr, *noThanks = nullptr, *retry = nullptr;
    // Both stay at -1 until a match has ended, which the tests check before they use the totals.
    std::int32_t lastPlayerTotal = -1, lastOpponentTotal = -1;  // the level's score at the last match end
    // Held as long as the screens, since every handler below captures this.
    std::vector<engine::Subscription> tokens;

    static engine::GameObject* Screen(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        engine::RectTransform::Of(*o).Stretch();
        return o;
    }
    static engine::Button* MakeButton(const char* name, engine::GameObject* parent, glm::vec2 center) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        engine::RectTransform& rect = engine::RectTransform::Of(*o);
        // Both anchors sit in the parent's corner, so the anchored position is a plain canvas
        // coordinate and the size delta is the button's full size.
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetAnchoredPosition(center);
        rect.SetSizeDelta({600.0f, 220.0f});
        o->AddComponent<engine::UIImage>();
        return o->AddComponent<engine::Button>();
    }

    // Builds the screens, connects the flow and ends by showing the menu. One match goes from
    // start button to match end to popup, and then back to the menu or, on a retry, straight into
    // the level again.
    FakeScreens() {
        canvas = engine::GameObject::Create("FakeCanvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*canvas);
        menu = Screen("FakeMainPanel", canvas);
        start = MakeButton("StartGameButton", menu, {621.0f, 700.0f});
        win = Screen("FakeWinPopup", canvas);
        collect = MakeButton("CollectButton", win, {621.0f, 900.0f});
        lose = Screen("FakeLosePopup", canvas);
        retry = MakeButton("RetryButton", lose, {621.0f, 1300.0f});
        noThanks = MakeButton("NoThanksButton", lose, {621.0f, 900.0f});
        // Only the menu is left showing, so a popup button cannot be tapped before a match has
        // ended.
        win->SetActive(false);
        lose->SetActive(false);

        tokens.push_back(start->onClick.Subscribe([this] {
            ++starts;
            menu->SetActive(false);
            // Relies on ShowMenu having loaded a level before the button can be pressed.
            Vantor::GameManager::Instance()->StartLoadedLevel();
        }));
        tokens.push_back(Vantor::Level::OnMatchFinished.Subscribe([this] {
            const Vantor::Level* level = Vantor::GameManager::Instance()->CurrentLevel();
            if (!level) return;
            // The totals are copied at once, because the popup buttons load a level again and the
            // old score may be gone by the time a test looks.
            lastPlayerTotal = level->matchScore.Total(0);
            lastOpponentTotal = level->matchScore.Total(1);
            // Placed after the copy, so the totals are recorded even when no popup follows.
            if (result == Result::NoPopup) return;
            const bool won = result == Result::ByScore && level->matchScore.PlayerWins();
            (won ? win : lose)->SetActive(true);
        }));
        tokens.push_back(collect->onClick.Subscribe([this] {
            ++collects;
            // Different amounts for winning and declining let the coin balance tell which button
            // was pressed.
            ApplicationManager::AddSoftCurrency(150);
            win->SetActive(false);
            ShowMenu();
        }));
        tokens.push_back(noThanks->onClick.Subscribe([this] {
            ++declines;
            ApplicationManager::AddSoftCurrency(15);
            lose->SetActive(false);
            ShowMenu();
        }));
        tokens.push_back(retry->onClick.Subscribe([this] {
            ++retries;
            lose->SetActive(false);
            // Goes round ShowMenu: the menu stays hidden and starts does not grow, which is how
            // the tests tell a retry from a new start.
            Vantor::GameManager::Instance()->ReloadCurrentLevel();
        }));
        ShowMenu();
    }
    // Loads level 0 each time, so the start button has a level waiting and the match lines report
    // level 0.
    void ShowMenu() {
        menu->SetActive(true);
        Vantor::GameManager::Instance()->LoadLevel(0);
    }
};

class AutoplayFixture : public ::testing::Test {
  public:
    // Declared first because game is built from its path; members are destroyed in reverse, so the
    // folder also outlasts the game.
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    std::unique_ptr<FakeScreens> screens;
    std::ostringstream out, err;

    void SetUp() override {
        game.Boot();
        game.Frames(30);
        // The constructor of FakeScreens calls the manager through ShowMenu, so a missing one has
        // to stop the test here.
        ASSERT_NE(Vantor::GameManager::Instance(), nullptr);
        game.ClearStage();  // the stand-ins replace the real screens
        screens = std::make_unique<FakeScreens>();
        game.Frames(2);
    }
    AutoplayDriver* Driver(const AutoplayOptions& options) {
        engine::GameObject* object = engine::GameObject::Create("Autoplay");
        // Kept inactive until the options and both streams are set, so the driver does not begin
        // with its defaults.
        object->SetActive(false);
        auto* driver = object->AddComponent<AutoplayDriver>();
        driver->options = options;
        driver->out = &out;
        driver->err = &err;
        object->SetActive(true);
        return driver;
    }
    // Runs frames until the driver is done, at most `seconds` of game time.
    bool RunUntilDone(const AutoplayDriver& driver, double seconds) {
        // Counts 60 frames to a second, so 300 seconds allow at most 18000 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !driver.done(); ++i) game.Frames(1);
        return driver.done();
    }
};

// How the matches end, and whether the driver is told to retry after a loss.
struct PlayCase {
    const char* name;
    FakeScreens::Result result;
    bool retryOnLoss;
};

class AutoplayPlays : public AutoplayFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AutoplayPlays, EachMatchThroughTheScreens) {
    const PlayCase& c = GetParam();
    screens->result = c.result;
    // The balance and throw count before the run; the checks below work with differences, so the
    // starting save does not matter.
    const std::uint64_t coins = ApplicationManager::datas().softCurrency();
    const std::uint64_t throws = ApplicationManager::datas().throwCount();
    AutoplayOptions options;
    options.matches = 2;
    options.retryOnLoss = c.retryOnLoss;
    AutoplayDriver* driver = Driver(options);
    ASSERT_TRUE(RunUntilDone(*driver, 300.0)) << err.str();
    ASSERT_FALSE(driver->failed()) << driver->error();
    EXPECT_EQ(driver->exitCode(), 0);

    const Vantor::App::AutoplaySummary& summary = driver->summary();
    EXPECT_EQ(summary.matches, 2);
    // The driver's counts are checked against the taps that the screens received, not against a
    // fixed result, because ByScore may go either way.
    EXPECT_EQ(summary.won, screens->collects);
    // A loss is left through either button, so both kinds of tap add up to the losses.
    EXPECT_EQ(summary.lost, screens->declines + screens->retries);
    EXPECT_EQ(summary.won + summary.lost, 2);
    EXPECT_EQ(summary.bonus, 0);
    EXPECT_EQ(summary.softCurrency, ApplicationManager::datas().softCurrency());
    // A retry pays nothing. Two declined losses add 30 coins, while a retried loss followed by a
    // declined one adds 15.
    EXPECT_EQ(summary.softCurrency, coins + 150u * static_cast<std::uint64_t>(screens->collects) +
                                        15u * static_cast<std::uint64_t>(screens->declines));
    // A retry replays the level without the start button.
    EXPECT_EQ(screens->starts, c.retryOnLoss ? 1 : 2);
    // With two matches only the first loss is retried; after the last one the driver declines.
    EXPECT_EQ(screens->retries, c.retryOnLoss ? 1 : 0);
    if (c.result == FakeScreens::Result::AlwaysLost) {
        EXPECT_EQ(summary.lost, 2);
    }
    // Every player bag was thrown by a swipe, and only those.
    EXPECT_EQ(ApplicationManager::datas().throwCount(), throws + 8u);
    // Two matches with four player bags each. The swipes have to agree with the saved throw count,
    // so a bag thrown any other way would show up.
    EXPECT_EQ(driver->swiper()->swipesStarted(), 8);

    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    // A search limited to position 0 is a test for a prefix.
    EXPECT_EQ(lines[0].rfind("match 1: level 0 \"", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("difficulty VeryEasy"), std::string::npos) << lines[0];
    // The second line is printed after the last payout, so its coins equal the final balance.
    EXPECT_NE(lines[1].find("coins " + std::to_string(summary.softCurrency)), std::string::npos) << lines[1];
    // The last match's totals are the level's score.
    ASSERT_GE(screens->lastPlayerTotal, 0);
    // The screens keep only the latest totals, so they are compared with the second line.
    EXPECT_NE(lines[1].find("player " + std::to_string(screens->lastPlayerTotal) + ", opponent " +
                            std::to_string(screens->lastOpponentTotal)),
              std::string::npos)
        << lines[1];
    // Counts the outcome words in the printed lines, so the text and the summary cannot disagree
    // about who won.
    int wonLines = 0, lostLines = 0;
    for (const std::string& line : lines) {
        wonLines += line.find(", won, coins ") != std::string::npos ? 1 : 0;
        lostLines += line.find(", lost, coins ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(wonLines, summary.won) << out.str();
    EXPECT_EQ(lostLines, summary.lost) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Flows, AutoplayPlays,
                         ::testing::Values(PlayCase{"ByScore", FakeScreens::Result::ByScore, false},
                                           PlayCase{"AlwaysLost", FakeScreens::Result::AlwaysLost, false},
                                           PlayCase{"RetryOnLoss", FakeScreens::Result::AlwaysLost, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// One way of making a button unreachable, and what the driver should have managed before it gave
// up.
struct StuckCase {
    const char* name;
    std::function<void(FakeScreens&)> spoil;
    const char* missing;  // the button named in the message
    int starts;           // starts before it got stuck
};

class AutoplayStuck : public AutoplayFixture, public ::testing::WithParamInterface<StuckCase> {};

// A button that never becomes tappable fails the run after the limit, with
// the button's name, exit code 1, and no tap on anything else.
TEST_P(AutoplayStuck, FailsAfterTheLimit) {
    const StuckCase& c = GetParam();
    // Applied before the driver exists, so the very first search already meets the changed
    // screens.
    c.spoil(*screens);
    AutoplayOptions options;
    // Well below the 120 seconds allowed to the run, which leaves room for the case that plays a
    // whole match before it gets stuck.
    options.buttonTimeout = 5.0;
    AutoplayDriver* driver = Driver(options);
    ASSERT_TRUE(RunUntilDone(*driver, 120.0));
    EXPECT_TRUE(driver->failed());
    EXPECT_EQ(driver->exitCode(), 1);
    EXPECT_NE(driver->error().find(c.missing), std::string::npos) << driver->error();
    EXPECT_NE(err.str().find("autoplay: "), std::string::npos);
    // Zero where the start button itself is out of reach, one where the match was played and only
    // the popup is missing.
    EXPECT_EQ(screens->starts, c.starts);
    EXPECT_EQ(screens->collects + screens->declines, 0);
    // A match whose result button never came is not counted, even though it was played to the end.
    EXPECT_EQ(driver->summary().matches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AutoplayStuck,
    ::testing::Values(
        StuckCase{"NotInteractable", [](FakeScreens& s) { s.start->SetInteractable(false); },
                  "StartGameButton", 0},
        StuckCase{"Inactive", [](FakeScreens& s) { s.menu->SetActive(false); }, "StartGameButton", 0},
        StuckCase{"UnderAVeil",
                  [](FakeScreens& s) {
                      // Created after the menu and the popups, so it lies over them, and stretched
                      // across the whole canvas.
                      engine::GameObject* veil = engine::GameObject::Create("Veil", s.canvas);
                      engine::RectTransform::Of(*veil).Stretch();
                      // Half transparent: the start button can still be seen through it but must
                      // not count as tappable.
                      veil->AddComponent<engine::UIImage>()->SetColor({0, 0, 0, 0.5f});
                  },
                  "StartGameButton", 0},
        StuckCase{"Renamed", [](FakeScreens& s) { s.start->gameObject().SetName("PlayButton"); },
                  "StartGameButton", 0},
        StuckCase{"NoResultPopup", [](FakeScreens& s) { s.result = FakeScreens::Result::NoPopup; },
                  "CollectButton", 1}),
    [](const auto& param) { return std::string(param.param.name); });

// The run hook: the driver starts on the run's first frame poll and the run
// ends once it is done; the summary line closes the output.
TEST_F(AutoplayFixture, TheRunHookEndsTheRunWhenTheDriverIsDone) {
    Vantor::App::RunOptions run;
    int polls = 0;
    // This poll never asks for an end, so only the driver can stop the loop before the frame
    // limit.
    run.interrupted = [&polls] {
        ++polls;
        return false;
    };
    AutoplayOptions options;
    options.matches = 1;
    // Attaching wraps the poll set above. The driver is not started yet; that waits for the first
    // call to interrupted.
    const auto handle = Vantor::App::AttachAutoplay(run, options, out, err);
    EXPECT_FALSE(handle->started());
    int frames = 0;
    // The loop stands in for the program's own, polling once before each frame. The cap of 12000
    // frames keeps a stuck driver from hanging the test.
    while (!run.interrupted() && frames < 200 * 60) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(handle->started());
    ASSERT_TRUE(handle->done()) << err.str();
    // The last poll ends the loop without a frame, so 3 frames would mean 4 polls.
    EXPECT_EQ(polls, frames + 1);  // the run's own poll still runs every frame
    // Takes the run's own exit code, 0 here, and returns the final one after writing the summary.
    EXPECT_EQ(Vantor::App::FinishAutoplay(*handle, 0, out, err), 0);
    const std::vector<std::string> lines = Lines(out.str());
    // One line for the match and one for the summary.
    ASSERT_EQ(lines.size(), 2u) << out.str();
    const nlohmann::json summary = nlohmann::json::parse(lines.back(), nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << lines.back();
    EXPECT_EQ(summary.at("matches"), 1);
    EXPECT_EQ(summary.at("won").get<int>() + summary.at("lost").get<int>(), 1);
    EXPECT_EQ(summary.at("bonus"), 0);
    EXPECT_EQ(summary.at("softCurrency").get<std::uint64_t>(), ApplicationManager::datas().softCurrency());
    // Parsing ignores the order of keys, so the start of the raw text is checked as well.
    EXPECT_EQ(lines.back().rfind("{\"matches\": 1, \"won\": ", 0), 0u) << lines.back();
}

// Half a second of frames cannot complete three matches, so the run ends with the driver still
// busy.
TEST_F(AutoplayFixture, ARunEndedBeforeTheDriverIsDoneFails) {
    Vantor::App::RunOptions run;
    AutoplayOptions options;
    options.matches = 3;
    const auto handle = Vantor::App::AttachAutoplay(run, options, out, err);
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(run.interrupted());
        game.Frames(1);
    }
    // The run itself reports success with 0, yet the unfinished driver turns the exit code into 1.
    EXPECT_EQ(Vantor::App::FinishAutoplay(*handle, 0, out, err), 1);
    EXPECT_NE(err.str().find("before the driver was done"), std::string::npos) << err.str();
    // The whole line is compared, which fixes the names and order of the keys. No match has paid
    // out, so the coins are the current balance and the other counts are zero.
    EXPECT_EQ(Lines(out.str()).back(),
              "{\"matches\": 0, \"won\": 0, \"lost\": 0, \"bonus\": 0, \"softCurrency\": " +
                  std::to_string(ApplicationManager::datas().softCurrency()) +
                  ", \"itemsBought\": 0, \"tournaments\": 0, \"missionsClaimed\": 0}");
}

}  // namespace
