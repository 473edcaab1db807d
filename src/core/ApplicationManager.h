#pragma once
// The one object that exists for the whole run. It lives in the init scene,
// survives every scene change and owns the configuration, the asset catalogue
// and the saved data, reached everywhere through config(), assets() and
// datas(). It runs the start-up sequence, saves the record (1.5 s after a
// currency change, when the application goes to the background and when it
// quits), offers the currency operations, polls rewarded-video availability,
// picks the number culture and keeps the launch and resume bookkeeping.
//
// Start-up, in order:
//   Awake:  a second copy destroys itself; otherwise load the configuration and
//           the catalogue, choose the culture, load the nicknames, start the
//           rewarded-video poll (its first check runs at once).
//   Start:  register the configuration for the remote values, load the saved data.
//   Load sequence (after the data is loaded): haptics switch; one frame later
//           count the session, apply the sound settings, set the frame rate and
//           the fixed step, run the launch bookkeeping.
// Main thread only; the statics read the live instance (which must exist).
#include <cstdint>
#include <memory>
#include <string>

#include "base/AppEnvironment.h"
#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "base/UtcClock.h"
#include "data/GameDatas.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/Culture.h"

namespace Vantor {

namespace Scene {
class ASceneManager;
}

class ApplicationManager : public engine::Component {
  public:
    static constexpr float kSaveDelaySeconds = 1.5f;
    static constexpr double kRewardedPollSeconds = 1.5;

    explicit ApplicationManager(const AppEnvironment& environment);
    ~ApplicationManager() override;

    // ---- the live instance and its assets ----
    static ApplicationManager* singleton();
    static bool isInitialized() { return singleton() != nullptr; }
    static GameConfig& config();
    static GameAssets& assets();
    static GameDatas& datas();
    // Where the content and the player's files are, and the preferences store.
    static const AppEnvironment& environment();

    static Scene::ASceneManager* currentSceneManager();
    static void SetCurrentSceneManager(Scene::ASceneManager* manager);

    // ---- saving ----
    // Arms (or restarts) the 1.5 s save countdown.
    static void SaveGameDatas();
    static float timeBeforeSave();
    // Raised once, on destruction, when the last save left progress unwritten
    // (a write failed, or the saved game could not be read and is kept as it
    // is); the argument says why. The program reports it and exits non-zero.
    static inline engine::Event<std::string> onProgressUnsaved;

    // ---- currencies ----
    // Removing more than the balance is refused with an error log: the balance,
    // the analytics and the change event stay untouched, and Remove* returns
    // false (true when the amount was taken).
    static void AddSoftCurrency(std::uint64_t value);
    static bool RemoveSoftCurrency(std::uint64_t value);
    static void AddHardCurrency(std::uint64_t value);
    static bool RemoveHardCurrency(std::uint64_t value);
    static inline engine::Event<std::uint64_t, std::uint64_t> onCoinsChange;  // (old, new)
    static inline engine::Event<std::uint64_t, std::uint64_t> onHardChange;   // (old, new)

    // ---- rewarded videos ----
    static bool isAdsEnabled();
    // Ads on, network reachable, ad network initialised, and a rewarded video ready.
    static bool canWatchRewardedVideo();
    static inline engine::Event<bool> onRewardedVideoAvailabilityChange;
    bool lastRewardedVideoAvailable = false;

    static const engine::Culture& currentCulture();
    // Ends the application through its quit path (which saves).
    static void Quit();

    // ---- clock ----
    static std::uint32_t utcTime() { return UtcClock::utcTime(); }
    static UtcDateTime ConvertTimeStampToDateTime(std::uint32_t timeStamp) {
        return UtcClock::ConvertTimeStampToDateTime(timeStamp);
    }
    static bool utcInitialized();
    // Launch bookkeeping: first launch stamp, consecutive-day count.
    static void CheckAppLaunchTimes();
    // Resume bookkeeping: last return to the foreground, play time. Play time
    // counts the whole minutes spent in the foreground: from the launch (or the
    // previous resume) to the pause stamped in lastApplicationQuitTime.
    static void CheckAppFocusTimes();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    static bool ChangeCurrency(std::uint64_t (GameDatas::*get)() const, void (GameDatas::*set)(std::uint64_t),
                               std::int64_t sign, std::uint64_t value, const char* eventName,
                               engine::Event<std::uint64_t, std::uint64_t>& changed);
    static void AddPlayTime(std::uint32_t foregroundStart, std::uint32_t foregroundEnd);
    void CheckCulture();
    void OnGameDatasLoaded();
    engine::Coroutine LoadSequence();
    engine::Coroutine RewardedVideoPoll();
    void ApplyFrameRate();

    AppEnvironment m_environment;
    std::unique_ptr<GameConfig> m_gameConfig;
    std::unique_ptr<GameAssets> m_gameAssets;
    std::unique_ptr<GameDatas> m_gameDatas;
    engine::Culture m_currentCulture;
    engine::Ref<engine::Component> m_currentSceneManager;
    engine::Subscription m_loadComplete;
    float m_timeBeforeSave = 0.0f;
    bool m_utcInitialized = false;
    std::uint32_t m_foregroundSince = 0;  // when this process last came to the foreground
};

}  // namespace Vantor
