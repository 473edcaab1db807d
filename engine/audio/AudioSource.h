#pragma once
// Plays clips (AudioClip.h) on its object.
//
// Play() starts `clip` from the beginning (cutting the source's previous
// Play); PlayOneShot() starts a clip beside whatever already plays, so shots
// overlap. Stop() silences everything the source plays; disabling or
// destroying the source stops it too.
//
// Loudness of each sound = volume × the shot's volume scale × the mixer's
// "Master" gain × the gain of the mixer group named by outputGroup ("Sfx" or
// "Music"), decibels turned into linear gain (AudioMixer::LinearGain). The
// mixer is outputMixer, or AudioOutput's mixer when that is null. Changes to
// volume, mute or the mixer reach sounds already playing at the source's next
// LateUpdate.
//
// Playing state comes from clip lengths and unscaled time, whether or not a
// device is open, so game logic runs the same with and without sound: a sound
// started at unscaled time t lasts clip length ÷ pitch; a looping Play lasts
// until stopped. Pitch is the playback speed (clamped to [0.05, 4]).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    float volume = 1.0f;  // linear, 0 … 1
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // Play() each time the source is enabled
    std::string outputGroup = "Sfx";
    const AudioMixer* outputMixer = nullptr;

    void Play();
    void PlayOneShot(AudioClipPtr shot, float volumeScale = 1.0f);
    void Stop();

    // Something this source started is still sounding.
    bool isPlaying() const;
    // Sounds still sounding (Play and shots).
    int playingCount() const;
    // Seconds since the current Play began (0 without one); wraps when looping.
    double time() const;
    // The linear gain a sound of this source gets now, before its shot scale.
    float gain() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Voice {
        AudioClipPtr clip;
        double start = 0.0;
        double duration = 0.0;  // unscaled seconds; < 0 = until stopped
        float scale = 1.0f;
        bool main = false;  // started by Play
        AudioOutput::VoiceId device;
        std::uint64_t logSerial = 0;  // its AudioPlayLog entry
    };
    void Start(AudioClipPtr sound, float scale, bool main, bool looping);
    bool Sounding(const Voice& voice, double now) const;
    void Prune();

    std::vector<Voice> m_voices;
};

}  // namespace engine
