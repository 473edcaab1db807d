#pragma once
// The shop: the page where the player browses the items of the four kinds
// (tabs BAG 0, BOARD 1, CHARACTER 2, FX 3), equips owned ones, buys a random
// locked Shop item of the tab for soft currency, and watches a rewarded video
// for 200 coins when the random item is too expensive. The main panel opens it
// with OpenPanel<ShopV2Panel>(); its back button (or the back key) slides it
// out and reopens the main panel.
//
// Each tab's items are sorted at creation, in catalogue order, into the RV
// row, the VIP row and the grid (Shop items, then Mission, then Tournament
// items); placeholder slots of the catalogue are logged and left out. Page p
// shows RV and VIP items 2p and 2p + 1 and grid items p × m_btnCountPerPage
// onwards; the tab has as many pages as its longest group needs. The item
// buttons (SkinBtn) exist only for the page on screen; the tab and page are
// kept between openings.
//
// A random purchase re-checks the balance, pays (a refused payment unlocks
// nothing), unlocks the item, turns to its page and plays the draw: with
// touches blocked, a highlight hops over the page's items that could have
// been drawn, slowing down for about 1.8 s with a tick per hop, and lands on
// the drawn one, whose unlock celebration then equips it.
//
// The 3D preview (ShopPreview) shows the equipped bag, board and character,
// each turning; the current tab's camera takes priority 400 while the shop
// shows. The effect tab plays the selected effect at the bag every 2 s.
//
// Static subscriptions (SkinBtn::SetCanClickAction, SkinBtn::OnClickFxSkinBtn,
// GameManager::EquipUnlockableContentAction) are made at creation and end
// with the panel. Editor fields are set by BuildShopV2Panel
// (screens/ShopScreens.h) before the creation hook. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "base/GameAssets.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/MainSceneManager.h"
#include "screens/PagePoints.h"
#include "screens/ShopPreview.h"
#include "screens/SkinBtn.h"
#include "ui/AUIPanel.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {

// What one page of a tab shows: the first index and the count of each group.
struct ShopPageContents {
    std::int32_t rvFirst = 0, rvCount = 0;
    std::int32_t vipFirst = 0, vipCount = 0;
    std::int32_t gridFirst = 0, gridCount = 0;
    bool operator==(const ShopPageContents&) const = default;
};

class ShopV2Panel final : public Vantor::UI::AUIPanel {
  public:
    static constexpr std::int32_t kTabCount = 4;
    static constexpr std::int32_t kFxTab = 3;
    static constexpr std::int32_t kBigRowSize = 2;  // items per RV or VIP row
    static constexpr int kCameraPriority = 400;
    static constexpr std::uint64_t kFreeMoney = 200;
    static constexpr float kFxInterval = 2.0f;
    static constexpr float kFxFirstDelay = 0.3f;
    // Slide positions and durations.
    static constexpr float kBottomHiddenY = -380.0f;
    static constexpr float kMainHiddenY = -1800.0f;
    static constexpr float kBottomSlide = 0.5f;
    static constexpr float kMainSlide = 0.7f;
    static constexpr float kBackSlide = 0.3f;
    static constexpr const char* kFreeMoneyName = "Shop_FreeMoneyRVBtn";
    static constexpr const char* kFreeMoneyPlacement = "ShopFreeMoney";
    static constexpr const char* kRightArrowName = "Shop_RightArrowBtn";
    static constexpr const char* kLeftArrowName = "Shop_LeftArrowBtn";

    // The page math: pages of a tab with these group sizes (at least 1), and
    // what page `page` shows.
    static std::int32_t PageCount(std::int32_t rvCount, std::int32_t vipCount, std::int32_t gridCount,
                                  std::int32_t perPage);
    static ShopPageContents PageContents(std::int32_t rvCount, std::int32_t vipCount, std::int32_t gridCount,
                                         std::int32_t perPage, std::int32_t page);

    // ---- editor fields ----
    engine::Ref<engine::RectTransform> m_backBtnRectTfm;
    engine::Ref<Vantor::UI::PushButton> m_bagTabBtn, m_boardTabBtn, m_skinTabBtn, m_fxTabBtn;
    engine::Ref<PagePointManager> m_pagePointManager;
    engine::Ref<Vantor::UI::PushButton> m_randomBuyBtn;
    engine::Ref<Vantor::UI::PushButton> m_freeMoneyRVBtn;
    engine::Ref<Vantor::UI::PushButton> m_rightArrowBtn, m_leftArrowBtn;
    engine::Ref<engine::RectTransform> m_bottomContainer, m_mainContainer;
    engine::Ref<engine::GameObject> m_bigSkinBtnLineContainer;
    engine::Ref<ShopPreview> preview;  // the 3D stage: tab cameras and model parents
    engine::Ref<engine::GameObject> m_RVSkinBtnParent, m_VIPSkinBtnParent, m_gridSkinBtnParent;
    // Builds one item button under a parent: the big (RV, VIP) or the grid size.
    std::function<SkinBtn*(engine::GameObject* parent, bool big, std::int32_t slot)> m_skinBtnPrefab;
    std::int32_t m_btnCountPerPage = 10;
    engine::Ref<engine::GameObject> m_blockClickGO;

