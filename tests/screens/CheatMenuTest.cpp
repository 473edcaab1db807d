// The debug cheat menu in the real main scene: it exists only in a run with
// the cheats switch; each button, tapped by name on the open menu, does its
// cheat through the game's own calls (money events, the saved record marked
// dirty and written, the catalogue, the level's environment), and the camera
// sliders' labels follow their values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/LevelTemplate.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Lighting.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "match/Environments.h"
#include "match/Level.h"
#include "screens/CheatMenu.h"
#include "screens/CheatScreens.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/MainSceneFixture.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using Vantor::ApplicationManager;
using Vantor::CheatMenu;

// Every object of the scene (shown or not) that passes `match`.
template <typename Match>
void Collect(engine::GameObject* object, const Match& match, std::vector<engine::GameObject*>& out) {
    // An object already being destroyed is skipped together with its whole subtree, so a search
    // made before it is really gone does not count it. A match does not stop the walk: the
    // children of a matching object are still searched.
    if (object->isDestroying()) return;
    if (match(*object)) out.push_back(object);
    for (engine::GameObject* child : object->children()) Collect(child, match, out);
}
// Collects matches root by root, each parent before its children. The pointers are borrowed from
// the scene, so they are good only while the objects live; search again after a step that may
// destroy some.
template <typename Match>
std::vector<engine::GameObject*> FindAll(engine::Runtime& runtime, const Match& match) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : runtime.roots()) Collect(root, match, found);
    return found;
}

TEST(CheatSwitch, TheMenuAndItsShowButtonExistOnlyWithTheSwitch) {
    // Each pass has its own folder and its own harness, so the second boot starts from nothing the
    // first one saved, and the first runtime is gone before the second is built.
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "with the switch" : "without the switch");
        testsupport::ScratchFolder folder;
        coretest::GameHarness game{folder.path()};
        // The switch has to be set before Boot, since the scene that holds the menu, or lacks it,
        // is built there.
        game.SetCheats(cheats);
        game.Boot();
        std::vector<CheatMenu*> menus;
        // This finds at most one menu per root, so a second one under the same root would not show
        // in the count; the name counts below cover that, since they walk every object.
        for (engine::GameObject* root : game.runtime().roots())
            if (auto* menu = root->GetComponentInChildren<CheatMenu>()) menus.push_back(menu);
        // FindAll ignores whether an object is active, which the count of the menu's body needs:
        // it exists from the start but is hidden.
        const auto named = [&](std::string_view name) {
            return FindAll(game.runtime(), [name](const engine::GameObject& o) { return o.name() == name; });
        };
        EXPECT_EQ(menus.size(), cheats ? 1u : 0u);
        EXPECT_EQ(CheatMenu::Instance() != nullptr, cheats);
        EXPECT_EQ(named(CheatNames::kShow).size(), cheats ? 1u : 0u);
        EXPECT_EQ(named(CheatNames::kMenu).size(), cheats ? 1u : 0u);
        // With the switch the pill shows on the menu and the body waits hidden.
        bool pillShown = false;
        for (engine::GameObject* root : game.runtime().roots())
            pillShown = pillShown || testsupport::FindShown(root, CheatNames::kShow) != nullptr;
        EXPECT_EQ(pillShown, cheats);
        // Without the switch the list is empty, so its first entry may be read only in the other
        // pass.
        if (cheats) {
            EXPECT_FALSE(menus[0]->isMenuShown());
        }
    }
    EXPECT_EQ(CheatMenu::Instance(), nullptr);  // gone with its runtime
}

// The main scene with the switch on and the cheat menu opened by its pill.
class CheatScene : public menutest::MainScene {
  public:
    // Sets the switch before the base class brings the scene up, then opens the menu the way a
    // player would. A fatal failure here makes gtest skip the test body, so the tests can use
    // `menu` without checking it again.
    void SetUp() override {
        game.SetCheats(true);
        MainScene::SetUp();
        menu = CheatMenu::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(Tap(CheatNames::kShow));
        game.Seconds(0.5);
        ASSERT_TRUE(menu->isMenuShown());
        // Every event adds one pair of balances, before and after, so a test can check both how
        // many events a tap raised and what they carried.
        coinChanges = ApplicationManager::onCoinsChange.Subscribe(
            [this](std::uint64_t before, std::uint64_t after) { coins.emplace_back(before, after); });
    }
    std::string Label(const engine::Ref<Vantor::UI::PushButton>& button) const { return button->text(); }
    // Looks by tag instead of name, so it finds the environment whichever kind is loaded. One that
    // is being destroyed is left out, as in Collect.
    std::vector<engine::GameObject*> Environments() {
        return FindAll(runtime(),
                       [](const engine::GameObject& o) { return o.CompareTag(Vantor::kEnvironmentTag); });
    }

