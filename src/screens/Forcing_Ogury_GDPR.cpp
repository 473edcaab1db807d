/*
 * Registers a default of 1 for one remote setting on waking.
 */
#include "screens/Forcing_Ogury_GDPR.h"

#include "services/KVRemoteConfig.h"

namespace Vantor::Scene::MainScene::UI {

void Forcing_Ogury_GDPR::Awake() {
    Kelvo::KVRemoteConfig::OverrideDefaultValue(kGdprTypeKey, 1.0);
}

}  // namespace Vantor::Scene::MainScene::UI
