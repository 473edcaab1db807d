#pragma once
// A one-tap vibration switch that any screen may carry: its picture shows
// whether vibration is on (m_vibration) or off (m_noVibration), and a tap
// flips the saved preference, sets the haptics switch to match, plays one
// medium impact (felt only when vibration is now on) and asks for a save so
// the choice survives the next launch.
//
// The builder sets the editor fields before the creation hook runs; the click
// subscription is made at creation and ends when the component is destroyed.
// Needs the ApplicationManager (logs and ignores the tap without one).
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UIImage.h"

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class VibrateButton : public engine::Component {
  public:
    // ---- editor fields ----
    engine::Sprite m_vibration;
    engine::Sprite m_noVibration;
    engine::Ref<engine::UIImage> m_image;
    engine::Ref<Vantor::UI::PushButton> m_pushButton;

    // The picture of the saved preference.
    void ShowState();
    void OnVibrateButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Subscription m_click;
};

}  // namespace Vantor::Scene::MainScene::UI
