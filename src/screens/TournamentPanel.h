#pragma once
// The tournament page: the player picks the next tournament opponent. Two
// tournaments, each with its own map, opponents, defeated list, drawn
// opponent and cool-down: the national one against the federations
// (GameAssets::federationInfos, markers m_territories) and the international
// one against the nations (GameAssets::nationInfos, markers m_states).
//
// Who calls it: the main panel's tournament button and the tournament unlock
// popup's close open it with OpenPanel<TournamentPanel>(); Home reopens the
// main panel. Play saves the cool-down end (now + tournamentCoolDown), makes
// the main panel the root of the history and hands over to its
// InitTournament.
//
// Showing the page hides the opponent and reward blocks, reads the saved tab,
// works out both cool-downs and refreshes the page: the tab's map, the
// defeated counter ("05/12", gold when all are beaten), the markers' flags
// and ticks one after another, the buttons and the tabs. With no opponent
// drawn and the cool-down over, the draw starts: a roulette of ticks over the
// national markers for m_rndDuration seconds (the interval between ticks read
// from m_tickSelectorFrqCurve), or an instant draw on the world map. While a
// cool-down runs the skip-by-video button shows the time left (hh:mm:ss) and
// Play is hidden, even with an opponent drawn (a lost match keeps it); at
// zero the page refreshes. A second video draws another opponent (the
// undefeated ones twice as likely, never the current one).
//
// Times are the game's UTC clock (ApplicationManager::utcTime, whole
// seconds); what is left of a cool-down is worked out in signed 64-bit
// seconds. Editor fields are set by BuildTournamentPanel
// (screens/TournamentScreens.h) before the creation hook. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/MainSceneManager.h"
#include "ui/AUIPanel.h"

class FederationTerritory;

