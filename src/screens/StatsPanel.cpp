/*
 * Fills the statistics page and runs its mission claims. SourceOf ties each mission kind to its
 * statistic, goals and rewards; Progress works out from them and the saved clear list which
 * mission is current, and both the drawing and the claims start from that result. A claim opens
 * the item popup and, for an item still locked, stays pending until the popup reports the claim or
 * closes. Just one claim is pending at a time, and the mission is marked cleared before the rows
 * are redrawn.
 */
#include "screens/StatsPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/StatsGauge.h"
#include "ui/AUIManager.h"
#include "ui/AUIPopup.h"
#include "util/NumberHelpers.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

using MissionKind = StatsPanel::MissionKind;

// The order matters: Awake pairs these entries by position with its array of click handlers, so a
// change here needs the same change there.
constexpr std::array<MissionKind, StatsPanel::kRowCount> kKinds = {
    MissionKind::ThrowCount, MissionKind::CornholeCount,       MissionKind::TotalScore,
    MissionKind::GameWon,    MissionKind::TournamentDoneCount, MissionKind::ContentUnlockedCount};

const char* KindName(MissionKind kind) {
    switch (kind) {
        case MissionKind::ThrowCount:
            return "throw";
        case MissionKind::CornholeCount:
            return "cornhole";
        case MissionKind::TotalScore:
            return "score";
        case MissionKind::GameWon:
            return "victory";
        case MissionKind::TournamentDoneCount:
            return "tournament";
        case MissionKind::ContentUnlockedCount:
            return "content";
    }
    return "unknown";
}

// The pointers refer to lists held by the application's config and assets, not to copies. Null
// pointers mean the kind has no ladder.
struct MissionSource {
    std::uint64_t statistic = 0;
    const std::vector<std::int32_t>* goals = nullptr;
    const GameAssets::ItemList* rewards = nullptr;
};

MissionSource SourceOf(MissionKind kind) {
    const GameDatas& datas = ApplicationManager::datas();
    const GameConfig::GameSettings& game = ApplicationManager::config().game;
    const GameAssets& assets = ApplicationManager::assets();
    switch (kind) {
        case MissionKind::ThrowCount:
            return {datas.throwCount(), &game.throwCountMissionGoalArray,
                    &assets.throwCountMissionUnlockableContentArray};
        case MissionKind::CornholeCount:
            return {datas.cornholeCount(), &game.cornholeCountMissionGoalArray,
                    &assets.cornholeCountMissionUnlockableContentArray};
        case MissionKind::TotalScore:
            return {datas.totalScore(), &game.totalScoreMissionGoalArray,
                    &assets.totalScoreMissionUnlockableContentArray};
        case MissionKind::GameWon:
            return {datas.gameWonCount(), &game.gameWonMissionGoalArray,
                    &assets.gameWonMissionUnlockableContentArray};
        case MissionKind::TournamentDoneCount:
            return {datas.tournamentDoneCount(), &game.tournamentDoneCountMissionGoalArray,
                    &assets.tournamentDoneCountMissionUnlockableContentArray};
        case MissionKind::ContentUnlockedCount:
            // The count is signed, so it is raised to at least 0 before the cast; -1 would
            // otherwise turn into a huge unsigned number and pass every goal.
            return {static_cast<std::uint64_t>(std::max(0, datas.contentUnlockedCount())),
                    &game.contentUnlockedCountMissionGoalArray,
                    &assets.contentUnlockedCountMissionUnlockableContentArray};
    }
    // Reached by a value outside the cases above; Progress sees the null lists and returns early.
    return {};
}

}  // namespace

// ---- mission state ---------------------------------------------------------

StatsPanel::MissionProgress StatsPanel::Progress(MissionKind kind) {
    MissionProgress progress;
    const MissionSource source = SourceOf(kind);
    progress.statistic = source.statistic;
    if (source.goals == nullptr || source.rewards == nullptr) return progress;
    // A mission needs both a goal and a reward, so the shorter list sets the length: 5 goals with
    // 4 rewards make 4 missions.
    const std::size_t count = std::min(source.goals->size(), source.rewards->size());
    const std::vector<bool>& cleared = ApplicationManager::datas().MissionClearList(kind);
    // The current mission is the first one not cleared. With flags true, true, false and three
    // missions, index ends at 2; a flag list shorter than the ladder counts as not cleared from
    // its end on.
    std::size_t index = 0;
    while (index < count && index < cleared.size() && cleared[index]) ++index;
    progress.count = static_cast<std::int32_t>(count);
    progress.index = static_cast<std::int32_t>(index);
    // On a finished ladder index equals count, which would be past the end of the lists, so goal
    // and reward keep their initial values.
    if (index < count) {
        progress.goal = (*source.goals)[index];
        progress.reward = (*source.rewards)[index];
    }
    return progress;
}

