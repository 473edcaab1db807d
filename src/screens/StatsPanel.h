#pragma once
// The player's profile and mission page, opened from the main panel's
// statistics button (OpenPanel<StatsPanel>()); its back button and the back
// key return to the menu (OpenPanel<MainPanel>()). The money bar stays up.
//
// The header shows the saved name as stored, the rank, the world rank
// ("#1,234,567": the number with the current culture's group separators) and
// the win rate ("57%"). Below it six mission rows (StatsGauge), in this
// order: bags thrown, cornholes, points scored, games won, tournament games
// played, items unlocked. Each follows its statistic against the goal of the
// kind's current mission and shows the item that goal pays. The page holds no
// state of its own: it redraws from the saved record each time it shows and
// after each claim.
//
// Missions of a kind: the goal ladder (configuration), the reward items
// (catalogue) and the saved clear list, all indexed by mission position.
// Only the missions that have both a goal and a reward are offered (the
// shorter of the two arrays); the current mission is the first of those not
// cleared, and the kind is all done when each of them is cleared. Entries of
// the saved list past that count are kept as they are and never read, so a
// save made with a longer ladder loses nothing and offers nothing twice.
//
// A claim (the row's claim button, reachable only while the goal is reached)
// opens ItemUnlockPopup with claim type Mission and the goal's item. The
// mission is cleared once the item is the player's: at once when it is
// already owned, otherwise when the popup's claim gives it (onItemClaimed).
// Closing the popup without claiming leaves the mission to claim. Clearing
// goes through GameDatas::ClearMission, which marks the record dirty so the
// next save point writes it.
//
// Editor fields are set by BuildStatsPanel (screens/StatsScreens.h) before
// the creation hook runs. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "base/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/AUIPanel.h"

class StatsGauge;

namespace engine {
class Culture;
class Text;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class ItemUnlockPopup;

class StatsPanel final : public Vantor::UI::AUIPanel {
  public:
    using MissionKind = Vantor::GameDatas::MissionKind;
    static constexpr std::size_t kRowCount = 6;

    // Object names of the buttons (analytics "<name> clicked", autoplay, tests).
    static constexpr const char* kBackName = "StatsPanel_BackBtn";
    // The claim button of each row, in MissionKind order.
    static constexpr std::array<const char*, kRowCount> kClaimNames = {
        "StatsPanel_ThrowClaimBtn",   "StatsPanel_CornholeClaimBtn",   "StatsPanel_ScoreClaimBtn",
        "StatsPanel_VictoryClaimBtn", "StatsPanel_TournamentClaimBtn", "StatsPanel_ContentClaimBtn"};

    // Where one kind's missions stand, read from the saved record, the
    // configuration's ladder and the catalogue's rewards.
    struct MissionProgress {
        std::uint64_t statistic = 0;
        std::int32_t count = 0;  // missions offered: those with a goal and a reward
        std::int32_t index = 0;  // the current mission; == count once all are cleared
        std::int32_t goal = 0;   // the current mission's goal (0 once all are cleared)
        const Vantor::UnlockableContentScriptable* reward = nullptr;  // its item (null once all are cleared)

        bool allDone() const { return index >= count; }
        // The goal is reached and its reward can be given.
        bool claimable() const {
            if (allDone() || reward == nullptr) return false;
            return goal <= 0 || statistic >= static_cast<std::uint64_t>(goal);
        }
    };
    static MissionProgress Progress(MissionKind kind);
    // Some row of the page has its goal reached and its reward to claim.
    static bool AnyMissionClaimable();

    // "#" and the rank with the culture's group separators, no decimals.
    static std::string WorldRankText(std::uint64_t rank, const engine::Culture& culture);
    // The whole-number win rate followed by "%".
    static std::string WinRateText(float winRate, const engine::Culture& culture);

    // ---- editor fields ----
    engine::Ref<engine::Text> m_nameText;
    engine::Ref<engine::Text> m_levelText;
    engine::Ref<engine::Text> m_worldWideRankText;
    engine::Ref<engine::Text> m_winRateText;
    engine::Ref<StatsGauge> m_throwStat;
    engine::Ref<StatsGauge> m_cornholeStat;
    engine::Ref<StatsGauge> m_scoreStat;
    engine::Ref<StatsGauge> m_victoryStat;
    engine::Ref<StatsGauge> m_tournamentStat;
    engine::Ref<StatsGauge> m_contentStat;

    // Redraws the header and the six rows from the saved record.
    void UpdateInfos();
    // Opens the item popup for a mission's item through the UI manager; null
    // when it cannot be opened (logged).
    ItemUnlockPopup* ShowUnlockPopUp(const Vantor::UnlockableContentScriptable& content);

    // ---- claim handlers, one per row ----
    void OnClickRVThrowUnlock();
    void OnClickRVCornholeUnlock();
    void OnClickRVScoreUnlock();
    void OnClickRVVictoryUnlock();
    void OnClickRVTournamentUnlock();
    void OnClickRVContentUnlock();

    // Back button and back key: the menu.
    void OnBackButtonPressed() override;
    bool OnBackAction() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Claim(MissionKind kind);
    void OnPopupClaimed();
    void ForgetPendingClaim();
    void ReturnToMenu();
    StatsGauge* Row(MissionKind kind) const;

    std::array<engine::Subscription, kRowCount> m_rowClicks;
    engine::Subscription m_popupClaim;
    engine::Subscription m_popupClosed;
    // The mission waiting for the open popup's claim.
    bool m_pending = false;
    MissionKind m_pendingKind = MissionKind::ThrowCount;
    std::int32_t m_pendingIndex = -1;
    engine::Ref<ItemUnlockPopup> m_pendingPopup;
};

}  // namespace Vantor::Scene::MainScene::UI
