// The shop in the real main scene, headless: opening from the menu and
// leaving it, the page math and the buttons each page builds (on the real
// catalogue and on a catalogue with 3 RV, 0 VIP and 25 grid bags), the price
// rule of the random item, the free-money video, buying by the random button
// with its draw and celebration, a refused payment, equipping, the arrows, the
// tab and page kept between openings, the effect preview, and a destroyed
// shop left out of the static events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/ClassicLevel.h"
#include "match_ui/SearchingCanvas.h"
#include "screens/MainPanel.h"
#include "screens/ShopPreview.h"
#include "screens/ShopV2Panel.h"
#include "screens/SkinBtn.h"
#include "support/GameHarness.h"
#include "support/MainSceneFixture.h"
#include "support/TestFolders.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::ClaimType;
using Vantor::GameManager;
using Vantor::SkinBtn;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;
using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::ShopPageContents;
using Vantor::Scene::MainScene::UI::ShopPreview;
using Vantor::Scene::MainScene::UI::ShopV2Panel;
namespace ButtonNames = Vantor::ButtonNames;

// ---- the page math ------------------------------------------------------------

TEST(ShopPages, CountsAndContents) {
    struct Case {
        std::int32_t rv, vip, grid, perPage;
        std::int32_t pages;
        std::int32_t page;
        ShopPageContents shows;
    };
    const Case cases[] = {
        // 3 RV, 0 VIP, 25 grid: three pages, the RV row only on the first two.
        {3, 0, 25, 10, 3, 0, {0, 2, 0, 0, 0, 10}},
        {3, 0, 25, 10, 3, 1, {2, 1, 2, 0, 10, 10}},
        {3, 0, 25, 10, 3, 2, {4, 0, 4, 0, 20, 5}},
        // An empty tab still has its one page.
        {0, 0, 0, 10, 1, 0, {0, 0, 0, 0, 0, 0}},
        // The VIP row alone can make the pages.
        {0, 5, 4, 10, 3, 2, {4, 0, 4, 1, 20, 0}},
        // Exactly full pages.
        {2, 2, 20, 10, 2, 1, {2, 0, 2, 0, 10, 10}},
        // Another page size.
        {1, 0, 7, 3, 3, 2, {4, 0, 4, 0, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rv << " RV, " << c.vip << " VIP, " << c.grid << " grid, page " << c.page);
        EXPECT_EQ(ShopV2Panel::PageCount(c.rv, c.vip, c.grid, c.perPage), c.pages);
        EXPECT_EQ(ShopV2Panel::PageContents(c.rv, c.vip, c.grid, c.perPage, c.page), c.shows);
    }
}

// ---- the scene ------------------------------------------------------------------

std::vector<std::int32_t>& Unlocked(UnlockableContentType type) {
    return GameManager::Instance()->GetUnlockableContentSaveArray(type);
}

std::int32_t IndexOf(const UnlockableContentScriptable* item) {
    return GameManager::Instance()->GetContentIndex(*item);
}

class ShopScene : public menutest::MainScene {
  public:
    void SetUp() override {
        MainScene::SetUp();
        shop = ui->GetPanel<ShopV2Panel>();
        ASSERT_NE(shop, nullptr);
    }

    // Opens the shop from the menu and lets the slide-in finish.
    void OpenShop() {
        game.Seconds(0.5);
        ASSERT_TRUE(Tap(ButtonNames::kShop));
        game.Seconds(1.0);
        ASSERT_EQ(ui->currentPanel(), shop);
    }
    void Coins(std::uint64_t value) { ApplicationManager::datas().softCurrency(value); }
    std::uint64_t coins() const { return ApplicationManager::datas().softCurrency(); }
    bool Shown(const char* name) {
        for (engine::GameObject* root : runtime().roots())
            if (testsupport::FindShown(root, name)) return true;
        return false;
    }
    // The names of the shown item buttons, in page order.
    std::vector<std::string> ButtonNamesShown() const {
        std::vector<std::string> names;
        for (const auto& ref : shop->skinBtns())
            if (SkinBtn* button = ref.Get(); button && button->gameObject().activeInHierarchy())
                names.push_back(button->gameObject().name());
        return names;
    }
    // The first grid item of the bag tab with this claim type that is still locked.
    std::int32_t LockedGridItem(ClaimType claim) const {
        const auto& grid = shop->gridItems(0);
        for (std::size_t j = 0; j < grid.size(); ++j)
            if (grid[j]->claimType == claim && !GameManager::Instance()->IsContentUnlocked(*grid[j]))
                return static_cast<std::int32_t>(j);
        return -1;
    }

    ShopV2Panel* shop = nullptr;
};

TEST_F(ShopScene, OpensFromTheMenuOverTheMoneyBarAndReturnsOnBack) {
    OpenShop();
    EXPECT_TRUE(moneyBar->Visible());
    EXPECT_FALSE(panel->m_playerCanvas->activeInHierarchy());
    ShopPreview* stage = shop->preview.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_cams[0]->priority, ShopV2Panel::kCameraPriority);
    for (std::size_t tab = 1; tab < ShopPreview::kTabCount; ++tab) EXPECT_EQ(stage->m_cams[tab]->priority, 0);
    engine::GameObject* mainCamera = nullptr;
    for (engine::GameObject* root : runtime().roots())
        if (root->CompareTag("MainCamera")) mainCamera = root;
    ASSERT_NE(mainCamera, nullptr);
    auto* brain = mainCamera->GetComponent<engine::CameraBrain>();
    EXPECT_EQ(brain->activeVirtualCamera(), stage->m_cams[0].Get());
    // The preview shows the equipped bag, board and character.
    for (UnlockableContentType type :
         {UnlockableContentType::BAG, UnlockableContentType::BOARD, UnlockableContentType::CHARACTER})
        EXPECT_NE(stage->model(type), nullptr);

    // The menu's opponent search stays out of the shop's way, and comes back.
    auto* level = dynamic_cast<Vantor::ClassicLevel*>(CurrentLevel());
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->searchingCanvas.Get(), nullptr);
    auto* overlay = level->searchingCanvas->gameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled());

    ASSERT_TRUE(Tap(ButtonNames::kShopBack));
    EXPECT_FALSE(shop->CanClick());  // the slide-out blocks touches
    game.Seconds(1.0);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_TRUE(panel->m_playerCanvas->activeInHierarchy());
    EXPECT_TRUE(moneyBar->Visible());
    for (const auto& camera : stage->m_cams) EXPECT_EQ(camera->priority, 0);
    EXPECT_NE(brain->activeVirtualCamera(), stage->m_cams[0].Get());
    EXPECT_TRUE(shop->skinBtns().empty());  // the item buttons go with the page

    // The back key slides it out the same way.
    ASSERT_TRUE(Tap(ButtonNames::kShop));
    game.Seconds(1.0);
    ASSERT_EQ(ui->currentPanel(), shop);
    Back();
    EXPECT_EQ(ui->currentPanel(), shop);  // sliding out
    game.Seconds(1.0);
    EXPECT_EQ(ui->currentPanel(), panel);
}

