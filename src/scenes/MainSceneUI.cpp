/*
 * Builds the object tree of the main scene's screens and then ties the screens together with
 * callbacks. Construction goes from the canvas root to the screens, then to the manager that takes
 * their pointers, then to the links, which need both a screen and the manager. Each link stores a
 * closure holding an engine::Ref to the manager and resolves it again on every call, so a call
 * made when the manager is gone does nothing. The back component comes after these and finds the
 * manager on its own object at the moment of a press.
 */
#include "scenes/MainSceneUI.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/LeaveMatchPopup.h"
#include "match_ui/MatchScreens.h"
#include "match_ui/MoneyBonusPanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/CheatScreens.h"
#include "screens/DailyItemUnlockPopup.h"
#include "screens/DailyRewardScreens.h"
#include "screens/DailyRewardsInterface.h"
#include "screens/Forcing_Ogury_GDPR.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/KVRewardedAdScreen.h"
#include "screens/LosePopup.h"
#include "screens/MainPanel.h"
#include "screens/MenuScreens.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/NotificationKV.h"
#include "screens/OptionsTopCanvas.h"
#include "screens/PublisherScreens.h"
#include "screens/RatingPopup.h"
#include "screens/ResultScreens.h"
#include "screens/SelectFlagPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/SettingsScreens.h"
#include "screens/ShopScreens.h"
#include "screens/StatsPanel.h"
#include "screens/StatsScreens.h"
#include "screens/TournamentPanel.h"
#include "screens/TournamentScreens.h"
#include "screens/UnlockPopupScreens.h"
#include "screens/UnlockTournamentPopup.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "screens/VIPWeeklyGiftPopup.h"
#include "screens/WinPopup.h"
#include "services/KVMediation.h"
#include "ui/GDPRPopup.h"
#include "ui/InformationPopup.h"
#include "ui/ProcessingPopup.h"
#include "ui/UiScreens.h"

