/*
 * Stores clamped decibel values by name and turns them into linear gains on request.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioMixer::SetFloat(std::string_view name, float decibels) {
    // NaN would pass through std::clamp unchanged, so it becomes silence first.
    float value = std::isnan(decibels) ? kSilentDb : std::clamp(decibels, kSilentDb, kMaxDb);
    auto it = m_parameters.find(name);
    if (it == m_parameters.end())
        m_parameters.emplace(std::string(name), value);
    else
        it->second = value;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return std::nullopt;
    return it->second;
}

float AudioMixer::LinearGain(std::string_view name) const {
    auto db = GetFloat(name);
    if (!db) return 1.0f;
    // The formula below would give 0.0001 at -80 dB, not true silence.
    if (*db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, *db / 20.0f);
}

}  // namespace engine
