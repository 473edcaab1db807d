#pragma once
// The shop's builder: the ShopV2Panel page from the style kit's pieces (back
// button under the money bar, the four tabs, the BONUS and VIP rows, the 5 × 2
// grid, arrows and page dots, the random-buy and free-money buttons, the
// touch blocker) and its 3D preview stage in the scene's world. The panel is
// built inactive; the UI manager opens it. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "screens/ShopV2Panel.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {

// The look of a shop tab: its face gold while it is the current tab (the
// panel makes that tab not interactable), white otherwise.
class ShopTabLook : public engine::Component {
  public:
    engine::Ref<Vantor::UI::PushButton> button;
    void LateUpdate() override;
};

ShopV2Panel* BuildShopV2Panel(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
