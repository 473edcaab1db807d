#pragma once
// Manager of the main scene, where the game is played. It ties the scene's UI
// manager to the application manager, opens the main menu once the remote
// values are applied (at once when they already are, else in the frame they
// arrive), shows the consent screen over it while the player has not
// answered it yet (the answer goes to KVConsent), and is the one place
// through which every screen asks for a rewarded video. Backing out of the root screen quits (through the
// leave-game popup, see MainSceneUIManager).
//
// Rewarded videos: ShowRewardedVideo answers each accepted request exactly
// once, with Rewarded or Failed, frames later. Only one request is pending at
// a time; a result that does not belong to the pending request (late, repeated,
// or for a request the menu dropped with CancelPendingRewardedVideo) is
// ignored, so nothing pays twice and a retry offered by a screen that was left
// can never act. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "core/ASceneManager.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace AdsManagement {

// The result handed to rewarded-video callbacks; only Rewarded and Failed are reported.
enum class RewardedVideoEvent : int { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };

}  // namespace AdsManagement

namespace Vantor::UI {
class AUIManager;
}

namespace Vantor::Scene::MainScene {

class MainSceneManager : public ASceneManager {
  public:
    using RewardedVideoCallback = std::function<void(AdsManagement::RewardedVideoEvent)>;

    static constexpr const char* kLoadingAdMessage = "Loading ad";
    static constexpr const char* kRewardedPlacement = "RewardedAd";

    // The scene's UI manager, set by the scene builder before the manager's
    // object is activated (its creation hook hands itself to it).
    engine::Ref<Vantor::UI::AUIManager> m_UIManager;

    // The main scene's UI manager, or null.
    Vantor::UI::AUIManager* UI() const;
    // The UI manager of the running main scene: null before the application
    // is up, in another scene, or once the screens are gone.
    static Vantor::UI::AUIManager* CurrentUI();

    void Awake() override;
    void StartManager() override;
    void OnQuit() override;

    // Opens the main panel and initialises it.
    void InitMainPanel();

    // Asks for a rewarded video for the offer named `location` (a label for the
    // logs only). False when no video can be watched now, or one is already
    // pending: nothing is shown and `adEvent` is never called. True when the
    // video was requested: `adEvent` gets Rewarded or Failed once, later.
    bool ShowRewardedVideo(RewardedVideoCallback adEvent, std::string location);
    bool hasPendingRewardedVideo() const { return m_pendingTicket != 0; }
    // Drops the pending request: its result, whenever it comes, is ignored.
    void CancelPendingRewardedVideo();

    // Forwards to the UI manager.
    void CloseActivePopup(bool force = false);

    // True once the remote values were in and the main menu was opened.
    bool isMenuReady() const { return m_menuReady; }

  private:
    void OnConfigurationFinal();
    void OnRewardedResult(std::uint64_t ticket, bool rewarded);

    engine::Subscription m_configInitialized;
    bool m_menuReady = false;
    std::uint64_t m_pendingTicket = 0;
    std::string m_pendingLocation;
    RewardedVideoCallback m_pendingCallback;
};

}  // namespace Vantor::Scene::MainScene
