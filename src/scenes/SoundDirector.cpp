/*
 * Plays looping music and ambience plus short cues, driven from two sides. Event handlers
 * subscribed in Awake fire the cues at once, while Update advances the crossfade and the ducking
 * and writes the resulting volumes every frame. Each loop layer has two sources: SetEnvironment
 * makes the idle one current and restarts a fade that both layers share. The open popups are kept
 * in a set outside the component, and its size decides whether the music is lowered. All timing
 * uses unscaled time, so a changed time scale does not stretch the fades.
 */
#include "scenes/SoundDirector.h"

#include <algorithm>
#include <set>

#include "core/ApplicationManager.h"
#include "core/SoundBank.h"
#include "core/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/Cornbag.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/ScoreFeedback.h"
#include "screens/LosePopup.h"
#include "screens/MainSceneManager.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/WinPopup.h"
#include "ui/AUIManager.h"
#include "ui/AUIPopup.h"

namespace Vantor::Scenes {
namespace {

using Scene::MainScene::UI::LosePopup;
using Scene::MainScene::UI::WinPopup;

// Before the application manager is initialized there is no preference to read, and sound counts
// as on.
bool SoundOn() {
    return !ApplicationManager::isInitialized() || ApplicationManager::datas().isSoundActive();
}

// The mixer is set only if the application manager is ready when the source is made. It is a
// pointer into the manager's assets, not a copy.
engine::AudioSource* NewSource(engine::GameObject& object, const char* group, bool loop) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->outputGroup = group;
    source->loop = loop;
    if (ApplicationManager::isInitialized()) source->outputMixer = &ApplicationManager::assets().audioMixer;
    return source;
}

// The popups open now (a popup built hidden and closed never counts).
std::set<const UI::AUIPopup*>& OpenPopups() {
    // The stored pointers serve only as keys and are not dereferenced through the set.
    static std::set<const UI::AUIPopup*> open;
    return open;
}

// Result popups have their own opening cues, and this test keeps the closing blip away from them.
bool IsResult(const UI::AUIPopup* popup) {
    return dynamic_cast<const WinPopup*>(popup) || dynamic_cast<const LosePopup*>(popup);
}

// Gives null when the current scene manager is missing or of another type, or has no UI yet. It is
// looked up afresh on each call, so a scene change leaves no stale pointer.
MoneyTopCanvas* CoinCounter() {
    auto* manager =
        dynamic_cast<Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    if (!manager || !manager->UI()) return nullptr;
    return manager->UI()->GetTopCanvas<MoneyTopCanvas>();
}

}  // namespace

SoundDirector* SoundDirector::CreateAuthored(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("SoundDirector", parent);
    return object->AddComponent<SoundDirector>();
}

// The set is emptied before subscribing, so counting starts from zero. The sources are made first
// because a handler may need the cue source as soon as it is subscribed.
void SoundDirector::Awake() {
    instance = this;
    for (Layer* layer : {&m_musicLayer, &m_ambienceLayer}) {
        const bool music = layer == &m_musicLayer;
        for (auto& source : layer->sources) source = NewSource(gameObject(), music ? "Music" : "Sfx", true);
        layer->volume = music ? kMusicVolume : kAmbienceVolume;
    }
    m_cues = NewSource(gameObject(), "Sfx", false);
    OpenPopups().clear();
    Subscribe();
}

void SoundDirector::Subscribe() {
    // The handlers capture a bare `this`, so their subscriptions must not outlive the component;
    // OnDestroy clears the vector that holds them.
    m_subscriptions.push_back(UI::AUIPopup::onPopupOpened.Subscribe([this](UI::AUIPopup* popup) {
        // A second open notice for a popup already in the set changes neither the count nor the
        // sound: two notices for one popup still count as 1.
        if (!OpenPopups().insert(popup).second) return;
        m_openPopups = static_cast<int>(OpenPopups().size());
        if (dynamic_cast<const WinPopup*>(popup))
            Cue("Win");
        else if (dynamic_cast<const LosePopup*>(popup))
            Cue("Lose");
        else
            UISounds::PlayPopupSound(true);
    }));
    m_subscriptions.push_back(UI::AUIPopup::onPopupClosed.Subscribe([this](UI::AUIPopup* popup) {
        // A close notice for a popup that was not counted as open is ignored, so it makes no
        // sound.
        if (OpenPopups().erase(popup) == 0) return;
        m_openPopups = static_cast<int>(OpenPopups().size());
        if (!IsResult(popup)) UISounds::PlayPopupSound(false);
    }));
    m_subscriptions.push_back(Scene::MainScene::UI::PerfectBanner::OnPerfectShown.Subscribe(
        [this](std::int32_t) { Cue("Perfect"); }));
    m_subscriptions.push_back(Scene::MainScene::UI::ScoreFeedback::OnScoreFeedbackShown.Subscribe(
        [this](std::int32_t score, std::int32_t) {
            if (score <= 0) Cue("Miss");  // 4 is the zero band of the board, not a miss
        }));
    m_subscriptions.push_back(Cornbag::OnCornBagScoreAction.Subscribe(
        [this](std::int32_t, std::int32_t, std::int32_t value, glm::vec3) {
            // An empty environment compares unequal to Stadium, so there is no cheer before one is
            // set.
            if (value == Cornbag::kScoreHole && m_environment == EnvironmentKind::Stadium) Cue("Cheer");
        }));
}

