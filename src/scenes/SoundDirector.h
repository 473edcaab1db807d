#pragma once
// The sound of the main scene around the bags' own sounds: the music and the
// ambience of the environment in play, and the cues of the match and the
// screens, each started by the event that marks its moment.
//
// - Music (group "Music") and ambience (group "Sfx", low) loop for the
//   current environment; SetEnvironment with another one crossfades both over
//   kCrossfadeSeconds. The menu keeps the loop of the level waiting behind it;
//   before any level the backyard plays. While a popup is open the music sinks
//   to kDuckedShare of its level.
// - "Perfect" when the PERFECT banner shows, "Miss" when a bag's miss label
//   shows, "Cheer" from the crowd for a bag in the hole in the stadium, "Win"
//   or "Lose" when the win or lose popup opens, the popup blips on every popup
//   opening and closing, and coin ticks while the coin counter rolls.
//
// Loudness follows the mixer (the settings' switch and volumes) at once, as
// every source does. The cues are not even started while the saved sound
// preference is off. Nothing here draws from the game's random source.
// Main thread only.
#include <optional>
#include <vector>

#include "base/LevelTemplate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Vantor::Scenes {

class SoundDirector : public engine::Component {
  public:
    static constexpr float kMusicVolume = 0.4f;
    static constexpr float kAmbienceVolume = 0.3f;
    static constexpr float kCrossfadeSeconds = 1.5f;
    static constexpr float kDuckedShare = 0.45f;
    static constexpr float kDuckSeconds = 0.4f;
    // The environment assumed when no level has come this long (s) after the start.
    static constexpr double kDefaultAfter = 1.0;

    // The live director (the last one created, while it lives).
    static inline SoundDirector* instance = nullptr;

    // The environment whose loops play (or fade in); the same one again changes nothing.
    void SetEnvironment(EnvironmentKind environment);
    std::optional<EnvironmentKind> environment() const { return m_environment; }
    // The music source now fading in or playing (null before any environment).
    engine::AudioSource* music() const;
    engine::AudioSource* ambience() const;
    // Popups open now, as the open and close notices counted them.
    int openPopups() const { return m_openPopups; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The director on its own object with its sources, under `parent`.
    static SoundDirector* CreateAuthored(engine::GameObject* parent = nullptr);

  private:
    // A pair of looping sources that crossfade into one another.
    struct Layer {
        engine::Ref<engine::AudioSource> sources[2];
        int current = 0;
        float volume = 1.0f;
    };
    void Switch(Layer& layer, const engine::AudioClipPtr& clip);
    void ApplyVolumes(Layer& layer, float share);
    void Cue(const char* clip);
    void WatchCoinCounter();
    void Subscribe();

    Layer m_musicLayer, m_ambienceLayer;
    engine::Ref<engine::AudioSource> m_cues;
    std::optional<EnvironmentKind> m_environment;
    float m_fade = 1.0f;  // progress of the running crossfade (1: none)
    float m_duck = 1.0f;  // share of the music's level, lowered under popups
    int m_openPopups = 0;
    double m_started = 0.0;
    double m_lastCoinShown = -1.0;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Vantor::Scenes
