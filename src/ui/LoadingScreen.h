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
#include <string>

#include "base/Singleton.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"

namespace engine {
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
    // loader indicator. The splash picture is scene data (m_splashScreen).
    static LoadingScreen* CreateAuthored();

    // Editor fields.
    engine::Ref<engine::GameObject> m_loader;
    engine::Ref<engine::Text> m_loadingText;
    engine::Sprite m_splashScreen;
    engine::Ref<engine::UIImage> m_viewPortFront;
    engine::Ref<engine::UIImage> m_viewPortBack;

    bool splashScreenActivated() const { return m_splashScreenActivated; }
    float splashScreenApparitionTime() const { return m_splashScreenApparitionTime; }

    void Awake() override;
    void OnDisable() override;

  private:
    // The configured minimum time of the splash (0 without an application).
    static float SplashDuration();
    engine::Coroutine HideSplashScreenRoutine();
    void SetLayersActive(bool active);

    float m_splashScreenApparitionTime = 0.0f;
    bool m_splashScreenActivated = false;
    engine::Tween m_frontFade, m_backFade;
};

}  // namespace Vantor::UI
