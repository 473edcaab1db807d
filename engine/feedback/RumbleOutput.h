#pragma once
// Plays haptic presets (Haptics.h) on a rumbling game controller.
//
// Install() starts SDL's joystick subsystem, opens the first joystick that
// can rumble and makes it the Haptics output; it also watches devices being
// plugged in or out (through PlatformEvents) and moves to another rumbling
// device or back to none. With no such device Haptics keeps recording what it
// plays and nothing else happens. Dropping the returned token detaches the
// output. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/feedback/Haptics.h"

namespace engine {

// One rumble: motor strengths (0 … 65535) and how long it lasts.
struct RumblePulse {
    std::uint16_t lowFrequency = 0;
    std::uint16_t highFrequency = 0;
    std::uint32_t milliseconds = 0;
};

class RumbleOutput {
  public:
    // The pulse each preset plays: ticks are short and high-pitched, impacts
    // grow in strength and length, success is bright, failure long and low.
    static RumblePulse PulseFor(HapticPreset preset);

    [[nodiscard]] static Subscription Install();
    // True while a rumbling device is the Haptics output.
    static bool deviceAttached();
    // The attached device's name (empty when none).
    static std::string deviceName();
};

}  // namespace engine
