#pragma once
// Manager of the main scene, where the game is played. Once the remote values
// are applied (at once when they already are, else in the frame they arrive)
// it declares the scene ready; backing out of the root screen quits.
#include "core/ASceneManager.h"
#include "engine/core/Event.h"

namespace Vantor::Scene::MainScene {

class MainSceneManager : public ASceneManager {
  public:
    void StartManager() override;
    void OnQuit() override;

    // True once the remote values were in and the scene was declared ready.
    bool isMenuReady() const { return m_menuReady; }

  private:
    void OnConfigurationFinal();

    engine::Subscription m_configInitialized;
    bool m_menuReady = false;
};

}  // namespace Vantor::Scene::MainScene