TEST_F(ShopScene, EachTabSortsItsCatalogueAndNamesItsButtons) {
    OpenShop();
    for (std::int32_t tab = 0; tab < ShopV2Panel::kTabCount; ++tab) {
        SCOPED_TRACE(tab);
        const auto& catalogue =
            ApplicationManager::assets().Catalogue(static_cast<UnlockableContentType>(tab));
        std::size_t rv = 0, vip = 0, grid = 0;
        for (const auto& item : catalogue)
            (item.claimType == ClaimType::RV ? rv : item.claimType == ClaimType::VIP ? vip : grid)++;
        ASSERT_EQ(shop->rvItems(tab).size(), rv);
        ASSERT_EQ(shop->vipItems(tab).size(), vip);
        ASSERT_EQ(shop->gridItems(tab).size(), grid);
        // Grid order: Shop, then Mission, then Tournament, each in catalogue order.
        const auto& items = shop->gridItems(tab);
        auto rank = [](ClaimType c) { return c == ClaimType::Shop ? 0 : c == ClaimType::Mission ? 1 : 2; };
        for (std::size_t j = 1; j < items.size(); ++j) {
            ASSERT_LE(rank(items[j - 1]->claimType), rank(items[j]->claimType));
            if (items[j - 1]->claimType == items[j]->claimType) {
                EXPECT_LT(items[j - 1], items[j]);
            }
        }
    }
    const char* tabNames[] = {ButtonNames::kShopTabs[2]};
    ASSERT_TRUE(Tap(tabNames[0]));
    game.Seconds(0.1);
    const std::vector<std::string> expected = {
        "Shop_CharacterSkin0Btn_RV",  "Shop_CharacterSkin1Btn_RV", "Shop_CharacterSkin0Btn_VIP",
        "Shop_CharacterSkin1Btn_VIP", "Shop_CharacterSkin0Btn",    "Shop_CharacterSkin1Btn",
        "Shop_CharacterSkin2Btn",     "Shop_CharacterSkin3Btn",    "Shop_CharacterSkin4Btn",
        "Shop_CharacterSkin5Btn",     "Shop_CharacterSkin6Btn",    "Shop_CharacterSkin7Btn",
        "Shop_CharacterSkin8Btn"};
    EXPECT_EQ(ButtonNamesShown(), expected);
    // The current tab is not interactable and drawn last.
    EXPECT_FALSE(shop->m_skinTabBtn->isInteractable());
    EXPECT_TRUE(shop->m_bagTabBtn->isInteractable());
    const auto& siblings = shop->m_skinTabBtn->gameObject().parent()->children();
    EXPECT_EQ(siblings.back(), &shop->m_skinTabBtn->gameObject());
    EXPECT_EQ(shop->preview->m_cams[2]->priority, ShopV2Panel::kCameraPriority);
    EXPECT_EQ(shop->preview->m_cams[0]->priority, 0);
}

