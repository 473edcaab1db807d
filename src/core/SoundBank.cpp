/*
 * Finds clip names in a table of synthesizer functions and keeps each result, so a name is made
 * once per rate. Effects and ambience share that lookup; music comes from GameMusic while a device
 * is open and from a separate store of silent clips otherwise. The device is asked about again on
 * each request, so the rate can change during a run while clips already made stay stored.
 */
#include "core/SoundBank.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameMusic.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundSynth.h"

namespace Vantor::SoundBank {
namespace {

using Maker = std::function<engine::AudioClipPtr(int rate)>;

// The transparent std::less<> lets find() take a string_view without building a std::string first.
const std::map<std::string, Maker, std::less<>>& Makers() {
    namespace S = engine::SoundSynth;
    static const std::map<std::string, Maker, std::less<>> makers{
        {"Slide", [](int r) { return S::WoodSlide(r); }},
        {"Hit", [](int r) { return S::Thud(r); }},
        {"GrassHit", [](int r) { return S::GrassThud(r); }},
        {"Rim", [](int r) { return S::WoodKnock(r); }},
        {"Hole", [](int r) { return S::HollowDrop(r); }},
        {"Whoosh", [](int r) { return S::Whoosh(r); }},
        {"Click", [](int r) { return S::Click(r); }},
        {"CoinTick", [](int r) { return S::CoinTick(r); }},
        {"Perfect", [](int r) { return S::Sparkle(r); }},
        {"Miss", [](int r) { return S::Letdown(r); }},
        {"Win", [](int r) { return S::WinFanfare(r); }},
        {"Lose", [](int r) { return S::LoseFanfare(r); }},
        {"PopupOpen", [](int r) { return S::PopBlip(true, r); }},
        {"PopupClose", [](int r) { return S::PopBlip(false, r); }},
        {"Cheer", [](int r) { return S::Cheer(r); }},
        {"Birds", [](int r) { return S::BirdsLoop(r); }},
        {"Waves", [](int r) { return S::WavesLoop(r); }},
        {"Crickets", [](int r) { return S::CricketsLoop(r); }},
        {"Crowd", [](int r) { return S::CrowdLoop(r); }},
    };
    return makers;
}

// An unknown name returns null before the cache is touched, so it leaves no entry. The rate is
// part of the key: "Hit" asked for at 8000 and later at 48000 gives two separate clips.
engine::AudioClipPtr Made(std::string_view name, int rate) {
    static std::map<std::pair<std::string, int>, engine::AudioClipPtr> cache;
    const auto& makers = Makers();
    const auto maker = makers.find(name);
    if (maker == makers.end()) return nullptr;
    auto key = std::make_pair(std::string(name), rate);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::AudioClipPtr clip = maker->second(rate);
    // The key is moved from here and must not be read afterwards.
    cache.emplace(std::move(key), clip);
    return clip;
}

// Each name returned must be a key of Makers(), or Ambience() yields null. Backyard and Park leave
// the switch to share the final return, which also covers a value outside the enum.
const char* AmbienceName(EnvironmentKind environment) {
    switch (environment) {
        case EnvironmentKind::Beach:
            return "Waves";
        case EnvironmentKind::Night:
            return "Crickets";
        case EnvironmentKind::Stadium:
            return "Crowd";
        case EnvironmentKind::Backyard:
        case EnvironmentKind::Park:
            break;
    }
    return "Birds";
}

}  // namespace

int EffectRate() {
    return engine::AudioOutput::isOpen() ? 48000 : 8000;
}

int LoopRate() {
    return engine::AudioOutput::isOpen() ? 32000 : 8000;
}

engine::AudioClipPtr Effect(std::string_view name) {
    return Made(name, EffectRate());
}

engine::AudioClipPtr Ambience(EnvironmentKind environment) {
    return Made(AmbienceName(environment), LoopRate());
}

engine::AudioClipPtr Music(EnvironmentKind environment) {
    if (engine::AudioOutput::isOpen()) return GameMusic::LoopFor(environment, LoopRate());
    // Nobody hears it: a silent loop with the song's name and length, so the
    // timing and the play record are those of the real one.
    static std::map<EnvironmentKind, engine::AudioClipPtr> silent;
    // A reference to the map's own entry, so the assignment below fills the store. The key needs
    // no rate because this branch runs only without a device, when LoopRate() is 8000.
    engine::AudioClipPtr& clip = silent[environment];
    if (!clip) {
        const engine::Sequencer::Song song = GameMusic::SongFor(environment);
        // Rounded to whole frames, with one float per channel in each: a 16-second song at 8000 Hz
        // gives 128000 frames and 256000 floats.
        const auto frames = static_cast<std::size_t>(std::llround(song.seconds() * LoopRate()));
        clip = engine::AudioClip::FromSamples(song.name, 2, LoopRate(), std::vector<float>(frames * 2, 0.0f));
    }
    return clip;
}

}  // namespace Vantor::SoundBank
