/*
 * Runs the shop page: it sorts the catalogue into lists per tab, shows them page by page, sells a
 * random locked item, pays free money for a video and drives the 3D preview. Awake sorts and
 * subscribes, OnEnable slides the page in, and changes of tab or page go through ShowPage, which
 * rebuilds the item buttons and refreshes everything that depends on them. Input is held back by
 * three states together: the click blocker, m_drawing and m_hiding. A random purchase is paid and
 * unlocked before its animation starts, so the draw just reveals a result that already stands.
 * OnDisable stops the coroutines and clears the states they would have cleared themselves.
 */
#include "screens/ShopV2Panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "core/UISounds.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/FXManager.h"
#include "match_ui/SearchingCanvas.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "ui/AUIManager.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {

namespace {

namespace Kit = Vantor::UI::Kit;
using AdsManagement::RewardedVideoEvent;
using Utils::SetActive;

// Start of the item buttons' object names, by tab; CreateSkinButtons adds the index in the list
// and a suffix, as in "Shop_BagSkin3Btn_RV".
constexpr const char* kPrefixes[ShopV2Panel::kTabCount] = {"Shop_BagSkin", "Shop_BoardSkin",
                                                           "Shop_CharacterSkin", "Shop_FxSkin"};
constexpr const char* kTypeNames[ShopV2Panel::kTabCount] = {"BAG", "BOARD", "CHARACTER", "FX"};

// The draw: hops of the highlight, each one longer than the last, about 1.8 s in all.
constexpr std::int32_t kDrawHops = 14;
constexpr float kFirstHop = 0.05f;
// The wait is 0.05 s after the first hop and 0.05 + 0.2 = 0.25 s after the last.
constexpr float kHopSlowdown = 0.2f;  // added to the last hop, growing with the square of progress

// A plain cast, so the values of the enum must follow the tab order; ShopPreview relies on the
// same order for its model slots.
UnlockableContentType TypeOf(std::int32_t tab) {
    return static_cast<UnlockableContentType>(tab);
}

bool ValidTab(std::int32_t tab) {
    return tab >= 0 && tab < ShopV2Panel::kTabCount;
}

// Rounds up: 11 items by 10 need 2 pages. An empty list needs 0, and `by` must be positive.
std::int32_t CeilDiv(std::int32_t count, std::int32_t by) {
    return count <= 0 ? 0 : (count + by - 1) / by;
}

// Signed on purpose: PageContents subtracts from the size and needs a result below zero to stay
// negative until it is clamped.
std::int32_t Size(const std::vector<const UnlockableContentScriptable*>& list) {
    return static_cast<std::int32_t>(list.size());
}

}  // namespace

// ---- page math -------------------------------------------------------------

std::int32_t ShopV2Panel::PageCount(std::int32_t rvCount, std::int32_t vipCount, std::int32_t gridCount,
                                    std::int32_t perPage) {
    // The three groups turn pages together, so the one that needs the most pages decides. Raising
    // perPage to 1 keeps the division valid.
    perPage = std::max(perPage, 1);
    const std::int32_t pages = std::max(
        {CeilDiv(vipCount, kBigRowSize), CeilDiv(rvCount, kBigRowSize), CeilDiv(gridCount, perPage)});
    // An empty tab still has one page, which keeps the upper bound of the clamp in ShowPage from
    // falling below 0.
    return std::max(pages, 1);
}

// Cuts the same page number out of each group. With 23 grid items and 10 per page, page 2 starts
// at 20 and shows 3; page 3 would start at 30, and 23 − 30 is clamped to 0 shown. A first index
// can therefore lie past the end of its list, and is usable only when its count is above 0.
ShopPageContents ShopV2Panel::PageContents(std::int32_t rvCount, std::int32_t vipCount,
                                           std::int32_t gridCount, std::int32_t perPage, std::int32_t page) {
    perPage = std::max(perPage, 1);
    page = std::max(page, 0);
    auto slice = [page](std::int32_t count, std::int32_t size, std::int32_t& first, std::int32_t& shown) {
        first = page * size;
        shown = std::clamp(count - first, 0, size);
    };
    ShopPageContents contents;
    slice(rvCount, kBigRowSize, contents.rvFirst, contents.rvCount);
    slice(vipCount, kBigRowSize, contents.vipFirst, contents.vipCount);
    slice(gridCount, perPage, contents.gridFirst, contents.gridCount);
    return contents;
}

// A tab out of range counts as one page, so callers can take 1 off the result without a check.
std::int32_t ShopV2Panel::PageCountOf(std::int32_t tab) const {
    return ValidTab(tab) ? m_pageCounts[static_cast<std::size_t>(tab)] : 1;
}

