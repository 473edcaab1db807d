/*
 * Builds clips from samples or WAV files. Both ways in end at FromSamples, which holds the checks,
 * so a decoded file meets the same limits as samples made in code. LoadWav decodes with SDL,
 * converts to native floats in a scratch buffer at the file's own rate, and names the clip after
 * the file's stem.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                        std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip " + name + ": " + std::to_string(channels) + " channels (1 or 2 expected)");
        return nullptr;
    }
    if (frequency < 8000 || frequency > 192000) {
        Log::Error("AudioClip " + name + ": sample rate " + std::to_string(frequency) +
                   " Hz is out of range");
        return nullptr;
    }
    // The channel check above must come first, or zero channels would divide by zero here. Five
    // stereo samples are refused; an empty vector passes as a clip of no frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip " + name + ": sample count is not a whole number of frames");
        return nullptr;
    }
    // std::make_shared cannot reach the private constructor.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("AudioClip: cannot read " + path.string() + ": " + SDL_GetError());
        return nullptr;
    }
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        Log::Error("AudioClip: cannot convert " + path.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and the data may grow on the way (16-bit to float doubles it), so the
    // buffer needs len_mult times the loaded length.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("AudioClip: cannot convert " + path.string() + ": " + SDL_GetError());
        return nullptr;
    }
    // Data already in the target form is not converted, so its size is still the loaded length.
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Drops a trailing part frame, which FromSamples would refuse: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return FromSamples(path.stem().string(), channels, spec.freq, std::move(samples));
}

float AudioClip::peak() const {
    float best = 0.0f;
    for (float s : m_samples) best = std::max(best, std::fabs(s));
    return best;
}

}  // namespace engine
