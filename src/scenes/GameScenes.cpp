#include "scenes/GameScenes.h"

#include "core/ApplicationManager.h"
#include "core/MainSceneManager.h"
#include "core/Sounds.h"
#include "core/UISounds.h"
#include "engine/core/GameObject.h"
#include "flow/GameManager.h"
#include "match/FXManager.h"
#include "services/KVLoadingScreen.h"

namespace Vantor::Scenes {
namespace {

void BuildInitScene(const AppEnvironment& environment) {
    // The services layer starts first: the application manager's first
    // rewarded-video check already asks it.
    engine::GameObject::Create("KelvoSDK")->AddComponent<Kelvo::KVLoadingScreen>(environment);
    engine::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>(environment);
}

void BuildMainScene() {
    engine::GameObject::Create("MainSceneManager")->AddComponent<Scene::MainScene::MainSceneManager>();
    Sounds::CreateAuthored();
    UISounds::CreateAuthored();
    FXManager::CreateAuthored();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

}  // namespace

void RegisterGameScenes(engine::Runtime& runtime, const AppEnvironment& environment) {
    runtime.RegisterScene(static_cast<int>(Scene::ASceneManager::Scene::InitScene), "InitScene",
                          [&environment] { BuildInitScene(environment); });
    runtime.RegisterScene(static_cast<int>(Scene::ASceneManager::Scene::MainScene), "MainScene",
                          [] { BuildMainScene(); });
}

}  // namespace Vantor::Scenes