// These getters fall back to the bag tab's list for a tab out of range. The reference is to the
// panel's own list, which SortCatalogue refills.
const std::vector<const UnlockableContentScriptable*>& ShopV2Panel::rvItems(std::int32_t tab) const {
    return m_RV_assets[static_cast<std::size_t>(ValidTab(tab) ? tab : 0)];
}
const std::vector<const UnlockableContentScriptable*>& ShopV2Panel::vipItems(std::int32_t tab) const {
    return m_VIP_assets[static_cast<std::size_t>(ValidTab(tab) ? tab : 0)];
}
const std::vector<const UnlockableContentScriptable*>& ShopV2Panel::gridItems(std::int32_t tab) const {
    return m_classic_assets[static_cast<std::size_t>(ValidTab(tab) ? tab : 0)];
}

// ---- creation and hooks ----------------------------------------------------

void ShopV2Panel::Awake() {
    AUIPanel::Awake();
    // Saved before ShowPanel first moves the button off the screen; read later, it could be a
    // place in the middle of a slide.
    if (auto* back = m_backBtnRectTfm.Get()) m_quitBtnPos = back->anchoredPosition();
    m_tabBtns = {m_bagTabBtn, m_boardTabBtn, m_skinTabBtn, m_fxTabBtn};

    // Pairs each button with its method. The entries point at the fields, and a button that was
    // not wired is passed over below.
    const std::pair<engine::Ref<Vantor::UI::PushButton>*, void (ShopV2Panel::*)()> handlers[] = {
        {&m_rightArrowBtn, &ShopV2Panel::OnClickRightArrow},
        {&m_leftArrowBtn, &ShopV2Panel::OnClickLeftArrow},
        {&m_bagTabBtn, &ShopV2Panel::OnClickBagTab},
        {&m_boardTabBtn, &ShopV2Panel::OnClickBoardTab},
        {&m_skinTabBtn, &ShopV2Panel::OnClickCharacterTab},
        {&m_fxTabBtn, &ShopV2Panel::OnClickFxTab},
        {&m_randomBuyBtn, &ShopV2Panel::OnClickRandomUnlock},
        {&m_freeMoneyRVBtn, &ShopV2Panel::OnClickFreeMoneyRV},
    };
    // The callbacks hold a bare `this`, so the subscriptions are kept in m_clicks and dropped in
    // OnDestroy.
    for (const auto& [button, handler] : handlers)
        if (auto* b = button->Get())
            m_clicks.push_back(b->onClick.Subscribe([this, h = handler] { (this->*h)(); }));

    // The events here belong to classes and not to one object, so they can outlive the panel and
    // must be released by hand. They stay subscribed while the panel is disabled, which keeps the
    // preview's models current when an item is equipped elsewhere.
    m_canClickSubscription =
        SkinBtn::SetCanClickAction.Subscribe([this](bool canClick) { SetCanClick(canClick); });
    m_fxClickSubscription = SkinBtn::OnClickFxSkinBtn.Subscribe([this] { ResetFx(); });
    m_equipSubscription = GameManager::EquipUnlockableContentAction.Subscribe(
        [this](UnlockableContentType type, std::int32_t index) { OnEquipUnlockableContent(type, index); });

    SortCatalogue();
}

// Fills the lists with pointers into the catalogue, not copies: the catalogue's vectors must stay
// unchanged while the panel uses them.
void ShopV2Panel::SortCatalogue() {
    const GameAssets& assets = ApplicationManager::assets();
    for (std::int32_t tab = 0; tab < kTabCount; ++tab) {
        const auto slot = static_cast<std::size_t>(tab);
        ItemList& rv = m_RV_assets[slot];
        ItemList& vip = m_VIP_assets[slot];
        ItemList& grid = m_classic_assets[slot];
        rv.clear();
        vip.clear();
        grid.clear();
        // Kept apart during the pass so that they can follow the Shop items in the grid, whatever
        // their order in the catalogue.
        ItemList missions, tournaments;
        const std::vector<UnlockableContentScriptable>& catalogue = assets.Catalogue(TypeOf(tab));
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const UnlockableContentScriptable& item = catalogue[i];
            // A skipped entry is left out of the lists, so positions in a list can differ from
            // positions in the catalogue.
            if (item.placeholder) {
                engine::Log::Warning("ShopV2Panel - " + std::string(kTypeNames[slot]) + " item " +
                                     std::to_string(i) + " is a skipped catalogue entry; not shown");
                continue;
            }
            switch (item.claimType) {
                case ClaimType::Shop:
                    grid.push_back(&item);
                    break;
                case ClaimType::RV:
                    rv.push_back(&item);
                    break;
                case ClaimType::VIP:
                    vip.push_back(&item);
                    break;
                case ClaimType::Mission:
                    missions.push_back(&item);
                    break;
                case ClaimType::Tournament:
                    tournaments.push_back(&item);
                    break;
            }
        }
        // The grid's order is now Shop, Mission, Tournament, each in catalogue order.
        grid.insert(grid.end(), missions.begin(), missions.end());
        grid.insert(grid.end(), tournaments.begin(), tournaments.end());
        // Stored once per sort. After a change of m_btnCountPerPage the lists must be sorted
        // again, or the count no longer fits the pages that CreateSkinButtons cuts.
        m_pageCounts[slot] = PageCount(Size(rv), Size(vip), Size(grid), m_btnCountPerPage);
    }
}

