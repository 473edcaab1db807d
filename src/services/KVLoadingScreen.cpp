/*
 * Keeps one component alive across scenes and uses it to start the services layer and run its
 * per-frame work. Awake claims g_instance and initializes the layer; Start and Update act only for
 * the copy that holds it.
 */
#include "services/KVLoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/KVMediation.h"
#include "services/KVRemoteConfig.h"
#include "services/KelvoSDK.h"

namespace Kelvo {
namespace {
KVLoadingScreen* g_instance = nullptr;
}

KVLoadingScreen::~KVLoadingScreen() {
    // A duplicate is destroyed too, and must not clear the pointer to the surviving copy.
    if (g_instance == this) g_instance = nullptr;
}

KVLoadingScreen* KVLoadingScreen::instance() {
    return g_instance;
}

void KVLoadingScreen::Awake() {
    if (g_instance) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    g_instance = this;
    engine::Runtime::Current().DontDestroyOnLoad(&gameObject());
    const ServicesSettings settings =
        ServicesSettings::Load(m_environment.contentDir, m_environment.dataFolder);
    // The environment's `prefs` pointer must be set by now, as it is dereferenced here.
    KelvoSDK::Initialize(settings, m_environment.dataFolder, *m_environment.prefs,
                         m_environment.remoteOverrides);
}

void KVLoadingScreen::Start() {
    if (g_instance == this) StartCoroutine(InitializeAndLoadNextScene());
}

engine::Coroutine KVLoadingScreen::InitializeAndLoadNextScene() {
    co_await engine::NextFrame();
    KVRemoteConfig::NotifyInitialized();
    engine::Runtime& runtime = engine::Runtime::Current();
    const int next = runtime.activeScene() + 1;
    // Nothing is loaded from the last scene: with 3 scenes in the build and index 2 active, `next`
    // is 3.
    if (next < runtime.sceneCountInBuild()) runtime.LoadScene(next);
}

void KVLoadingScreen::Update() {
    if (g_instance == this) KVMediation::Update();
}

}  // namespace Kelvo
