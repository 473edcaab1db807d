#include "scenes/GameScenes.h"

#include <cstdint>

#include "base/LevelTemplate.h"
#include "core/ApplicationManager.h"
#include "core/Sounds.h"
#include "core/UISounds.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/FXManager.h"
#include "match/Level.h"
#include "match/TournamentLevel.h"
#include "match_ui/SearchingCanvas.h"
#include "scenes/MainSceneUI.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/KVRewardedAdScreen.h"
#include "screens/MainSceneManager.h"
#include "screens/RateBox.h"
#include "screens/SkinBtn.h"
#include "services/KVLoadingScreen.h"
#include "ui/FlagPictures.h"

namespace Vantor::Scenes {
namespace {

void BuildInitScene(const AppEnvironment& environment) {
    // The services layer starts first: the application manager's first
    // rewarded-video check already asks it.
    engine::GameObject::Create("KelvoSDK")->AddComponent<Kelvo::KVLoadingScreen>(environment);
    auto* application = engine::GameObject::Create("ApplicationManager");
    application->AddComponent<ApplicationManager>(environment);
    // The rating prompt keeps its memory in this run's preferences store,
    // bound for as long as the application manager lives.
    if (environment.prefs) application->AddComponent<RateBoxHost>(*environment.prefs);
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

// The links between the scene's lower layers and the higher ones, alive as
// long as the main scene: every classic level gets its opponent search
// overlay, and an item button's equip reaches the game manager.
class LayerLinks : public engine::Component {
  public:
    void Awake() override {
        Track(ClassicLevel::OnOpponentReady.Subscribe([](ClassicLevel* level) {
            SearchingCanvas* search = SearchingCanvas::CreateAuthored(&level->gameObject(), level);
            level->searchingCanvas = search;
            search->gameObject().SetActive(true);
        }));
        Track(SkinBtn::EquipUnlockableContentAction.Subscribe(
            [](UnlockableContentType type, std::int32_t index) {
                if (GameManager* game = GameManager::Instance())
                    game->SetCurrentUnlockableContent(type, index);
                else
                    engine::Log::Error("LayerLinks: no game manager to equip an item");
            }));
        Track(Scene::MainScene::UI::ItemUnlockPopup::EquipUnlockableContentAction.Subscribe(
            [](UnlockableContentType type, std::int32_t index) {
                if (GameManager* game = GameManager::Instance())
                    game->SetCurrentUnlockableContent(type, index);
                else
                    engine::Log::Error("LayerLinks: no game manager to equip an item");
            }));
    }
};

void BuildMainScene() {
    using Scene::MainScene::MainSceneManager;
    // Started on its own, the scene only holds its manager, which sends the
    // run through the init scene first.
    if (!ApplicationManager::isInitialized()) {
        engine::GameObject::Create("MainSceneManager")->AddComponent<MainSceneManager>();
        return;
    }
    // The manager's creation hook hands it to the UI manager: it is activated
    // once the UI exists.
    auto* managerObject = engine::GameObject::Create("MainSceneManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<MainSceneManager>();

    BuildMainCamera();
    Sounds::CreateAuthored();
    UISounds::CreateAuthored();
    FXManager::CreateAuthored();
    auto* game = engine::GameObject::Create("GameManager");
    game->AddComponent<LayerLinks>();
    game->AddComponent<GameManager>()->levelFactory = [](const LevelTemplate& level) -> engine::Component* {
        return Level::Instantiate(level);
    };
    // The tournament stadium shows the opponent's banner and board art.
    TournamentLevel::federationPicture = [](const FederationInfo& info,
                                            TournamentLevel::FederationPicture kind) {
        return kind == TournamentLevel::FederationPicture::Banner ? UI::FlagPictures::Banner(info)
                                                                  : UI::FlagPictures::BoardArt(info);
    };
    manager->m_UIManager = Scene::MainScene::UI::BuildMainSceneUI();
    managerObject->SetActive(true);

    // Rewarded videos show as the full-screen ad placeholder.
    Kelvo::KVRewardedAdScreen::Install();
}

}  // namespace

void RegisterGameScenes(engine::Runtime& runtime, const AppEnvironment& environment) {
    runtime.RegisterScene(static_cast<int>(Scene::ASceneManager::Scene::InitScene), "InitScene",
                          [&environment] { BuildInitScene(environment); });
    runtime.RegisterScene(static_cast<int>(Scene::ASceneManager::Scene::MainScene), "MainScene",
                          [] { BuildMainScene(); });
}

}  // namespace Vantor::Scenes