void ShopV2Panel::Start() {
    if (m_modelsBuilt) return;
    // Set before the check below, so a missing stage is reported once and not tried again.
    m_modelsBuilt = true;
    ShopPreview* stage = preview.Get();
    GameManager* game = GameManager::Instance();
    if (!stage || !game) {
        engine::Log::Warning("ShopV2Panel - no preview stage or game manager: no 3D preview");
        return;
    }
    // Effects are absent because they have no model on the stage. Later changes arrive through
    // OnEquipUnlockableContent.
    for (UnlockableContentType type :
         {UnlockableContentType::BAG, UnlockableContentType::BOARD, UnlockableContentType::CHARACTER})
        if (const UnlockableContentScriptable* item = game->GetCurrentUnlockableContent(type))
            stage->SetModel(*item);
}

void ShopV2Panel::OnEnable() {
    ShowPanel();
    HideMatchOverlay(true);
}

// Repeated each frame because the search canvas may appear, or be enabled, after the shop has
// opened.
void ShopV2Panel::Update() {
    HideMatchOverlay(true);
}

void ShopV2Panel::HideMatchOverlay(bool hidden) {
    // The opponent search drawn over the scene belongs to the menu: it stays
    // out of sight while the shop shows (its search keeps running).
    if (hidden) {
        GameManager* game = GameManager::Instance();
        auto* level = game ? game->CurrentLevel<ClassicLevel>() : nullptr;
        SearchingCanvas* search = level ? level->searchingCanvas.Get() : nullptr;
        auto* layer = search ? search->gameObject().GetComponent<engine::Canvas>() : nullptr;
        // A layer that is already off is not recorded, so leaving the shop does not switch on
        // something the shop did not hide.
        if (!layer || !layer->enabled()) return;
        layer->SetEnabled(false);
        m_hiddenOverlay = layer;
    } else if (engine::Canvas* layer = m_hiddenOverlay.Get()) {
        layer->SetEnabled(true);
        m_hiddenOverlay = nullptr;
    }
}

void ShopV2Panel::OnDisable() {
    HideMatchOverlay(false);
    DestroySkinButtons();
    // Stopped coroutines do not reach their last lines, so the flags they would have cleared are
    // cleared here. If m_fxCoroutineActive stayed true, ShowPage would not start the effect loop
    // again.
    StopAllCoroutines();
    m_fxCoroutineActive = false;
    m_drawing = false;
    m_hiding = false;
    if (ShopPreview* stage = preview.Get()) stage->HideAll();
}

void ShopV2Panel::OnDestroy() {
    m_canClickSubscription.Reset();
    m_fxClickSubscription.Reset();
    m_equipSubscription.Reset();
    m_clicks.clear();
    // Removes the stage at once instead of leaving it to notice in its own Update that its owner
    // is gone.
    if (ShopPreview* stage = preview.Get()) engine::Runtime::Current().Destroy(&stage->gameObject());
    AUIPanel::OnDestroy();
}

// ---- opening and closing ---------------------------------------------------

void ShopV2Panel::ShowPanel() {
    // Cleared first, so that a completion left over from an earlier closing finds nothing to do in
    // OnHideComplete.
    m_hiding = false;
    if (auto* ui = UIManager()) ui->ShowTopCanvas<MoneyTopCanvas>();
    if (auto* bottom = m_bottomContainer.Get()) {
        // The running tween is paused before the position is set; otherwise the old slide and the
        // new one would both write the same coordinate.
        m_bottomContainerTween.Pause();
        bottom->SetAnchoredPosition({0.0f, kBottomHiddenY});
        m_bottomContainerTween =
            engine::UiTweens::AnchorPosY(*bottom, 0.0f, kBottomSlide).SetEase(engine::Ease::OutQuad);
    }
    if (auto* main = m_mainContainer.Get()) {
        m_mainContainerTween.Pause();
        main->SetAnchoredPosition({0.0f, kMainHiddenY});
        m_mainContainerTween =
            engine::UiTweens::AnchorPosY(*main, 0.0f, kMainSlide).SetEase(engine::Ease::OutQuad);
    }
    if (auto* back = m_backBtnRectTfm.Get()) {
        m_quitBtnTween.Pause();
        // Starts at the mirrored x, beyond the left edge, and slides to the saved resting place.
        back->SetAnchoredPosition({-m_quitBtnPos.x, m_quitBtnPos.y});
        m_quitBtnTween =
            engine::UiTweens::AnchorPosX(*back, m_quitBtnPos.x, kBackSlide).SetEase(engine::Ease::OutQuad);
    }
    // The tab and page numbers are kept between visits, so the shop opens where it was left. This
    // call also lifts the blocker that HidePanel put up.
    ShowPage(m_currentTabIndex);
}