bool StatsPanel::AnyMissionClaimable() {
    // Each call works the progress out afresh and stops at the first claimable kind.
    return std::any_of(kKinds.begin(), kKinds.end(),
                       [](MissionKind kind) { return Progress(kind).claimable(); });
}

std::string StatsPanel::WorldRankText(std::uint64_t rank, const engine::Culture& culture) {
    return "#" + culture.FormatN0(static_cast<double>(rank));
}

std::string StatsPanel::WinRateText(float winRate, const engine::Culture& culture) {
    // The rate is not scaled here, so it must already be a percentage: 62.5 gives "62.5%" where
    // the culture uses a decimal point.
    return culture.FormatShortest(winRate) + "%";
}

// ---- creation and hooks ------------------------------------------------------

void StatsPanel::Awake() {
    AUIPanel::Awake();
    // Entry i handles the row of kKinds[i]. The lambda copies its handler because this array is
    // gone once Awake returns.
    const std::array<void (StatsPanel::*)(), kRowCount> handlers = {
        &StatsPanel::OnClickRVThrowUnlock,      &StatsPanel::OnClickRVCornholeUnlock,
        &StatsPanel::OnClickRVScoreUnlock,      &StatsPanel::OnClickRVVictoryUnlock,
        &StatsPanel::OnClickRVTournamentUnlock, &StatsPanel::OnClickRVContentUnlock};
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (StatsGauge* row = Row(kKinds[i]))
            m_rowClicks[i] = row->onClickRvUnlock.Subscribe([this, h = handlers[i]] { (this->*h)(); });
    // A mission popup closed without its claim: the mission stays to claim.
    m_popupClosed = Vantor::UI::AUIPopup::onPopupClosed.Subscribe([this](Vantor::UI::AUIPopup* popup) {
        // The event reports every popup, so others are filtered out. After a successful claim
        // nothing is pending any more, and the same popup's closing is ignored here.
        if (!m_pending || popup == nullptr || popup != m_pendingPopup.Get()) return;
        ForgetPendingClaim();
        // At shutdown the popup can close after the application manager has
        // gone: there is no record left to show then.
        if (ApplicationManager::singleton() == nullptr) return;
        // A hidden panel skips the redraw; OnEnable draws it afresh when it next shows.
        if (gameObject().activeInHierarchy()) UpdateInfos();
    });
}

void StatsPanel::OnDestroy() {
    // The handlers capture this panel, so the subscriptions must end before it goes.
    for (engine::Subscription& click : m_rowClicks) click.Reset();
    m_popupClaim.Reset();
    m_popupClosed.Reset();
    AUIPanel::OnDestroy();
}

void StatsPanel::OnEnable() {
    if (auto* ui = UIManager()) ui->ShowTopCanvas<MoneyTopCanvas>();
    UpdateInfos();
}

// Gives null for a row that was not set as well as for an unknown kind; callers skip such rows.
StatsGauge* StatsPanel::Row(MissionKind kind) const {
    switch (kind) {
        case MissionKind::ThrowCount:
            return m_throwStat.Get();
        case MissionKind::CornholeCount:
            return m_cornholeStat.Get();
        case MissionKind::TotalScore:
            return m_scoreStat.Get();
        case MissionKind::GameWon:
            return m_victoryStat.Get();
        case MissionKind::TournamentDoneCount:
            return m_tournamentStat.Get();
        case MissionKind::ContentUnlockedCount:
            return m_contentStat.Get();
    }
    return nullptr;
}

// ---- drawing -------------------------------------------------------------------

void StatsPanel::UpdateInfos() {
    const GameDatas& datas = ApplicationManager::datas();
    const engine::Culture& culture = Helpers::CurrentNumberCulture();
    if (engine::Text* name = m_nameText.Get()) name->SetText(datas.playerName());
    if (engine::Text* level = m_levelText.Get()) level->SetText(std::to_string(datas.playerRank()));
    if (engine::Text* world = m_worldWideRankText.Get())
        world->SetText(WorldRankText(datas.playerWorldRank(), culture));
    if (engine::Text* rate = m_winRateText.Get()) rate->SetText(WinRateText(datas.WinRate(), culture));

    for (MissionKind kind : kKinds) {
        StatsGauge* row = Row(kind);
        if (row == nullptr) continue;
        const MissionProgress progress = Progress(kind);
        // Statistic and goal go to the row unformatted; the row itself decides between the locked
        // and the reached look.
        row->UpdateGauge(static_cast<float>(progress.statistic), static_cast<float>(progress.goal),
                         !progress.allDone());
        // A finished ladder shows the last item it gave.
        const GameAssets::ItemList* rewards = SourceOf(kind).rewards;
        const UnlockableContentScriptable* shown = progress.reward;
        // With 3 missions the last item is at index 2. count never exceeds the reward list's
        // length, so the index is in range; an empty ladder leaves shown null and the row hides
        // its picture.
        if (shown == nullptr && progress.count > 0 && rewards != nullptr)
            shown = (*rewards)[static_cast<std::size_t>(progress.count - 1)];
        row->ShowReward(shown);
    }
}

