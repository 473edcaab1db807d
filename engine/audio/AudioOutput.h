#pragma once
// The sound device, through SDL2_mixer.
//
// Open() starts SDL's audio subsystem and opens the device in 32-bit float
// stereo (the format is fixed: SDL converts to whatever the hardware takes).
// When no device opens (no sound server, a headless run) it logs one line and
// returns false, and everything keeps working silently: sources still keep
// their playing state from clip lengths and time (AudioSource.h). Nothing is
// opened unless the program calls Open. SDL_AUDIODRIVER=dummy (or none)
// opens nothing and plays silently, as does a driver that lists no device;
// ALSA's own error text is kept off the console either way. Tests may use
// SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE to capture the mix in a file.
//
// Each playing sound takes one mixer channel ("voice"). Clips are converted
// once per device format and pitch into buffers this class owns; a buffer
// stays alive while any channel still plays it, so SDL_mixer never reads
// freed memory. Each voice has a linear gain applied in the mix thread (as a
// channel effect), changed from the main thread through an atomic value, so
// volume changes reach sounds already playing.
//
// The mixer set with SetMixer supplies the decibel parameters of sources that
// name no mixer of their own. Main thread only (the gain effect runs on SDL's
// audio thread and touches nothing but the voice's atomic gain).
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioOutput {
  public:
    struct Settings {
        int frequency = 48000;
        int bufferFrames = 1024;
        int voices = 32;  // at most kMaxVoices
    };
    static constexpr int kMaxVoices = 64;

    // True when a device is open (also when it already was).
    static bool Open(const Settings& settings);
    static bool Open() { return Open(Settings{}); }
    // Stops every voice and closes the device; harmless when closed.
    static void Close();
    static bool isOpen();
    // Holds every voice where it is (the application went to the background)
    // or lets them go on; harmless when closed.
    static void SetPaused(bool paused);
    // The open device's rate and channel count (0 when closed).
    static int frequency();
    static int channels();

    // The mixer whose parameters apply to sources without their own (may be
    // null: no mixer gain). The mixer must outlive its use.
    static void SetMixer(const AudioMixer* mixer);
    static const AudioMixer* mixer();

    // ---- voices, for AudioSource ----
    struct VoiceId {
        int channel = -1;
        std::uint64_t serial = 0;
        bool valid() const { return channel >= 0; }
    };
    // Starts `clip` at `pitch` (playback speed, > 0) with a linear gain. With
    // every channel busy the oldest voice is cut. Invalid when closed or when
    // the clip cannot be converted.
    static VoiceId StartVoice(const AudioClipPtr& clip, float pitch, bool loop, float gain);
    static void SetVoiceGain(VoiceId voice, float gain);
    static void StopVoice(VoiceId voice);
    // True while the device still plays the voice.
    static bool VoiceSounding(VoiceId voice);
};

}  // namespace engine