// The button and the back action both end in HidePanel, so its guard against a running draw covers
// the two of them.
void ShopV2Panel::OnBackButtonPressed() {
    HidePanel();
}

bool ShopV2Panel::OnBackAction() {
    HidePanel();
    return false;
}

void ShopV2Panel::HidePanel() {
    // Not while a draw or a celebration runs, and only once.
    if (!CanClick() || m_hiding) return;
    m_hiding = true;
    SetCanClick(false);
    if (auto* bottom = m_bottomContainer.Get()) {
        m_bottomContainerTween.Pause();
        m_bottomContainerTween = engine::UiTweens::AnchorPosY(*bottom, kBottomHiddenY, kBottomSlide)
                                     .SetEase(engine::Ease::OutQuad);
    }
    if (auto* back = m_backBtnRectTfm.Get()) {
        m_quitBtnTween.Pause();
        m_quitBtnTween =
            engine::UiTweens::AnchorPosX(*back, -m_quitBtnPos.x, kBackSlide).SetEase(engine::Ease::OutQuad);
    }
    // Released, not hidden: the cameras stay enabled so that the view can blend back to the level
    // during the slide. OnDisable disables them afterwards.
    if (ShopPreview* stage = preview.Get()) stage->ReleaseAll();
    // The tween may finish after the panel has been destroyed; the reference then gives null and
    // the callback does nothing.
    engine::Ref<ShopV2Panel> self(this);
    if (auto* main = m_mainContainer.Get()) {
        m_mainContainerTween.Pause();
        m_mainContainerTween = engine::UiTweens::AnchorPosY(*main, kMainHiddenY, kMainSlide)
                                   .SetEase(engine::Ease::OutQuad)
                                   .OnComplete([self] {
                                       if (ShopV2Panel* panel = self.Get()) panel->OnHideComplete();
                                   });
    } else {
        // With no main half to slide there is no completion to wait for, so the page closes
        // directly.
        OnHideComplete();
    }
}

void ShopV2Panel::OnHideComplete() {
    // Goes on only if the closing is still wanted: reopening clears m_hiding, and a panel that is
    // already inactive has nothing left to close.
    if (!m_hiding || !gameObject().activeInHierarchy()) return;
    if (auto* ui = UIManager()) {
        ui->OpenPanel<MainPanel>();
    } else {
        engine::Log::Error("ShopV2Panel - no UI manager to return to the main panel");
    }
}

// The blocker object itself stores the lock, so there is no second flag to keep in step. Without a
// blocker, clicks count as allowed.
bool ShopV2Panel::CanClick() const {
    auto* blocker = m_blockClickGO.Get();
    return !blocker || !blocker->activeSelf();
}

void ShopV2Panel::SetCanClick(bool value) {
    SetActive(m_blockClickGO, !value);
}

// The blocker alone is not enough, because SkinBtn can lift it through SetCanClickAction; the two
// flags still hold back tabs, arrows and purchases during a draw or a closing.
bool ShopV2Panel::Browsable() const {
    return CanClick() && !m_drawing && !m_hiding;
}

// ---- pages -------------------------------------------------------------------

void ShopV2Panel::ShowPage(std::int32_t tabIndex) {
    if (!ValidTab(tabIndex)) {
        engine::Log::Error("ShopV2Panel - no tab " + std::to_string(tabIndex) + "; the bag tab shows");
        tabIndex = 0;
    }
    // One effect loop at a time. It may be started before m_currentTabIndex is set below, since
    // FxTabCR waits for its first delay before it looks at the tab.
    if (tabIndex == kFxTab && !m_fxCoroutineActive && gameObject().activeInHierarchy()) {
        m_fxCoroutineActive = true;
        StartCoroutine(FxTabCR());
    }
    m_currentTabIndex = tabIndex;
    // Callers may leave a page number from another tab or an earlier visit; it is brought into
    // this tab's range before any list is cut.
    m_currentPageIndex = std::clamp(m_currentPageIndex, 0, PageCountOf(tabIndex) - 1);
    // Showing a page lifts the blocker, so code that wants it up must raise it after ShowPage, as
    // OnClickRandomUnlock does.
    SetCanClick(true);
    CreateSkinButtons();
    if (ShopPreview* stage = preview.Get()) stage->ShowTab(tabIndex, kCameraPriority);
    UpdateRndBtnStatus();
    UpdateTabBtn();
    UpdatePagePoints();
}