// The random button's price and which of the two bottom buttons shows.
TEST_F(ShopScene, PriceRuleAndFreeMoneyButton) {
    OpenShop();
    const auto& config = ApplicationManager::config().game;
    const std::int32_t first = config.firstBuyPrice, classic = config.classicBuyPrice;
    ASSERT_NE(first, classic);
    struct Case {
        std::size_t owned;
        std::int64_t coinsAgainstPrice;  // balance minus the expected price
        std::int32_t price;
        bool randomShown;
    };
    const Case cases[] = {
        {1, 0, first, true},     {1, -1, first, false},   {2, 0, classic, true},
        {2, -1, classic, false}, {3, 400, classic, true}, {0, 0, first, true},
    };
    // The Shop bags in catalogue order, to own `owned` of them.
    std::vector<std::int32_t> shopBags;
    for (const auto* item : shop->gridItems(0))
        if (item->claimType == ClaimType::Shop) shopBags.push_back(IndexOf(item));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " owned, " << c.coinsAgainstPrice);
        Unlocked(UnlockableContentType::BAG)
            .assign(shopBags.begin(), shopBags.begin() + static_cast<std::ptrdiff_t>(c.owned));
        Coins(static_cast<std::uint64_t>(c.price + c.coinsAgainstPrice));
        shop->UpdateRndBtnStatus();
        EXPECT_EQ(shop->currentPrice(), c.price);
        EXPECT_EQ(shop->m_randomBuyBtn->gameObject().activeSelf(), c.randomShown);
        EXPECT_EQ(shop->m_freeMoneyRVBtn->gameObject().activeSelf(), !c.randomShown);
        EXPECT_EQ(shop->m_randomBuyBtn->text(), std::to_string(c.price));
        EXPECT_EQ(shop->m_randomBuyBtn->gameObject().name(), ButtonNames::kShopRandomUnlock[0]);
    }
}

