/*
 * Paints, builds and runs the full-screen overlay used for the splash and for loading messages.
 * CreateAuthored assembles the object while it is inactive, and activating it lets Awake register
 * it and hide it again. ShowSplashScreen records the start time and sets a flag that makes Hide do
 * nothing; HideSplashScreen starts a coroutine that waits out the minimum time, fades the layers
 * and clears the flag. The static calls reach their state through Instance().
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiKit.h"

namespace Vantor::UI {
namespace {

// The splash picture's height in pixels: about one row per three reference
// units, smooth once stretched; the width only needs a few columns.
constexpr int kSplashPictureWidth = 8;
constexpr int kSplashPictureHeight = 1024;
constexpr glm::vec4 kLogoShadow{0.0f, 0.0f, 0.0f, 0.45f};

// The game's logo, as the menu shows it: the name in white capitals with an
// ink outline over the gold ribbon on its darker lip. Faded by its group.
engine::CanvasGroup* BuildSplashLogo(engine::GameObject* parent) {
    engine::GameObject* logo =
        Kit::MakeRect(parent, "SplashLogo", Kit::Anchor::Center, {0.0f, 260.0f}, {1000.0f, 330.0f});
    auto* group = logo->AddComponent<engine::CanvasGroup>();
    engine::Text* title = Kit::MakeText(logo, "Title", "BACKYARD", Kit::TextStyle::Banner, Kit::Anchor::Top,
                                        {0.0f, -5.0f}, {1000.0f, 170.0f}, Kit::Palette::White);
    title->SetFontSize(170.0f);
    title->SetOutline(Kit::Palette::Ink, 10.0f);
    title->SetShadow(kLogoShadow, {0.0f, -12.0f});
    engine::GameObject* lip =
        Kit::MakeRect(logo, "RibbonLip", Kit::Anchor::Bottom, {0.0f, 0.0f}, {560.0f, 140.0f});
    Kit::AddRounded(*lip, Kit::Palette::GoldShadow, 40.0f, true)->SetRaycastTarget(false);
    // Same size as the lip but raised by ButtonLip, so a strip of the darker shape stays visible
    // under the ribbon.
    engine::GameObject* ribbon =
        Kit::MakeRect(logo, "Ribbon", Kit::Anchor::Bottom, {0.0f, Kit::Layout::ButtonLip}, {560.0f, 140.0f});
    Kit::AddRounded(*ribbon, Kit::Palette::Gold, 40.0f)->SetRaycastTarget(false);
    Kit::MakeText(ribbon, "Subtitle", "TOSS", Kit::TextStyle::Title, Kit::Anchor::Center, {0.0f, 0.0f},
                  {520.0f, 130.0f}, Kit::Palette::Ink)
        ->SetFontSize(118.0f);
    return group;
}

std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// The colour depends on the height alone, so it is computed once per row and copied across the
// columns. Alpha keeps the 255 written by the initial fill, which is why the pixel loop sets three
// channels.
engine::Image LoadingScreen::PaintSplashPicture(int width, int height) {
    engine::Image image;
    if (width < 1 || height < 1) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    // The colour at v (0 at the top, 1 at the bottom).
    const auto colourAt = [](float v) -> glm::vec4 {
        if (v < kSplashHorizon) {
            // The exponent holds the top colour a little longer: halfway down the sky, v = 0.34, t
            // is about 0.41 instead of 0.5.
            const float t = std::pow(v / kSplashHorizon, 1.3f);
            return glm::mix(Kit::Palette::SkyTop, Kit::Palette::SkyHorizon, t);
        }
        // Stripes of equal width on the ground: their distance grows as 1 / the
        // height under the horizon, so they narrow towards it.
        const float below = std::max(v - kSplashHorizon, 1e-4f);
        // The parity of this index picks the grass colour. At the bottom edge below is 0.32 and
        // 0.6 / 0.32 = 1.875 gives stripe 1, GrassStripe; at below = 0.25 the quotient 2.4 gives
        // stripe 2, Grass. The lower bound on below keeps the division finite at the horizon.
        const float stripe = std::floor(0.6f / below);
        glm::vec4 grass = std::fmod(stripe, 2.0f) < 1.0f ? Kit::Palette::Grass : Kit::Palette::GrassStripe;
        // The far lawn melts into the horizon haze, as the fog does in the levels.
        const float haze = std::exp(-below * 40.0f);
        // Right at the horizon the haze is 1 and the lawn takes 55 % of the sky colour; at below =
        // 0.1 it has dropped to about 0.018, a share of 1 %.
        return glm::mix(grass, Kit::Palette::SkyHorizon, 0.55f * haze);
    };
    constexpr int kSamples = 4;  // per row, so the narrow stripes stay smooth
    for (int y = 0; y < height; ++y) {
        glm::vec4 sum{0.0f};
        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the row, evenly spread around its
        // middle.
        for (int s = 0; s < kSamples; ++s)
            sum += colourAt((static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSamples) /
                            static_cast<float>(height));
        sum /= static_cast<float>(kSamples);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            image.rgba[i] = Channel(sum.r);
            image.rgba[i + 1] = Channel(sum.g);
            image.rgba[i + 2] = Channel(sum.b);
        }
    }
    return image;
}

void LoadingScreen::Awake() {
    Singleton::Awake();
    // A duplicate must stop here: Hide is static and would act on the registered screen, not on
    // this one.
    if (!isInstance()) return;
    engine::Runtime::Current().DontDestroyOnLoad(&gameObject());
    Hide();
}

// Ends the wait and the fades with the object, so that a leftover callback cannot hide the screen
// after it has been shown again.
void LoadingScreen::OnDisable() {
    StopAllCoroutines();
    m_frontFade.Kill();
    m_backFade.Kill();
    m_artFade.Kill();
}

void LoadingScreen::OnDestroy() {
    Singleton::OnDestroy();
    // This screen owns the painted texture; an id of 0 means it made none.
    if (m_paintedSplash != 0) engine::TextureStore::Current().Release(m_paintedSplash);
    m_paintedSplash = 0;
}

float LoadingScreen::SplashDuration() {
    if (!ApplicationManager::isInitialized()) return 0.0f;
    return static_cast<float>(ApplicationManager::config().application.splashScreenDuration);
}

// The logo is a child of the front layer in the authored screen, so it follows without being
// listed here.
void LoadingScreen::SetLayersActive(bool active) {
    for (engine::UIImage* layer : {m_viewPortFront.Get(), m_viewPortBack.Get()})
        if (layer) layer->gameObject().SetActive(active);
}

// Restores full alpha on the layers and the logo, because an earlier fade leaves them at 0.
void LoadingScreen::ShowSplashScreen() {
    LoadingScreen* screen = Instance();
    if (!screen) return;
    if (engine::UIImage* front = screen->m_viewPortFront.Get()) {
        front->SetSprite(screen->m_splashScreen);
        front->SetAlpha(1.0f);
    }
    if (engine::UIImage* back = screen->m_viewPortBack.Get()) back->SetAlpha(1.0f);
    if (engine::CanvasGroup* art = screen->m_splashArt.Get()) art->SetAlpha(1.0f);
    // The minimum time counts from here: shown at 10 s with a duration of 3, the splash starts
    // fading at 13 s at the earliest.
    screen->m_splashScreenApparitionTime = engine::Time::time();
    screen->SetLayersActive(true);
    screen->gameObject().SetActive(true);
    screen->m_splashScreenActivated = true;
}

void LoadingScreen::HideSplashScreen() {
    if (LoadingScreen* screen = Instance()) screen->StartCoroutine(screen->HideSplashScreenRoutine());
}

// Waits frame by frame, starts three fades of equal length, and leaves the closing steps to the
// completion of the back layer's fade.
engine::Coroutine LoadingScreen::HideSplashScreenRoutine() {
    while (engine::Time::time() < m_splashScreenApparitionTime + SplashDuration())
        co_await engine::NextFrame();
    if (engine::UIImage* front = m_viewPortFront.Get())
        m_frontFade =
            engine::UiTweens::Fade(*front, 0.0f, kSplashFadeDuration).SetEase(engine::Ease::OutQuad);
    if (engine::CanvasGroup* art = m_splashArt.Get())
        m_artFade = engine::UiTweens::Fade(*art, 0.0f, kSplashFadeDuration).SetEase(engine::Ease::OutQuad);
    engine::UIImage* back = m_viewPortBack.Get();
    // The loader is switched on here, ready for the next Show. Clearing the flag lets Hide work
    // again.
    const auto finish = [this] {
        SetLayersActive(false);
        if (engine::GameObject* loader = m_loader.Get()) loader->SetActive(true);
        gameObject().SetActive(false);
        m_splashScreenActivated = false;
    };
    // Without a back layer there is no fade to carry the callback, so the screen closes at once
    // and OnDisable kills the fades just started.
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
    // Kept inactive while it is built, so Awake does not run before the fields below are set.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(1000);  // above every screen
    engine::RectTransform::Of(*root);

    // Both layers stretch over the root and start inactive until SetLayersActive turns them on.
    // The back layer is created first, so the front one is drawn over it.
    const auto layer = [root](const char* name, glm::vec4 color) {
        engine::GameObject* o = engine::GameObject::Create(name, root);
        engine::RectTransform::Of(*o).Stretch();
        auto* image = o->AddComponent<engine::UIImage>();
        image->SetColor(color);
        o->SetActive(false);
        return image;
    };
    engine::UIImage* back = layer("ViewPortBack", {0.0f, 0.0f, 0.0f, 1.0f});
    // The front layer fills the screen with the splash picture, the logo over it.
    engine::UIImage* front = layer("ViewPortFront", {1.0f, 1.0f, 1.0f, 1.0f});
    const engine::TextureId painted =
        engine::TextureStore::Current().Create(PaintSplashPicture(kSplashPictureWidth, kSplashPictureHeight));
    engine::CanvasGroup* art = BuildSplashLogo(&front->gameObject());

    engine::Text* text = Kit::MakeText(root, "LoadingText", "", Kit::TextStyle::Title, Kit::Anchor::Center,
                                       {0.0f, -160.0f}, {1100.0f, 160.0f}, Kit::Palette::White);
    engine::GameObject* loader = engine::GameObject::Create("Loader", root);
    engine::RectTransform::Of(*loader).Place({0.5f, 0.5f}, {0.0f, 80.0f}, {120.0f, 120.0f});
    // A radius of 60 on a 120-unit square makes the indicator a disc.
    Kit::AddRounded(*loader, Kit::Palette::Gold, 60.0f);
    loader->SetActive(false);

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->m_viewPortBack = back;
    screen->m_viewPortFront = front;
    screen->m_splashArt = art;
    // Handing over the id makes the component responsible for releasing the texture in OnDestroy.
    screen->m_paintedSplash = painted;
    if (painted != 0) screen->m_splashScreen = engine::Sprite::FromTexture(painted);
    screen->m_loadingText = text;
    screen->m_loader = loader;
    root->SetActive(true);  // the creation hook registers it and hides it again
    // If another loading screen was registered first, the new one is not the instance and the
    // caller gets null.
    return Instance() == screen ? screen : nullptr;
}

}  // namespace Vantor::UI
