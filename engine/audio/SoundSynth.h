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

// ---- impacts ----
// A soft, low landing on grass or earth: muffled noise and a short low body. "GrassHit".
AudioClipPtr GrassThud(int frequency = 48000, double seconds = 0.25);
// A hard knock on a wooden edge: a ringing mid tone over a sharp click. "Rim".
AudioClipPtr WoodKnock(int frequency = 48000, double seconds = 0.22);
// Something dropping into a hollow box: a deep resonant thunk. "Hole".
AudioClipPtr HollowDrop(int frequency = 48000, double seconds = 0.55);
// Air moved by a throw: noise whose band sweeps up and back down. "Whoosh".
AudioClipPtr Whoosh(int frequency = 48000, double seconds = 0.35);

// ---- interface and result cues ----
// One tick of a rolling coin counter: a tiny high ping. "CoinTick".
AudioClipPtr CoinTick(int frequency = 48000, double seconds = 0.045);
// A bright rising four-note arpeggio (C6 E6 G6 C7). "Perfect".
AudioClipPtr Sparkle(int frequency = 48000, double seconds = 0.8);
// Two soft falling notes (G4 then D4). "Miss".
AudioClipPtr Letdown(int frequency = 48000, double seconds = 0.55);
// A short brassy major fanfare ending on a held chord. "Win".
AudioClipPtr WinFanfare(int frequency = 48000, double seconds = 1.8);
// A slow falling "wah-wah" of four notes. "Lose".
AudioClipPtr LoseFanfare(int frequency = 48000, double seconds = 1.8);
// A quick rising or falling blip for a panel opening or closing. "PopupOpen" / "PopupClose".
AudioClipPtr PopBlip(bool rising, int frequency = 48000, double seconds = 0.13);

// ---- ambience loops ----
// Each one loops without a seam: its last sample leads into its first.
// Wind in leaves with bird chirps here and there. "Birds".
AudioClipPtr BirdsLoop(int frequency = 48000, double seconds = 8.0);
// Waves rolling in and out on a beach. "Waves".
AudioClipPtr WavesLoop(int frequency = 48000, double seconds = 8.0);
// Crickets chirping in the dark, over a faint hum of night. "Crickets".
AudioClipPtr CricketsLoop(int frequency = 48000, double seconds = 8.0);
// The murmur of a large crowd. "Crowd".
AudioClipPtr CrowdLoop(int frequency = 48000, double seconds = 8.0);
// A crowd's cheer: a swell of voices that fades away (not a loop). "Cheer".
AudioClipPtr Cheer(int frequency = 48000, double seconds = 2.2);

}  // namespace engine::SoundSynth
