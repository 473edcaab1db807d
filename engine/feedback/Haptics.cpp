/*
 * Sends each preset through the switch, into the record and then to the output, all kept in one
 * function-local state that outlives any Runtime.
 */
#include "engine/feedback/Haptics.h"

namespace engine {
namespace {
struct State {
    bool active = true;
    std::function<void(HapticPreset)> output;
    std::vector<HapticPreset> played;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void Haptics::SetHapticsActive(bool active) {
    S().active = active;
}
bool Haptics::hapticsActive() {
    return S().active;
}

void Haptics::Play(HapticPreset preset) {
    if (!S().active) return;
    S().played.push_back(preset);
    // The output is optional, and calling an empty std::function would throw.
    if (S().output) S().output(preset);
}

void Haptics::SetOutput(std::function<void(HapticPreset)> output) {
    S().output = std::move(output);
}
// A live reference: later Play and ClearPlayed calls change it.
const std::vector<HapticPreset>& Haptics::Played() {
    return S().played;
}
void Haptics::ClearPlayed() {
    S().played.clear();
}

}  // namespace engine
