#pragma once
// The match sounds: the slide of a thrown bag and the hit of a bag that
// lands, both played on the audio source of the same object. The first
// Sounds created is the instance the bags reach; a later copy keeps running
// but is not the instance. Main thread only.
//
// Callers (the bag): StopAudio() then, while the saved sound preference is
// on, SlidePlay() when it is thrown, and StopAudio() then HitSound() when it
// first hits something other than a bag, so a new sound cuts the previous
// one off.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Sounds : public engine::Component {
  public:
    engine::AudioClipPtr Slide;  // played when a bag is thrown
    engine::AudioClipPtr Hit;    // played when a bag first hits something other than a bag
    // The player of both clips: the audio source of this object, taken at creation.
    engine::Ref<engine::AudioSource> audioSource;

    // The first Sounds created, while it lives.
    static inline Sounds* instance = nullptr;

    // Plays Slide once; plays overlap.
    void SlidePlay();
    // Plays Hit once.
    void HitSound();
    // Stops whatever the audio source plays.
    void StopAudio();

    void Awake() override;
    void OnDestroy() override;

    // The game's sound player object: an audio source on the mixer's "Sfx"
    // group (the application's mixer when it runs) and this component with the
    // game's slide and hit sounds.
    static Sounds* CreateAuthored(engine::GameObject* parent = nullptr);
};

namespace Vantor {
using ::Sounds;
}