namespace engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor {
struct FederationInfo;
}

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class TournamentPanel final : public Vantor::UI::AUIPanel {
  public:
    // Object names of the buttons (analytics "<name> clicked", tests).
    static constexpr const char* kHomeName = "Tournament_HomeBtn";
    static constexpr const char* kSkipCoolDownName = "Tournament_SkipCoolDownRVBtn";
    static constexpr const char* kPlayName = "Tournament_PlayBtn";
    static constexpr const char* kRerollName = "Tournament_NewOpponentRVBtn";
    static constexpr const char* kNationalTabName = "Tournament_NationalTabBtn";
    static constexpr const char* kWorldTabName = "Tournament_WorldTabBtn";
    static constexpr const char* kDrawingText = "DRAWING YOUR OPPONENT...";
    static constexpr const char* kWaitingText = "A NEW OPPONENT IS DRAWN\nWHEN THE TIMER ENDS";
    // Rewarded video placements.
    static constexpr const char* kRerollPlacement = "RV_Tournament_RerollOpponent";
    static constexpr const char* kSkipCoolDownPlacement = "RV_Tournament_SkipCoolDown";
    // Looks.
    static constexpr glm::vec4 kAllBeatenGold{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr float kOpponentShownX = -175.0f;
    static constexpr float kRewardShownX = 305.0f;
    static constexpr float kRevealStep = 0.05f;

    // ---- rules (pure) ----
    // "d/n", d with a leading 0 when 1 ≤ d ≤ 9.
    static std::string CounterText(std::size_t defeated, std::size_t count);
    // Seconds from `now` until `end` (negative once passed; 0 ends are "now").
    static std::int64_t SecondsLeft(std::uint32_t end, std::uint32_t now);
    // "hh:mm:ss" of a time span: hours as the hours part of the span (days
    // dropped), each part at least two digits; negative spans read 00:00:00.
    static std::string CountdownText(std::int64_t seconds);
    // The reroll's list: every index once, the undefeated ones twice.
    static std::vector<std::int32_t> RerollCandidates(std::int32_t count,
                                                      const std::vector<std::int32_t>& defeated);
    // A uniform entry of `entries` other than `excluded`; when every entry is
    // `excluded` (one candidate) that entry; −1 for an empty list.
    static std::int32_t DrawExcluding(const std::vector<std::int32_t>& entries, std::int32_t excluded);
    // The default roulette curve: 0.05 s between ticks at the start, slowing
    // to 0.4 s by the end of the 2.5 s.
    static engine::AnimationCurve DefaultTickCurve();

    // ---- editor fields ----
    engine::Ref<engine::GameObject> m_blockClickGO;
    engine::Ref<engine::RectTransform> m_topContainer, m_bottomContainer;
    engine::Ref<engine::Text> m_cupCounterTxt;
    engine::Ref<engine::UIImage> m_cupCounterImage, m_cupCounterIcon;
    std::array<glm::vec4, 2> m_cupIconColors{glm::vec4(1.0f), glm::vec4(1.0f)};
    engine::Ref<engine::CanvasGroup> m_opponentFedCanvasGr;
    engine::Ref<engine::RectTransform> m_opponentFedRect;
    engine::Ref<engine::UIImage> m_opponentFedImage;
    engine::Ref<engine::Text> m_opponentFedName;  // the opponent's name under its emblem
    engine::Ref<engine::CanvasGroup> m_rewardCanvasGr;
    engine::Ref<engine::RectTransform> m_rewardRect;
    engine::Ref<engine::UIImage> m_rewardImg;
    engine::Ref<engine::GameObject> m_rewardMoneyContainer;
    engine::Ref<engine::Text> m_rewardMoneyText;  // the coins of an owned item
    engine::Ref<engine::Text> m_statusText;       // under the map while drawing or waiting
    std::array<engine::Ref<engine::GameObject>, 2> m_mapContainers;
    engine::Ref<engine::RectTransform> m_worldMapRect;
    engine::Ref<Vantor::UI::PushButton> m_homeBtn, m_RV_skipCooldownBtn, m_playBtn, m_RV_ChangeFederationBtn,
        m_usTabBtn, m_worldTabBtn;
    engine::Ref<engine::GameObject> m_lockWorldTournamentBlackVeilGO;
    engine::Ref<engine::Text> m_lockWorldTournamentBlackVeilText;
    engine::Ref<engine::GameObject> m_unlockTournamentFXGO;
    engine::Ref<engine::ParticleSystem> m_unlockTournamentPS;
    engine::Ref<engine::GameObject> m_usNotification, m_worldNotification;
    std::vector<engine::Ref<FederationTerritory>> m_territories, m_states;
    engine::AnimationCurve m_tickSelectorFrqCurve = DefaultTickCurve();
    float m_rndDuration = 2.5f;

    // ---- state ----
    bool CanClick() const;
    void SetCanClick(bool value);
    bool isInternational() const { return m_isInternational; }
    bool HasOpponentSelected() const;
    bool IsCoolDownFinished() const;
    bool isCoolDownFinished(bool international) const {
        return international ? m_isCoolDownInternationalFinished : m_isCoolDownUSAFinished;
    }
    bool isRolling() const { return m_rolling; }
    bool isUnlocking() const { return m_unlocking; }
    // The marker the roulette last ticked (−1 before the first tick).
    std::int32_t rouletteCurrent() const { return m_rouletteCurrent; }
    std::int32_t rouletteTicks() const { return m_rouletteTicks; }

    // ---- handlers and steps ----
    void OnClickHomeBtn();
    void OnClickSkipCoolDownRV();
    void OnClickRerollSelectedOpponentRV();
    void OnClickPlayAgainstSelectedOpponent();
    void OnClickUSWorldTab();
    void OnClickRouletteBtn();
    void UpdateAllPage();
    void UpdateTopInfos();
    void UpdateMenuState();
    void UpdateTabBtns();
    void ShowOpponentChosenFederationInfo();
    void HideOpponentInfos();
    void SelectRandomNational();
    void DoRerollSelectedOpponent();
    void DoSkipCoolDown();
    void OnRerollVideo(AdsManagement::RewardedVideoEvent adEvent);
    void OnSkipCoolDownVideo(AdsManagement::RewardedVideoEvent adEvent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Coroutine RevealTerritoriesCR();
    engine::Coroutine RouletteCR();
    engine::Coroutine UnlockInternationalCR();
    bool RequestVideo(const char* placement,
                      void (TournamentPanel::*handler)(AdsManagement::RewardedVideoEvent));
    const std::vector<FederationInfo>& Opponents(bool international) const;
    const std::vector<engine::Ref<FederationTerritory>>& Markers(bool international) const;
    std::int32_t DrawnIndex(bool international) const;
    void SaveDrawnIndex(bool international, std::int32_t index);
    std::uint32_t CoolDownEnd(bool international) const;
    void SaveCoolDownEnd(bool international, std::uint32_t end);
    void SetCoolDownFinished(bool international, bool finished);
    const std::vector<std::int32_t>& Defeated(bool international) const;
    void SelectMarker(bool international, std::int32_t index, bool selected);
    void UpdateCountdown();
    void UpdateStatusText();
    void EaseWorldMap(float deltaTime);

    bool m_isInternational = false;
    bool m_isCoolDownUSAFinished = true;
    bool m_isCoolDownInternationalFinished = true;
    bool m_rolling = false;
    bool m_unlocking = false;
    std::int32_t m_rouletteCurrent = -1;
    std::int32_t m_rouletteTicks = 0;
    std::uint64_t m_videoRequest = 0;
    std::uint64_t m_revealRun = 0;
    engine::Tween m_fedAlphaTween, m_fedMoveTween, m_rewardFadeTween, m_rewardMoveTween, m_fedPunchTween,
        m_tabPunchTween;
    std::vector<engine::Subscription> m_clicks;
};

}  // namespace Vantor::Scene::MainScene::UI
