#include "scenes/GameScenes.h"

#include "core/ApplicationManager.h"
#include "core/MainSceneManager.h"
#include "core/Sounds.h"
#include "core/UISounds.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "flow/GameManager.h"
#include "match/FXManager.h"
#include "match/LevelTemplate.h"
#include "services/KVLoadingScreen.h"

namespace Vantor::Scenes {
namespace {

void BuildInitScene(const AppEnvironment& environment) {
    // The services layer starts first: the application manager's first
    // rewarded-video check already asks it.
    engine::GameObject::Create("KelvoSDK")->AddComponent<Kelvo::KVLoadingScreen>(environment);
    engine::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>(environment);
}

// The camera every level's virtual cameras drive: at the thrower's place
// until a level takes it over.
void BuildMainCamera() {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    const ThrowerView view;
    camera->transform().SetPosition(view.eye);
    camera->transform().SetRotation(engine::LookRotation(view.lookAt - view.eye));
    camera->AddComponent<engine::Camera>()->fieldOfView = view.fieldOfView;
    camera->AddComponent<engine::CameraBrain>();
}

void BuildMainScene() {
    engine::GameObject::Create("MainSceneManager")->AddComponent<Scene::MainScene::MainSceneManager>();
    BuildMainCamera();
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
