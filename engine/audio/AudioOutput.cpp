#include "engine/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A clip in the device format, and the SDL_mixer chunk that points into it.
struct Converted {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);  // the bytes are ours: freed by the vector
    }
};

struct Channel {
    std::uint64_t serial = 0;  // 0: no voice of ours
    std::shared_ptr<Converted> sound;
};

struct CacheEntry {
    std::weak_ptr<const AudioClip> owner;
    std::shared_ptr<Converted> converted;
};

struct State {
    bool open = false;
    int frequency = 0;
    int channels = 0;
    int voices = 0;
    const AudioMixer* mixer = nullptr;
    std::uint64_t nextSerial = 1;
    std::array<Channel, AudioOutput::kMaxVoices> table;
    std::map<std::pair<const AudioClip*, int>, CacheEntry> cache;  // (clip, source rate)
};

State& S() {
    static State state;
    return state;
}

// Read by the mix thread; written by the main thread.
std::array<std::atomic<float>, AudioOutput::kMaxVoices> g_gains{};

void GainEffect(int /*channel*/, void* stream, int length, void* userData) {
    const float gain = static_cast<std::atomic<float>*>(userData)->load(std::memory_order_relaxed);
    if (gain == 1.0f) return;
    auto* samples = static_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    for (int i = 0; i < count; ++i) samples[i] *= gain;
}

std::shared_ptr<Converted> Convert(const AudioClip& clip, int sourceRate) {
    State& s = S();
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), sourceRate, AUDIO_F32SYS,
                          static_cast<Uint8>(s.channels), s.frequency) < 0) {
        Log::Error("Audio: cannot convert clip " + clip.name() + ": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t inBytes = clip.samples().size() * sizeof(float);
    auto out = std::make_shared<Converted>();
    out->bytes.resize(
        std::max<std::size_t>(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 4));
    std::memcpy(out->bytes.data(), clip.samples().data(), inBytes);
    std::size_t outBytes = inBytes;
    if (cvt.needed) {
        cvt.buf = out->bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Error("Audio: cannot convert clip " + clip.name() + ": " + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(s.channels);
    outBytes -= outBytes % frameBytes;
    out->bytes.resize(std::max(outBytes, frameBytes), 0);
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), static_cast<Uint32>(out->bytes.size()));
    if (!out->chunk) {
        Log::Error("Audio: cannot load clip " + clip.name() + ": " + Mix_GetError());
        return nullptr;
    }
    return out;
}

std::shared_ptr<Converted> ConvertedFor(const AudioClipPtr& clip, float pitch) {
    State& s = S();
    const int rate =
        std::max(1000, static_cast<int>(std::lround(clip->frequency() * static_cast<double>(pitch))));
    std::erase_if(s.cache, [](const auto& entry) { return entry.second.owner.expired(); });
    const auto key = std::make_pair(clip.get(), rate);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second.converted;
    auto converted = Convert(*clip, rate);
    if (converted) s.cache[key] = CacheEntry{clip, converted};
    return converted;
}

bool Matches(AudioOutput::VoiceId voice) {
    const State& s = S();
    return s.open && voice.valid() && voice.channel < s.voices &&
           s.table[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

// ALSA's library writes its own complaints (a machine with no sound card,
// a missing configuration) straight to standard error. SDL loads it at run
// time, so we load the same library first and give it a handler that drops
// them; our one line about playing silently says what matters.
extern "C" void DropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                                const char* /*format*/, ...) {}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // The handle stays open for the run: SDL's own load finds the same library.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;  // no ALSA here: nothing to quiet
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(DropAlsaMessage);
}

// SDL_AUDIODRIVER asks for no real output ("dummy" plays into nothing).
bool SilentDriverRequested() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver) return false;
    const std::string name(driver);
    return name == "dummy" || name == "none" || name == "null";
}

bool NoDeviceListed() {
    // -1: the driver cannot list its devices (it may still open a default one).
    return SDL_GetNumAudioDevices(0) == 0 &&
           std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") != "disk";
}

void PlaySilently(const std::string& reason) {
    Log::Info("Audio: no sound device (" + reason + "); playing silently");
}

}  // namespace