void ShopV2Panel::DestroySkinButtons() {
    for (auto& ref : m_skinBtns)
        if (SkinBtn* button = ref.Get()) {
            // Hidden at once: the object itself goes at the end of the frame.
            button->gameObject().SetActive(false);
            engine::Runtime::Current().Destroy(&button->gameObject());
        }
    m_skinBtns.clear();
    // The highlight frame was built inside one of these buttons and goes with it, so the
    // references are dropped here.
    m_highlight = nullptr;
    m_highlightTarget = nullptr;
}

void ShopV2Panel::CreateSkinButtons() {
    DestroySkinButtons();
    const auto slot = static_cast<std::size_t>(m_currentTabIndex);
    const ItemList& rv = m_RV_assets[slot];
    const ItemList& vip = m_VIP_assets[slot];
    const ItemList& grid = m_classic_assets[slot];
    // The page number must already be in range here; ShowPage sees to that.
    const ShopPageContents page =
        PageContents(Size(rv), Size(vip), Size(grid), m_btnCountPerPage, m_currentPageIndex);
    const std::string prefix = kPrefixes[slot];

    auto fill = [&](const engine::Ref<engine::GameObject>& parentRef, const ItemList& items,
                    std::int32_t first, std::int32_t count, bool big, const char* suffix) {
        engine::GameObject* parent = parentRef.Get();
        // A group without items on this page is hidden, even when the others still have some.
        SetActive(parentRef, count > 0);
        if (!parent || !m_skinBtnPrefab) return;
        // `k` is the place in the whole list and goes into the name; `k - first` is the slot on
        // the page. On grid page 1 with 10 per page, item 12 takes slot 2 and is named with 12.
        for (std::int32_t k = first; k < first + count; ++k) {
            SkinBtn* button = m_skinBtnPrefab(parent, big, k - first);
            if (!button) continue;
            button->SetButtonInfo(*items[static_cast<std::size_t>(k)], UIManager());
            button->gameObject().SetName(prefix + std::to_string(k) + suffix);
            // The buttons are stored in the order of the fill calls, bonus row, VIP row, grid;
            // DrawSequence walks them in this order.
            m_skinBtns.emplace_back(button);
        }
    };
    fill(m_RVSkinBtnParent, rv, page.rvFirst, page.rvCount, true, "Btn_RV");
    fill(m_VIPSkinBtnParent, vip, page.vipFirst, page.vipCount, true, "Btn_VIP");
    SetActive(m_bigSkinBtnLineContainer, page.rvCount > 0 || page.vipCount > 0);
    fill(m_gridSkinBtnParent, grid, page.gridFirst, page.gridCount, false, "Btn");
}

void ShopV2Panel::UpdateRndBtnStatus() {
    GameManager* game = GameManager::Instance();
    const UnlockableContentType type = TypeOf(m_currentTabIndex);
    // Three outcomes: neither button when nothing is left to draw, the buy button when the balance
    // covers the price, and the video button otherwise.
    if (!game || game->RandomUnlockableContentRemainingCount(type) <= 0) {
        SetActive(m_randomBuyBtn, false);
        SetActive(m_freeMoneyRVBtn, false);
        return;
    }
    m_currentPrice = game->RandomUnlockPrice(type);
    const bool affordable =
        ApplicationManager::datas().softCurrency() >= static_cast<std::uint64_t>(m_currentPrice);
    if (auto* random = m_randomBuyBtn.Get()) {
        // One button serves the four tabs, so its object name changes with the tab.
        random->gameObject().SetName(
            ButtonNames::kShopRandomUnlock[static_cast<std::size_t>(m_currentTabIndex)]);
        random->SetText(std::to_string(m_currentPrice));
    }
    SetActive(m_randomBuyBtn, affordable);
    SetActive(m_freeMoneyRVBtn, !affordable);
}

void ShopV2Panel::UpdateTabBtn() {
    // Being not interactable does two things for the current tab: it cannot be tapped again, and
    // ShopTabLook paints it gold.
    for (std::int32_t tab = 0; tab < kTabCount; ++tab)
        if (auto* button = m_tabBtns[static_cast<std::size_t>(tab)].Get())
            button->SetIsInteractable(tab != m_currentTabIndex);
    // Moves the current tab to the front of its row. This changes the order of the children, so a
    // tab must be found through m_tabBtns and not by its sibling index.
    if (auto* current = m_tabBtns[static_cast<std::size_t>(m_currentTabIndex)].Get())
        current->gameObject().SetAsLastSibling();
}

