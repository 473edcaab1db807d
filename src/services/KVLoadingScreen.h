#pragma once
// The services layer's component of the init scene. It starts the layer
// (settings, remote values, first-connection flag), raises the remote-values
// notice one frame after start, then loads the scene that follows the init
// scene in build order. It survives scene changes and drives the rewarded-video
// requests every frame. A second copy (a reloaded init scene) removes itself.
#include "base/AppEnvironment.h"
#include "engine/core/Component.h"

namespace Kelvo {

class KVLoadingScreen : public engine::Component {
  public:
    explicit KVLoadingScreen(const Vantor::AppEnvironment& environment) : m_environment(environment) {}
    ~KVLoadingScreen() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static KVLoadingScreen* instance();

  private:
    engine::Coroutine InitializeAndLoadNextScene();

    Vantor::AppEnvironment m_environment;
};

}  // namespace Kelvo