    // Borrowed from the scene and set in SetUp; the fixture does not own it.
    CheatMenu* menu = nullptr;
    engine::Subscription coinChanges;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> coins;
};

TEST_F(CheatScene, ThePillShowsTheMenuAndTheCloseButtonHidesIt) {
    ASSERT_TRUE(Tap(CheatNames::kQuit));
    EXPECT_FALSE(menu->isMenuShown());
    // Its veil no longer covers the menu: the pill shows again and reopens it.
    ASSERT_TRUE(Tap(CheatNames::kShow));
    EXPECT_TRUE(menu->isMenuShown());
}

TEST_F(CheatScene, MoneyCheatsGoThroughTheCurrencyCallsAndTheSave) {
    struct Case {
        const char* button;
        std::uint64_t balance;
        std::uint64_t expected;
    };
    // The expected balances follow from the amounts: 1234 + 500 = 1734 for the small gift and 1234
    // + 100000 = 101234 for the big one, while a reset takes away whatever is there.
    const Case cases[] = {
        {CheatNames::kSmallMoney, 1234, 1734},
        {CheatNames::kBigMoney, 1234, 101234},
        {CheatNames::kResetMoney, 1234, 0},
        {CheatNames::kResetMoney, 0, 0},  // still the spend event, with 0
    };
    Vantor::GameDatas& datas = ApplicationManager::datas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.balance));
        // The starting balance is saved and given time to reach the disk first. Otherwise the
        // dirty flag, the event or the file write checked below could come from this setup and not
        // from the tap.
        datas.softCurrency(c.balance);
        ApplicationManager::SaveGameDatas();
        game.Seconds(2.0);  // the save of the balance set above
        ASSERT_FALSE(datas.dirty());
        // A new inode shows that the file was written again. The balance could not show it in the
        // last case, where it is 0 both before and after.
        const auto written = game.saveInode();
        coins.clear();
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(datas.softCurrency(), c.expected);
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0], std::make_pair(c.balance, c.expected));
        // The tap only marks the record; the write follows within the next two seconds, so the
        // flag must be up here and down after the wait.
        EXPECT_TRUE(datas.dirty());
        game.Seconds(2.0);
        EXPECT_FALSE(datas.dirty());
        EXPECT_NE(game.saveInode(), written);
    }
}

TEST_F(CheatScene, UnlockCheatsChangeTheSavedRecordAndWriteIt) {
    Vantor::GameDatas& datas = ApplicationManager::datas();
    Vantor::GameManager* items = Vantor::GameManager::Instance();
    ASSERT_NE(items, nullptr);
    using Kind = Vantor::UnlockableContentType;
    const Kind kinds[] = {Kind::BAG, Kind::BOARD, Kind::CHARACTER, Kind::FX};
    std::vector<const Vantor::UnlockableContentScriptable*> equipped;
    for (Kind kind : kinds) {
        // Something must still be locked in each kind, or unlocking everything would prove
        // nothing.
        ASSERT_LT(items->GetUnlockableContentSaveArray(kind).size(),
                  items->GetUnlockableContentArray(kind).size());
        equipped.push_back(items->GetCurrentUnlockableContent(kind));
    }
    // The rank has to start below the target so that the tap really changes it.
    ASSERT_LT(datas.playerRank(), CheatMenu::kUnlockTournamentRank);
    game.Seconds(2.0);
    ASSERT_FALSE(datas.dirty());

    ASSERT_TRUE(Tap(CheatNames::kUnlockTournament));
    EXPECT_EQ(datas.playerRank(), CheatMenu::kUnlockTournamentRank);
    EXPECT_TRUE(datas.dirty());
    // Read while the record is still dirty, before the delayed write, so the comparison after the
    // wait sees that write.
    const auto written = game.saveInode();
    game.Seconds(2.0);
    EXPECT_FALSE(datas.dirty());
    EXPECT_NE(game.saveInode(), written);

    ASSERT_TRUE(Tap(CheatNames::kUnlockAll));
    EXPECT_TRUE(datas.dirty());
    // One index serves both arrays: `equipped` was filled in the order of `kinds`.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(static_cast<int>(kinds[i]));
        const auto& catalogue = items->GetUnlockableContentArray(kinds[i]);
        for (const auto& content : catalogue) EXPECT_TRUE(items->IsContentUnlocked(content)) << content.name;
        EXPECT_EQ(items->GetCurrentUnlockableContent(kinds[i]), equipped[i]);  // equipped items stay
    }
    const auto beforeSave = game.saveInode();
    game.Seconds(2.0);
    EXPECT_FALSE(datas.dirty());
    EXPECT_NE(game.saveInode(), beforeSave);
}

