#include "core/UISounds.h"

#include "core/ApplicationManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Runtime.h"

void UISounds::Start() {
    if (singleton) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    singleton = this;
}

void UISounds::OnDestroy() {
    if (singleton == this) singleton = nullptr;
}

void UISounds::PlayClickSound() {
    if (!singleton) return;
    if (engine::AudioSource* click = singleton->m_clicSound.Get()) click->Play();
}

UISounds* UISounds::CreateAuthored(engine::GameObject* parent) {
    static const engine::AudioClipPtr clip = engine::SoundSynth::Click();

    auto* object = engine::GameObject::Create("UISounds", parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->outputGroup = "Sfx";
    if (Vantor::ApplicationManager::isInitialized())
        source->outputMixer = &Vantor::ApplicationManager::assets().audioMixer;
    auto* sounds = object->AddComponent<UISounds>();
    sounds->m_clicSound = source;
    return sounds;
}
