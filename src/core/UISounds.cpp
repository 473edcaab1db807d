/*
 * Plays interface sounds through static calls that reach the one live instance and do nothing
 * without it. The click has its own source, which Play() restarts, while coin ticks and popup
 * blips are one-shots layered on a second source.
 */
#include "core/UISounds.h"

#include "core/ApplicationManager.h"
#include "core/SoundBank.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

void UISounds::Start() {
    if (singleton) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    singleton = this;
}

void UISounds::OnDestroy() {
    // A duplicate destroyed by Start() never became the singleton, so this check keeps its end
    // from clearing the live one.
    if (singleton == this) singleton = nullptr;
}

void UISounds::PlayClickSound() {
    if (!singleton) return;
    if (engine::AudioSource* click = singleton->m_clicSound.Get()) click->Play();
}

namespace {

// Without a running application there is no preference to read, so sound counts as on; the order
// of the test keeps datas() from being called then.
bool SoundOn() {
    return !Vantor::ApplicationManager::isInitialized() ||
           Vantor::ApplicationManager::datas().isSoundActive();
}

void Shot(const engine::Ref<engine::AudioSource>& effects, const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = effects.Get()) source->PlayOneShot(clip);
}

engine::AudioSource* SfxSource(engine::GameObject& object) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->outputGroup = "Sfx";
    if (Vantor::ApplicationManager::isInitialized())
        source->outputMixer = &Vantor::ApplicationManager::assets().audioMixer;
    return source;
}

}  // namespace

void UISounds::PlayCoinTick() {
    if (!singleton || !SoundOn()) return;
    const double now = engine::Time::unscaledTimeAsDouble();
    // Skipped ticks do not move m_lastTick: with requests at 1.00, 1.04 and 1.07 s, the second is
    // dropped and the third plays, 0.07 s after the first.
    if (now - singleton->m_lastTick < kCoinTickSpacing) return;
    singleton->m_lastTick = now;
    Shot(singleton->m_effects, singleton->m_coinTick);
}

void UISounds::PlayPopupSound(bool opening) {
    if (!singleton || !SoundOn()) return;
    Shot(singleton->m_effects, opening ? singleton->m_popupOpen : singleton->m_popupClose);
}

UISounds* UISounds::CreateAuthored(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("UISounds", parent);
    engine::AudioSource* source = SfxSource(*object);
    source->clip = Vantor::SoundBank::Effect("Click");
    engine::AudioSource* effects = SfxSource(*object);
    auto* sounds = object->AddComponent<UISounds>();
    // Both sources sit on the same object, so each is assigned by hand rather than looked up by
    // type.
    sounds->m_clicSound = source;
    sounds->m_effects = effects;
    sounds->m_coinTick = Vantor::SoundBank::Effect("CoinTick");
    sounds->m_popupOpen = Vantor::SoundBank::Effect("PopupOpen");
    sounds->m_popupClose = Vantor::SoundBank::Effect("PopupClose");
    return sounds;
}
