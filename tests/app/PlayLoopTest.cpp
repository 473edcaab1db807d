// The loop of play end to end on the real screens, headless: the autoplay
// driver taps start, swipes every player bag through the input path and taps
// collect or no-thanks, three times. The screens visited follow the menu →
// match → result → menu order, and the saved file agrees with the results.
// A money bonus course starts without a tap, is played to its end and
// collected on the bonus display, and counts as a bonus; a collect button
// that never becomes tappable fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Autoplay.h"
#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/core/GameObject.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match_ui/MoneyBonusPanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "support/BonusCourse.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/AUIManager.h"
#include "ui/AUIPopup.h"
#include "ui/PushButton.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::App::AutoplayDriver;

// The panels made current and the popups opened, by class name, in order.
class ScreenLog {
  public:
    ScreenLog()
        : m_popups(Vantor::UI::AUIPopup::onPopupOpened.Subscribe([this](Vantor::UI::AUIPopup* popup) {
              visits.push_back(Vantor::UI::ClassNameOf(typeid(*popup)));
          })),
          m_coins(
              ApplicationManager::onCoinsChange.Subscribe([this](std::uint64_t before, std::uint64_t after) {
                  if (after < before) spent += before - after;
              })) {}
    void Poll(const Vantor::UI::AUIManager& ui) {
        const Vantor::UI::AUIPanel* panel = ui.currentPanel();
        if (panel == m_lastPanel) return;
        m_lastPanel = panel;
        if (panel) visits.push_back(Vantor::UI::ClassNameOf(panel->GetType()));
    }
    std::vector<std::string> visits;
    std::uint64_t spent = 0;  // coins taken from the balance (the shop's draws)

  private:
    const Vantor::UI::AUIPanel* m_lastPanel = nullptr;
    engine::Subscription m_popups;
    engine::Subscription m_coins;
};

// What autoplay does on the menu before a match it starts: the daily item
// gift while it is due (its popup), then a visit to the shop and back.
void AddMenuVisit(std::vector<std::string>& expected, bool& giftTaken) {
    if (!giftTaken) expected.push_back("DailyItemUnlockPopup");
    giftTaken = true;
    expected.insert(expected.end(), {"ShopV2Panel", "MainPanel"});
}

// Then, when a mission's goal was reached, the statistics page with one item
// popup per mission it claimed, and the menu again. Whether a mission was due
// is read from what was seen (the visits so far match `expected`); the claims
// are added to `claims` and checked against the summary.
void AddStatsVisit(std::vector<std::string>& expected, const std::vector<std::string>& seen, int& claims) {
    std::size_t at = expected.size();
    if (at >= seen.size() || seen[at] != "StatsPanel") return;
    expected.push_back("StatsPanel");
    int popups = 0;
    for (++at; at < seen.size() && seen[at] == "ItemUnlockPopup"; ++at, ++popups)
        expected.push_back("ItemUnlockPopup");
    EXPECT_GT(popups, 0) << "the page is visited only for a claim";
    claims += popups;
    expected.push_back("MainPanel");
}

Vantor::SavedDatas ReadSaveFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Vantor::SaveFile::DecodeResult file = Vantor::SaveFile::Decode(bytes);
    EXPECT_TRUE(file.ok) << path;
    const Vantor::SavedDatasReadResult read = Vantor::SavedDatas::FromJson(file.text);
    EXPECT_TRUE(read.ok) << read.error;
    return read.record;
}

