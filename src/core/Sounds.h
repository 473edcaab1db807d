#pragma once
// The match sounds of the bags, all played on the audio source of the same
// object: the whoosh of a throw, the landing (a thud on the board, a softer
// one on grass), the slide of a bag moving along the board, the knock of a
// bag touching the hole's edge and the drop of a bag falling through. The
// first Sounds created is the instance the bags reach; a later copy keeps
// running but is not the instance. Main thread only.
//
// Callers (the bag), only while the saved sound preference is on: StopAudio()
// then ThrowSound() when it is thrown; StopAudio() then HitSound() (board) or
// GrassSound() (anything else) at its first contact, so a new landing cuts
// the whoosh off; SlidePlay() as it lands moving on the board; RimSound() and
// HoleSound() over whatever plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Sounds : public engine::Component {
  public:
    engine::AudioClipPtr Slide;     // a bag sliding along the board
    engine::AudioClipPtr Hit;       // a bag's first contact is the board
    engine::AudioClipPtr GrassHit;  // a bag's first contact is the ground
    engine::AudioClipPtr Rim;       // a bag touches the hole's edge
    engine::AudioClipPtr Hole;      // a bag falls through the hole
    engine::AudioClipPtr Throw;     // a bag leaves the hand
    // The player of both clips: the audio source of this object, taken at creation.
    engine::Ref<engine::AudioSource> audioSource;

    // The first Sounds created, while it lives.
    static inline Sounds* instance = nullptr;

    // Each plays its clip once; plays overlap.
    void SlidePlay();
    void HitSound();
    void GrassSound();
    void RimSound();
    void HoleSound();
    void ThrowSound();
    // Stops whatever the audio source plays.
    void StopAudio();

    void Awake() override;
    void OnDestroy() override;

    // The game's sound player object: an audio source on the mixer's "Sfx"
    // group (the application's mixer when it runs) and this component with the
    // game's bag sounds (core/SoundBank.h).
    static Sounds* CreateAuthored(engine::GameObject* parent = nullptr);
};

namespace Vantor {
using ::Sounds;
}
