#pragma once
// The home screen, which is also the pre-match screen. Every return to the
// menu opens it and calls Init, which loads the next level behind it: the
// level's opponent search runs over the scene, and the start button works
// only once the opponent has been revealed (OnEnemyFound). Start opens the
// match display and starts the loaded level. A money bonus course has no
// opponent and no start: one frame after Init the menu hides the money bar,
// opens the bonus display (MoneyBonusPanel) and starts the course.
//
// The panel shows the logo, the player card (name, rank, flag), the level
// label, the start button with its tap prompt, the money bar, and the round
// icon buttons of the other screens (shop, statistics, settings, tournament,
// daily gift, daily reward calendar) with their notification dots.
// Statistics opens the statistics page. Settings opens the settings popup.
// The remote cohort shows one of two social blocks (plain or rewarded,
// SocialButton), and with the cross-promotion setting on the menu asks for the
// cross-promotion card whenever it is shown or hidden while the card is not up.
//
// Name: while no flag is chosen the player card is a button; a tap focuses
// the card's name field and clears it, every change shows the cleaned capitals
// (base/PlayerName.h), and the end of the edit (Return, or a tap elsewhere)
// saves a non-empty cleaned name and opens the flag choice.
//
// Gifts: each time the menu shows it opens at most one VIP gift popup (the
// weekly item when due, else the daily money when due); the gift button shows
// while the daily item gift is due and the shop still has an item to draw,
// and opens the daily item popup with a freshly drawn item. Init opens the
// daily reward calendar when a reward is due (once no other popup is open).
//
// Editor fields are set by the builder (screens/MenuScreens.h) before the
// creation hook runs. Main thread only.
#include <cstdint>
#include <string>

#include "base/ButtonNames.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AUIPanel.h"

class SearchingCanvas;

namespace engine {
class CanvasGroup;
class GameObject;
class InputField;
class ParticleSystem;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor {
class GameDatas;
struct LevelTemplate;
struct GameConfig_GameSettings;
}  // namespace Vantor

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class PlayerSumupDisplay;
class SocialButton;

class MainPanel : public Vantor::UI::AUIPanel {
  public:
    static constexpr const char* kStartButtonName = ButtonNames::kStartGame;

    // ---- editor fields ----
    engine::Ref<engine::Text> m_tapText;
    engine::Ref<engine::Text> m_levelText;  // "LEVEL n" over the start button
    engine::Ref<Vantor::UI::PushButton> m_startBtn;
    engine::Ref<Vantor::UI::PushButton> m_shopBtn;
    engine::Ref<Vantor::UI::PushButton> m_statsBtn;
    engine::Ref<Vantor::UI::PushButton> m_settingsBtn;
    engine::Ref<Vantor::UI::PushButton> m_tournamentBtn;
    engine::Ref<Vantor::UI::PushButton> m_giftBtn;
    engine::Ref<engine::GameObject> m_statsNotificationGO;
    engine::Ref<engine::GameObject> m_shopNotificationGO;
    engine::Ref<engine::GameObject> m_tournamentNotificationGO;
    engine::Ref<engine::GameObject> m_unlockTournamentFXGO;
    engine::Ref<engine::ParticleSystem> m_unlockTournamentPS;
    engine::Ref<engine::GameObject> m_blockClickGO;
    engine::Ref<engine::GameObject> m_playerCanvas;
    engine::Ref<PlayerSumupDisplay> m_playerInfoDisplay;
    engine::Ref<engine::CanvasGroup> m_logoContainerCanvasGr;
    engine::Ref<engine::GameObject> m_logoImg;
    engine::Ref<engine::UIImage> m_flagImg;                 // the opponent's emblem before a tournament match
    engine::Ref<Vantor::UI::PushButton> dailyRewardButton;  // opens the daily reward calendar
    // The player card: usable while no flag is chosen, it starts the name entry.
    engine::Ref<Vantor::UI::PushButton> m_inputBtn;
    // The name entry on the player card; its label shows only while typing.
    engine::Ref<engine::InputField> m_nameInputField;
    // The social-network buttons: the plain block shows with
    // cohortSocialButtons = 1, the rewarded one with 2.
    engine::Ref<SocialButton> m_socialButtons;
    engine::Ref<SocialButton> m_socialButtonsRewarded;
    // The cross-promotion card (screens/CrosspromoView.h): asked for when the
    // menu shows or hides while showCrossPromo is on, unless already shown.
    engine::Ref<engine::GameObject> CrosspromoGO;

    // ---- called from other screens ----
    // After every OpenPanel<MainPanel>() that returns to the menu.
    void Init();
    // The pre-match menu of a tournament match: the drawn opponent's emblem,
    // the tournament level loading behind (its search reveals the opponent).
    void InitTournament(const LevelTemplate& level, bool isInternational);
    // The player card again from the saved name, rank and flag (after a flag
    // choice or a rename).
    void RefreshNameUI();
    // The card button is usable only while no flag has been chosen.
    void RefreshNameButton();
    void SetPlayerCanvasVisible(bool visible);
    // Subscribed to SearchingCanvas::OnEnemyFound; canvas may be null.
    void OnEnemyFound(SearchingCanvas* canvas);
    // The cross-promotion view has finished (closed or followed).
    void PlayVideoCallback();

    // The three notification rules.
    static bool HasGiftAvailableInStats();
    static bool CanDrawInShop();
    static bool HasTournamentAvailable();

    // True when the blocker is hidden; writing it hides or shows the blocker.
    bool CanClick() const;
    void SetCanClick(bool value);
    bool enemyFound() const { return m_enemyFound; }

    // ---- button handlers ----
    void OnClickStartGame();
    void OnClickShop();
    void OnClickStats();
    void OnClickSettings();
    void OnClickTournamentBtn();
    void OnClickGift();
    void OnClickDailyReward();
    void OnClickEditName();
    // Name field callbacks: every change (the card shows the cleaned capitals)
    // and the end of the edit (a non-empty cleaned name is saved; the flag
    // choice opens in every case).
    void EditName(const std::string& text);
    void SetName(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Coroutine UnlockTournamentCR();
    // Opens the tournament unlock popup (national or international); its
    // close hands over to the tournament page.
    void OpenUnlockTournamentPopup(bool isInternational);
    void OnClosePopupUnlock();
    engine::Coroutine StartMoneyBonusLevelCR();
    // Opens the daily reward calendar once no other popup is open.
    engine::Coroutine ShowDailyRewardCR();
    void OpenDueVipGift();
    // The daily item gift is due and the shop still has an item to draw.
    static bool DailyItemGiftReady();
    // The daily reward calendar has a reward due.
    bool DailyRewardDue() const;
    void RefreshPlayerCard();
    // Shows the name entry over the card while typing, the card's name otherwise.
    void ShowNameEntry(bool typing);
    void RefreshNotifications();
    // Asks the services layer for the cross-promotion when it is on and not shown.
    void RequestCrossPromo() const;
    void NotAvailable(const char* screen) const;

    bool m_enemyFound = false;
    bool m_isInternationalTournament = false;
    engine::Tween m_tapTween;
    engine::Tween m_tapScaleTween;
    engine::Tween m_logoFadeTween;
    engine::Tween m_logoScaleTween;
    engine::Tween m_giftTween;
    engine::Subscription m_enemyFoundSubscription;
    engine::Subscription m_clicks[8];
    engine::Subscription m_nameEdits[2];
};

}  // namespace Vantor::Scene::MainScene::UI
