#pragma once
// A full-screen black image that fades in and out (a curtain between two
// views). Show(t) fades it to opaque over t seconds and then calls the
// onShowComplete listeners once (they are dropped after the call); Hide(t)
// fades it out and hides it. A new fade replaces a running one. One black
// screen lives at a time: a later one destroys itself. The operations are
// static and act on that one; they do nothing when none exists. The image is
// the first UIImage on the object or below it. Main thread only.
#include "base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine

namespace Vantor::UI {

class BlackScreen : public Singleton<BlackScreen> {
  public:
    static BlackScreen* singleton() { return Instance(); }
    // One-shot: emptied each time the image becomes opaque.
    static inline engine::Event<> onShowComplete;

    static void Show(float fadeTime);
    static void Hide(float fadeTime);

    // A black screen on its own canvas above every screen (below the loading screen).
    static BlackScreen* CreateAuthored(engine::GameObject* parent = nullptr);

    engine::UIImage* image() const { return m_image.Get(); }

    void Start() override;

  private:
    engine::UIImage* FindImage();
    void FadeTo(float alpha, float fadeTime, bool hideAtEnd);

    engine::Ref<engine::UIImage> m_image;
    engine::Tween m_fade;
};

}  // namespace Vantor::UI
