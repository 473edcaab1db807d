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
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Letterbox.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match/ClassicLevel.h"
#include "match/CornbagSpawner.h"
#include "match/FXManager.h"
#include "match/Level.h"
#include "match/TouchManager.h"
#include "match/TournamentLevel.h"
#include "match_ui/SearchingCanvas.h"
#include "scenes/MainSceneUI.h"
#include "scenes/MainSceneUIManager.h"
#include "scenes/SoundDirector.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/KVRewardedAdScreen.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/RateBox.h"
#include "screens/SkinBtn.h"
#include "services/KVLoadingScreen.h"
#include "ui/FlagPictures.h"
#include "ui/InputManager.h"
#include "ui/LoadingScreen.h"
#include "ui/PushButton.h"
#include "ui/SlideArea.h"
#include "util/CameraResizers.h"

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
    // The splash covers the start from the first drawn frame until the menu
    // answers (SplashUntilMenuAnswers in the main scene). A reloaded init
    // scene finds the loading screen there already and shows nothing again.
    if (environment.splash && UI::LoadingScreen::CreateAuthored()) UI::LoadingScreen::ShowSplashScreen();
}

// Draw order of the slide surface's canvas: below every screen and the
// opponent search, so whatever a screen shows keeps its taps.
constexpr int kSlideCanvasSortOrder = -20;
// Where the debug bag spawner stands: beside the thrower, clear of every throw.
constexpr glm::vec3 kSpawnerPosition{1.2f, 1.0f, 0.5f};

// The scene's input pieces: the slide surface on its own canvas under every
// screen, the input manager reading it, the touch manager. The player's bag
// reads the touch list itself, so none of them takes a touch from the throw.
void BuildInputPieces() {
    auto* canvas = engine::GameObject::Create("SlideCanvas");
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(kSlideCanvasSortOrder);
    engine::RectTransform::Of(*canvas);
    InputControllers::SlideArea* slide = InputControllers::SlideArea::CreateAuthored(canvas);
    engine::GameObject::Create("InputManager")->AddComponent<InputControllers::InputManager>()->slideArea =
        slide;
    engine::GameObject::Create("TouchManager")->AddComponent<TouchManager>();
}

// The debug bag spawner of a run with --cheats: the opponent's plain bag,
// which reads no input and scores nothing until thrown.
void BuildCornbagSpawner() {
    auto* spawner = engine::GameObject::Create("CornbagSpawner");
    spawner->transform().SetPosition(kSpawnerPosition);
    spawner->AddComponent<CornbagSpawner>()->cornbag = [](engine::GameObject* parent) -> Cornbag* {
        return BagTemplates::InstantiateOpponentCornbag<Cornbag>(parent);
    };
}

// Takes the start-up splash down once the menu answers: the main panel open,
// its click blocker off and its shop button usable. The loading screen keeps
// it up for its minimum time. A menu that does not answer within
// kMenuWaitLimit seconds (real time) gets the splash down anyway, logged, so
// the splash never hides a stuck start for good.
class SplashUntilMenuAnswers : public engine::Component {
  public:
    static constexpr double kMenuWaitLimit = 10.0;

    void Start() override { m_since = engine::Time::unscaledTimeAsDouble(); }
    void Update() override {
        const bool answers = MenuAnswers();
        if (!answers && engine::Time::unscaledTimeAsDouble() - m_since < kMenuWaitLimit) return;
        if (!answers) engine::Log::Warning("Splash - the menu does not answer; the splash goes down anyway");
        SetEnabled(false);  // its work is done: no more per-frame checks
        UI::LoadingScreen::HideSplashScreen();
    }

  private:
    static bool MenuAnswers() {
        using Scene::MainScene::MainSceneManager;
        auto* manager = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager());
        if (!manager || !manager->isMenuReady() || !manager->UI()) return false;
        const auto* panel = manager->UI()->GetPanel<Scene::MainScene::UI::MainPanel>();
        if (!panel || !panel->gameObject().activeInHierarchy() || !panel->CanClick()) return false;
        const UI::PushButton* shop = panel->m_shopBtn.Get();
        return shop && shop->gameObject().activeInHierarchy() && shop->IsInteractable();
    }

    double m_since = 0.0;
};

// The camera every level's virtual cameras drive: at the thrower's place
// until a level takes it over. The match is framed for the reference ratio
// (the UI's canvas, the swipe measure, the score labels over the bags all
// assume the 3D view has it), so its fitter crops any other window shape to
// that ratio, centred: a pillar box in wide and landscape windows, a letter
// box in taller ones, never a stretched or widened board.
void BuildMainCamera() {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    const ThrowerView view;
    camera->transform().SetPosition(view.eye);
    camera->transform().SetRotation(engine::LookRotation(view.lookAt - view.eye));
    camera->AddComponent<engine::Camera>()->fieldOfView = view.fieldOfView;
    camera->AddComponent<engine::CameraBrain>();
    auto* fitter = camera->AddComponent<Camera3DResizer>();
    fitter->targetAspectRatio = {static_cast<float>(engine::kReferenceWidth),
                                 static_cast<float>(engine::kReferenceHeight)};
    fitter->largestResizeMode = Camera3DResizer::ResizeMode::Crop;
    fitter->narrowResizeMode = Camera3DResizer::ResizeMode::Crop;
    fitter->OnScreenSizeChanged();  // its first fit ran when added, before its design was set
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
    SoundDirector::CreateAuthored();
    FXManager::CreateAuthored();
    auto* game = engine::GameObject::Create("GameManager");
    game->AddComponent<LayerLinks>();
    game->AddComponent<GameManager>()->levelFactory = [](const LevelTemplate& level) -> engine::Component* {
        // Each level brings its environment's music and ambience.
        if (SoundDirector* sound = SoundDirector::instance) sound->SetEnvironment(level.environment);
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
    BuildInputPieces();
    if (ApplicationManager::environment().cheats) BuildCornbagSpawner();
    if (const UI::LoadingScreen* loading = UI::LoadingScreen::singleton();
        loading && loading->splashScreenActivated())
        engine::GameObject::Create("StartupSplash")->AddComponent<SplashUntilMenuAnswers>();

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