namespace Vantor::Scene::MainScene::UI {

// The press is polled, and each early return drops it for this component: nothing is stored, so a
// press made while another screen holds the back action is not replayed later.
void MainSceneBackAction::Update() {
    if (!engine::Input::backPressed()) return;
    // The ad placeholder answers the back action on its own.
    if (Kelvo::KVRewardedAdScreen::current() || Kelvo::KVMediation::IsShowingRewarded()) return;
    // The consent screen waits for its answer: back does nothing while it shows.
    if (auto* consent = gameObject().GetComponentInChildren<Vantor::UI::GDPRPopup>();
        consent && consent->isShown())
        return;
    // The manager is looked up at the press instead of being kept in a field; on an object without
    // one the press has no effect.
    if (auto* ui = gameObject().GetComponent<MainSceneUIManager>()) ui->Back();
}

void LinkMatchDisplay(GamePanel& panel, MainSceneUIManager& ui) {
    engine::Ref<MainSceneUIManager> manager(&ui);
    // `won` picks the popup, and the same two score lists go to either one. The order is open
    // first, then Init on the popup that was returned; if opening yields null, the scores are
    // dropped.
    panel.openResultPopup = [manager](bool won, const std::vector<std::int32_t>& playerScores,
                                      const std::vector<std::int32_t>& enemyScores) {
        MainSceneUIManager* screens = manager.Get();
        if (!screens) return;
        if (won) {
            if (auto* popup = screens->OpenPopup<WinPopup>()) popup->Init(playerScores, enemyScores);
        } else if (auto* popup = screens->OpenPopup<LosePopup>()) {
            popup->Init(playerScores, enemyScores);
        }
    };
    // The menu is reached through GetPanel and not opened, so the match display can switch the
    // card while it is itself the current panel.
    panel.showMenuPlayerCard = [manager](bool visible) {
        if (MainSceneUIManager* screens = manager.Get())
            if (auto* menu = screens->GetPanel<MainPanel>()) menu->SetPlayerCanvasVisible(visible);
    };
}

void LinkMoneyBonusPanel(MoneyBonusPanel& panel, MainSceneUIManager& ui) {
    engine::Ref<MainSceneUIManager> manager(&ui);
    // ReturnToMainPanel takes the manager by reference, so null has to be ruled out before the
    // dereference.
    panel.returnToMainPanel = [manager] {
        if (MainSceneUIManager* screens = manager.Get()) ReturnToMainPanel(*screens);
    };
}

// Leaving a paused match drops it with no result: back to the menu, which loads the level again.
void LinkLeaveMatchPopup(LeaveMatchPopup& popup, MainSceneUIManager& ui) {
    engine::Ref<MainSceneUIManager> manager(&ui);
    // Takes the same route to the menu as the bonus panel's link; no score or result is passed
    // along.
    popup.leaveMatch = [manager] {
        if (MainSceneUIManager* screens = manager.Get()) ReturnToMainPanel(*screens);
    };
}

void LinkSelectFlagPopup(SelectFlagPopup& popup, MainSceneUIManager& ui) {
    engine::Ref<MainSceneUIManager> manager(&ui);
    // The callback carries no flag value: it only tells the menu to refresh. A missing manager or
    // menu ends it quietly.
    popup.onConfirmed = [manager] {
        if (MainSceneUIManager* screens = manager.Get())
            if (auto* menu = screens->GetPanel<MainPanel>()) menu->RefreshNameUI();
    };
}

MainSceneUIManager* BuildMainSceneUI() {
    auto* root = engine::GameObject::Create("UICanvas");
    root->AddComponent<engine::Canvas>()->SetSortOrder(kMainCanvasSortOrder);
    // The returned transform is not needed; the call is made for its effect on the root, before
    // any screen is attached to it.
    engine::RectTransform::Of(*root);

    // Panels first, popups over them, the top canvases over both, the wait overlay last.
    MainPanel* mainPanel = BuildMainPanel(root);
    // This pointer is used three times below: in the panel list, for the match links, and as the
    // game panel that the cheat menu works with.
    GamePanel* gamePanel = BuildGamePanel(root);
    MoneyBonusPanel* bonusPanel = BuildMoneyBonusPanel(root);
    ShopV2Panel* shopPanel = BuildShopV2Panel(root);
    TournamentPanel* tournamentPanel = BuildTournamentPanel(root);
    StatsPanel* statsPanel = BuildStatsPanel(root);
    LeaveGamePopup* leaveGame = BuildLeaveGamePopup(root);
    LeaveMatchPopup* leaveMatch = BuildLeaveMatchPopup(root);
    WinPopup* win = BuildWinPopup(root);
    LosePopup* lose = BuildLosePopup(root);
    RatingPopup* rating = BuildRatingPopup(root);
    SelectFlagPopup* selectFlag = BuildSelectFlagPopup(root);
    SettingsPopup* settings = BuildSettingsPopup(root);
    UnlockTournamentPopup* unlockTournament = BuildUnlockTournamentPopup(root);
    ItemUnlockPopup* itemUnlock = BuildItemUnlockPopup(root);
    DailyItemUnlockPopup* dailyItem = BuildDailyItemUnlockPopup(root);
    VIPWeeklyGiftPopup* weeklyGift = BuildVIPWeeklyGiftPopup(root);
    VIPDailyMoneyPopup* dailyMoney = BuildVIPDailyMoneyPopup(root);
    DailyRewardsInterface* dailyRewards = BuildDailyRewardsInterface(root);
    Vantor::UI::InformationPopup* information = Vantor::UI::BuildInformationPopup(root);
    MoneyTopCanvas* moneyBar = BuildMoneyTopCanvas(root);
    OptionsTopCanvas* optionsBar = BuildOptionsTopCanvas(root);
    Vantor::UI::ProcessingPopup* processing = Vantor::UI::BuildProcessingPopup(root);
    // The consent screen over everything (shown by the scene manager at first start).
    BuildGDPRPopup(root);
    // The notifications and the consent screen do not enter the lists below, so the manager is not
    // handed them. The back action finds the consent screen by searching the children of this
    // object instead.
    BuildNotifications(root);
    root->AddComponent<Forcing_Ogury_GDPR>();

    // These lists group the screens by role for the manager. Their order is not the build order
    // (the information popup is built last of the popups but listed sixth), so reordering them
    // does not change what is drawn over what. A new screen needs its builder call above and an
    // entry here.
    Vantor::UI::AUIManager::Screens screens;
    screens.panels = {mainPanel, gamePanel, bonusPanel, shopPanel, tournamentPanel, statsPanel};
    screens.popups = {leaveGame,        leaveMatch, win,       lose,       rating,     information,
                      dailyRewards,     itemUnlock, dailyItem, weeklyGift, dailyMoney, selectFlag,
                      unlockTournament, settings};
    screens.topCanvases = {moneyBar, optionsBar};
    screens.processingPopup = processing;
    // The manager receives the complete lists in its constructor, so every screen in them must be
    // built by now. `screens` is moved from here and must not be read afterwards.
    auto* manager = root->AddComponent<MainSceneUIManager>(std::move(screens));
    LinkMatchDisplay(*gamePanel, *manager);
    LinkMoneyBonusPanel(*bonusPanel, *manager);
    LinkSelectFlagPopup(*selectFlag, *manager);
    LinkLeaveMatchPopup(*leaveMatch, *manager);

    // This has to sit on the same object as the manager, because its Update asks its own object
    // for the manager and searches that object's children for the consent screen.
    root->AddComponent<MainSceneBackAction>();
    // The debug cheat menu, over everything, only in a run started with --cheats.
    if (ApplicationManager::isInitialized() && ApplicationManager::environment().cheats)
        BuildCheatMenu(root, gamePanel);
    return manager;
}

}  // namespace Vantor::Scene::MainScene::UI