TEST(PlayLoop, ThreeMatchesThroughTheScreensAgreeWithTheSavedFile) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    ScreenLog screens;
    game.Boot();
    auto* scene =
        dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(scene, nullptr);
    Vantor::UI::AUIManager* ui = scene->UI();
    ASSERT_NE(ui, nullptr);

    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<AutoplayDriver>();
    std::ostringstream out, err;
    driver->options.matches = 3;
    driver->out = &out;
    driver->err = &err;
    object->SetActive(true);
    for (int frame = 0; frame < 60 * 900 && !driver->done(); ++frame) {
        game.Frames(1);
        screens.Poll(*ui);
    }
    ASSERT_TRUE(driver->done());
    ASSERT_FALSE(driver->failed()) << driver->error();

    const Vantor::App::AutoplaySummary& summary = driver->summary();
    EXPECT_EQ(summary.matches, 3);
    EXPECT_EQ(summary.won + summary.lost, 3);

    // Menu (gift, shop), match, the result of each match in turn, menu again.
    std::vector<std::string> expected{"MainPanel"};
    bool giftTaken = false;
    int claims = 0;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("match ", 0) != 0) continue;
        AddMenuVisit(expected, giftTaken);
        AddStatsVisit(expected, screens.visits, claims);
        const bool won = line.find(", won, ") != std::string::npos;
        expected.insert(expected.end(), {"GamePanel", won ? "WinPopup" : "LosePopup", "MainPanel"});
    }
    EXPECT_EQ(screens.visits, expected) << out.str();
    EXPECT_EQ(claims, summary.missionsClaimed);

    // A win pays three times the win reward; declining a loss pays nothing;
    // what the shop's draws took is the rest.
    const std::uint64_t winReward =
        3u * static_cast<std::uint64_t>(ApplicationManager::config().game.softCurrencyGain);
    EXPECT_EQ(summary.softCurrency + screens.spent, winReward * static_cast<std::uint64_t>(summary.won));
    EXPECT_EQ(screens.spent > 0, summary.itemsBought > 0);

    // The record is written after the last change; the file holds the results.
    game.Seconds(2.0);
    const Vantor::SavedDatas saved = ReadSaveFile(game.savePath());
    EXPECT_EQ(saved.gameWonCount, static_cast<std::uint64_t>(summary.won));
    EXPECT_EQ(saved.gameLostCount, static_cast<std::uint64_t>(summary.lost));
    EXPECT_EQ(saved.softCurrency, summary.softCurrency);
    EXPECT_EQ(saved.throwCount, 12u) << "four bags a match, each thrown by a swipe";
}

// ---- a money bonus course ----

struct BonusCase {
    const char* name;
    bool collectRenamed;  // the bonus display's collect button cannot be found
};

class PlayLoopBonus : public ::testing::TestWithParam<BonusCase> {};