void ShopV2Panel::UpdatePagePoints() {
    const std::int32_t pages = PageCountOf(m_currentTabIndex);
    if (PagePointManager* dots = m_pagePointManager.Get()) {
        dots->SetPageCount(pages);
        dots->SetPageIndex(m_currentPageIndex);
    }
    // With a single page the arrows have nowhere to go: shown greyed.
    for (auto* arrow : {m_leftArrowBtn.Get(), m_rightArrowBtn.Get()})
        if (arrow) arrow->SetIsInteractable(pages > 1);
}

void ShopV2Panel::OnTab(std::int32_t tab) {
    if (!Browsable()) return;
    // A new tab opens on its first page; ShowPage alone would keep the old page number where it
    // fits.
    m_currentPageIndex = 0;
    ShowPage(tab);
}

void ShopV2Panel::OnClickBagTab() {
    OnTab(0);
}
void ShopV2Panel::OnClickBoardTab() {
    OnTab(1);
}
void ShopV2Panel::OnClickCharacterTab() {
    OnTab(2);
}
void ShopV2Panel::OnClickFxTab() {
    OnTab(kFxTab);
}

void ShopV2Panel::OnClickRightArrow() {
    if (!Browsable()) return;
    const std::int32_t pages = PageCountOf(m_currentTabIndex);
    // Wraps round: of 3 pages, page 2 is followed by page 0.
    m_currentPageIndex = m_currentPageIndex + 1 >= pages ? 0 : m_currentPageIndex + 1;
    ShowPage(m_currentTabIndex);
}

void ShopV2Panel::OnClickLeftArrow() {
    if (!Browsable()) return;
    const std::int32_t pages = PageCountOf(m_currentTabIndex);
    // Wraps the other way: from page 0 to page 2 of 3.
    m_currentPageIndex = m_currentPageIndex - 1 < 0 ? pages - 1 : m_currentPageIndex - 1;
    ShowPage(m_currentTabIndex);
}

// ---- the random purchase -----------------------------------------------------

void ShopV2Panel::OnClickRandomUnlock() {
    // The order below matters: pay, unlock, show the item's page, then animate. Each early return
    // before the draw leaves the blocker down and refreshes the bottom buttons where their state
    // may have changed.
    if (!Browsable()) return;
    GameManager* game = GameManager::Instance();
    if (!game) {
        engine::Log::Error("ShopV2Panel - no game manager: no random unlock");
        return;
    }
    const std::int32_t tab = m_currentTabIndex;
    const UnlockableContentType type = TypeOf(tab);
    if (game->RandomUnlockableContentRemainingCount(type) <= 0) {
        UpdateRndBtnStatus();
        return;
    }
    // The balance may have changed since the buttons were set: check it again
    // and pay before anything is unlocked.
    m_currentPrice = game->RandomUnlockPrice(type);
    const auto price = static_cast<std::uint64_t>(m_currentPrice);
    // Both must hold: the balance covers the price, and the removal itself reports success.
    if (ApplicationManager::datas().softCurrency() < price ||
        !ApplicationManager::RemoveSoftCurrency(price)) {
        engine::Log::Warning("ShopV2Panel - the random item's price was refused; nothing unlocked");
        UpdateRndBtnStatus();
        return;
    }

    // What the draw could have given: the tab's Shop items still locked.
    ItemList eligible;
    // Gathered before the unlock, because afterwards the drawn item would no longer count as
    // locked and the highlight could not land on it. Mission and Tournament items share the grid
    // but are not part of the draw.
    for (const UnlockableContentScriptable* item : m_classic_assets[static_cast<std::size_t>(tab)])
        if (item->claimType == ClaimType::Shop && !game->IsContentUnlocked(*item)) eligible.push_back(item);

    const RandomUnlockableContent drawn = game->UnlockRandomUnlockableContent(type, 0);
    if (!drawn.content) {
        // Nothing was given for the money: hand it back.
        ApplicationManager::AddSoftCurrency(price);
        UpdateRndBtnStatus();
        return;
    }
    const ItemList& grid = m_classic_assets[static_cast<std::size_t>(tab)];
    // Searches from the back, so if an item were listed twice its last place would count.
    const auto found = std::find(grid.rbegin(), grid.rend(), drawn.content);
    if (found == grid.rend()) {
        engine::Log::Error("unlockedItem not found in shop's custom lists");
        UpdateRndBtnStatus();
        return;
    }
    // The base of a reverse iterator points one past its element, hence the − 1. For an item at
    // index 12 the distance is 13 and the index 12; with 10 per page that is page 1.
    const auto index = static_cast<std::int32_t>(std::distance(grid.begin(), found.base()) - 1);
    m_currentPageIndex = index / std::max(m_btnCountPerPage, 1);
    ShowPage(tab);

    // The highlight needs a button to land on. Without one the draw is skipped, while the unlock
    // made above stands.
    const bool onPage = std::any_of(m_skinBtns.begin(), m_skinBtns.end(), [&](const engine::Ref<SkinBtn>& b) {
        return b.Get() && b.Get()->CompareItem(*drawn.content);
    });
    if (!onPage) {
        engine::Log::Error("item not found in page");
        UpdateRndBtnStatus();
        return;
    }
    // Set after ShowPage, which lifts the blocker.
    m_drawing = true;
    SetCanClick(false);
    // Until the highlight lands, the drawn item still looks locked.
    for (const auto& ref : m_skinBtns)
        if (SkinBtn* button = ref.Get(); button && button->CompareItem(*drawn.content)) {
            // Changes the button's look and nothing else: the item is already unlocked, and
            // DrawSequence calls UpdateBtnStatus when the highlight has landed.
            SetActive(button->m_infoContainer, false);
            SetActive(button->m_lockContainer, true);
        }
    // The list is handed over by value because the coroutine goes on after this method has
    // returned.
    StartCoroutine(DrawSequence(std::move(eligible), drawn.content));
}