TEST_F(CheatScene, DisplaySwitchesFlipTheirLabelAndTheirPart) {
    engine::GameObject* hud = menu->hudGO.Get();
    engine::RectTransform* banner = menu->cornHoleScoreBannerGO.Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(hud->activeSelf());

    ASSERT_TRUE(Tap(CheatNames::kHud));
    EXPECT_EQ(Label(menu->m_hudBtn), "HUD : Hidden");
    EXPECT_FALSE(hud->activeSelf());

    // The turn banner's switch changes its flag and label, nothing else.
    ASSERT_TRUE(Tap(CheatNames::kTurnBanner));
    EXPECT_FALSE(menu->isTurnBannerVisible);
    EXPECT_EQ(Label(menu->m_turnBannerBtn), "TURN BANNER : Hidden");
    // The HUD is still hidden from the first tap and the score banner still has its full scale, so
    // the turn banner's switch touched neither.
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(banner->localScale(), glm::vec2(1.0f));

    ASSERT_TRUE(Tap(CheatNames::kScoreBanner));
    EXPECT_EQ(Label(menu->m_cornHoleScoreBannerBtn), "CORNHOLE SCORE BANNER : Hidden");
    // The score banner is hidden by a scale of zero, whereas the HUD is switched inactive, hence
    // the different checks.
    EXPECT_EQ(banner->localScale(), glm::vec2(0.0f));

    // Each switch comes back on its second tap.
    for (const char* name : {CheatNames::kHud, CheatNames::kTurnBanner, CheatNames::kScoreBanner})
        ASSERT_TRUE(Tap(name));
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(banner->localScale(), glm::vec2(1.0f));
    EXPECT_EQ(Label(menu->m_hudBtn), "HUD : Visible");
    EXPECT_EQ(Label(menu->m_turnBannerBtn), "TURN BANNER : Visible");
    EXPECT_EQ(Label(menu->m_cornHoleScoreBannerBtn), "CORNHOLE SCORE BANNER : Visible");
}

TEST_F(CheatScene, TheCharacterSwitchNeedsTheSpectatorInTheScene) {
    // None in the scene: nothing changes, not even the label.
    ASSERT_TRUE(Tap(CheatNames::kCharacter));
    EXPECT_TRUE(menu->isCharacterNextToBoardVisible);
    EXPECT_EQ(Label(menu->m_characterNextToBoardBtn), "CHARACTER NEXT TO BOARD : Visible");

    Vantor::Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    // An empty object with the expected name is enough for the switch. It is made after the menu,
    // so the switch has to find it at the time of the tap.
    engine::GameObject* spectator =
        engine::GameObject::Create(CheatMenu::kCharacterName, &level->gameObject());
    ASSERT_TRUE(Tap(CheatNames::kCharacter));
    // This tap hides the object, which also proves that the earlier tap without a spectator did
    // not flip the state.
    EXPECT_FALSE(spectator->activeSelf());
    EXPECT_EQ(Label(menu->m_characterNextToBoardBtn), "CHARACTER NEXT TO BOARD : Hidden");
    ASSERT_TRUE(Tap(CheatNames::kCharacter));
    EXPECT_TRUE(spectator->activeSelf());
    EXPECT_EQ(Label(menu->m_characterNextToBoardBtn), "CHARACTER NEXT TO BOARD : Visible");
}

TEST_F(CheatScene, TheArrowsPickAnEnvironmentWrappingAtBothEnds) {
    ASSERT_EQ(menu->environmentsArray.size(), 5u);
    const auto shown = [&] { return menu->m_environmentToLoad->text(); };
    EXPECT_EQ(shown(), "BACKYARD");
    // With five entries the indices run from 0 to 4: left from 0 gives 4, right from 4 gives 0,
    // and right again gives 1.
    ASSERT_TRUE(Tap(CheatNames::kEnvironmentLeft));
    EXPECT_EQ(shown(), "STADIUM");
    EXPECT_EQ(menu->environmentToLoadIndex, 4);
    ASSERT_TRUE(Tap(CheatNames::kEnvironmentRight));
    EXPECT_EQ(shown(), "BACKYARD");
    ASSERT_TRUE(Tap(CheatNames::kEnvironmentRight));
    EXPECT_EQ(shown(), "PARK");
    EXPECT_EQ(menu->environmentToLoadIndex, 1);
}

