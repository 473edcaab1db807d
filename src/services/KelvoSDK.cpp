/*
 * Keeps the services layer in one process-wide State and moves it between stopped and running.
 * Initialize first stops whatever ran, then fills State, settles the first-session keys, loads
 * consent, mediation and remote values, and lastly starts the impressions with the three revenue
 * modules that use them. Shutdown takes the revenue modules down before the impressions and puts
 * State back to its initial values. The getters return what State holds at that moment.
 */
#include "services/KelvoSDK.h"

#include <memory>

#include "engine/core/Log.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVAttributionLtvTracker.h"
#include "services/KVConsent.h"
#include "services/KVCrosspromo.h"
#include "services/KVImpressions.h"
#include "services/KVMediation.h"
#include "services/KVNotification.h"
#include "services/KVRemoteConfig.h"
#include "services/KVSocial.h"
#include "services/KVSocialLtvTracker.h"
#include "services/KVSocialRevenueReporter.h"

namespace Kelvo {
namespace {

struct State {
    bool initialized = false;
    bool firstConnection = false;
    ServicesSettings settings;
    std::filesystem::path dataFolder;
    // The ad revenue modules, listening to the paid impressions while the layer runs.
    std::unique_ptr<KVSocialRevenueReporter> revenueReporter;
    std::unique_ptr<KVSocialLtvTracker> socialLtvTracker;
    std::unique_ptr<KVAttributionLtvTracker> attributionLtvTracker;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void KelvoSDK::Initialize(const ServicesSettings& settings, std::filesystem::path dataFolder,
                          engine::Preferences& prefs,
                          const std::vector<std::pair<std::string, std::string>>& remoteOverrides) {
    // Resets State before `settings` is copied, so the caller must not pass the reference that
    // Settings() returns.
    Shutdown();
    State& state = Get();
    state.settings = settings;
    state.dataFolder = std::move(dataFolder);

    // Must be read before the marker is written below. The play-time key is tested apart, so an
    // installation with the marker but no counter gets a 0 without counting as a first connection.
    state.firstConnection = !prefs.HasKey(kFirstSessionDoneKey);
    const bool newCounter = !prefs.HasKey(kPlayTimeKey);
    if (state.firstConnection) prefs.SetInt(kFirstSessionDoneKey, 1);
    if (newCounter) prefs.SetInt(kPlayTimeKey, 0);
    if (state.firstConnection || newCounter) prefs.Save();

    KVConsent::Load(prefs);
    KVMediation::Configure(settings);
    // Without this test an empty folder would give the relative path "remote_config.json", looked
    // up in the working directory.
    const std::filesystem::path userRemoteFile =
        state.dataFolder.empty() ? std::filesystem::path{} : state.dataFolder / "remote_config.json";
    KVRemoteConfig::Load(settings.remoteDefaults, userRemoteFile, remoteOverrides);

    // The revenue modules keep `prefs`: the running impression value, the
    // unreported revenue and the once-per-installation flags live there.
    KVImpressions::Start(prefs);
    // The reporter holds a reference to its settings, so it gets the copy in State and not the
    // caller's object, which may be gone after this call.
    state.revenueReporter = std::make_unique<KVSocialRevenueReporter>(state.settings, prefs);
    state.revenueReporter->Start();
    state.socialLtvTracker = std::make_unique<KVSocialLtvTracker>(settings.socialLtvThresholds, prefs);
    state.socialLtvTracker->Start();
    state.attributionLtvTracker = std::make_unique<KVAttributionLtvTracker>(settings, prefs);
    state.attributionLtvTracker->Start();
    state.initialized = true;
    engine::Log::Debug(std::string("KelvoSDK - initialized") +
                       (state.firstConnection ? " (first connection)" : ""));
}

void KelvoSDK::Shutdown() {
    State& state = Get();
    // The modules go while the impressions still run and before State is overwritten, because the
    // reporter refers to state.settings.
    state.attributionLtvTracker.reset();
    state.socialLtvTracker.reset();
    state.revenueReporter.reset();
    KVImpressions::Stop();
    state = State{};
    KVMediation::Configure(ServicesSettings{});
    KVRemoteConfig::Reset();
    KVAnalytics::ClearRecorded();
    KVAttribution::ClearRecorded();
    KVNotification::ClearScheduled();
    KVCrosspromo::Reset();
    KVSocial::Reset();
    KVConsent::Reset();
}

bool KelvoSDK::IsInitialized() {
    return Get().initialized;
}
bool KelvoSDK::IsFirstConnection() {
    return Get().firstConnection;
}
const ServicesSettings& KelvoSDK::Settings() {
    return Get().settings;
}
const std::filesystem::path& KelvoSDK::DataFolder() {
    return Get().dataFolder;
}

}  // namespace Kelvo
