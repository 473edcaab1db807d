#pragma once
// Put on an object of the main scene: when created it registers 1 as the
// default of the remote value "GdprType" (a value from the service or the
// command line still wins). Main thread only.
#include "engine/core/Component.h"

namespace Vantor::Scene::MainScene::UI {

class Forcing_Ogury_GDPR : public engine::Component {
  public:
    static constexpr const char* kGdprTypeKey = "GdprType";

    void Awake() override;
};

}  // namespace Vantor::Scene::MainScene::UI
