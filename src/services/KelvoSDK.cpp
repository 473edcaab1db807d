#include "services/KelvoSDK.h"

#include "engine/core/Log.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KVConsent.h"
#include "services/KVCrosspromo.h"
#include "services/KVMediation.h"
#include "services/KVNotification.h"
#include "services/KVRemoteConfig.h"
#include "services/KVSocial.h"

namespace Kelvo {
namespace {

struct State {
    bool initialized = false;
    bool firstConnection = false;
    ServicesSettings settings;
    std::filesystem::path dataFolder;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void KelvoSDK::Initialize(const ServicesSettings& settings, std::filesystem::path dataFolder,
                          engine::Preferences& prefs,
                          const std::vector<std::pair<std::string, std::string>>& remoteOverrides) {
    Shutdown();
    State& state = Get();
    state.settings = settings;
    state.dataFolder = std::move(dataFolder);

    state.firstConnection = !prefs.HasKey(kFirstSessionDoneKey);
    const bool newCounter = !prefs.HasKey(kPlayTimeKey);
    if (state.firstConnection) prefs.SetInt(kFirstSessionDoneKey, 1);
    if (newCounter) prefs.SetInt(kPlayTimeKey, 0);
    if (state.firstConnection || newCounter) prefs.Save();

    KVConsent::Load(prefs);
    KVMediation::Configure(settings);
    const std::filesystem::path userRemoteFile =
        state.dataFolder.empty() ? std::filesystem::path{} : state.dataFolder / "remote_config.json";
    KVRemoteConfig::Load(settings.remoteDefaults, userRemoteFile, remoteOverrides);
    state.initialized = true;
    engine::Log::Info(std::string("KelvoSDK - initialized") +
                      (state.firstConnection ? " (first connection)" : ""));
}

void KelvoSDK::Shutdown() {
    Get() = State{};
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