void ShopV2Panel::MoveHighlight(SkinBtn* button) {
    // Takes the highlight off the last button first, so two cards are not lit at once. A null
    // `button` does just this, which is how DrawSequence ends.
    for (engine::Ref<engine::GameObject>* part : {&m_highlight, &m_highlightWash}) {
        if (engine::GameObject* old = part->Get()) {
            old->SetActive(false);
            engine::Runtime::Current().Destroy(old);
        }
        *part = nullptr;
    }
    m_highlightTarget = button;
    if (!button) return;
    // The parts go under the animated body so that they scale with the card in the punch; a button
    // without a body carries them itself and skips the punch.
    engine::RectTransform* body = button->m_animationTransform.Get();
    engine::GameObject* host = body ? &body->gameObject() : &button->gameObject();
    // A gold frame behind the card, and a light wash over it that keeps the
    // item's picture readable.
    engine::GameObject* frame = Kit::MakeStretched(host, "DrawHighlight", glm::vec4(-14.0f));
    // First among the children, so it is drawn before them; the wash is added last and lies on
    // top. Neither takes touches.
    frame->SetSiblingIndex(0);
    Kit::AddRounded(*frame, Kit::Palette::Gold, 48.0f)->SetRaycastTarget(false);
    engine::GameObject* wash = Kit::MakeStretched(host, "DrawWash", glm::vec4(8.0f));
    Kit::AddRounded(*wash, Kit::Hex(0xFFF4C2, 0.35f), 28.0f)->SetRaycastTarget(false);
    m_highlight = frame;
    m_highlightWash = wash;
    if (body) engine::UiTweens::PunchScale(*body, {0.08f, 0.08f}, 0.12f, 2, 0.5f);
    UISounds::PlayClickSound();
}

// Plays the draw on the shown page and then equips the item. Candidates are the page's buttons
// whose items were locked before the purchase; `landing` is the drawn item's place among them. The
// buttons are held as references and checked again when used, since they can disappear between two
// waits.
engine::Coroutine ShopV2Panel::DrawSequence(ItemList eligible, const UnlockableContentScriptable* drawn) {
    // The page's buttons of the items the draw could have given, in page order.
    std::vector<engine::Ref<SkinBtn>> candidates;
    std::size_t landing = 0;
    for (const auto& ref : m_skinBtns) {
        SkinBtn* button = ref.Get();
        if (!button) continue;
        const bool eligibleItem = std::any_of(eligible.begin(), eligible.end(),
                                              [&](const auto* item) { return button->CompareItem(*item); });
        if (!eligibleItem) continue;
        if (button->CompareItem(*drawn)) landing = candidates.size();
        candidates.emplace_back(button);
    }
    const auto count = static_cast<std::int32_t>(candidates.size());
    for (std::int32_t hop = 0; hop < kDrawHops && count > 0; ++hop) {
        // Counted back from the landing, so the last hop is the drawn item.
        const std::int32_t back = kDrawHops - 1 - hop;
        // The remainder of a negative number is negative in C++, hence the added count and the
        // second remainder. With 4 candidates and landing 2, hop 0 has back = 13: 2 − 13 = −11, %
        // 4 = −3, + 4 = 1. The last hop has back = 0 and gives 2.
        const auto at =
            static_cast<std::size_t>(((static_cast<std::int32_t>(landing) - back) % count + count) % count);
        MoveHighlight(candidates[at].Get());
        // Runs from 0 at the first hop to 1 at the last; the division needs kDrawHops to be at
        // least 2.
        const float progress = static_cast<float>(hop) / static_cast<float>(kDrawHops - 1);
        co_await engine::Seconds(kFirstHop + kHopSlowdown * progress * progress);
    }
    // Lets the highlight rest on the drawn item before it is removed.
    co_await engine::Seconds(0.25);
    MoveHighlight(nullptr);
    m_drawing = false;
    for (const auto& ref : m_skinBtns)
        if (SkinBtn* button = ref.Get(); button && button->CompareItem(*drawn)) {
            button->UpdateBtnStatus();
            // This path leaves the blocker up, unlike the one below; the SetCanClickAction
            // subscription made in Awake lets SkinBtn lift it.
            button->UnlockAndEquipNewItem();
            UpdateRndBtnStatus();
            co_return;
        }
    engine::Log::Error("item not found in page");
    // The drawn item's button is gone, so the blocker is lifted here; otherwise the page would
    // keep refusing touches.
    SetCanClick(true);
    UpdateRndBtnStatus();
}