TEST_F(ShopScene, NothingLeftToDrawHidesBothButtonsWhateverElseIsLocked) {
    OpenShop();
    for (const auto* item : shop->gridItems(0))
        if (item->claimType == ClaimType::Shop) GameManager::Instance()->UnlockContent(*item);
    ASSERT_GE(LockedGridItem(ClaimType::Mission), 0);
    ASSERT_GE(LockedGridItem(ClaimType::Tournament), 0);
    for (std::uint64_t balance : {std::uint64_t{0}, std::uint64_t{100000}}) {
        SCOPED_TRACE(balance);
        Coins(balance);
        shop->UpdateRndBtnStatus();
        EXPECT_FALSE(shop->m_randomBuyBtn->gameObject().activeSelf());
        EXPECT_FALSE(shop->m_freeMoneyRVBtn->gameObject().activeSelf());
    }
    // The other tabs still sell.
    Coins(100000);
    ASSERT_TRUE(Tap(ButtonNames::kShopTabs[1]));
    EXPECT_TRUE(Shown(ButtonNames::kShopRandomUnlock[1]));
}

// The free money goes through the game's own rewarded video: the placeholder
// ad, its close, then 200 coins and the buttons set again.
TEST_F(ShopScene, AWatchedVideoGivesTwoHundredCoinsAndSetsTheButtonsAgain) {
    OpenShop();
    Coins(static_cast<std::uint64_t>(ApplicationManager::config().game.firstBuyPrice) / 2);
    Unlocked(UnlockableContentType::BAG).resize(1);
    shop->UpdateRndBtnStatus();
    ASSERT_TRUE(shop->m_freeMoneyRVBtn->gameObject().activeSelf());
    const std::uint64_t before = coins();
    ASSERT_TRUE(Tap(ShopV2Panel::kFreeMoneyName));
    game.Seconds(6.0);  // the ad's countdown
    ASSERT_TRUE(Tap(ButtonNames::kAdClose));
    game.Seconds(1.0);
    EXPECT_EQ(coins(), before + ShopV2Panel::kFreeMoney);
    EXPECT_TRUE(shop->m_randomBuyBtn->gameObject().activeSelf());
    EXPECT_FALSE(shop->m_freeMoneyRVBtn->gameObject().activeSelf());
    // A failed or late result pays nothing.
    shop->ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent::Failed);
    EXPECT_EQ(coins(), before + ShopV2Panel::kFreeMoney);
}

