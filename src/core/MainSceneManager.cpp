/*
 * Brings the main scene to ready through one path, whether the configuration is initialized before
 * the scene starts or only later.
 */
#include "core/MainSceneManager.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"

namespace Vantor::Scene::MainScene {

void MainSceneManager::StartManager() {
    GameConfig& config = ApplicationManager::config();
    if (config.isInitialized)
        OnConfigurationFinal();
    else
        m_configInitialized = config.onInitialized.Subscribe([this] { OnConfigurationFinal(); });
}

void MainSceneManager::OnConfigurationFinal() {
    // Ends the wait for the event; when StartManager() calls directly, nothing was subscribed.
    m_configInitialized.Reset();
    m_menuReady = true;
    engine::Log::Info("MainSceneManager - configuration final, main scene ready");
    SetSceneReady();
}

void MainSceneManager::OnQuit() {
    ApplicationManager::Quit();
}

}  // namespace Vantor::Scene::MainScene
