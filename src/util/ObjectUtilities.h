#pragma once
// Small object helpers that templates attach: self-destruction, text sizes by
// screen shape, particles and event lists fired from animations, delayed
// enable notices, web links on UI elements, the rewarded-video blocker and a
// country / region pair. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Text;
}  // namespace engine

namespace Vantor::Utils {

// Shows or hides the object behind a weak handle (an object, or a component's
// object); an empty handle does nothing.
inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}
template <typename T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (T* target = component.Get()) target->gameObject().SetActive(active);
}

// Destroys its object `timer` seconds after being enabled (never with a timer
// of 0), or at once from an animation event.
class AutoDestroy : public engine::Component {
  public:
    float timer = 0.0f;
    void OnEnable() override;
    void DestroyOnFinishAE();

  private:
    engine::Coroutine DestroyLater();
};

// Gives every text the small size on screens narrower than 1.5 : 1 (all
// portrait phones), else the big size.
class TextResizer {
  public:
    std::vector<engine::Ref<engine::Text>> texts;
    float bigSize = 0.0f;
    float smallSize = 0.0f;
    void Resize() const;
};

// Particle effects played from an animation: entry i builds a copy of its
// template at its node's world position and rotation.
class SpawnParticlesAnimationTrigger : public engine::Component {
  public:
    using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;
    struct ParticleEntry {
        Template particles;
        engine::Ref<engine::GameObject> position;
    };
    std::vector<ParticleEntry> m_particles;
    // The copy (null for an unknown index or an entry without its parts).
    engine::GameObject* PlayParticles(int index);
};

// Lists of calls fired by an animation: TriggerAnimationEvent(i) calls list i in order.
class AnimationEvent : public engine::Component {
  public:
    std::vector<std::vector<std::function<void()>>> animationEventLists;
    void TriggerAnimationEvent(int index);
};

// Calls onEnableEvent 0.5 s after being enabled (not if disabled before) and
// onDisableEvent as soon as it is disabled.
class OnEnableDisableHelper : public engine::Component {
  public:
    static constexpr float kEnableDelay = 0.5f;
    engine::Event<> onEnableEvent;
    engine::Event<> onDisableEvent;
    void OnEnable() override;
    void OnDisable() override { onDisableEvent.Invoke(); }

  private:
    engine::Coroutine NotifyEnabled();
};

// Opens a web address in the system browser when its UI element is clicked.
// Only UI elements (Mode 0) are supported: scene objects have no pointer
// notices in this engine, so Mode 1 logs a warning and does nothing.
class EasyHyperText : public engine::Component, public engine::PointerClickHandler {
  public:
    using Opener = std::function<bool(const std::string& address)>;
    int Mode = 0;
    std::string hyperlinkString = "https://example.com";

    // How addresses are opened (the system browser unless replaced, for tests).
    static void SetOpener(Opener opener);
    void Start() override;
    void OnPointerClick(const engine::PointerEventData& event) override;

  private:
    static inline Opener s_opener;
};

// A full-screen blocker shown while a rewarded video plays: it hides itself
// when the publisher layer reports the video closed.
class BlockingBtn : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override { m_closed.Reset(); }

  private:
    engine::Subscription m_closed;
};

// A country and region code pair ("FR", "IDF").
struct Location {
    std::string countryCode;
    std::string regionCode;
};

}  // namespace Vantor::Utils
