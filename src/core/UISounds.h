#pragma once
// The interface sounds: the button click, the tick of a rolling coin counter
// and the blips of a popup opening and closing. One live instance: a second
// UISounds destroys its own object when it starts. Every push button calls
// PlayClickSound() on each click. Main thread only.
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

    // Plays the other interface sounds, over one another.
    engine::Ref<engine::AudioSource> m_effects;
    engine::AudioClipPtr m_coinTick, m_popupOpen, m_popupClose;

    // Seconds between two coin ticks at most: a counter rolling fast ticks at this pace.
    static constexpr double kCoinTickSpacing = 0.06;

    // Plays the click from its start (a click still sounding starts over);
    // nothing without a live instance.
    static void PlayClickSound();
    // One tick of a coin counter moving; ticks closer than kCoinTickSpacing
    // (unscaled time) to the last one are skipped. Nothing without an instance
    // or while the sound preference is off.
    static void PlayCoinTick();
    // A popup opening or closing (nothing without an instance or with the sound off).
    static void PlayPopupSound(bool opening);

    void Start() override;

    void OnDestroy() override;

    // The game's click player object: an audio source on the mixer's "Sfx"
    // group (the application's mixer when it runs) holding the click clip, and
    // this component pointing at it.
    static UISounds* CreateAuthored(engine::GameObject* parent = nullptr);

  private:
    double m_lastTick = -1e9;  // unscaled time of the last coin tick
};

namespace Vantor {
using ::UISounds;
}
