#include "app/AutoplayMenuVisit.h"

#include <algorithm>
#include <utility>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/ShopV2Panel.h"
#include "screens/StatsPanel.h"
#include "screens/TournamentPanel.h"
#include "ui/AUIManager.h"
#include "ui/GDPRPopup.h"

namespace Vantor::App {
namespace {

using Scene::MainScene::UI::MainPanel;
using Scene::MainScene::UI::ShopV2Panel;
using Scene::MainScene::UI::StatsPanel;
using Scene::MainScene::UI::TournamentPanel;

// The buttons that claim a gift or take note of an unlock, in the order they are tried.
// The privacy consent screen of the first start comes first: it covers everything else.
constexpr const char* kClaimButtons[] = {UI::GDPRPopup::kAcceptButtonName, ButtonNames::kVipWeeklyClaim,
                                         ButtonNames::kVipMoneyClaim,      ButtonNames::kDailyItemClaim,
                                         ButtonNames::kDailyRewardClaim,   ButtonNames::kUnlockTournamentOk};
// Seconds to let a tap land and its screen react before looking again.
constexpr double kSettle = 0.5;
// The menu's statistics button, and the claim of the item popup a mission opens.
constexpr const char* kStatsButton = "StatsButton";
constexpr const char* kMissionPopupClaim = "StatsPanel_RV_ClaimBtn";

ShopV2Panel* OpenShop() {
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    return ui ? dynamic_cast<ShopV2Panel*>(ui->currentPanel()) : nullptr;
}

StatsPanel* OpenStatsPage() {
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    return ui ? dynamic_cast<StatsPanel*>(ui->currentPanel()) : nullptr;
}

bool PopupShown() {
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    return ui && ui->activePopup();
}

// Missions cleared so far, over every kind.
std::int32_t ClearedMissions() {
    std::int32_t cleared = 0;
    for (std::size_t i = 0; i < StatsPanel::kRowCount; ++i)
        cleared += StatsPanel::Progress(static_cast<StatsPanel::MissionKind>(i)).index;
    return cleared;
}

TournamentPanel* OpenTournamentPage() {
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    return ui ? dynamic_cast<TournamentPanel*>(ui->currentPanel()) : nullptr;
}

bool MenuShown() {
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    return ui && dynamic_cast<MainPanel*>(ui->currentPanel()) && !ui->activePopup();
}

std::size_t OwnedItems() {
    GameDatas& datas = ApplicationManager::datas();
    return datas.unlockedBags().size() + datas.unlockedBoards().size() + datas.unlockedCharacters().size() +
           datas.unlockedFxs().size();
}

}  // namespace

AutoplayMenuVisit::AutoplayMenuVisit(TapFunction tap) : m_tap(std::move(tap)) {}

void AutoplayMenuVisit::Begin(double now) {
    m_error.clear();
    m_tab = 0;
    m_enteredTournament = false;
    m_triedOtherTab = false;
    Enter(State::Gifts, now);
}

void AutoplayMenuVisit::Enter(State state, double now) {
    m_state = state;
    m_stateStart = now;
}

void AutoplayMenuVisit::Fail(const std::string& message) {
    m_error = message;
    m_state = State::Over;
}

bool AutoplayMenuVisit::Step(double now) {
    if (m_state == State::Over) return true;
    const double waited = now - m_stateStart;
    if (waited > kStepLimit) {
        Fail("the menu visit waited more than " + std::to_string(static_cast<int>(kStepLimit)) +
             " s for its next screen");
        return true;
    }
    // The tournament unlock's OK opens the tournament page on its own.
    if ((m_state == State::Gifts || m_state == State::OpenShop) && OpenTournamentPage()) {
        Enter(State::InTournament, now);
        return false;
    }
    if (m_state == State::Gifts) {
        if (StepGifts(now)) Enter(State::OpenShop, now);
        return false;
    }
    if (m_state == State::OpenTournament || m_state == State::InTournament ||
        m_state == State::LeaveTournament)
        StepTournament(now);
    else if (m_state == State::OpenStats || m_state == State::InStats || m_state == State::ClaimInPopup ||
             m_state == State::AfterClaim || m_state == State::LeaveStats)
        StepStats(now);
    else
        StepShop(now);
    return m_state == State::Over;
}

bool AutoplayMenuVisit::StepGifts(double now) {
    if (now - m_stateStart < kSettle) return false;  // a popup opened by the last tap is on its way
    for (const char* claim : kClaimButtons)
        if (m_tap(claim)) {
            Enter(State::Gifts, now);
            return false;
        }
    UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
    if (ui && ui->activePopup()) return false;  // a claimed popup closing, or one still opening
    if (m_tap(ButtonNames::kGift)) {            // the daily item gift: its popup comes next
        Enter(State::Gifts, now);
        return false;
    }
    return MenuShown();
}

void AutoplayMenuVisit::StepShop(double now) {
    const double waited = now - m_stateStart;
    switch (m_state) {
        case State::OpenShop:
            // A popup that came late (the tournament unlock plays out over a second).
            for (const char* claim : kClaimButtons)
                if (m_tap(claim)) {
                    Enter(State::Gifts, now);
                    return;
                }
            if (OpenShop()) {
                m_tab = 0;
                Enter(State::InShop, now);
            } else if (waited > kSettle && MenuShown() && m_tap(ButtonNames::kShop)) {
                Enter(State::OpenShop, now);
            }
            return;
        case State::InShop: {
            ShopV2Panel* shop = OpenShop();
            if (!shop || waited < kSettle || !shop->CanClick()) return;
            if (m_tab > 3) {
                if (m_tap(ButtonNames::kShopBack)) Enter(State::LeaveShop, now);
                return;
            }
            if (shop->currentTabIndex() != m_tab) {
                if (m_tap(ButtonNames::kShopTabs[m_tab])) Enter(State::InShop, now);
                return;
            }
            m_ownedAtDraw = OwnedItems();
            if (m_tap(ButtonNames::kShopRandomUnlock[m_tab]))
                Enter(State::AfterDraw, now);
            else
                ++m_tab;  // nothing to draw here, or not enough money
            return;
        }
        case State::AfterDraw: {
            // The draw, its animation and the celebration block the shop; then count.
            ShopV2Panel* shop = OpenShop();
            if (!shop || waited < kSettle || !shop->CanClick()) return;
            if (OwnedItems() > m_ownedAtDraw) ++m_itemsBought;
            Enter(State::InShop, now);
            return;
        }
        case State::LeaveShop:
            if (MenuShown()) Enter(State::BackOnMenu, now);
            return;
        case State::BackOnMenu:
            if (waited < kSettle) return;
            if (StatsPanel::AnyMissionClaimable()) {
                Enter(State::OpenStats, now);
                return;
            }
            Enter(State::AfterStats, now);
            return;
        case State::AfterStats:
            if (MainPanel::HasTournamentAvailable())
                Enter(State::OpenTournament, now);
            else
                m_state = State::Over;
            return;
        default:
            return;
    }
}

void AutoplayMenuVisit::StepStats(double now) {
    const double waited = now - m_stateStart;
    switch (m_state) {
        case State::OpenStats:
            if (OpenStatsPage()) {
                Enter(State::InStats, now);
            } else if (waited > kSettle && MenuShown() && !m_tap(kStatsButton)) {
                Enter(State::AfterStats, now);  // no statistics button to press
            }
            return;
        case State::InStats: {
            if (!OpenStatsPage() || waited < kSettle || PopupShown()) return;
            for (std::size_t i = 0; i < StatsPanel::kRowCount; ++i) {
                if (!StatsPanel::Progress(static_cast<StatsPanel::MissionKind>(i)).claimable()) continue;
                m_clearedAtClaim = ClearedMissions();
                if (m_tap(StatsPanel::kClaimNames[i])) {
                    Enter(State::ClaimInPopup, now);
                    return;
                }
            }
            if (m_tap(StatsPanel::kBackName)) Enter(State::LeaveStats, now);
            return;
        }
        case State::ClaimInPopup:
            // The popup pops in, then its claim gives the item.
            if (waited < kSettle) return;
            if (m_tap(kMissionPopupClaim)) Enter(State::AfterClaim, now);
            return;
        case State::AfterClaim:
            // The celebration and the close animation run before the page is back.
            if (PopupShown()) return;
            m_missionsClaimed += std::max(0, ClearedMissions() - m_clearedAtClaim);
            Enter(State::InStats, now);
            return;
        case State::LeaveStats:
            if (MenuShown()) Enter(State::AfterStats, now);
            return;
        default:
            return;
    }
}

void AutoplayMenuVisit::StepTournament(double now) {
    const double waited = now - m_stateStart;
    TournamentPanel* page = OpenTournamentPage();
    switch (m_state) {
        case State::OpenTournament:
            if (page) {
                Enter(State::InTournament, now);
            } else if (waited > kSettle && MenuShown() && !m_tap(ButtonNames::kTournament)) {
                m_state = State::Over;  // not open after all (locked button)
            }
            return;
        case State::InTournament:
            if (!page) {  // Play handed over to the menu's tournament pre-match
                m_enteredTournament = true;
                m_state = State::Over;
                return;
            }
            // The roulette, the marker reveal and the unlock moment block the page.
            if (waited < kSettle || !page->CanClick() || page->isRolling() || page->isUnlocking()) return;
            if (page->HasOpponentSelected() && page->IsCoolDownFinished() &&
                m_tap(TournamentPanel::kPlayName)) {
                Enter(State::InTournament, now);
                return;
            }
            if (waited < 4.0) return;  // a draw may still start
            if (!m_triedOtherTab) {
                m_triedOtherTab = true;
                const char* other = page->isInternational() ? TournamentPanel::kNationalTabName
                                                            : TournamentPanel::kWorldTabName;
                if (m_tap(other)) {
                    Enter(State::InTournament, now);
                    return;
                }
            }
            if (m_tap(TournamentPanel::kHomeName)) Enter(State::LeaveTournament, now);
            return;
        case State::LeaveTournament:
            if (MenuShown()) m_state = State::Over;
            return;
        default:
            return;
    }
}

}  // namespace Vantor::App