    // ---- state the tests and the menu read ----
    bool CanClick() const;
    void SetCanClick(bool value);
    std::int32_t currentTabIndex() const { return m_currentTabIndex; }
    std::int32_t currentPageIndex() const { return m_currentPageIndex; }
    std::int32_t currentPrice() const { return m_currentPrice; }
    std::int32_t PageCountOf(std::int32_t tab) const;
    const std::vector<engine::Ref<SkinBtn>>& skinBtns() const { return m_skinBtns; }
    // The groups of a tab, in page order.
    const std::vector<const UnlockableContentScriptable*>& rvItems(std::int32_t tab) const;
    const std::vector<const UnlockableContentScriptable*>& vipItems(std::int32_t tab) const;
    const std::vector<const UnlockableContentScriptable*>& gridItems(std::int32_t tab) const;
    bool isDrawing() const { return m_drawing; }
    // The item button the draw's highlight is on, or null.
    SkinBtn* drawHighlightTarget() const { return m_highlightTarget.Get(); }
    std::int32_t fxPreviewPlays() const { return m_fxPlays; }
    bool fxCoroutineActive() const { return m_fxCoroutineActive; }

    // ---- handlers ----
    void OnBackButtonPressed() override;
    // The back key slides the shop out like its back button.
    bool OnBackAction() override;
    void HidePanel();
    void ShowPage(std::int32_t tabIndex);
    void OnClickBagTab();
    void OnClickBoardTab();
    void OnClickCharacterTab();
    void OnClickFxTab();
    void OnClickRightArrow();
    void OnClickLeftArrow();
    void OnClickRandomUnlock();
    void OnClickFreeMoneyRV();
    void ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent adEvent);
    void GainMoney();
    void UpdateRndBtnStatus();
    void ResetFx() { m_fxTimer = 0.0f; }
    void OnEquipUnlockableContent(UnlockableContentType type, std::int32_t itemIndex);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using ItemList = std::vector<const UnlockableContentScriptable*>;

    void ShowPanel();
    void OnHideComplete();
    void CreateSkinButtons();
    void DestroySkinButtons();
    void UpdateTabBtn();
    void UpdatePagePoints();
    void SortCatalogue();
    void OnTab(std::int32_t tab);
    bool Browsable() const;
    void PlayFxPreview();
    engine::Coroutine FxTabCR();
    engine::Coroutine DrawSequence(ItemList eligible, const UnlockableContentScriptable* drawn);
    void MoveHighlight(SkinBtn* button);
    void HideMatchOverlay(bool hidden);

    std::array<engine::Ref<Vantor::UI::PushButton>, kTabCount> m_tabBtns;
    std::vector<engine::Ref<SkinBtn>> m_skinBtns;
    std::array<ItemList, kTabCount> m_RV_assets, m_VIP_assets, m_classic_assets;
    std::array<std::int32_t, kTabCount> m_pageCounts{1, 1, 1, 1};
    std::int32_t m_currentPrice = 0;
    std::int32_t m_currentPageIndex = 0;
    std::int32_t m_currentTabIndex = 0;
    engine::Tween m_bottomContainerTween, m_mainContainerTween, m_quitBtnTween;
    glm::vec2 m_quitBtnPos{0.0f};
    bool m_fxCoroutineActive = false;
    float m_fxTimer = 0.0f;
    std::int32_t m_fxPlays = 0;
    bool m_drawing = false;
    bool m_hiding = false;
    bool m_modelsBuilt = false;
    std::uint64_t m_videoRequest = 0;
    engine::Ref<SkinBtn> m_highlightTarget;
    engine::Ref<engine::GameObject> m_highlight, m_highlightWash;
    engine::Ref<engine::Canvas> m_hiddenOverlay;  // the opponent search layer hidden while the shop shows

    std::vector<engine::Subscription> m_clicks;
    engine::Subscription m_canClickSubscription, m_fxClickSubscription, m_equipSubscription;
};

}  // namespace Vantor::Scene::MainScene::UI