// ---- free money ----------------------------------------------------------------

void ShopV2Panel::OnClickFreeMoneyRV() {
    if (!Browsable()) return;
    auto* ui = UIManager();
    auto* manager = ui ? dynamic_cast<MainSceneManager*>(ui->sceneManager()) : nullptr;
    if (!manager) {
        engine::Log::Warning("ShopV2Panel - no main scene manager: no video");
        return;
    }
    // Numbers the request so that just the latest one can pay: after a second tap the counter is
    // 2, and an answer that still carries 1 is dropped.
    const std::uint64_t request = ++m_videoRequest;
    engine::Ref<ShopV2Panel> self(this);
    manager->ShowRewardedVideo(
        [self, request](RewardedVideoEvent adEvent) {
            // The answer can come after the shop has been destroyed, so the panel is looked up
            // again here.
            ShopV2Panel* panel = self.Get();
            if (panel && request == panel->m_videoRequest) panel->ItemUnlockPClaimRV(adEvent);
        },
        kFreeMoneyPlacement);
}

void ShopV2Panel::ItemUnlockPClaimRV(RewardedVideoEvent adEvent) {
    // Other events of the video change nothing.
    if (adEvent == RewardedVideoEvent::Rewarded) GainMoney();
}

void ShopV2Panel::GainMoney() {
    ApplicationManager::AddSoftCurrency(kFreeMoney);
    // The new balance may now cover the price, in which case the buy button takes the video
    // button's place.
    UpdateRndBtnStatus();
}

// ---- the 3D preview --------------------------------------------------------------

void ShopV2Panel::OnEquipUnlockableContent(UnlockableContentType type, std::int32_t /*itemIndex*/) {
    if (type == UnlockableContentType::FX) return;
    ShopPreview* stage = preview.Get();
    GameManager* game = GameManager::Instance();
    if (!stage || !game) return;
    // Asks for the current item and ignores the index, so the action must be raised after
    // GameManager has made the new item current.
    if (const UnlockableContentScriptable* item = game->GetCurrentUnlockableContent(type))
        stage->SetModel(*item);
}

void ShopV2Panel::PlayFxPreview() {
    GameManager* game = GameManager::Instance();
    FXManager* fx = FXManager::Instance();
    ShopPreview* stage = preview.Get();
    if (!game || !fx || !stage) return;
    if (const UnlockableContentScriptable* effect =
            game->GetCurrentUnlockableContent(UnlockableContentType::FX)) {
        // Plays at the bag's place, which the effect tab's camera frames. The counter goes up only
        // when there was an effect to play.
        fx->PlayBagFx(*effect, stage->BagPosition());
        ++m_fxPlays;
    }
}

engine::Coroutine ShopV2Panel::FxTabCR() {
    m_fxCoroutineActive = true;
    co_await engine::Seconds(kFxFirstDelay);
    // The full interval is loaded after the first delay, so the countdown to the first play begins
    // there.
    m_fxTimer = kFxInterval;
    // The loop ends by itself once another tab is current or the panel is inactive. Going back to
    // the effect tab before it has noticed keeps the same loop running.
    while (m_currentTabIndex == kFxTab && gameObject().activeInHierarchy()) {
        if (m_fxTimer > 0.0f) {
            m_fxTimer -= engine::Time::deltaTime();
        } else {
            m_fxTimer = kFxInterval;
            PlayFxPreview();
        }
        // Gives control back until the next frame; without it the loop would not return while the
        // tab stays open.
        co_await engine::NextFrame();
    }
    // Lets ShowPage start a new loop on the next visit to the tab.
    m_fxCoroutineActive = false;
}

}  // namespace Vantor::Scene::MainScene::UI
