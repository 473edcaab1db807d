#pragma once
// The game's sound effects and ambience loops, all made in code
// (engine/audio/SoundSynth.h) on first request and kept for the run. With a
// sound device open they are made at full quality; without one (a headless
// run, no sound card) at a low rate, which keeps their lengths, so timing and
// the play record stay the same while costing next to nothing; the music
// loops, the dearest to make, are then silent loops of the songs' lengths.
// Main thread only.
#include <string_view>

#include "base/LevelTemplate.h"
#include "engine/audio/AudioClip.h"

namespace Vantor::SoundBank {

// The rate effects are made at now: 48 kHz with a device, 8 kHz without.
int EffectRate();
// The rate music and ambience are made at: 32 kHz with a device, 8 kHz without.
int LoopRate();

// An effect by its clip name: "Slide", "Hit", "GrassHit", "Rim", "Hole",
// "Whoosh", "Click", "CoinTick", "Perfect", "Miss", "Win", "Lose",
// "PopupOpen", "PopupClose", "Cheer". Null for another name.
engine::AudioClipPtr Effect(std::string_view name);
// The environment's ambience loop ("Birds" for the backyard and the park,
// "Waves" at the beach, "Crickets" at night, "Crowd" in the stadium).
engine::AudioClipPtr Ambience(EnvironmentKind environment);
// The environment's music loop (core/GameMusic.h).
engine::AudioClipPtr Music(EnvironmentKind environment);

}  // namespace Vantor::SoundBank
