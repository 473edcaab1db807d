#include "ui/LoadingScreen.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiKit.h"

namespace Vantor::UI {

void LoadingScreen::Awake() {
    Singleton::Awake();
    if (!isInstance()) return;
    engine::Runtime::Current().DontDestroyOnLoad(&gameObject());
    Hide();
}

void LoadingScreen::OnDisable() {
    StopAllCoroutines();
    m_frontFade.Kill();
    m_backFade.Kill();
}

float LoadingScreen::SplashDuration() {
    if (!ApplicationManager::isInitialized()) return 0.0f;
    return static_cast<float>(ApplicationManager::config().application.splashScreenDuration);
}

void LoadingScreen::SetLayersActive(bool active) {
    for (engine::UIImage* layer : {m_viewPortFront.Get(), m_viewPortBack.Get()})
        if (layer) layer->gameObject().SetActive(active);
}

void LoadingScreen::ShowSplashScreen() {
    LoadingScreen* screen = Instance();
    if (!screen) return;
    if (engine::UIImage* front = screen->m_viewPortFront.Get()) {
        front->SetSprite(screen->m_splashScreen);
        front->SetAlpha(1.0f);
    }
    if (engine::UIImage* back = screen->m_viewPortBack.Get()) back->SetAlpha(1.0f);
    screen->m_splashScreenApparitionTime = engine::Time::time();
    screen->SetLayersActive(true);
    screen->gameObject().SetActive(true);
    screen->m_splashScreenActivated = true;
}

void LoadingScreen::HideSplashScreen() {
    if (LoadingScreen* screen = Instance()) screen->StartCoroutine(screen->HideSplashScreenRoutine());
}

engine::Coroutine LoadingScreen::HideSplashScreenRoutine() {
    while (engine::Time::time() < m_splashScreenApparitionTime + SplashDuration())
        co_await engine::NextFrame();
    if (engine::UIImage* front = m_viewPortFront.Get())
        m_frontFade =
            engine::UiTweens::Fade(*front, 0.0f, kSplashFadeDuration).SetEase(engine::Ease::OutQuad);
    engine::UIImage* back = m_viewPortBack.Get();
    const auto finish = [this] {
        SetLayersActive(false);
        if (engine::GameObject* loader = m_loader.Get()) loader->SetActive(true);
        gameObject().SetActive(false);
        m_splashScreenActivated = false;
    };
    if (!back) {
        finish();
        co_return;
    }
    m_backFade = engine::UiTweens::Fade(*back, 0.0f, kSplashFadeDuration).SetEase(engine::Ease::OutQuad);
    m_backFade.OnComplete(finish);
}

void LoadingScreen::Show(const std::string& text) {
    LoadingScreen* screen = Instance();
    if (!screen) return;
    screen->gameObject().SetActive(true);
    if (engine::Text* label = screen->m_loadingText.Get()) label->SetText(text);
}

void LoadingScreen::Hide() {
    LoadingScreen* screen = Instance();
    if (!screen || screen->m_splashScreenActivated) return;
    screen->gameObject().SetActive(false);
}

LoadingScreen* LoadingScreen::CreateAuthored() {
    engine::GameObject* root = engine::GameObject::Create("LoadingScreen");
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(1000);  // above every screen
    engine::RectTransform::Of(*root);

    const auto layer = [root](const char* name, glm::vec4 color) {
        engine::GameObject* o = engine::GameObject::Create(name, root);
        engine::RectTransform::Of(*o).Stretch();
        auto* image = o->AddComponent<engine::UIImage>();
        image->SetColor(color);
        image->SetPreserveAspect(true);
        o->SetActive(false);
        return image;
    };
    engine::UIImage* back = layer("ViewPortBack", {0.0f, 0.0f, 0.0f, 1.0f});
    engine::UIImage* front = layer("ViewPortFront", {1.0f, 1.0f, 1.0f, 1.0f});

    engine::Text* text = Kit::MakeText(root, "LoadingText", "", Kit::TextStyle::Title, Kit::Anchor::Center,
                                       {0.0f, -160.0f}, {1100.0f, 160.0f}, Kit::Palette::White);
    engine::GameObject* loader = engine::GameObject::Create("Loader", root);
    engine::RectTransform::Of(*loader).Place({0.5f, 0.5f}, {0.0f, 80.0f}, {120.0f, 120.0f});
    Kit::AddRounded(*loader, Kit::Palette::Gold, 60.0f);
    loader->SetActive(false);

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->m_viewPortBack = back;
    screen->m_viewPortFront = front;
    screen->m_loadingText = text;
    screen->m_loader = loader;
    root->SetActive(true);  // the creation hook registers it and hides it again
    return Instance() == screen ? screen : nullptr;
}

}  // namespace Vantor::UI