TEST_F(CheatScene, LoadReplacesTheLevelsEnvironmentWithThePickedOne) {
    Vantor::Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(Environments().size(), 1u);
    // Kept only to compare addresses; it must not be dereferenced after the load, which removes
    // the object.
    engine::GameObject* old = Environments()[0];
    ASSERT_TRUE(Tap(CheatNames::kEnvironmentLeft));  // the stadium
    ASSERT_TRUE(Tap(CheatNames::kLoadEnvironment));

    const std::vector<engine::GameObject*> now = Environments();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], old);
    EXPECT_EQ(now[0]->parent(), &level->gameObject());
    auto* settings = now[0]->GetComponentInChildren<engine::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    // The fog colour ties the new environment to the picked kind; a different object alone could
    // be the same backyard built again.
    EXPECT_EQ(settings->fogColor, Vantor::DefaultTemplate(Vantor::EnvironmentKind::Stadium).fogColor());

    // With no level there is nothing to put it under: nothing is destroyed or built.
    Vantor::GameManager::Instance()->RemoveCurrentLevel();
    game.Frames(1);
    ASSERT_EQ(CurrentLevel(), nullptr);
    // The environment was a child of the level and went with it, so the tap below starts from
    // none.
    ASSERT_TRUE(Environments().empty());
    ASSERT_TRUE(Tap(CheatNames::kLoadEnvironment));
    EXPECT_TRUE(Environments().empty());
}

TEST_F(CheatScene, SliderLabelsFollowTheirValues) {
    EXPECT_EQ(menu->m_camSliderXText->text(), "X Cam Offset : 0");
    menu->camSliderX->SetValue(2.5f);
    menu->camSliderY->SetValue(-1.25f);  // a tie: to even
    menu->camSliderZ->SetValue(5.0f);
    EXPECT_EQ(menu->m_camSliderXText->text(), "X Cam Offset : +2.5");
    EXPECT_EQ(menu->m_camSliderYText->text(), "Y Cam Offset : -1.2");
    EXPECT_EQ(menu->m_camSliderZText->text(), "Z Cam Offset : +5");
    // Rounding touches only the label: the offset keeps -1.25 while its text says -1.2.
    EXPECT_EQ(menu->cameraOffset(), glm::vec3(2.5f, -1.25f, 5.0f));

    // A press at the right end of the X track sets its top value.
    const glm::vec4 rect = engine::RectTransform::Of(menu->camSliderX->gameObject()).screenRect();
    // The rectangle is read as x, y, width, height. With x = 100 and width = 300 the press lands
    // at 399, one unit inside the right edge, at half the height. The slider stood at 2.5, so
    // reaching 5 takes a real change.
    engine::EventSystem::Tap({rect.x + rect.z - 1.0f, rect.y + rect.w / 2.0f});
    game.Frames(1);
    EXPECT_FLOAT_EQ(menu->camSliderX->value(), 5.0f);
    EXPECT_EQ(menu->m_camSliderXText->text(), "X Cam Offset : +5");
}

TEST(CheatLabels, CamOffsetRoundsToOneDecimalTiesToEven) {
    struct Case {
        float value;
        const char* label;
    };
    // 0.25 and 0.75 are exact in binary, so they are true ties and go to the even digits 2 and 8.
    // The plus sign follows the value before rounding, so 0.04 gives "+0", but -0.04 loses its
    // minus and gives "0". A zero decimal is dropped: 4.96 rounds to 5.0 and reads "+5".
    const Case cases[] = {
        {0.0f, "X : 0"},   {1.5f, "X : +1.5"}, {0.25f, "X : +0.2"}, {0.75f, "X : +0.8"}, {-0.25f, "X : -0.2"},
        {-3.0f, "X : -3"}, {0.04f, "X : +0"},  {-0.04f, "X : 0"},   {4.96f, "X : +5"},   {-5.0f, "X : -5"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheatMenu::CamOffsetLabel("X : ", c.value), c.label) << c.value;
}

}  // namespace