// ---- claims ----------------------------------------------------------------------

void StatsPanel::OnClickRVThrowUnlock() {
    Claim(MissionKind::ThrowCount);
}
void StatsPanel::OnClickRVCornholeUnlock() {
    Claim(MissionKind::CornholeCount);
}
void StatsPanel::OnClickRVScoreUnlock() {
    Claim(MissionKind::TotalScore);
}
void StatsPanel::OnClickRVVictoryUnlock() {
    Claim(MissionKind::GameWon);
}
void StatsPanel::OnClickRVTournamentUnlock() {
    Claim(MissionKind::TournamentDoneCount);
}
void StatsPanel::OnClickRVContentUnlock() {
    Claim(MissionKind::ContentUnlockedCount);
}

void StatsPanel::Claim(MissionKind kind) {
    // The state is worked out again at the press, since the row may have been drawn from older
    // data. If there is nothing to claim, the redraw brings the row up to date.
    const MissionProgress progress = Progress(kind);
    if (!progress.claimable()) {
        engine::Log::Warning(std::string("StatsPanel - the ") + KindName(kind) +
                             " mission has nothing to claim now");
        UpdateInfos();
        return;
    }
    const UnlockableContentScriptable& item = *progress.reward;
    GameManager* game = GameManager::Instance();
    // Drops an earlier claim before either path below, so a popup left from it can no longer clear
    // its mission.
    ForgetPendingClaim();
    if (game != nullptr && game->IsContentUnlocked(item)) {
        // Nothing new to give: the mission is done now, whatever the popup does.
        ApplicationManager::datas().ClearMission(kind, progress.index);
        // Comes after ClearMission because ShowUnlockPopUp redraws the rows, which then already
        // show the next mission.
        ShowUnlockPopUp(item);
        return;
    }
    ItemUnlockPopup* popup = ShowUnlockPopUp(item);
    // Without a popup nothing becomes pending and nothing is cleared, so the player can press
    // again.
    if (popup == nullptr) return;
    m_pending = true;
    m_pendingKind = kind;
    // The index is kept from this moment, so the later claim clears the mission the popup was
    // opened for.
    m_pendingIndex = progress.index;
    m_pendingPopup = popup;
    m_popupClaim = popup->onItemClaimed.Subscribe([this] { OnPopupClaimed(); });
}

void StatsPanel::OnPopupClaimed() {
    if (!m_pending) return;
    // Kind and index are copied first because ForgetPendingClaim resets the index to -1.
    const MissionKind kind = m_pendingKind;
    const std::int32_t index = m_pendingIndex;
    ForgetPendingClaim();
    // Clearing before the redraw lets UpdateInfos move the row on to its next goal, or to the
    // finished look after the last one.
    ApplicationManager::datas().ClearMission(kind, index);
    UpdateInfos();
}

// Resets the whole pending state together, including the subscription to the popup's claim. It
// does not touch the saved clear list, so dropping a claim leaves the mission open.
void StatsPanel::ForgetPendingClaim() {
    m_pending = false;
    m_pendingIndex = -1;
    m_pendingPopup = nullptr;
    m_popupClaim.Reset();
}

ItemUnlockPopup* StatsPanel::ShowUnlockPopUp(const UnlockableContentScriptable& content) {
    auto* ui = UIManager();
    ItemUnlockPopup* popup = ui != nullptr ? ui->OpenPopup<ItemUnlockPopup>() : nullptr;
    // A missing UI manager and a popup that did not open end the same way: logged, rows redrawn,
    // null returned for Claim to check.
    if (popup == nullptr) {
        engine::Log::Error("StatsPanel - no item popup to show \"" + content.name + "\"");
        UpdateInfos();
        return nullptr;
    }
    popup->Init(ClaimType::Mission, content, ui);
    UpdateInfos();
    return popup;
}

// ---- leaving -----------------------------------------------------------------------

void StatsPanel::ReturnToMenu() {
    if (auto* ui = UIManager()) {
        ui->OpenPanel<MainPanel>();
    } else {
        engine::Log::Error("StatsPanel - no UI manager to return to the main panel");
    }
}

void StatsPanel::OnBackButtonPressed() {
    ReturnToMenu();
}

// Takes the same way out as the on-screen back button, and returns false whether or not the main
// panel could be opened.
bool StatsPanel::OnBackAction() {
    ReturnToMenu();
    return false;
}

}  // namespace Vantor::Scene::MainScene::UI
