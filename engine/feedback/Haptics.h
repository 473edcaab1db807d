#pragma once
// Haptic feedback: named presets behind one global switch. Every played
// preset is recorded (tests and the debug tools read the record); a rumble
// device plays it where the platform layer attaches one. Main thread only.
#include <functional>
#include <vector>

namespace engine {

enum class HapticPreset { Success, Failure, Selection, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
  public:
    static void SetHapticsActive(bool active);
    static bool hapticsActive();
    // Plays the preset when haptics are active; otherwise does nothing.
    static void Play(HapticPreset preset);

    // The device output, set by the platform layer (none when absent).
    static void SetOutput(std::function<void(HapticPreset)> output);

    static const std::vector<HapticPreset>& Played();
    static void ClearPlayed();
};

}  // namespace engine