bool AudioOutput::Open(const Settings& settings) {
    State& s = S();
    if (s.open) return true;
    if (SilentDriverRequested()) {
        PlaySilently(std::string("SDL_AUDIODRIVER=") + SDL_getenv("SDL_AUDIODRIVER"));
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        PlaySilently(SDL_GetError());
        return false;
    }
    if (NoDeviceListed()) {
        PlaySilently("none listed");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudioDevice(settings.frequency, AUDIO_F32SYS, 2, settings.bufferFrames, nullptr, 0) < 0) {
        PlaySilently(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_F32SYS) {  // cannot happen with no changes allowed; the gain effect needs floats
        Log::Warning("Audio: the device did not take 32-bit float samples; playing silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.open = true;
    s.frequency = frequency;
    s.channels = channels;
    s.voices = std::clamp(settings.voices, 1, kMaxVoices);
    Mix_AllocateChannels(s.voices);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    for (auto& channel : s.table) channel = Channel{};
    Log::Info("Audio: device open, " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " channels, " + std::to_string(s.voices) + " voices");
    return true;
}

void AudioOutput::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& channel : s.table) channel = Channel{};
    s.cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.frequency = 0;
    s.channels = 0;
    s.voices = 0;
}

void AudioOutput::SetPaused(bool paused) {
    if (!S().open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool AudioOutput::isOpen() {
    return S().open;
}
int AudioOutput::frequency() {
    return S().frequency;
}
int AudioOutput::channels() {
    return S().channels;
}

void AudioOutput::SetMixer(const AudioMixer* mixer) {
    S().mixer = mixer;
}
const AudioMixer* AudioOutput::mixer() {
    return S().mixer;
}

AudioOutput::VoiceId AudioOutput::StartVoice(const AudioClipPtr& clip, float pitch, bool loop, float gain) {
    State& s = S();
    if (!s.open || !clip || clip->frameCount() == 0 || !(pitch > 0.0f)) return {};
    auto converted = ConvertedFor(clip, pitch);
    if (!converted) return {};

    // A channel the device no longer plays; else the oldest voice gives way.
    int chosen = -1;
    for (int c = 0; c < s.voices; ++c) {
        Channel& channel = s.table[static_cast<std::size_t>(c)];
        if (Mix_Playing(c)) continue;
        channel = Channel{};  // its sound has finished: release the buffer
        if (chosen < 0) chosen = c;
    }
    if (chosen < 0) {
        chosen = 0;
        for (int c = 1; c < s.voices; ++c)
            if (s.table[static_cast<std::size_t>(c)].serial <
                s.table[static_cast<std::size_t>(chosen)].serial)
                chosen = c;
        Mix_HaltChannel(chosen);
    }

    // The effect goes on before the sound starts, so even its first samples
    // carry the gain (a channel drops its effects when its sound ends).
    auto& channelGain = g_gains[static_cast<std::size_t>(chosen)];
    channelGain.store(gain, std::memory_order_relaxed);
    if (!Mix_RegisterEffect(chosen, GainEffect, nullptr, &channelGain)) {
        Log::Error(std::string("Audio: cannot set a voice's gain: ") + Mix_GetError());
        return {};
    }
    if (Mix_PlayChannel(chosen, converted->chunk, loop ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(chosen);
        Log::Error(std::string("Audio: cannot play ") + clip->name() + ": " + Mix_GetError());
        return {};
    }
    Channel& channel = s.table[static_cast<std::size_t>(chosen)];
    channel.serial = s.nextSerial++;
    channel.sound = std::move(converted);
    return VoiceId{chosen, channel.serial};
}

void AudioOutput::SetVoiceGain(VoiceId voice, float gain) {
    if (!Matches(voice)) return;
    g_gains[static_cast<std::size_t>(voice.channel)].store(gain, std::memory_order_relaxed);
}

void AudioOutput::StopVoice(VoiceId voice) {
    if (!Matches(voice)) return;
    Mix_HaltChannel(voice.channel);
    S().table[static_cast<std::size_t>(voice.channel)] = Channel{};
}

bool AudioOutput::VoiceSounding(VoiceId voice) {
    return Matches(voice) && Mix_Playing(voice.channel) != 0;
}

}  // namespace engine
