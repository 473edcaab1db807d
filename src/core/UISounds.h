#pragma once
// The button click. One live instance: a second UISounds destroys its own
// object when it starts. Every push button calls PlayClickSound() on each
// click. Main thread only.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UISounds : public engine::Component {
  public:
    // The live instance (set when it starts).
    static inline UISounds* singleton = nullptr;

    // Plays the click; its clip is set on the source.
    engine::Ref<engine::AudioSource> m_clicSound;

    // Plays the click from its start (a click still sounding starts over);
    // nothing without a live instance.
    static void PlayClickSound();

    void Start() override;
    void OnDestroy() override;

    // The game's click player object: an audio source on the mixer's "Sfx"
    // group (the application's mixer when it runs) holding the click clip, and
    // this component pointing at it.
    static UISounds* CreateAuthored(engine::GameObject* parent = nullptr);
};

namespace Vantor {
using ::UISounds;
}