void SoundDirector::Start() {
    m_started = engine::Time::unscaledTimeAsDouble();
}

void SoundDirector::OnDestroy() {
    m_subscriptions.clear();
    OpenPopups().clear();
    // A newer director may have taken the pointer in its own Awake, and then it must stay.
    if (instance == this) instance = nullptr;
}

engine::AudioSource* SoundDirector::music() const {
    return m_environment ? m_musicLayer.sources[m_musicLayer.current].Get() : nullptr;
}

engine::AudioSource* SoundDirector::ambience() const {
    return m_environment ? m_ambienceLayer.sources[m_ambienceLayer.current].Get() : nullptr;
}

// The first environment has nothing to fade from, so the fade starts at 1 and the loops play at
// full level at once. A later change starts at 0. Volumes are written here too, so no frame passes
// with values from the old fade.
void SoundDirector::SetEnvironment(EnvironmentKind environment) {
    if (m_environment == environment) return;
    const bool first = !m_environment;
    m_environment = environment;
    Switch(m_musicLayer, SoundBank::Music(environment));
    Switch(m_ambienceLayer, SoundBank::Ambience(environment));
    m_fade = first ? 1.0f : 0.0f;
    ApplyVolumes(m_musicLayer, m_duck);
    ApplyVolumes(m_ambienceLayer, 1.0f);
}

void SoundDirector::Switch(Layer& layer, const engine::AudioClipPtr& clip) {
    // A crossfade still running ends here: its outgoing loop stops now.
    if (engine::AudioSource* old = layer.sources[1 - layer.current].Get()) old->Stop();
    // With two sources the index flips between 0 and 1. The loop that was current becomes the
    // outgoing one and plays on until ApplyVolumes stops it.
    layer.current = 1 - layer.current;
    engine::AudioSource* next = layer.sources[layer.current].Get();
    if (!next) return;
    next->clip = clip;
    next->volume = layer.volume * 0.05f;  // rises with the crossfade
    if (isActiveAndEnabled()) next->Play();
}

// The fade is linear, with a floor of 0.05 for the incoming loop. For music at 0.4 with share 1, a
// fade of 0 gives 0.02 in and 0.4 out, and a fade of 0.5 gives 0.2 for both. At 1 the outgoing
// loop is silent and is stopped.
void SoundDirector::ApplyVolumes(Layer& layer, float share) {
    engine::AudioSource* in = layer.sources[layer.current].Get();
    engine::AudioSource* out = layer.sources[1 - layer.current].Get();
    if (in) in->volume = layer.volume * share * std::max(m_fade, 0.05f);
    if (out) {
        out->volume = layer.volume * share * (1.0f - m_fade);
        if (m_fade >= 1.0f && out->isPlaying()) out->Stop();
    }
}

void SoundDirector::Cue(const char* clip) {
    if (!SoundOn()) return;
    if (engine::AudioSource* cues = m_cues.Get()) cues->PlayOneShot(SoundBank::Effect(clip));
}

// A tick needs an earlier value to compare with, and -1 means there is none yet. The value is
// stored even while the counter is still, so a roll is compared with the last amount shown. A jump
// from 100 to 130 in one frame gives one tick, not thirty.
void SoundDirector::WatchCoinCounter() {
    const MoneyTopCanvas* counter = CoinCounter();
    if (!counter) return;
    const double shown = counter->currentCoin();
    if (counter->isCountingCoins() && m_lastCoinShown >= 0.0 && shown != m_lastCoinShown)
        UISounds::PlayCoinTick();
    m_lastCoinShown = shown;
}

void SoundDirector::Update() {
    if (!m_environment && engine::Time::unscaledTimeAsDouble() - m_started >= kDefaultAfter)
        SetEnvironment(EnvironmentKind::Backyard);
    const float dt = engine::Time::unscaledDeltaTime();
    if (m_fade < 1.0f) m_fade = std::min(1.0f, m_fade + dt / kCrossfadeSeconds);
    const float duckTarget = m_openPopups > 0 ? kDuckedShare : 1.0f;
    // The step covers the whole ducking range in kDuckSeconds: at dt 0.02 it is 0.02 * 0.55 / 0.4
    // = 0.0275, so 1 falls to 0.45 in 20 frames. The min and max below stop it at the target.
    const float duckStep = dt * (1.0f - kDuckedShare) / kDuckSeconds;
    m_duck = m_duck < duckTarget ? std::min(duckTarget, m_duck + duckStep)
                                 : std::max(duckTarget, m_duck - duckStep);
    ApplyVolumes(m_musicLayer, m_duck);
    // Ambience gets a fixed share of 1, so popups lower the music alone.
    ApplyVolumes(m_ambienceLayer, 1.0f);
    WatchCoinCounter();
}

}  // namespace Vantor::Scenes
