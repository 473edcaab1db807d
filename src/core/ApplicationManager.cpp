/*
 * Runs the process-wide manager behind one pointer, g_singleton, which Awake sets and OnDestroy or
 * the destructor clears. Awake builds the configuration, the catalogue and the saved data in that
 * order, since the data is constructed from the other two; Start then loads the record, and the
 * completion event launches the rest of the start-up as a coroutine. Currency changes arm a
 * countdown that Update runs down to a save, while pause, quit and destruction save at once.
 * Launch and resume bookkeeping share m_foregroundSince, the start of the current foreground
 * stretch.
 */
#include "core/ApplicationManager.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "base/ContentCheck.h"
#include "base/NicknameGenerator.h"
#include "base/SaturatingAdd.h"
#include "core/ASceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/feedback/Haptics.h"
#include "services/AttributionTokens.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVMediation.h"
#include "services/KVRemoteConfig.h"
#include "services/KelvoSDK.h"

namespace Vantor {
namespace {

// Set in Awake rather than in the constructor, so a duplicate can be constructed and destroyed
// without replacing the live manager.
ApplicationManager* g_singleton = nullptr;

ApplicationManager& Live() {
    // The assert disappears under NDEBUG, so a live instance is a precondition of every accessor
    // that goes through here.
    assert(g_singleton && "the ApplicationManager does not exist");
    return *g_singleton;
}

}  // namespace

ApplicationManager::ApplicationManager(const AppEnvironment& environment) : m_environment(environment) {}

ApplicationManager::~ApplicationManager() {
    // The comparison keeps a duplicate's destruction from clearing the live manager's pointer.
    if (g_singleton == this) g_singleton = nullptr;
}

ApplicationManager* ApplicationManager::singleton() {
    return g_singleton;
}
GameConfig& ApplicationManager::config() {
    return *Live().m_gameConfig;
}
GameAssets& ApplicationManager::assets() {
    return *Live().m_gameAssets;
}
GameDatas& ApplicationManager::datas() {
    return *Live().m_gameDatas;
}
const AppEnvironment& ApplicationManager::environment() {
    return Live().m_environment;
}
const engine::Culture& ApplicationManager::currentCulture() {
    return Live().m_currentCulture;
}
bool ApplicationManager::utcInitialized() {
    return g_singleton && g_singleton->m_utcInitialized;
}
float ApplicationManager::timeBeforeSave() {
    return g_singleton ? g_singleton->m_timeBeforeSave : 0.0f;
}

Scene::ASceneManager* ApplicationManager::currentSceneManager() {
    // The downcast holds because SetCurrentSceneManager, which takes an ASceneManager, is what
    // assigns this reference.
    return g_singleton ? static_cast<Scene::ASceneManager*>(g_singleton->m_currentSceneManager.Get())
                       : nullptr;
}

void ApplicationManager::SetCurrentSceneManager(Scene::ASceneManager* manager) {
    Live().m_currentSceneManager = manager;
}

// ---- start-up --------------------------------------------------------------

void ApplicationManager::Awake() {
    if (g_singleton) {
        // A second copy arrives with a reloaded init scene: it removes itself.
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    // The pointer is published before the owned objects exist, so config(), assets() and datas()
    // become usable only as the steps below create them.
    g_singleton = this;
    engine::Runtime::Current().DontDestroyOnLoad(&gameObject());

    m_gameConfig = std::make_unique<GameConfig>();
    m_gameConfig->LoadFromFile(m_environment.contentDir / "game_config.json");
    m_gameAssets = std::make_unique<GameAssets>();
    m_gameAssets->LoadFromFile(m_environment.contentDir / "catalogue.json");
    m_gameAssets->LoadLevelsFromFile(m_environment.contentDir / "levels.json");
    m_gameAssets->UseConfiguration(m_gameConfig.get());
    (void)ContentCheck::Run(*m_gameConfig,
                            *m_gameAssets);  // logs and repairs what the code cannot play without
    // Built after the content check, so the data starts from content that has already been
    // repaired.
    m_gameDatas = std::make_unique<GameDatas>(*m_gameConfig, *m_gameAssets, *m_environment.prefs,
                                              m_environment.dataFolder);

    CheckCulture();
    NicknameGenerator::Init(m_environment.contentDir / "nicknames.txt");
    // Comes after the configuration is loaded because the poll's first check already reads
    // enableAds through config().
    StartCoroutine(RewardedVideoPoll());
}

void ApplicationManager::Start() {
    // A duplicate left Awake early and holds null configuration and data pointers, so it must not
    // go further.
    if (g_singleton != this) return;
    m_gameConfig->Inititialize(Kelvo::KVRemoteConfig::Source());
    // Subscribing before LoadDatas matters: a completion raised inside that call would otherwise
    // be missed.
    m_loadComplete = GameDatas::onLoadComplete.Subscribe([this] { OnGameDatasLoaded(); });
    m_gameDatas->LoadDatas();
}

void ApplicationManager::OnGameDatasLoaded() {
    // onLoadComplete belongs to the class, not to this data object. Dropping the subscription
    // keeps a later load from running the sequence again and counting another session.
    m_loadComplete.Reset();
    StartCoroutine(LoadSequence());
}

engine::Coroutine ApplicationManager::LoadSequence() {
    engine::Haptics::SetHapticsActive(m_gameDatas->isVibrationActive());
    co_await engine::NextFrame();

    m_gameDatas->sessionCount(SaturatingAdd(m_gameDatas->sessionCount(), 1));
    // Applying the sound settings goes through the setters, which would leave
    // the data dirty for nothing, so LoadSettings clears the flag; keep it when
    // the record really changed (the session count, repairs made at load), and
    // arm the countdown so the change reaches the file soon.
    const bool changed = m_gameDatas->dirty();
    m_gameDatas->LoadSettings();
    if (changed) {
        m_gameDatas->dirty(true);
        SaveGameDatas();
    }
    ApplyFrameRate();
    CheckAppLaunchTimes();
}

void ApplicationManager::ApplyFrameRate() {
    const std::int32_t requested = m_gameConfig->application.targetFrameRate;
    // Zero or a negative setting falls back to 60, which also keeps the division for the fixed
    // step valid: 0 gives 60 fps and a step of about 0.0167 s.
    const std::int32_t fps = requested > 0 ? requested : 60;
    engine::Time::SetTargetFrameRate(fps);
    engine::Time::SetVSyncCount(1);
    engine::Time::SetFixedDeltaTime(1.0 / fps);
}

void ApplicationManager::CheckCulture() {
    const std::string language = engine::Cultures::DeviceLanguageEnglishName();
    m_currentCulture = engine::Cultures::Choose(language, engine::Cultures::InDeviceOrder());
    engine::Log::Debug("Culture: " +
                       (m_currentCulture.isInvariant() ? std::string("invariant") : m_currentCulture.name()));
}

// ---- frame, pause, quit ------------------------------------------------------

void ApplicationManager::Update() {
    // A countdown at or below zero means no save is pending. The frame that crosses zero therefore
    // saves once, and later frames stop here until SaveGameDatas arms it again.
    if (g_singleton != this || m_timeBeforeSave <= 0.0f) return;
    // Unscaled time lets the countdown finish even when the game's time scale is 0.
    m_timeBeforeSave -= engine::Time::unscaledDeltaTime();
    if (m_timeBeforeSave <= 0.0f) m_gameDatas->SaveDatas();
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (g_singleton != this) return;
    engine::Log::Info(std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
    if (paused) {
        // The stamp closes the foreground stretch that the next resume adds to the play time.
        m_gameDatas->lastApplicationQuitTime(utcTime());
        // Saving after the stamp puts the pause time in the same write, and does not wait for a
        // countdown that may not advance in the background.
        m_gameDatas->SaveDatas();
    } else if (m_utcInitialized) {
        CheckAppFocusTimes();
    } else {
        // A resume that arrives before the launch bookkeeping has no foreground start yet
        // (m_foregroundSince is 0), so it does the launch work instead of adding play time.
        CheckAppLaunchTimes();
    }
}

void ApplicationManager::OnApplicationQuit() {
    if (g_singleton == this) m_gameDatas->SaveDatas();
}

void ApplicationManager::OnDestroy() {
    if (g_singleton != this) return;
    m_gameDatas->SaveDatas();
    // A record still dirty after this last save counts as unsaved progress. A non-empty
    // saveRefusal explains why; an empty one is reported as a failed write.
    if (m_gameDatas->dirty()) {
        const std::string& refusal = m_gameDatas->saveRefusal();
        onProgressUnsaved.Invoke(refusal.empty() ? "the last write of the saved game " +
                                                       m_gameDatas->savePath().string() +
                                                       " or of the preferences failed (see the errors above)"
                                                 : refusal);
    }
    // Cleared last, so that subscribers of onProgressUnsaved can still use the static accessors.
    g_singleton = nullptr;
}

void ApplicationManager::Quit() {
    engine::Runtime::Current().Quit();
}

void ApplicationManager::SaveGameDatas() {
    if (!g_singleton) {
        engine::Log::Warning("SaveGameDatas called without an ApplicationManager");
        return;
    }
    // Restarting from the full delay merges a burst of changes into one write: changes at 0 s and
    // 1 s lead to a single save at about 2.5 s.
    g_singleton->m_timeBeforeSave = kSaveDelaySeconds;
}

// ---- currencies ------------------------------------------------------------

bool ApplicationManager::ChangeCurrency(std::uint64_t (GameDatas::*get)() const,
                                        void (GameDatas::*set)(std::uint64_t), std::int64_t sign,
                                        std::uint64_t value, const char* eventName,
                                        engine::Event<std::uint64_t, std::uint64_t>& changed) {
    // Serves both currencies in both directions: the member pointers pick the balance, and a
    // negative sign means removal. Removing 30 from 100 stores 70 and raises the event with (100,
    // 70). An amount of 0 also goes through, with two equal balances.
    GameDatas& data = datas();
    const std::uint64_t before = (data.*get)();
    // Checked before the subtraction because the balance is unsigned: 50 - 80 would wrap to a huge
    // number. Taking exactly the whole balance is allowed.
    if (sign < 0 && value > before) {
        engine::Log::Error(std::string(eventName) + " refused: " + std::to_string(value) +
                           " is more than the balance " + std::to_string(before));
        return false;
    }
    // A balance at its type's limit stays there rather than wrapping to a small number.
    const std::uint64_t after = sign < 0 ? before - value : SaturatingAdd(before, value);
    (data.*set)(after);
    SaveGameDatas();
    // The analytics event carries a value of 0, so it records that a change happened but not the
    // amount.
    Kelvo::KVAnalytics::NewDesignEvent(eventName, 0.0f);
    // Raised after the setter, so a listener that reads the balance back finds the new value.
    if (changed.HasSubscribers()) changed.Invoke(before, after);
    return true;
}

// The result can be dropped because only a removal can be refused.
void ApplicationManager::AddSoftCurrency(std::uint64_t value) {
    (void)ChangeCurrency(&GameDatas::softCurrency, &GameDatas::softCurrency, 1, value, "SoftCurrency_in",
                         onCoinsChange);
}
bool ApplicationManager::RemoveSoftCurrency(std::uint64_t value) {
    return ChangeCurrency(&GameDatas::softCurrency, &GameDatas::softCurrency, -1, value, "SoftCurrency_out",
                          onCoinsChange);
}
void ApplicationManager::AddHardCurrency(std::uint64_t value) {
    (void)ChangeCurrency(&GameDatas::hardCurrency, &GameDatas::hardCurrency, 1, value, "HardCurrency_in",
                         onHardChange);
}
bool ApplicationManager::RemoveHardCurrency(std::uint64_t value) {
    return ChangeCurrency(&GameDatas::hardCurrency, &GameDatas::hardCurrency, -1, value, "HardCurrency_out",
                          onHardChange);
}

// ---- rewarded videos -------------------------------------------------------

bool ApplicationManager::isAdsEnabled() {
    return config().application.enableAds;
}

bool ApplicationManager::canWatchRewardedVideo() {
    // The tests run from the application's own switch to the ad network's state, and the first
    // failure ends the check, so readiness is asked only once the network is reachable and
    // initialised. The poll calls this repeatedly, so a lasting refusal logs its line on each
    // round.
    if (!isAdsEnabled()) {
        engine::Log::Debug("Hello here is the lady that stops the ads 404");
        return false;
    }
    if (!Kelvo::KVMediation::IsNetworkReachable()) {
        engine::Log::Debug("Hello here is the lady that stops the ads 410");
        return false;
    }
    if (!Kelvo::KVMediation::IsAdNetworkInitialized()) {
        engine::Log::Debug("Hello here is the lady that stops the ads 415");
        return false;
    }
    return Kelvo::KVMediation::IsRewardedReady();
}

engine::Coroutine ApplicationManager::RewardedVideoPoll() {
    for (;;) {
        const bool available = canWatchRewardedVideo();
        // Only a change is announced. The flag starts false, so a first check that finds no video
        // raises nothing, and late subscribers should read the flag for the current state. It is
        // updated before the event so that handlers see the new value.
        if (available != lastRewardedVideoAvailable) {
            lastRewardedVideoAvailable = available;
            onRewardedVideoAvailabilityChange.Invoke(available);
        }
        co_await engine::UnscaledSeconds(kRewardedPollSeconds);
    }
}

// ---- clock -----------------------------------------------------------------

void ApplicationManager::CheckAppLaunchTimes() {
    GameDatas& data = datas();
    const std::uint32_t now = utcTime();
    const UtcDateTime today = ConvertTimeStampToDateTime(now);
    const UtcDateTime lastLaunch = ConvertTimeStampToDateTime(data.lastApplicationLaunchTime());
    // A stamp of 0 means no launch was recorded; once set, it is not overwritten here.
    if (data.firstApplicationLaunchTime() == 0) data.firstApplicationLaunchTime(now);
    // Whole UTC days since 1970, so the turn of the year counts like any other night.
    const std::int64_t days = today.daysSinceEpoch - lastLaunch.daysSinceEpoch;
    // Calendar days are compared, not elapsed hours: 23:50 followed by 00:10 gives 1 and extends
    // the streak. A gap of 3 restarts it at 1, as does a last launch of 0, which falls on
    // 1970-01-01. The same day, or a clock set back, leaves the count alone.
    if (days == 1)
        data.consecutiveDaysLaunches(SaturatingAdd(data.consecutiveDaysLaunches(), 1));
    else if (days > 1)
        data.consecutiveDaysLaunches(1);
    // From here on, a resume takes the play-time path, which needs the foreground start set on the
    // next line.
    Live().m_utcInitialized = true;
    Live().m_foregroundSince = now;
}

void ApplicationManager::CheckAppFocusTimes() {
    const std::uint32_t now = utcTime();
    datas().lastApplicationLaunchTime(now);
    // Must run before m_foregroundSince moves to the present: it still holds the start of the
    // stretch that the last pause stamp closed.
    AddPlayTime(Live().m_foregroundSince, datas().lastApplicationQuitTime());
    Live().m_foregroundSince = now;
}

void ApplicationManager::AddPlayTime(std::uint32_t foregroundStart, std::uint32_t foregroundEnd) {
    engine::Preferences& prefs = *Live().m_environment.prefs;
    // The counter is not created here; without its key, both the sum and the threshold check are
    // skipped.
    if (!prefs.HasInt(Kelvo::KelvoSDK::kPlayTimeKey)) return;
    // An unknown start or a pause stamp older than it (a clock set back): nothing to add.
    const bool known = foregroundStart != 0 && foregroundEnd >= foregroundStart;
    // The start check makes the unsigned subtraction valid. A stretch from 1000 to 1190 is 190 s
    // and adds 3 minutes; the remaining 10 s are dropped, not carried over.
    const std::int64_t minutes = known ? (foregroundEnd - foregroundStart) / 60 : 0;
    // Added in 64 bits and capped before the cast back, so a counter near the 32-bit limit stops
    // there instead of wrapping.
    const std::int64_t sum = std::min<std::int64_t>(prefs.GetInt(Kelvo::KelvoSDK::kPlayTimeKey) + minutes,
                                                    std::numeric_limits<std::int32_t>::max());
    prefs.SetInt(Kelvo::KelvoSDK::kPlayTimeKey, static_cast<std::int32_t>(sum));
    if (sum >= Kelvo::AttributionTokens::PT1())
        Kelvo::KVAttribution::trackEvent(Kelvo::AttributionTokens::PT1Token());
}

}  // namespace Vantor
