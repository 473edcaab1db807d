#pragma once
// A full-screen overlay that survives scene changes: it can hold a splash
// picture for at least the configured time (splashScreenDuration, whole
// seconds) and then fade it out, or show a loading message.
//
// One loading screen lives at a time: a later one (a scene holding one loaded
// again) destroys itself. The operations are static and act on that one;
// they do nothing when none exists. Hidden → ShowSplashScreen → (after
// HideSplashScreen and the minimum time) the two layers fade out over 0.2 s →
// hidden again, with the loader indicator prepared. Hide() does nothing while
// the splash is up. Game time. Main thread only.
//
// The authored screen (CreateAuthored) paints its splash picture, the game's
// sky over a striped lawn, and lays the logo (m_splashArt: the name on its gold
// ribbon, as on the menu) over it; the logo fades with the front layer. The
// picture is small and stretched to the screen, so it costs nothing headless,
// where only the drawing is skipped and the timing stays the same.
#include <string>

#include "base/Singleton.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace Vantor::UI {

class LoadingScreen : public Singleton<LoadingScreen> {
  public:
    static constexpr float kSplashFadeDuration = 0.2f;

    static LoadingScreen* singleton() { return Instance(); }

    static void ShowSplashScreen();
    static void HideSplashScreen();
    static void Show(const std::string& text);
    static void Hide();

    // A loading screen with its own canvas above every screen: a black back
    // layer, a front layer for the splash picture, a loading text and a
    // loader indicator; the splash picture and the logo over it.
    static LoadingScreen* CreateAuthored();
    // The splash picture: width × height pixels, the sky from the top to the
    // horizon (kSplashHorizon of the height), then the lawn in stripes that
    // narrow towards the horizon. Rows from the top. Empty for a size below 1.
    static engine::Image PaintSplashPicture(int width, int height);
    static constexpr float kSplashHorizon = 0.68f;

    // Editor fields.
    engine::Ref<engine::GameObject> m_loader;
    engine::Ref<engine::Text> m_loadingText;
    engine::Sprite m_splashScreen;
    engine::Ref<engine::UIImage> m_viewPortFront;
    engine::Ref<engine::UIImage> m_viewPortBack;
    // Drawn over the splash picture and faded with it (may be unset).
    engine::Ref<engine::CanvasGroup> m_splashArt;

    bool splashScreenActivated() const { return m_splashScreenActivated; }
    float splashScreenApparitionTime() const { return m_splashScreenApparitionTime; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The configured minimum time of the splash (0 without an application).
    static float SplashDuration();
    engine::Coroutine HideSplashScreenRoutine();
    void SetLayersActive(bool active);

    float m_splashScreenApparitionTime = 0.0f;
    bool m_splashScreenActivated = false;
    engine::Tween m_frontFade, m_backFade, m_artFade;
    engine::TextureId m_paintedSplash = 0;  // the splash texture this screen made and releases
};

}  // namespace Vantor::UI
