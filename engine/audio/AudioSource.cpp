/*
 * Plays clips through AudioOutput but judges what is sounding by the unscaled clock, so playing
 * state is the same with no device open. Play and PlayOneShot both go through Start, which keeps a
 * Voice with the device id and log serial needed to stop it later. LateUpdate drops finished
 * voices and sends the current gain to the rest.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioPlayLog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The lower bound keeps the division in Start finite and meets StartVoice's demand for a pitch
// above zero.
float ClampedPitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.05f, 4.0f);
}

}  // namespace

float AudioSource::gain() const {
    if (mute) return 0.0f;
    float g = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    const AudioMixer* mixer = outputMixer ? outputMixer : AudioOutput::mixer();
    if (mixer) {
        g *= mixer->LinearGain("Master");
        // Master is already in the gain, so a group of that name must not count twice: at -20 dB
        // that would give 0.01 instead of 0.1.
        if (!outputGroup.empty() && outputGroup != "Master") g *= mixer->LinearGain(outputGroup);
    }
    return g;
}

bool AudioSource::Sounding(const Voice& voice, double now) const {
    return voice.duration < 0.0 || now < voice.start + voice.duration;
}

void AudioSource::Prune() {
    const double now = Time::unscaledTimeAsDouble();
    std::erase_if(m_voices, [&](const Voice& v) { return !Sounding(v, now); });
}

void AudioSource::Start(AudioClipPtr sound, float scale, bool main, bool looping) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + gameObject().name() + ": cannot play while disabled");
        return;
    }
    if (!sound || sound->frameCount() == 0) return;
    Prune();
    const float speed = ClampedPitch(pitch);
    Voice voice;
    voice.start = Time::unscaledTimeAsDouble();
    // A 3 s clip at pitch 2 lasts 1.5 s. The negative value marks a loop, which Sounding treats as
    // lasting until stopped.
    voice.duration = looping ? -1.0 : sound->length() / speed;
    voice.scale = scale;
    voice.main = main;
    voice.device = AudioOutput::StartVoice(sound, speed, looping, gain() * scale);
    voice.logSerial =
        AudioPlayLog::Add(sound->name(), outputGroup, gain() * scale, voice.start, voice.duration);
    // Moved only now, because the lines above still read the clip.
    voice.clip = std::move(sound);
    m_voices.push_back(std::move(voice));
}

void AudioSource::Play() {
    const double now = Time::unscaledTimeAsDouble();
    // Cuts the previous main voice only; one-shots play on.
    for (const Voice& v : m_voices)
        if (v.main) {
            AudioOutput::StopVoice(v.device);
            AudioPlayLog::Stopped(v.logSerial, now);
        }
    std::erase_if(m_voices, [](const Voice& v) { return v.main; });
    Start(clip, 1.0f, true, loop);
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
    Start(std::move(shot), std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f), false, false);
}

void AudioSource::Stop() {
    const double now = Time::unscaledTimeAsDouble();
    for (const Voice& v : m_voices) {
        AudioOutput::StopVoice(v.device);
        AudioPlayLog::Stopped(v.logSerial, now);
    }
    m_voices.clear();
}

bool AudioSource::isPlaying() const {
    return playingCount() > 0;
}

int AudioSource::playingCount() const {
    const double now = Time::unscaledTimeAsDouble();
    return static_cast<int>(
        std::ranges::count_if(m_voices, [&](const Voice& v) { return Sounding(v, now); }));
}

double AudioSource::time() const {
    const double now = Time::unscaledTimeAsDouble();
    for (const Voice& v : m_voices) {
        if (!v.main || !Sounding(v, now)) continue;
        const double elapsed = (now - v.start) * ClampedPitch(pitch);
        // A loop wraps: at pitch 1, 7 s into a 3 s clip gives 1. Start refuses clips without
        // frames, so the divisor is above zero.
        return v.duration < 0.0 ? std::fmod(elapsed, v.clip->length()) : elapsed;
    }
    return 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    Prune();
    const float g = gain();
    // The scale is kept apart from the source's gain, so a one-shot started at half loudness stays
    // at half as volume, mute or mixer change.
    for (const Voice& v : m_voices) AudioOutput::SetVoiceGain(v.device, g * v.scale);
}

}  // namespace engine
