#pragma once
// The game's music: one short loop per environment, written in code as
// eight bars of melody, bass, chords and a light beat (engine/audio/Sequencer.h)
// and rendered once per sample rate, on first use. Each loop repeats without
// a seam. The main menu plays the loop of the level waiting behind it.
// Main thread only.
#include "base/LevelTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequencer.h"

namespace Vantor::GameMusic {

// The score of the environment's loop (8 bars of 4 beats).
engine::Sequencer::Song SongFor(EnvironmentKind environment);
// The environment's loop at `frequency` Hz, rendered on the first request and
// kept for the next ones (per environment and rate). Named "Music_<environment>".
engine::AudioClipPtr LoopFor(EnvironmentKind environment, int frequency);

}  // namespace Vantor::GameMusic