// Two purchases by the random button: each pays the price shown, unlocks one
// locked Shop bag (saved), plays the draw and the celebration with touches
// blocked, equips the bag, and the level's player holds it.
TEST_F(ShopScene, BuyingByTheRandomButtonUnlocksEquipsAndSwapsTheModels) {
    OpenShop();
    Coins(10000);
    shop->UpdateRndBtnStatus();
    auto* level = dynamic_cast<Vantor::ClassicLevel*>(CurrentLevel());
    ASSERT_NE(level, nullptr);
    ShopPreview* stage = shop->preview.Get();
    for (int purchase = 0; purchase < 2; ++purchase) {
        SCOPED_TRACE(purchase);
        const std::vector<std::int32_t> unlockedBefore = Unlocked(UnlockableContentType::BAG);
        const std::int32_t price = shop->currentPrice();
        const std::uint64_t balance = coins();
        engine::GameObject* modelBefore = stage->model(UnlockableContentType::BAG);
        ASSERT_TRUE(Tap(ButtonNames::kShopRandomUnlock[0]));
        EXPECT_EQ(coins(), balance - static_cast<std::uint64_t>(price));
        const std::vector<std::int32_t>& unlocked = Unlocked(UnlockableContentType::BAG);
        ASSERT_EQ(unlocked.size(), unlockedBefore.size() + 1);
        const std::int32_t drawn = unlocked.back();
        EXPECT_EQ(std::count(unlockedBefore.begin(), unlockedBefore.end(), drawn), 0);
        const auto& bag = ApplicationManager::assets().Catalogue(
            UnlockableContentType::BAG)[static_cast<std::size_t>(drawn)];
        EXPECT_EQ(bag.claimType, ClaimType::Shop);

        // The draw: touches blocked, the highlight on locked Shop items only.
        std::vector<SkinBtn*> visited;
        for (int frame = 0; frame < 30; ++frame) {
            game.Seconds(1.0 / 30.0);
            EXPECT_FALSE(shop->CanClick());
            if (SkinBtn* on = shop->drawHighlightTarget()) visited.push_back(on);
        }
        ASSERT_FALSE(visited.empty());
        for (SkinBtn* on : visited) {
            EXPECT_EQ(on->m_claimType, ClaimType::Shop);
            EXPECT_TRUE(std::find(unlockedBefore.begin(), unlockedBefore.end(), on->m_itemIndex) ==
                        unlockedBefore.end());
        }
        EXPECT_TRUE(shop->isDrawing());
        EXPECT_NE(Vantor::ApplicationManager::datas().selectedBag(), drawn);  // equipped only at the end
        // The drawn item keeps its lock until the highlight lands on it.
        SkinBtn* drawnButton = nullptr;
        for (const auto& ref : shop->skinBtns())
            if (ref.Get() && ref->m_itemIndex == drawn && ref->m_type == UnlockableContentType::BAG)
                drawnButton = ref.Get();
        ASSERT_NE(drawnButton, nullptr);
        EXPECT_TRUE(drawnButton->m_lockContainer->activeSelf());
        game.Seconds(1.3);
        EXPECT_FALSE(shop->isDrawing());
        EXPECT_FALSE(shop->CanClick());  // the celebration
        game.Seconds(1.8);
        EXPECT_TRUE(shop->CanClick());
        EXPECT_EQ(ApplicationManager::datas().selectedBag(), drawn);
        EXPECT_FALSE(drawnButton->m_lockContainer->activeSelf());
        EXPECT_TRUE(drawnButton->m_selector->activeSelf());
        EXPECT_NE(stage->model(UnlockableContentType::BAG), modelBefore);
        // The level's player holds the new bag.
        Vantor::Character* player = level->playerCharacter.Get();
        ASSERT_NE(player, nullptr);
        engine::GameObject* held = player->m_cornBag.Get();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->GetComponent<engine::MeshRenderer>()->materials[0].color, bag.color);
    }
    // Prices: the first while fewer than two are owned, then the classic one.
    EXPECT_EQ(shop->currentPrice(), ApplicationManager::config().game.classicBuyPrice);
}

TEST_F(ShopScene, ARefusedPaymentUnlocksNothing) {
    OpenShop();
    Coins(static_cast<std::uint64_t>(ApplicationManager::config().game.firstBuyPrice));
    Unlocked(UnlockableContentType::BAG).resize(1);
    shop->UpdateRndBtnStatus();
    ASSERT_TRUE(shop->m_randomBuyBtn->gameObject().activeSelf());
    // The balance drops behind the shown button's back (spent elsewhere).
    Coins(10);
    const std::vector<std::int32_t> before = Unlocked(UnlockableContentType::BAG);
    ASSERT_TRUE(Tap(ButtonNames::kShopRandomUnlock[0]));
    game.Seconds(0.5);
    EXPECT_EQ(Unlocked(UnlockableContentType::BAG), before);
    EXPECT_EQ(coins(), 10u);
    EXPECT_FALSE(shop->isDrawing());
    EXPECT_EQ(shop->drawHighlightTarget(), nullptr);
    EXPECT_TRUE(shop->CanClick());
    EXPECT_FALSE(shop->m_randomBuyBtn->gameObject().activeSelf());
    EXPECT_TRUE(shop->m_freeMoneyRVBtn->gameObject().activeSelf());
}

