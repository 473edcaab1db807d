/*
 * Runs the menu scene: it opens the main panel once the game configuration is final, and brokers
 * rewarded videos for the scene's screens. StartManager either goes straight on or waits for the
 * configuration event; both paths meet in OnConfigurationFinal, which opens the panel and then the
 * consent screen if it is still unanswered. A rewarded video is tracked by one pending ticket,
 * location and callback, so a single request can be open at a time. ShowRewardedVideo fills these
 * three, and either OnRewardedResult or CancelPendingRewardedVideo empties them.
 */
#include "screens/MainSceneManager.h"

#include <utility>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/MainPanel.h"
#include "screens/RateBox.h"
#include "screens/RatingPopup.h"
#include "services/AttributionTokens.h"
#include "services/KVAttribution.h"
#include "services/KVConsent.h"
#include "services/KVMediation.h"
#include "ui/AUIManager.h"
#include "ui/GDPRPopup.h"

namespace Vantor::Scene::MainScene {
namespace {

// Tickets name requests across every manager of the run, so a result meant
// for a request of an earlier scene can never match a later one.
std::uint64_t g_lastTicket = 0;

// Until the player has answered the privacy consent (the first start of the
// installation), its screen shows over the menu and whatever the menu opened;
// the answer is stored at once, so it is never asked again.
void AskConsentWhenUnanswered(Vantor::UI::AUIManager& ui) {
    if (Kelvo::KVConsent::IsAnswered()) return;
    auto* consent = ui.gameObject().GetComponentInChildren<Vantor::UI::GDPRPopup>();
    if (!consent) {
        engine::Log::Error("MainSceneManager - no consent screen: the privacy consent cannot be asked");
        return;
    }
    // InitMainPanel can run again while the question is still open; a screen already up keeps its
    // first callback.
    if (consent->isShown()) return;
    consent->Show(
        [](bool accepted) { Kelvo::KVConsent::Store(accepted, ApplicationManager::environment().prefs); });
}

}  // namespace

Vantor::UI::AUIManager* MainSceneManager::UI() const {
    return m_UIManager.Get();
}

// Null before the application is initialized, while another kind of scene manager is current, or
// when this one has no UI manager, so callers must check the result.
Vantor::UI::AUIManager* MainSceneManager::CurrentUI() {
    if (!ApplicationManager::isInitialized()) return nullptr;
    auto* manager = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager());
    return manager ? manager->UI() : nullptr;
}

void MainSceneManager::Awake() {
    ASceneManager::Awake();
    if (!isManaging()) return;
    if (auto* ui = UI()) ui->SetSceneManager(this);
}

void MainSceneManager::StartManager() {
    GameConfig& config = ApplicationManager::config();
    // With a configuration that is already final the menu opens inside this call, before the
    // rating adapter is set and the scene is marked ready.
    if (config.isInitialized)
        OnConfigurationFinal();
    else
        m_configInitialized = config.onInitialized.Subscribe([this] { OnConfigurationFinal(); });

    // The rating prompt asks through the rating popup's adapter.
    if (auto* ui = UI())
        if (auto* rating = ui->GetPopup<UI::RatingPopup>())
            if (auto* adapter = rating->gameObject().GetComponent<RateBoxAlertAdapter>())
                RateBox::Instance().SetAlertAdapter(adapter);
    SetSceneReady();
}

void MainSceneManager::OnConfigurationFinal() {
    // Drops the subscription, so a later raise of the event cannot open the menu a second time.
    m_configInitialized.Reset();
    m_menuReady = true;
    engine::Log::Debug("MainSceneManager - configuration final, opening the main menu");
    InitMainPanel();
}

void MainSceneManager::InitMainPanel() {
    auto* ui = UI();
    if (!ui) {
        engine::Log::Error("MainSceneManager - no UI manager: the main menu cannot open");
        return;
    }
    if (auto* panel = ui->OpenPanel<UI::MainPanel>()) panel->Init();
    AskConsentWhenUnanswered(*ui);
}

