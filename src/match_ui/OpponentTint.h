#pragma once
// Keeps the graphic of its object in the opponent's team colour. The colour
// follows the player's equipped bag (red, or purple against a reddish bag), so
// screens built once at start-up would show a stale colour after the shop;
// this component re-tints each time the object becomes active, keeping the
// graphic's own alpha (a pale strip stays pale). Main thread only.
#include "engine/core/Component.h"

namespace Vantor::Scene::MainScene::UI {

class OpponentTint : public engine::Component {
  public:
    // Adds the component to `object` and tints it now.
    static OpponentTint* AddTo(engine::GameObject& object);

    // Sets the graphic on this object to the opponent's colour at its own alpha.
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
};

}  // namespace Vantor::Scene::MainScene::UI
