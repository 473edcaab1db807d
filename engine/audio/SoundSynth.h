#pragma once
// Small sound effects made in code, so the game ships no audio files. Every
// generator is deterministic (its own fixed noise sequence, never the game's
// random source), returns a mono clip at `frequency` Hz that starts and ends
// at silence, and keeps its peak below 1.
#include "engine/audio/AudioClip.h"

namespace engine::SoundSynth {

// Soft friction of cloth on wood: band-passed noise with a gentle grain,
// rising quickly and dying away as the object slows.
AudioClipPtr WoodSlide(int frequency = 48000, double seconds = 0.45);
// A dull landing thud: a falling low tone with a short burst of muffled noise.
AudioClipPtr Thud(int frequency = 48000, double seconds = 0.3);
// A short, bright UI click.
AudioClipPtr Click(int frequency = 48000, double seconds = 0.06);
// A two-note coin jingle (B5 then E6, with bell-like overtones).
AudioClipPtr Jingle(int frequency = 48000, double seconds = 0.6);

}  // namespace engine::SoundSynth