TEST_F(ShopScene, TappingAnOwnedItemEquipsItALockedOneChangesNothing) {
    OpenShop();
    ShopPreview* stage = shop->preview.Get();
    // An RV item counts as owned: a tap equips it and swaps the preview model
    // of its kind (the character's too).
    struct Kind {
        std::int32_t tab;
        const char* button;
    };
    for (const Kind& kind : {Kind{1, "Shop_BoardSkin1Btn_RV"}, Kind{2, "Shop_CharacterSkin1Btn_RV"},
                             Kind{0, "Shop_BagSkin1Btn_RV"}}) {
        SCOPED_TRACE(kind.button);
        const auto type = static_cast<UnlockableContentType>(kind.tab);
        ASSERT_TRUE(Tap(ButtonNames::kShopTabs[kind.tab]));
        engine::GameObject* modelBefore = stage->model(type);
        ASSERT_TRUE(Tap(kind.button));
        EXPECT_EQ(GameManager::Instance()->GetCurrentUnlockableContent(type), shop->rvItems(kind.tab)[1]);
        EXPECT_NE(stage->model(type), modelBefore);
        EXPECT_NE(stage->model(type), nullptr);
    }

    const std::int32_t selected = ApplicationManager::datas().selectedBag();
    const std::vector<std::int32_t> unlocked = Unlocked(UnlockableContentType::BAG);
    for (ClaimType claim : {ClaimType::Shop, ClaimType::Mission, ClaimType::Tournament}) {
        SCOPED_TRACE(static_cast<int>(claim));
        const std::int32_t j = LockedGridItem(claim);
        ASSERT_GE(j, 0);
        ASSERT_LT(j, shop->m_btnCountPerPage);
        ASSERT_TRUE(Tap(("Shop_BagSkin" + std::to_string(j) + "Btn").c_str()));
        EXPECT_EQ(ApplicationManager::datas().selectedBag(), selected);
        EXPECT_EQ(Unlocked(UnlockableContentType::BAG), unlocked);
    }
}

TEST_F(ShopScene, ArrowsWrapAndTheTabAndPageSurviveAReopen) {
    OpenShop();
    const std::int32_t pages = shop->PageCountOf(2);
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(Tap(ButtonNames::kShopTabs[2]));
    struct Step {
        const char* arrow;
        std::int32_t page;
    };
    const Step steps[] = {{ShopV2Panel::kLeftArrowName, pages - 1},
                          {ShopV2Panel::kRightArrowName, 0},
                          {ShopV2Panel::kRightArrowName, 1}};
    for (const Step& step : steps) {
        ASSERT_TRUE(Tap(step.arrow));
        EXPECT_EQ(shop->currentPageIndex(), step.page);
        EXPECT_TRUE(shop->m_pagePointManager->m_points[static_cast<std::size_t>(step.page)]->IsCurrent());
    }
    ASSERT_TRUE(Tap(ButtonNames::kShopBack));
    game.Seconds(1.0);
    ASSERT_EQ(ui->currentPanel(), panel);
    ASSERT_TRUE(Tap(ButtonNames::kShop));
    game.Seconds(1.0);
    EXPECT_EQ(shop->currentTabIndex(), 2);
    EXPECT_EQ(shop->currentPageIndex(), 1);
    EXPECT_TRUE(Shown("Shop_CharacterSkin2Btn_RV"));
    EXPECT_FALSE(Shown("Shop_CharacterSkin0Btn_RV"));
    EXPECT_TRUE(shop->m_rightArrowBtn->isInteractable());
    // A tab button starts its tab at the first page; a single page greys the arrows.
    ASSERT_TRUE(Tap(ButtonNames::kShopTabs[1]));
    EXPECT_EQ(shop->currentPageIndex(), 0);
    ASSERT_EQ(shop->PageCountOf(1), 1);
    EXPECT_FALSE(shop->m_rightArrowBtn->isInteractable());
    EXPECT_FALSE(shop->m_leftArrowBtn->isInteractable());
}

