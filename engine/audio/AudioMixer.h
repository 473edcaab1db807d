#pragma once
// A mixer with named, exposed decibel parameters (the game uses "Master",
// "Music" and "Sfx"). The sound output reads the values from here; tests read
// them directly. Values are clamped to [-80, 20] dB; -80 dB is silence.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer {
  public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // Sets an exposed parameter (creating it on first use).
    void SetFloat(std::string_view name, float decibels);
    // The parameter's value, or nullopt when it was never set.
    std::optional<float> GetFloat(std::string_view name) const;
    // The linear gain of a parameter (1 at 0 dB, 0 at silence); 1 when unset.
    float LinearGain(std::string_view name) const;

  private:
    std::map<std::string, float, std::less<>> m_parameters;
};

}  // namespace engine
