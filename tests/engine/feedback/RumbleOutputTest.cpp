// The rumble output against SDL virtual joysticks, whose rumble callback
// shows what a real controller would have been asked to do.
#include "engine/feedback/RumbleOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/feedback/Haptics.h"
#include "engine/window/PlatformEvents.h"

namespace {

using engine::HapticPreset;
using engine::Haptics;
using engine::RumbleOutput;

// The strengths asked of one pad, as (low, high) pairs in the order they came.
struct Motors {
    std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL calls this with the userdata of the pad's description. The 0 reports success. The callback
// gets no duration, so the tests on pads can compare strengths alone.
int SDLCALL RecordRumble(void* userData, Uint16 low, Uint16 high) {
    static_cast<Motors*>(userData)->calls.emplace_back(low, high);
    return 0;
}

class RumbleOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The switch is static state and one test turns it off, so it is turned on again before
        // each test.
        Haptics::SetHapticsActive(true);
        Haptics::ClearPlayed();
    }
    void TearDown() override {
        // The output is dropped first, while the pads and the joystick subsystem still exist. The
        // pads then go one by one from index 0, since the remaining ones move down, and the
        // subsystem is quit last to match SetUp.
        m_output.Reset();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        Haptics::SetOutput(nullptr);
        Haptics::ClearPlayed();
    }

    // A virtual pad; with `rumbles` false it has no motors.
    int AttachPad(Motors* motors, bool rumbles = true) {
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version field doesn't match its own.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.name = rumbles ? "Test pad" : "Still pad";
        desc.userdata = motors;
        // Without a callback SDL reports rumble as unsupported on this pad.
        desc.Rumble = rumbles ? RecordRumble : nullptr;
        // A device index, negative on failure. It holds just until the list of devices changes.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    // What the window does each frame: pass SDL's events on.
    static void PumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) engine::PlatformEvents::onEvent().Invoke(event);
    }

    // The pads' records outlive the pads (closing a pad stops its motors).
    Motors pad;
    Motors still;
    engine::Subscription m_output;
};

TEST_F(RumbleOutputTest, PresetsRumbleTheFirstPadThatCan) {
    // The pad without motors is attached first, so taking simply the first pad would fail this
    // test.
    AttachPad(&still, false);
    AttachPad(&pad);
    // Both pads are there already and no events are pumped, so Install itself has to look for
    // them.
    m_output = RumbleOutput::Install();
    ASSERT_TRUE(RumbleOutput::deviceAttached());
    EXPECT_EQ(RumbleOutput::deviceName(), "Test pad");

    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::Play(HapticPreset::Selection);
    const auto heavy = RumbleOutput::PulseFor(HapticPreset::HeavyImpact);
    const auto tick = RumbleOutput::PulseFor(HapticPreset::Selection);
    // At least two, because SDL may add a call with zeros when a pulse runs out.
    ASSERT_GE(pad.calls.size(), 2u);
    EXPECT_EQ(pad.calls[0], std::make_pair(heavy.lowFrequency, heavy.highFrequency));
    EXPECT_EQ(pad.calls[1], std::make_pair(tick.lowFrequency, tick.highFrequency));
    EXPECT_TRUE(still.calls.empty());
    EXPECT_EQ(Haptics::Played(), (std::vector{HapticPreset::HeavyImpact, HapticPreset::Selection}));
}

TEST_F(RumbleOutputTest, TheSwitchSilencesThePadAndTheRecord) {
    AttachPad(&pad);
    m_output = RumbleOutput::Install();
    // Switched off after the output is installed, so the switch must be looked at when a preset is
    // played.
    Haptics::SetHapticsActive(false);
    Haptics::Play(HapticPreset::Success);
    EXPECT_TRUE(pad.calls.empty());
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(RumbleOutputTest, WithoutAPadPresetsAreOnlyRecorded) {
    m_output = RumbleOutput::Install();
    EXPECT_FALSE(RumbleOutput::deviceAttached());
    Haptics::Play(HapticPreset::Failure);
    EXPECT_EQ(Haptics::Played(), std::vector{HapticPreset::Failure});
}

TEST_F(RumbleOutputTest, PadsComingAndGoingMoveTheOutput) {
    m_output = RumbleOutput::Install();
    EXPECT_FALSE(RumbleOutput::deviceAttached());
    const int index = AttachPad(&pad);
    // The output was installed with no pad present; the newcomer is announced through SDL's event
    // queue, which this passes on.
    PumpEvents();
    ASSERT_TRUE(RumbleOutput::deviceAttached());
    Haptics::Play(HapticPreset::LightImpact);
    EXPECT_EQ(pad.calls.size(), 1u);

    // The index is still good here, as no other pad has come or gone since the attach.
    SDL_JoystickDetachVirtual(index);
    PumpEvents();
    EXPECT_FALSE(RumbleOutput::deviceAttached());
    Haptics::Play(HapticPreset::LightImpact);
    // Both plays are recorded, the one felt on the pad and the one after it was gone.
    EXPECT_EQ(Haptics::Played().size(), 2u);
}

TEST_F(RumbleOutputTest, DroppingTheTokenDetaches) {
    AttachPad(&pad);
    m_output = RumbleOutput::Install();
    // The pad itself stays attached to SDL; just the output lets go of it. Playing afterwards
    // still adds to the record.
    m_output.Reset();
    EXPECT_FALSE(RumbleOutput::deviceAttached());
    Haptics::Play(HapticPreset::MediumImpact);
    EXPECT_TRUE(pad.calls.empty());
    EXPECT_EQ(Haptics::Played().size(), 1u);
}

// Needs no fixture: the pulses are looked up without a pad or SDL's joystick subsystem.
TEST(RumblePulseTest, ImpactsGrowAndEveryPresetIsFelt) {
    const auto light = RumbleOutput::PulseFor(HapticPreset::LightImpact);
    const auto medium = RumbleOutput::PulseFor(HapticPreset::MediumImpact);
    const auto heavy = RumbleOutput::PulseFor(HapticPreset::HeavyImpact);
    EXPECT_LT(light.lowFrequency, medium.lowFrequency);
    EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
    EXPECT_LT(light.milliseconds, medium.milliseconds);
    EXPECT_LT(medium.milliseconds, heavy.milliseconds);
    for (auto preset : {HapticPreset::Success, HapticPreset::Failure, HapticPreset::Selection,
                        HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact}) {
        const auto pulse = RumbleOutput::PulseFor(preset);
        EXPECT_GT(pulse.milliseconds, 0u);
        // The sum allows a preset to drive one motor alone; it fails when both are at zero.
        EXPECT_GT(pulse.lowFrequency + pulse.highFrequency, 0);
    }
}

}  // namespace