TEST_F(ShopScene, TheEffectTabPlaysTheSelectedEffectAndAnEffectTapReplaysIt) {
    OpenShop();
    ASSERT_TRUE(Tap(ButtonNames::kShopTabs[ShopV2Panel::kFxTab]));
    EXPECT_TRUE(shop->fxCoroutineActive());
    EXPECT_EQ(shop->preview->m_cams[3]->priority, ShopV2Panel::kCameraPriority);
    game.Seconds(2.0);
    EXPECT_EQ(shop->fxPreviewPlays(), 0);  // 0.3 s, then every 2 s
    game.Seconds(0.5);
    EXPECT_EQ(shop->fxPreviewPlays(), 1);
    ASSERT_TRUE(Tap("Shop_FxSkin0Btn_RV"));  // an owned effect: equipped and replayed at once
    game.Frames(2);
    EXPECT_EQ(shop->fxPreviewPlays(), 2);
    EXPECT_EQ(ApplicationManager::datas().selectedFx(), IndexOf(shop->rvItems(3)[0]));
    ASSERT_TRUE(Tap(ButtonNames::kShopTabs[0]));
    game.Frames(2);
    EXPECT_FALSE(shop->fxCoroutineActive());
    game.Seconds(3.0);
    EXPECT_EQ(shop->fxPreviewPlays(), 2);
}

TEST_F(ShopScene, ADestroyedShopLeavesTheStaticEventsAndTakesItsStage) {
    OpenShop();
    const std::size_t canClick = SkinBtn::SetCanClickAction.SubscriberCount();
    const std::size_t fxClick = SkinBtn::OnClickFxSkinBtn.SubscriberCount();
    const std::size_t equip = GameManager::EquipUnlockableContentAction.SubscriberCount();
    engine::Ref<engine::GameObject> stage(&shop->preview->gameObject());
    ASSERT_TRUE(Tap(ButtonNames::kShopBack));
    game.Seconds(1.0);
    runtime().Destroy(&shop->gameObject());
    game.Frames(2);
    EXPECT_EQ(SkinBtn::SetCanClickAction.SubscriberCount(), canClick - 1);
    EXPECT_EQ(SkinBtn::OnClickFxSkinBtn.SubscriberCount(), fxClick - 1);
    EXPECT_EQ(GameManager::EquipUnlockableContentAction.SubscriberCount(), equip - 1);
    EXPECT_EQ(stage.Get(), nullptr);
    // Raised again, they reach nothing of the shop.
    SkinBtn::SetCanClickAction.Invoke(false);
    SkinBtn::OnClickFxSkinBtn.Invoke();
    GameManager::Instance()->SetCurrentUnlockableContent(UnlockableContentType::BAG, 0);
    game.Frames(2);
}

// ---- a catalogue with 3 RV, 0 VIP and 25 grid bags and one broken entry ----

class ShopFixtureCatalogue : public ::testing::Test {
  public:
    // The bags: the VIP ones become Shop items, 13 more Shop bags follow, then
    // an entry with an unknown claim type (kept as a placeholder slot).
    static std::filesystem::path Content(const std::filesystem::path& into) {
        std::filesystem::copy(CORNHOLE_CONTENT_DIR, into, std::filesystem::copy_options::recursive);
        std::ifstream in(into / "catalogue.json");
        nlohmann::json catalogue = nlohmann::json::parse(in);
        nlohmann::json& bags = catalogue["unlockableBagScriptableArray"];
        for (auto& bag : bags)
            if (bag["claimType"] == "VIP") bag["claimType"] = "Shop";
        const nlohmann::json model = bags[0];
        for (int i = 0; i < 13; ++i) {
            nlohmann::json extra = model;
            extra["name"] = "Extra " + std::to_string(i);
            extra["claimType"] = "Shop";
            bags.push_back(extra);
        }
        nlohmann::json broken = model;
        broken["name"] = "Broken";
        broken["claimType"] = "Lottery";
        bags.push_back(broken);
        std::ofstream(into / "catalogue.json") << catalogue.dump(2);
        return into;
    }

