#pragma once
// Base of the one manager each scene has: it ties the scene to the
// application manager. A scene started on its own (without the init scene
// before it) loads the init scene instead, so every run goes through the
// start-up sequence. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vantor::Scene {

class ASceneManager : public engine::Component {
  public:
    // The scenes, numbered as in the build order.
    enum class Scene : int { InitScene = 0, MainScene = 1 };

    // Raised when a scene manager declares its scene ready.
    static inline engine::Event<> onSceneReady;

    void Awake() override;
    void Start() override;

    // Called once by the start step; empty in the base.
    virtual void StartManager() {}
    // Called when the player backs out of the scene's root screen; empty in the base.
    virtual void OnQuit() {}

    void SetSceneReady();
    // False when Awake found no application manager and sent the run to the init scene.
    bool isManaging() const { return m_managing; }

  private:
    bool m_managing = false;
};

}  // namespace Vantor::Scene
