/*
 * Ties a scene to the application manager: Awake registers the scene manager or requests the init
 * scene, and Start calls StartManager only after a successful registration.
 */
#include "core/ASceneManager.h"

#include "core/ApplicationManager.h"
#include "engine/core/Runtime.h"

namespace Vantor::Scene {

void ASceneManager::Awake() {
    if (!ApplicationManager::isInitialized()) {
        engine::Runtime::Current().LoadScene(static_cast<int>(Scene::InitScene));
        return;
    }
    m_managing = true;
    ApplicationManager::SetCurrentSceneManager(this);
}

void ASceneManager::Start() {
    if (m_managing) StartManager();
}

void ASceneManager::SetSceneReady() {
    if (onSceneReady.HasSubscribers()) onSceneReady.Invoke();
}

}  // namespace Vantor::Scene