// A bonus course, then a match: the menu starts the course itself, the
// swiper throws its bags, the bonus display's collect pays three times the
// money in whole coins, and the next match is a classic one again.
TEST_P(PlayLoopBonus, ACourseThenAMatch) {
    const BonusCase& c = GetParam();
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    ScreenLog screens;
    game.Boot();
    auto* scene =
        dynamic_cast<Vantor::Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    ASSERT_NE(scene, nullptr);
    Vantor::UI::AUIManager* ui = scene->UI();
    ASSERT_NE(ui, nullptr);
    screens.Poll(*ui);
    using Vantor::Scene::MainScene::UI::MainPanel;
    using Vantor::Scene::MainScene::UI::MoneyBonusPanel;
    auto* bonusPanel = ui->GetPanel<MoneyBonusPanel>();
    ASSERT_NE(bonusPanel, nullptr);
    if (c.collectRenamed) bonusPanel->m_VIPCollectBtn->gameObject().SetName("SomeOtherButton");

    // What the course pays, and the bags of the course that have landed.
    float money = 0.0f;
    std::vector<engine::ObjectId> landed;
    bool courseEnded = false;
    const engine::Subscription coins =
        Vantor::CollectibleMoney::OnMoneyEarned.Subscribe([&](float value, glm::vec3) { money += value; });
    const engine::Subscription holes =
        Vantor::CornholeMoney::OnMoneyEarned.Subscribe([&](float value, glm::vec3) { money += value; });
    const engine::Subscription landings =
        Vantor::Cornbag::OnCornbagLanded.Subscribe([&](Vantor::Cornbag* bag, bool isPlayer, float) {
            const Vantor::Level* level = Vantor::GameManager::Instance()->CurrentLevel();
            if (!bag || !isPlayer || !level || level->levelType() != Vantor::LevelType::MoneyBonusLevel)
                return;
            if (std::find(landed.begin(), landed.end(), bag->instanceId()) == landed.end())
                landed.push_back(bag->instanceId());
        });

    // Back on the menu with the bonus course next.
    const std::int32_t course = bonustest::PushBonusCourse(1);
    ui->OpenPanel<MainPanel>();
    ui->SetCurrentPanelAsRoot();
    ui->GetPanel<MainPanel>()->Init();
    const std::uint64_t before = ApplicationManager::datas().softCurrency();

    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<AutoplayDriver>();
    std::ostringstream out, err;
    driver->options.matches = 2;
    driver->options.buttonTimeout = 5.0;
    driver->out = &out;
    driver->err = &err;
    object->SetActive(true);
    const auto bags = static_cast<std::size_t>(ApplicationManager::config().game.throwCount());
    for (int frame = 0; frame < 60 * 900 && !driver->done(); ++frame) {
        game.Frames(1);
        screens.Poll(*ui);
        if (!courseEnded && landed.size() >= bags)
            courseEnded = bonustest::EndCourseUnlessItEndsItself({2.5f, 5.0f});
    }
    ASSERT_TRUE(driver->done());
    EXPECT_TRUE(courseEnded) << "every bag of the course landed";

    if (c.collectRenamed) {
        EXPECT_TRUE(driver->failed());
        EXPECT_EQ(driver->exitCode(), 1);
        EXPECT_NE(driver->error().find(std::string("\"") + Vantor::ButtonNames::kBonusCollect + "\""),
                  std::string::npos)
            << driver->error();
        EXPECT_EQ(driver->summary().matches, 0);
        EXPECT_EQ(ApplicationManager::datas().softCurrency(), before) << "nothing collected";
        return;
    }
    ASSERT_FALSE(driver->failed()) << driver->error();
    const Vantor::App::AutoplaySummary& summary = driver->summary();
    EXPECT_EQ(summary.matches, 2);
    EXPECT_EQ(summary.bonus, 1);
    EXPECT_EQ(summary.won + summary.lost, 1);

    const std::uint64_t paid = MoneyBonusPanel::Payout(money);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << out.str();
    const std::string head = "match 1: level " + std::to_string(course) + " \"Bonus\", difficulty -, player ";
    EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    const std::string tail =
        ", bonus, money " + MoneyBonusPanel::MoneyText(money) + ", coins " + std::to_string(before + paid);
    ASSERT_GE(lines[0].size(), tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail) << lines[0];
    const bool won = lines[1].find(", won, coins ") != std::string::npos;
    EXPECT_TRUE(won || lines[1].find(", lost, coins ") != std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].rfind("match 2: level " + std::to_string(course + 1) + " \"", 0), 0u) << lines[1];

    // Menu, the bonus display, menu, then the match and its result, menu.
    std::vector<std::string> expected{"MainPanel", "MoneyBonusPanel", "MainPanel"};
    bool giftTaken = false;
    int claims = 0;
    AddMenuVisit(expected, giftTaken);
    AddStatsVisit(expected, screens.visits, claims);
    expected.insert(expected.end(), {"GamePanel", won ? "WinPopup" : "LosePopup", "MainPanel"});
    EXPECT_EQ(screens.visits, expected) << out.str();
    EXPECT_EQ(claims, summary.missionsClaimed);

    const std::uint64_t winReward =
        3u * static_cast<std::uint64_t>(ApplicationManager::config().game.softCurrencyGain);
    EXPECT_EQ(summary.softCurrency + screens.spent, before + paid + (won ? winReward : 0u));
    EXPECT_EQ(summary.softCurrency, ApplicationManager::datas().softCurrency());
    game.Seconds(2.0);
    const Vantor::SavedDatas saved = ReadSaveFile(game.savePath());
    EXPECT_EQ(saved.softCurrency, summary.softCurrency);
}

INSTANTIATE_TEST_SUITE_P(Collect, PlayLoopBonus,
                         ::testing::Values(BonusCase{"Collected", false},
                                           BonusCase{"CollectNeverTappable", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