    ShopFixtureCatalogue() : game(folder.path(), {}, Content(contentFolder.path() / "content")) {}
    void SetUp() override {
        game.Boot();
        game.Seconds(0.5);
        ui = coretest::MainSceneUINow();
        ASSERT_NE(ui, nullptr);
        shop = ui->OpenPanel<ShopV2Panel>();
        ASSERT_NE(shop, nullptr);
        game.Seconds(1.0);
    }
    void TearDown() override { engine::Input::Reset(); }
    bool Tap(const char* name) {
        if (!testsupport::TapShown(game.runtime(), name)) return false;
        game.Frames(1);
        return true;
    }

    testsupport::ScratchFolder folder;
    testsupport::ScratchFolder contentFolder;
    coretest::GameHarness game;
    Vantor::Scene::MainScene::UI::MainSceneUIManager* ui = nullptr;
    ShopV2Panel* shop = nullptr;
};

TEST_F(ShopFixtureCatalogue, ThreePagesOfBagsWithTheRvRowOnTheFirstTwo) {
    ASSERT_EQ(shop->rvItems(0).size(), 3u);
    ASSERT_EQ(shop->vipItems(0).size(), 0u);
    ASSERT_EQ(shop->gridItems(0).size(), 25u);  // the broken entry is left out
    for (const auto* item : shop->gridItems(0)) EXPECT_FALSE(item->placeholder);
    EXPECT_EQ(shop->PageCountOf(0), 3);
    EXPECT_EQ(shop->m_pagePointManager->m_points.size(), 3u);

    struct PageCase {
        std::int32_t page;
        std::vector<std::int32_t> rv;
        std::int32_t gridFirst, gridCount;
    };
    const PageCase pages[] = {{0, {0, 1}, 0, 10}, {1, {2}, 10, 10}, {2, {}, 20, 5}};
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(shop->currentPageIndex(), c.page);
        std::vector<std::string> expected;
        for (std::int32_t k : c.rv) expected.push_back("Shop_BagSkin" + std::to_string(k) + "Btn_RV");
        for (std::int32_t j = c.gridFirst; j < c.gridFirst + c.gridCount; ++j)
            expected.push_back("Shop_BagSkin" + std::to_string(j) + "Btn");
        std::vector<std::string> names;
        for (const auto& ref : shop->skinBtns()) names.push_back(ref->gameObject().name());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(shop->m_RVSkinBtnParent->activeSelf(), !c.rv.empty());
        EXPECT_FALSE(shop->m_VIPSkinBtnParent->activeSelf());
        EXPECT_EQ(shop->m_bigSkinBtnLineContainer->activeSelf(), !c.rv.empty());
        ASSERT_TRUE(Tap(ShopV2Panel::kRightArrowName));
    }
    EXPECT_EQ(shop->currentPageIndex(), 0);  // wrapped
}

// A purchase whose item lies on a later page turns to that page first.
TEST_F(ShopFixtureCatalogue, TheDrawTurnsToThePageOfTheDrawnItem) {
    Vantor::ApplicationManager::datas().softCurrency(100000);
    shop->UpdateRndBtnStatus();
    for (int purchase = 0; purchase < 6; ++purchase) {
        SCOPED_TRACE(purchase);
        ASSERT_TRUE(Tap(ButtonNames::kShopRandomUnlock[0]));
        const std::int32_t drawn = Unlocked(UnlockableContentType::BAG).back();
        const auto& grid = shop->gridItems(0);
        const auto at =
            std::find_if(grid.begin(), grid.end(), [&](const auto* item) { return IndexOf(item) == drawn; });
        ASSERT_NE(at, grid.end());
        EXPECT_EQ(shop->currentPageIndex(),
                  static_cast<std::int32_t>(at - grid.begin()) / shop->m_btnCountPerPage);
        game.Seconds(4.5);
        EXPECT_TRUE(shop->CanClick());
        EXPECT_EQ(Vantor::ApplicationManager::datas().selectedBag(), drawn);
    }
}

}  // namespace
