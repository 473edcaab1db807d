/*
 * Connects one rumbling SDL joystick to Haptics and follows devices as they come and go. Install
 * picks a device and subscribes to platform events, which release or choose again. The device, its
 * id and the subsystem flag are shared by all installs, so each install carries a number and only
 * the latest may act on them.
 */
#include "engine/feedback/RumbleOutput.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/window/PlatformEvents.h"

namespace engine {
namespace {

struct State {
    SDL_Joystick* device = nullptr;
    SDL_JoystickID deviceId = -1;
    std::uint64_t installation = 0;  // the live Install
    bool subsystemStarted = false;
};

State& S() {
    static State state;
    return state;
}

// Clears the output only if a device was held, so calling it twice is harmless.
void Release() {
    State& s = S();
    if (s.device) {
        SDL_JoystickClose(s.device);
        s.device = nullptr;
        s.deviceId = -1;
        Haptics::SetOutput(nullptr);
    }
}

// Opens the first joystick that can rumble, unless one is already in use.
void Choose() {
    State& s = S();
    if (s.device) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) continue;
        // Opened only to ask about rumble, so it is closed again before the next candidate.
        if (!SDL_JoystickHasRumble(joystick)) {
            SDL_JoystickClose(joystick);
            continue;
        }
        s.device = joystick;
        s.deviceId = SDL_JoystickInstanceID(joystick);
        const char* name = SDL_JoystickName(joystick);
        Log::Info(std::string("Haptics: rumble on ") + (name ? name : "a game controller"));
        Haptics::SetOutput([](HapticPreset preset) {
            // Looks the device up at play time instead of capturing a pointer that Release may
            // have closed.
            if (!S().device) return;
            const RumblePulse pulse = RumbleOutput::PulseFor(preset);
            SDL_JoystickRumble(S().device, pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds);
        });
        return;
    }
}

}  // namespace

RumblePulse RumbleOutput::PulseFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0x0000, 0x3000, 20};
        case HapticPreset::LightImpact:
            return {0x2000, 0x4000, 30};
        case HapticPreset::MediumImpact:
            return {0x5000, 0x6000, 45};
        case HapticPreset::HeavyImpact:
            return {0xA000, 0x8000, 70};
        case HapticPreset::Success:
            return {0x4000, 0xC000, 120};
        case HapticPreset::Failure:
            return {0xC000, 0x3000, 200};
    }
    return {};
}

Subscription RumbleOutput::Install() {
    State& s = S();
    Release();
    if (!s.subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
            Log::Info(std::string("Haptics: no game controllers (") + SDL_GetError() + ")");
            return {};
        }
        // Keeps one init matched by one quit: a second Install skips the init while the subsystem
        // is still running.
        s.subsystemStarted = true;
    }
    // Makes earlier tokens stale: after two installs the number is 2, so dropping token 1 leaves
    // the device alone.
    const std::uint64_t installation = ++s.installation;
    Choose();
    auto watch = std::make_shared<Subscription>(
        PlatformEvents::onEvent().Subscribe([installation](const SDL_Event& e) {
            State& state = S();
            if (state.installation != installation) return;
            // For a removal, SDL puts the instance id in which, so it compares directly with
            // deviceId. Losing some other joystick changes nothing.
            if (e.type == SDL_JOYDEVICEREMOVED && e.jdevice.which == state.deviceId) {
                Release();
                Choose();
            } else if (e.type == SDL_JOYDEVICEADDED) {
                // Does nothing while a device is in use, so a newly plugged one does not take
                // over.
                Choose();
            }
        }));
    return Subscription([watch, installation] {
        // Unsubscribes first, even for a stale token, so its handler never outlives it.
        watch->Reset();
        State& state = S();
        if (state.installation != installation) return;  // a later Install took over
        // The joystick is closed before the subsystem that owns it shuts down.
        Release();
        if (state.subsystemStarted) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            state.subsystemStarted = false;
        }
    });
}

bool RumbleOutput::deviceAttached() {
    return S().device != nullptr;
}

std::string RumbleOutput::deviceName() {
    const char* name = S().device ? SDL_JoystickName(S().device) : nullptr;
    return name ? name : "";
}

}  // namespace engine