void MainSceneManager::OnQuit() {
    ApplicationManager::Quit();
}

void MainSceneManager::CloseActivePopup(bool force) {
    if (auto* ui = UI()) ui->CloseActivePopup(force);
}

// True means only that the request was taken; the outcome comes through adEvent. On false adEvent
// is never called, and a request already pending stays untouched.
bool MainSceneManager::ShowRewardedVideo(RewardedVideoCallback adEvent, std::string location) {
    if (!ApplicationManager::canWatchRewardedVideo()) return false;
    if (m_pendingTicket != 0) {
        engine::Log::Warning("MainSceneManager - a rewarded video is already pending for \"" +
                             m_pendingLocation + "\"; \"" + location + "\" refused");
        return false;
    }
    // The pending fields are set before the mediation call, so a result delivered from inside that
    // call already finds its ticket.
    const std::uint64_t ticket = ++g_lastTicket;
    m_pendingTicket = ticket;
    m_pendingLocation = std::move(location);
    m_pendingCallback = std::move(adEvent);

    auto* ui = UI();
    if (ui) ui->OpenProcessingPopup(kLoadingAdMessage);
    // The result may arrive after this manager is gone, so the lambda holds a Ref and checks it
    // instead of using a bare this.
    engine::Ref<MainSceneManager> self(this);
    Kelvo::KVMediation::ShowRewarded(
        [self, ticket](bool rewarded) {
            if (auto* manager = self.Get())
                manager->OnRewardedResult(ticket, rewarded);
            else
                engine::Log::Info("MainSceneManager - rewarded result after the scene ended; ignored");
        },
        kRewardedPlacement);
    if (ui) ui->CloseProcessingPopup();
    return true;
}

// The callback is dropped without being called, so the requester hears neither Rewarded nor
// Failed.
void MainSceneManager::CancelPendingRewardedVideo() {
    if (m_pendingTicket == 0) return;
    engine::Log::Info("MainSceneManager - rewarded video for \"" + m_pendingLocation +
                      "\" dropped; its result will be ignored");
    m_pendingTicket = 0;
    m_pendingLocation.clear();
    m_pendingCallback = nullptr;
}

void MainSceneManager::OnRewardedResult(std::uint64_t ticket, bool rewarded) {
    // If ticket 5 is cancelled and 6 is then requested, a late result for 5 differs from 6 and
    // leaves the new request alone. Tickets start at 1, so 0 can stand for "nothing pending".
    if (ticket == 0 || ticket != m_pendingTicket) {
        engine::Log::Info(std::string("MainSceneManager - rewarded result (") +
                          (rewarded ? "rewarded" : "failed") + ") for no pending request; ignored");
        return;
    }
    m_pendingTicket = 0;
    m_pendingLocation.clear();
    // Taken out first: the callback may ask for the next video.
    RewardedVideoCallback callback = std::exchange(m_pendingCallback, nullptr);
    using AdsManagement::RewardedVideoEvent;
    if (rewarded) {
        if (callback) callback(RewardedVideoEvent::Rewarded);
        GameDatas& datas = ApplicationManager::datas();
        // Only rewarded results count. With 2 stored, this one makes 3: 3 is saved, and an event
        // is tracked only if a token exists for 3.
        const std::int32_t watched = SaturatingAdd(datas.totalRewardWatchedCount(), 1);
        datas.totalRewardWatchedCount(watched);
        if (auto token = Kelvo::AttributionTokens::RewardedVideoMilestoneToken(watched))
            Kelvo::KVAttribution::trackEvent(*token);
    } else if (callback) {
        callback(RewardedVideoEvent::Failed);
    }
    if (auto* ui = UI()) ui->CloseProcessingPopup();
}

}  // namespace Vantor::Scene::MainScene
