#pragma once
// An overlay that fades in over 0.5 s when it starts, and fades out and
// switches itself off on StartHide.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Vantor::Scene::MainScene::UI {

class TutoCanvas : public engine::Component {
  public:
    static constexpr float kFadeDuration = 0.5f;

    // The group that fades; taken from the object (added when missing) at creation.
    engine::Ref<engine::CanvasGroup> m_canvasGroup;

    void Awake() override;
    void Start() override;
    void StartHide();

  private:
    engine::Tween m_fade;
};

}  // namespace Vantor::Scene::MainScene::UI
